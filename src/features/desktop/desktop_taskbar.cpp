/*
 * Draws and runs the strip at the foot of the desktop: shortcut squares, a quick search with its
 * mode box, and a sideways-scrolling row with a button per open page. The page panel holds the
 * state of the pages; its changed signal makes the strip read visibility, rights and page ids
 * again, and clicks go back to the panel as open, activate, minimise or close calls. Search text
 * goes to the holder, which answers with a page or a toast. A right press or a leftward drag on
 * the bare strip steps its colour, which fades over, is saved and is reported through a callback.
 */
#include "features/desktop/desktop_taskbar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QValidator>
#include <QWheelEvent>
#include <cmath>

#include "common/digits.h"

#include "common/color_utils.h"
#include "common/preferences.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/icon_font.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/popup_menu.h"
#include "common/widgets/toast.h"
#include "data/sync/account_scope.h"
#include "data/sync/quick_search.h"
#include "features/desktop/quick_search.h"
#include "features/shared/binders/binder_tiles.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::desktop {

namespace {

// Distance between the left edges of neighbouring page buttons, with the spacing counted on both
// sides. The row's layout and the wheel step both use it, so one wheel notch moves the row by
// exactly one button.
constexpr int kPagePitch = kPageButtonWidth + 2 * kPageButtonSpacing;
constexpr int kPreviewHeight = 27;
constexpr int kShortcutSide = 45;
// Recent points of a drag that count for its speed at the end.
constexpr quint64 kVelocityWindowMs = 100;

// Tabs of this kind paint a font glyph instead of a preview picture; openShortcutPage sets it and
// TaskbarTabButton::paintEvent tests for it.
const QString kIconKind = QStringLiteral("icon");

QString fileEditorQuery(int pageType) {
    return QString::fromStdString(db::Json{{"page_type", pageType}}.dump());
}

// Glyph outlines are treated as drawn on a 24 by 24 grid, so a 22-pixel box scales them by 22/24.
// The save and restore pair keeps that transform from shifting what the caller paints next.
void paintFontIcon(QPainter &p, const QString &name, const QRectF &box, const QColor &colour) {
    const QPainterPath path = materialIconPath(name);
    if (path.isEmpty()) return;
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 24.0);
    p.fillPath(path, colour);
    p.restore();
}

// The packaged icon font is older than some names: those take the nearest glyph it has, and
// the wardrobe the kit's own drawing.
QString installedIconName(const QString &name) {
    // A name the font knows passes through untouched, so the table below matters only for missing
    // glyphs. A name found in neither place comes back unchanged, and its code point is still 0
    // for the caller to test.
    if (name.isEmpty() || materialIconCodePoint(name) != 0) return name;
    static const std::map<QString, QString> older = {
        {QStringLiteral("message-bulleted"), QStringLiteral("message-text")},
        {QStringLiteral("application-settings-outline"), QStringLiteral("settings")},
        {QStringLiteral("update"), QStringLiteral("history")},
        {QStringLiteral("handshake"), QStringLiteral("account-multiple")},
        {QStringLiteral("chat-sleep"), QStringLiteral("message-text-outline")},
        {QStringLiteral("television-classic"), QStringLiteral("television")},
        {QStringLiteral("notebook-edit"), QStringLiteral("pencil-box")},
    };
    auto it = older.find(name);
    return it == older.end() ? name : it->second;
}

// The key goes through taskbarIconName, then installedIconName, and only then to the glyph
// painter. taskbarIconDrawable repeats the same lookup without painting, so a new fallback has to
// be added to both.
void paintKeyIcon(QPainter &p, const QString &key, const QRectF &box, const QColor &colour) {
    const QString name = installedIconName(taskbarIconName(key));
    if (name == QLatin1String("wardrobe") && materialIconCodePoint(name) == 0) {
        paintIcon(p, box, AppIcon::wardrobe, colour);
        return;
    }
    paintFontIcon(p, name, box, colour);
}

// Mode "کد": file codes are ASCII digits; a Persian or Arabic-Indic keyboard's digits are
// taken as the same digits, anything else is dropped.
class CodeDigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The text comes by reference, so the converted digits replace what was typed: "۱۲" turns into
    // "12" in the field itself. Any other character left after the conversion makes the edit
    // Invalid, and QLineEdit refuses it. Empty text passes as Acceptable, which matters because
    // QLineEdit holds back returnPressed while its text is not acceptable.
    State validate(QString &input, int &) const override {
        input = toAsciiDigits(input);
        for (const QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
        return Acceptable;
    }
};

// The page row scrolls sideways under the wheel as well: the strip has no vertical room.
class PageRowScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // The stronger axis wins, and the vertical one on a tie, so a plain wheel and a sideways swipe
    // both work. With nothing to scroll the event is ignored, which lets the parent have it.
    void wheelEvent(QWheelEvent *event) override {
        const QPoint delta = event->angleDelta();
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar *bar = horizontalScrollBar();
        if (bar->maximum() <= 0 || step == 0) {
            event->ignore();
            return;
        }
        // An ordinary wheel notch is 120 units, so a step of -120 moves the row one pitch to the
        // right. Multiplying before dividing keeps small touchpad deltas alive: 60 gives half a
        // pitch, where dividing first would give 0.
        bar->setValue(bar->value() - step * kPagePitch / 120);
        event->accept();
    }
};

// A shortcut square that knows only its key, which names the object and picks the glyph at paint
// time. What a tap does is set from outside, in rebuildShortcuts.
class ShortcutButton : public Tappable {
public:
    ShortcutButton(const QString &iconKey, const QString &title, QWidget *parent) : Tappable(parent), key_(iconKey) {
        setObjectName(QStringLiteral("shortcut_") + iconKey);
        setFixedSize(kShortcutSide, kShortcutSide);
        setToolTip(title);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box((width() - 26) / 2.0, (height() - 26) / 2.0, 26, 26);
        paintKeyIcon(p, key_, box, AppColors::shortcutIcon);
    }

private:
    QString key_;
};

// Shows the current search mode but does not decide it: the text is a plain public field, so
// whoever writes it must also call update(), as setSearchMode does.
class ModeBox : public Tappable {
public:
    explicit ModeBox(QWidget *parent) : Tappable(parent) {
        setObjectName(QStringLiteral("taskbarSearchMode"));
        setFixedSize(100, 43);
        setCursor(Qt::PointingHandCursor);
    }
    QString mode;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = AppColors::white;
        fill.setAlpha(40);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 4, -2, -4), 8, 8);
        p.setPen(AppColors::white);
        const QRectF text = QRectF(rect()).adjusted(10, 0, -28, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute, mode);
        paintFontIcon(p, QStringLiteral("menu-down"), QRectF(6, (height() - 22) / 2.0, 22, 22), AppColors::white);
    }
};

}  // namespace

// Steps through 0 to kTaskbarColorCount - 1 and wraps, so the last colour is followed by index 0.
// The index must not be negative, which the constructor's range check guarantees for the strip.
int nextTaskbarColor(int index) {
    return (index + 1) % kTaskbarColorCount;
}

void saveTaskbarColor(Preferences &preferences, int index) {
    preferences.writeInt(kTaskbarColorKey, index);
    preferences.sync();
}

// The constructor and advanceColor both take their colour from here, so a restored strip looks the
// same as one that has finished fading to that index.
QColor taskbarStripColor(int index) {
    return darkenColor(binderColorSwatch(index), 0.4);
}

// Numbers outside 1 to 6 fall back to picture 3. So 0 by day gives "file/img_file_preview_3_day",
// while 2 at night gives "file/img_file_preview_2".
QString filePreviewImage(int number, bool night) {
    const int n = number >= 1 && number <= 6 ? number : 3;
    return QStringLiteral("file/img_file_preview_") + QString::number(n) + (night ? QString() : QStringLiteral("_day"));
}

// An icon key that is not a number counts as 0, and the picture function of that kind picks its
// own fallback: kind "file" with key "abc" ends at picture 3. Contacts and unlisted kinds ignore
// the key, and only "file" looks at the night flag.
QString tabPreviewImage(const QString &kind, const QString &iconKey, bool night) {
    bool ok = false;
    const int number = iconKey.toInt(&ok);
    if (kind == QLatin1String("shelf")) return cabinetImageByStyle(ok ? number : 0);
    if (kind == QLatin1String("kelvaro")) return binders::binderImageAsset(ok ? number : 0);
    if (kind == QLatin1String("file")) return filePreviewImage(ok ? number : 0, night);
    if (kind == QLatin1String("contact")) return QStringLiteral("kelvaro/img_contact_t");
    return QStringLiteral("shelves/img_shelves00");
}

// The wardrobe counts as drawable even when the font lacks it, because paintKeyIcon then uses the
// kit's own drawing.
bool taskbarIconDrawable(const QString &key) {
    const QString name = installedIconName(taskbarIconName(key));
    return name == QLatin1String("wardrobe") || materialIconCodePoint(name) != 0;
}

// Gives the preferred glyph name, which the installed font may lack; installedIconName settles
// that later. "settings", for instance, gives "application-settings-outline", which becomes
// "settings" again on a font without it. An unknown key gives an empty string.
QString taskbarIconName(const QString &key) {
    static const std::map<QString, QString> names = {
        {QStringLiteral("notePlus"), QStringLiteral("note-plus")},
        {QStringLiteral("accountPlus"), QStringLiteral("account-plus")},
        {QStringLiteral("wardrobe"), QStringLiteral("wardrobe")},
        {QStringLiteral("map"), QStringLiteral("map")},
        {QStringLiteral("filter"), QStringLiteral("filter")},
        {QStringLiteral("search"), QStringLiteral("magnify")},
        {QStringLiteral("instagram"), QStringLiteral("instagram")},
        {QStringLiteral("edit"), QStringLiteral("pencil")},
        {QStringLiteral("noteFile"), QStringLiteral("message-bulleted")},
        {QStringLiteral("print"), QStringLiteral("printer")},
        {QStringLiteral("attachment"), QStringLiteral("attachment")},
        {QStringLiteral("clipboardAccount"), QStringLiteral("clipboard-account")},
        {QStringLiteral("settings"), QStringLiteral("application-settings-outline")},
        {QStringLiteral("rentDue"), QStringLiteral("update")},
        {QStringLiteral("notes"), QStringLiteral("calendar-text")},
        {QStringLiteral("colleagues"), QStringLiteral("handshake")},
        {QStringLiteral("messages"), QStringLiteral("chat-sleep")},
        {QStringLiteral("my_agency"), QStringLiteral("store")},
        {QStringLiteral("channel"), QStringLiteral("television-classic")},
        {QStringLiteral("myFiles"), QStringLiteral("folder-account")},
        {QStringLiteral("pinFiles"), QStringLiteral("pin")},
        {QStringLiteral("hashtags"), QStringLiteral("pound-box")},
        {QStringLiteral("districts"), QStringLiteral("map")},
        {QStringLiteral("draftFiles"), QStringLiteral("notebook-edit")},
        {QStringLiteral("report"), QStringLiteral("file-chart")},
        // The send-to page of a file.
        {QStringLiteral("send"), QStringLiteral("file-send")},
        // The Material Icons glyphs of these keys (U+E314, U+E043) in the installed font.
        // The SMS panel's tab shows a message: the cross of U+E5C9 read as a close button.
        {QStringLiteral("sms"), QStringLiteral("message-processing")},
        {QStringLiteral("oldFiles"), QStringLiteral("chevron-left")},
        {QStringLiteral("profile"), QStringLiteral("account-circle")},
    };
    auto it = names.find(key);
    return it == names.end() ? QString() : it->second;
}

// ---- TaskbarTabButton ----

TaskbarTabButton::TaskbarTabButton(QString id, QWidget *parent) : QWidget(parent), id_(std::move(id)) {
    setObjectName(QStringLiteral("taskbarTab_") + id_);
    setFixedSize(kPageButtonWidth, kTaskbarHeight);
    setCursor(Qt::PointingHandCursor);
}

// Takes everything paintEvent reads in one call and asks for one repaint. rebuildPageButtons calls
// it for reused buttons as well as new ones, so a changed title or state shows without recreating
// the button.
void TaskbarTabButton::setLook(const QString &title, const QString &kind, const QString &iconKey, bool front) {
    title_ = title;
    kind_ = kind;
    iconKey_ = iconKey;
    front_ = front;
    setToolTip(title);
    update();
}

void TaskbarTabButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (front_) p.fillRect(rect(), QColor(0, 0, 0, 115));
    QColor underline = AppColors::white;
    underline.setAlphaF(0.7);
    p.fillRect(QRect(0, height() - 3, width(), 3), underline);

    QColor titleColour = AppColors::white;
    QColor iconColour = AppColors::white;
    // A page that is not in front keeps about 70% of its title's strength (179 of 255) and about
    // 30% of its glyph's (77 of 255).
    if (!front_) {
        titleColour.setAlpha(179);
        iconColour.setAlpha(77);
    }
    // Right to left: the title, a gap of 4, then the picture at the left.
    const QRectF picture(6, (height() - 3 - kPreviewHeight) / 2.0, kPreviewHeight, kPreviewHeight);
    if (kind_ == kIconKind) {
        paintKeyIcon(p, iconKey_, picture, iconColour);
    } else {
        const QPixmap image = themedAssetImage(tabPreviewImage(kind_, iconKey_, nightMode()));
        if (!image.isNull()) {
            // The picture keeps its proportions inside the 27-pixel square: an image of 100 by 50
            // is drawn 27 by 13, against the left edge and centred vertically.
            const QSize fitted = image.size().scaled(picture.size().toSize(), Qt::KeepAspectRatio);
            const QRectF target(picture.left(), picture.center().y() - fitted.height() / 2.0, fitted.width(),
                                fitted.height());
            // A pixmap has no pen colour to fade, so the painter's opacity gives it the same 77 of
            // 255 as a glyph. It goes back to 1 afterwards, or the title would fade as well.
            if (!front_) p.setOpacity(77 / 255.0);
            p.drawPixmap(target, image, image.rect());
            p.setOpacity(1);
        }
    }
    // The picture covers 6 to 33, so the title starts at 37 and stops 6 short of the right edge;
    // the height leaves out the 3-pixel underline.
    const QRectF text(picture.right() + 4, 0, width() - picture.right() - 4 - 6, height() - 3);
    p.setPen(titleColour);
    const QString shown = fontMetrics().elidedText(title_, Qt::ElideRight, int(text.width()));
    p.drawText(text, Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute, shown);
}

// Accepting the press keeps it from travelling on to the strip, where it would start a drag or
// step the colour. The middle and right buttons act on the press itself, the left one only on its
// release.
void TaskbarTabButton::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() == Qt::MiddleButton) {
        if (onMiddle) onMiddle();
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (onMenu) onMenu();
        return;
    }
    pressed_ = event->button() == Qt::LeftButton;
}

void TaskbarTabButton::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    // A tap needs the left press and the left release both on this button; sliding off before
    // letting go cancels it, and so does releasing another button in between.
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the callback, so no member is touched after onPress, which can lead to the
    // button row being rebuilt.
    pressed_ = false;
    if (tap && onPress) onPress();
}

// ---- TaskbarCloseMenu ----

TaskbarCloseMenu::TaskbarCloseMenu(QWidget *window, int left) : ModalRoute(window, kSlideMs, kSlideMs), left_(left) {
    setObjectName(QStringLiteral("taskbarCloseMenu"));
    setBarrierColour(Qt::transparent);
    panel()->setAutoFillBackground(true);
    QPalette pal = panel()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel()->setPalette(pal);
    auto *layout = new QHBoxLayout(panel());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new Tappable(panel());
    row->setObjectName(QStringLiteral("closePageEntry"));
    row->setCursor(Qt::PointingHandCursor);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(12, 0, 12, 0);
    auto *label = new QLabel(kClosePageEntry, row);
    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, AppColors::black);
    label->setPalette(lp);
    rowLayout->addWidget(label);
    // openCloseMenu compares the result with this same word; a menu dismissed without it leaves
    // the page open.
    row->onTap = [this] { close(QStringLiteral("close")); };
    layout->addWidget(row);
    entry_ = row;
}

// Sits right on top of the strip, as wide as one page button and 50 high. The vertical place
// follows the current height, while the left edge stays where it was at opening.
QRect TaskbarCloseMenu::panelRect() const {
    return QRect(left_, height() - kTaskbarHeight - 50, kPageButtonWidth, 50);
}

// The panel seems to rise from behind the strip: at progress 0.5 it is drawn 25 pixels too low,
// and the clip, which ends at the panel's final bottom edge, hides that lower half.
// QRect::bottom() is the last row inside, hence the + 1.
void TaskbarCloseMenu::paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) {
    const QRect r = panelRect();
    painter.save();
    painter.setClipRect(QRect(r.left(), 0, r.width(), r.bottom() + 1));
    painter.drawPixmap(r.left(), int(r.top() + (1 - progress) * r.height()), snapshot);
    painter.restore();
}

// ---- DesktopTaskbar ----

DesktopTaskbar::DesktopTaskbar(DesktopPagePanel &panel, TaskbarOptions options, QWidget *parent)
    : QWidget(parent), panel_(panel), options_(std::move(options)), holder_(options_.local), mode_(kSearchModeAll) {
    setObjectName(QStringLiteral("desktopTaskbar"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedHeight(kTaskbarHeight);
    // An index from outside the range, such as one stored when there were more colours, starts the
    // strip at colour 0.
    colorIndex_ = options_.colorIndex >= 0 && options_.colorIndex < kTaskbarColorCount ? options_.colorIndex : 0;
    painted_ = taskbarStripColor(colorIndex_);
    colourAnimation_ = new QVariantAnimation(this);
    colourAnimation_->setDuration(kTaskbarColorMs);
    // The strip is painted from painted_, not from the colour index, so during a fade painted_
    // holds the colour really on screen.
    connect(colourAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        painted_ = v.value<QColor>();
        update();
    });

    // The strip's layout runs right to left, so what is added first stands at the right edge:
    // shortcuts, mode box, search field, and last the page row, which stretches over the space
    // left.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    shortcutRow_ = new QHBoxLayout;
    shortcutRow_->setSpacing(0);
    row->addLayout(shortcutRow_);
    row->addSpacing(8);

    auto *modeBox = new ModeBox(this);
    modeBox->mode = mode_;
    modeBox->onTap = [this] { openModeMenu(); };
    modeBox_ = modeBox;
    row->addWidget(modeBox_);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("taskbarSearchField"));
    field_->setFixedSize(130, 33);
    field_->setPlaceholderText(QStringLiteral("جستجوی سریع..."));
    field_->setLayoutDirection(Qt::RightToLeft);
    // A code or a latin word starts at the right edge too, where the hint stands.
    field_->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(255,255,255,40); color: white; border: none;"
                                         " border-radius: 8px; padding: 0 8px; }"));
    QPalette fp = field_->palette();
    QColor hint = AppColors::white;
    hint.setAlpha(150);
    fp.setColor(QPalette::PlaceholderText, hint);
    field_->setPalette(fp);
    connect(field_, &QLineEdit::returnPressed, this, [this] { submitSearch(); });
    // Keys reach the field only when the user clicks into it: focus leaving a closed popup or
    // a hidden control never falls onto it, and while the strip is slid away it takes none.
    field_->setFocusPolicy(Qt::NoFocus);
    row->addSpacing(4);
    row->addWidget(field_);
    row->addSpacing(8);

    pageScroll_ = new PageRowScroll(this);
    pageScroll_->setObjectName(QStringLiteral("taskbarPages"));
    pageScroll_->setFrameShape(QFrame::NoFrame);
    // The bars are hidden but still hold the range and position of the row; the wheel handler and
    // ensureWidgetVisible both scroll through them.
    pageScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Nothing resizes the row automatically: rebuildPageButtons places the buttons by hand and
    // sets the row's width from their count.
    pageScroll_->setWidgetResizable(false);
    pageScroll_->setStyleSheet(QStringLiteral("background: transparent;"));
    pageScroll_->viewport()->setAutoFillBackground(false);
    // The page buttons run left to right from the strip's left edge.
    pageScroll_->setLayoutDirection(Qt::LeftToRight);
    pageScroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pageRow_ = new QWidget;
    pageRow_->setObjectName(QStringLiteral("taskbarPageRow"));
    pageRow_->setLayoutDirection(Qt::LeftToRight);
    pageRow_->setAutoFillBackground(false);
    pageRow_->setAttribute(Qt::WA_TranslucentBackground);
    pageScroll_->setWidget(pageRow_);
    row->addWidget(pageScroll_, 1);

    // The panel does not say what changed, so all three run each time. The first two return early
    // when their result is the same as before, which keeps frequent signals cheap.
    connect(&panel_, &DesktopPagePanel::changed, this, [this] {
        followVisibility();
        rebuildShortcuts();
        rebuildPageButtons();
    });
    // The signal only reports changes from now on; the pages and rights that already exist are
    // picked up by this first run.
    followVisibility();
    rebuildShortcuts();
    rebuildPageButtons();
}

void DesktopTaskbar::followVisibility() {
    const bool shown = panel_.taskbarVisible();
    // Acts only when visibility flips. Without this check any panel change while the strip is
    // hidden would reset the search again.
    if (shown == shown_) return;
    shown_ = shown;
    field_->setFocusPolicy(shown ? Qt::ClickFocus : Qt::NoFocus);
    if (shown) return;
    // Slid away at sign-out or reset: the next account starts with a clean search.
    if (field_->hasFocus()) field_->clearFocus();
    field_->clear();
    setSearchMode(kSearchModeAll);
}

// A mode outside kTaskbarSearchModes is ignored. The mode is kept twice, in mode_ for the search
// and in the box for its label, so both have to be written here.
void DesktopTaskbar::setSearchMode(const QString &mode) {
    if (!kTaskbarSearchModes.contains(mode)) return;
    mode_ = mode;
    static_cast<ModeBox *>(modeBox_)->mode = mode;
    modeBox_->update();
    if (mode == kSearchModeCode) {
        // A validator checks only later edits, so text already in the field is converted before it
        // is installed.
        field_->setText(toAsciiDigits(field_->text()));
        field_->setValidator(new CodeDigitsValidator(field_));
        field_->setInputMethodHints(Qt::ImhDigitsOnly);
    } else {
        if (const QValidator *old = field_->validator()) {
            // Detached before it is deleted, so the field never holds a pointer to a dead
            // validator. setValidator does not take ownership, which is why the old one is deleted
            // by hand.
            field_->setValidator(nullptr);
            delete old;
        }
        field_->setInputMethodHints(Qt::ImhNone);
    }
}

// Read from the layout itself, so the list matches the last rebuild; layout items that are not
// Tappable widgets are skipped.
QList<Tappable *> DesktopTaskbar::shortcuts() const {
    QList<Tappable *> list;
    for (int i = 0; i < shortcutRow_->count(); ++i)
        if (auto *t = qobject_cast<Tappable *>(shortcutRow_->itemAt(i)->widget())) list << t;
    return list;
}

// Null means either that the id has no entry or that its button is already gone; callers treat the
// two alike.
TaskbarTabButton *DesktopTaskbar::pageButton(const QString &id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second.data();
}

// Gives a point in window coordinates, which pressPage passes on when it minimises a page. When
// the button is missing or hidden, the point is worked out from the page's slot instead.
QPointF DesktopTaskbar::buttonCentre(const QString &id) const {
    TaskbarTabButton *b = pageButton(id);
    QWidget *w = window();
    if (b != nullptr && b->isVisible() && w != nullptr) {
        return QPointF(b->mapTo(w, QPoint(0, 0))) + QPointF(kPageButtonWidth / 2.0, kTaskbarHeight / 2.0);
    }
    return taskbarPosition(panel_.taskbarSlotOf(id), w != nullptr ? w->height() : height());
}

sync::AccountScope DesktopTaskbar::accountScope() const { return holder_.accountScope(); }

void DesktopTaskbar::rebuildShortcuts() {
    const sync::AccountScope scope = accountScope();
    // The order here is the order on screen, from the right. Everyone gets the note, account and
    // map shortcuts; a manager who may also use advanced search gets all five, with the wardrobe
    // and filter before the map.
    QStringList keys{QStringLiteral("notePlus"), QStringLiteral("accountPlus")};
    if (sync::isManagerLevel(scope)) keys << QStringLiteral("wardrobe");
    if (sync::canAdvancedSearch(scope)) keys << QStringLiteral("filter");
    keys << QStringLiteral("map");
    // Runs on each panel change, so the buttons are replaced only when the rights have altered the
    // list.
    if (keys == shortcutKeys_) return;
    shortcutKeys_ = keys;
    // Deletion has to wait: openShortcut runs inside a shortcut's own onTap and ends by calling
    // this method, so deleting at once would destroy the button and its handler in mid-call.
    clearLayout(shortcutRow_, LayoutWidgets::deleteLater);
    static const std::map<QString, QString> titles = {
        {QStringLiteral("notePlus"), QStringLiteral("فایل ملکی")},
        {QStringLiteral("accountPlus"), QStringLiteral("فایل متقاضی")},
        {QStringLiteral("wardrobe"), QStringLiteral("کمد جدید")},
        {QStringLiteral("filter"), QStringLiteral("فیلتر")},
        {QStringLiteral("map"), QStringLiteral("نقشه")},
    };
    for (const QString &key : keys) {
        // at() throws for a key without a title, so a new shortcut needs an entry in this table, a
        // glyph in taskbarIconName and a branch in openShortcut.
        auto *b = new ShortcutButton(key, titles.at(key), this);
        b->onTap = [this, key] { openShortcut(key); };
        shortcutRow_->addWidget(b);
    }
}

void DesktopTaskbar::openShortcut(const QString &iconKey) {
    // A page takes a moment to build; the clicks that arrive meanwhile, or a double click, are
    // the same request and do not stack a second page over the first.
    if (iconKey == lastShortcut_ && shortcutOpened_.isValid() &&
        shortcutOpened_.elapsed() < QApplication::doubleClickInterval())
        return;
    // The rights are read again: they may have changed since the strip was built.
    const sync::AccountScope scope = accountScope();
    const auto query = [](const QString &json) { return QMap<QString, QString>{{QStringLiteral("query"), json}}; };
    if (iconKey == QLatin1String("notePlus") || iconKey == QLatin1String("accountPlus")) {
        // The two file shortcuts are shown to everyone, so a missing right is explained with a
        // toast. The wardrobe and filter are shown only to those with the right, and their checks
        // below refuse silently.
        if (!sync::mayAddFiles(scope.account)) {
            showToast(kAddRightRefused);
            return;
        }
        const bool offer = iconKey == QLatin1String("notePlus");
        // Both shortcuts open the same editor route; page_type 0 asks for the property file and 1
        // for the applicant file.
        openShortcutPage(offer ? QStringLiteral("فایل ملکی") : QStringLiteral("فایل متقاضی"), QStringLiteral("file"),
                         iconKey, query(fileEditorQuery(offer ? 0 : 1)));
    } else if (iconKey == QLatin1String("wardrobe")) {
        if (!sync::isManagerLevel(scope)) return;
        openShortcutPage(QStringLiteral("کمد جدید"), QStringLiteral("shelves"), iconKey, query(QStringLiteral("{}")));
    } else if (iconKey == QLatin1String("filter")) {
        if (!sync::canAdvancedSearch(scope)) return;
        openShortcutPage(QStringLiteral("فیلتر"), QStringLiteral("filter"), iconKey,
                         routes::fileFilterQuery(routes::advancedSearchArgs()));
    } else if (iconKey == QLatin1String("map")) {
        openShortcutPage(QStringLiteral("نقشه"), QStringLiteral("map"), iconKey, query(QStringLiteral("{}")));
    }
    rebuildShortcuts();
}

void DesktopTaskbar::openPage(const QString &title, const QString &route, const QString &kind, const QString &iconKey,
                              const QMap<QString, QString> &query) {
    // Whatever widget in the application has the keyboard loses it before the page is added, the
    // search field included.
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    // The route is used twice, with a leading slash as the path and bare as the last argument.
    panel_.addDesktopPage(QLatin1Char('/') + route, query, iconKey, kind, title, route);
}

// The shortcut's key also becomes the tab's icon, so button and tab show the same glyph. Only this
// path feeds the repeat check in openShortcut; pages opened from a search do not count.
void DesktopTaskbar::openShortcutPage(const QString &title, const QString &route, const QString &iconKey,
                                      const QMap<QString, QString> &query) {
    openPage(title, route, kIconKind, iconKey, query);
    // Counted from when the page stands built.
    lastShortcut_ = iconKey;
    shortcutOpened_.start();
}

void DesktopTaskbar::openModeMenu() {
    std::vector<PopupMenuItem> items;
    for (int i = 0; i < kTaskbarSearchModes.size(); ++i) {
        PopupMenuItem item;
        item.value = i;
        item.label = kTaskbarSearchModes.at(i);
        const QString mode = kTaskbarSearchModes.at(i);
        // The menu may still be open when the strip is destroyed; the guarded pointer turns a late
        // choice into nothing.
        item.onChosen = [guard = QPointer<DesktopTaskbar>(this), mode] {
            if (guard) guard->setSearchMode(mode);
        };
        items.push_back(std::move(item));
    }
    const QPoint at = modeBox_->mapToGlobal(QPoint(modeBox_->width(), 0));
    if (PopupMenu *menu = showPopupMenu(this, at, std::move(items))) menu->setObjectName(QStringLiteral("searchModeMenu"));
}

// A found page wins over a toast, and a result with neither does nothing. The text stays in the
// field either way.
void DesktopTaskbar::submitSearch() {
    const TaskbarSearchResult result = holder_.search(mode_, field_->text());
    if (result.page) {
        openPage(result.page->title, result.page->routeName, result.page->iconKind, result.page->iconValue,
                 result.page->query);
    } else if (!result.toast.isEmpty()) {
        showToast(result.toast);
    }
}

// Works in three steps: drop the buttons of closed pages, create or reuse one for each remaining
// page, then place them all by slot. Closing a middle page therefore moves the later ones up. The
// desktop page itself gets no button.
void DesktopTaskbar::rebuildPageButtons() {
    QStringList ids = panel_.pageIds();
    ids.removeAll(QString::fromLatin1(kDesktopPageName));
    for (auto it = buttons_.begin(); it != buttons_.end();) {
        if (!ids.contains(it->first) || !it->second) {
            // A middle click on this very button can lead here through closeDesktopPage, with its
            // mouse handler still running, so it must outlive this call.
            if (it->second) it->second->deleteLater();
            it = buttons_.erase(it);
        } else {
            ++it;
        }
    }
    const QString active = panel_.activeId();
    for (int slot = 0; slot < ids.size(); ++slot) {
        const QString &id = ids.at(slot);
        TaskbarTabButton *b = pageButton(id);
        if (b == nullptr) {
            b = new TaskbarTabButton(id, pageRow_);
            b->onPress = [this, id] { pressPage(id); };
            b->onMenu = [this, id] { openCloseMenu(id); };
            b->onMiddle = [this, id] { panel_.closeDesktopPage(id); };
            buttons_[id] = b;
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            b->show();
        }
        const DesktopTab *tab = panel_.tab(id);
        const DesktopPageRoute *route = panel_.route(id);
        // The active id alone is not enough: a page can be active and minimised, and must then
        // look like a background one.
        const bool front = id == active && tab != nullptr && !tab->minimised;
        b->setLook(tab ? tab->title : QString(), route ? route->kind : QString(), tab ? tab->iconName : QString(), front);
        // Slot 0 starts one spacing in, and slot 2 at two pitches plus that spacing.
        b->move(slot * kPagePitch + kPageButtonSpacing, 0);
    }
    // Three pages make the row three pitches wide; with none it keeps 1 pixel. This has to come
    // before the scrolling below, whose range depends on the row's width.
    pageRow_->resize(std::max<int>(int(ids.size()) * kPagePitch, 1), kTaskbarHeight);
    // A page that comes in front is brought into the row's view; the user's own scrolling
    // stays otherwise.
    if (active != shownActive_) {
        // Remembered even when the active page has no button, as with the desktop itself, so
        // coming back to the same page counts as a change and scrolls to it again.
        shownActive_ = active;
        if (TaskbarTabButton *b = pageButton(active)) pageScroll_->ensureWidgetVisible(b, kPageButtonSpacing, 0);
    }
}

// The page in front is minimised towards its own button; a minimised or background page is brought
// forward. An id whose tab is gone does nothing.
void DesktopTaskbar::pressPage(const QString &id) {
    const DesktopTab *tab = panel_.tab(id);
    if (tab == nullptr) return;
    if (panel_.activeId() == id && !tab->minimised) {
        panel_.minimizeDesktopPage(id, buttonCentre(id));
    } else {
        panel_.activateDesktopPage(id);
    }
}

TaskbarCloseMenu *DesktopTaskbar::openCloseMenu(const QString &id) {
    TaskbarTabButton *b = pageButton(id);
    QWidget *w = window();
    if (b == nullptr || w == nullptr) return nullptr;
    auto *menu = new TaskbarCloseMenu(w, b->mapTo(w, QPoint(0, 0)).x());
    // The page's id is captured rather than its button, since the button row can be rebuilt while
    // the menu is open.
    connect(menu, &ModalRoute::finished, this, [this, id](const QVariant &result) {
        if (result.toString() == QLatin1String("close")) panel_.closeDesktopPage(id);
    });
    menu->open();
    return menu;
}

void DesktopTaskbar::advanceColor() {
    colorIndex_ = nextTaskbarColor(colorIndex_);
    colourAnimation_->stop();
    // Starting from the colour on screen lets a second step during a fade carry on smoothly
    // instead of jumping to the first step's end colour.
    colourAnimation_->setStartValue(painted_);
    colourAnimation_->setEndValue(taskbarStripColor(colorIndex_));
    colourAnimation_->start();
    // Saved and reported at once, without waiting for the fade; both the preferences and the
    // callback are optional.
    if (options_.preferences != nullptr) saveTaskbarColor(*options_.preferences, colorIndex_);
    if (options_.onColorChanged) options_.onColorChanged(colorIndex_);
}

void DesktopTaskbar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), painted_);
}

void DesktopTaskbar::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() == Qt::RightButton) {
        // The press that opens a page button's menu advances the colour on the strip.
        advanceColor();
        return;
    }
    pressedOnStrip_ = event->button() == Qt::LeftButton;
    dragging_ = false;
    pressAt_ = event->position().toPoint();
    // Starts the drag's record afresh with the press itself, so mouseReleaseEvent finds at least
    // one earlier point.
    samples_.assign(1, {event->position().x(), event->timestamp()});
}

void DesktopTaskbar::mouseMoveEvent(QMouseEvent *event) {
    if (!pressedOnStrip_) return;
    event->accept();
    // Only sideways movement counts, and once the threshold is passed the flag stays set, so
    // moving back to the start is still a drag.
    if (!dragging_ && std::abs(event->position().x() - pressAt_.x()) >= QApplication::startDragDistance())
        dragging_ = true;
    samples_.push_back({event->position().x(), event->timestamp()});
}

void DesktopTaskbar::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (!pressedOnStrip_ || event->button() != Qt::LeftButton) return;
    pressedOnStrip_ = false;
    if (!dragging_) return;
    dragging_ = false;
    samples_.push_back({event->position().x(), event->timestamp()});
    // The horizontal speed over the drag's last moments: the points of the last 100 ms.
    const quint64 end = samples_.back().second;
    // With points at 0 ms x 300, 150 ms x 200 and a release at 230 ms x 140, the first is 230 ms
    // old and skipped, the second is 80 ms old and kept: -60 over 80 ms is -0.75. After a long
    // rest the loop stops at the release point itself, the speed is 0 and nothing happens.
    auto first = samples_.begin();
    while (first + 1 != samples_.end() && end - first->second > kVelocityWindowMs) ++first;
    const double dx = samples_.back().first - first->first;
    const quint64 dt = end - first->second;
    // With no time between the points the bare distance stands in; only its sign is used below.
    const double velocity = dt > 0 ? dx / double(dt) : dx;
    samples_.clear();
    // Negative means leftward; a drag to the right leaves the colour as it is.
    if (velocity < 0) advanceColor();
}

}  // namespace kelvaro::desktop
