/*
 * Builds the notes page: a side panel with the file, the message thread on a tinted wallpaper, a
 * sliding colour palette and an animation for an empty thread. User actions become events on the
 * holder, and each state change comes back through render(), which pushes the whole state into the
 * widgets. The palette and the empty animation are in no layout, so placeOverlays() positions them
 * after a render, a resize and each animation step. The thread's callbacks are wired once, when
 * the thread view is created, and carried over in its options afterwards.
 */
#include "features/file_note/file_notes_page.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QVariantAnimation>

#include "common/app_folders.h"
#include "common/color_utils.h"
#include "common/media_cache.h"
#include "common/desktop_pages.h"
#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/file_looks.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "data/sync/file_texts.h"
#include "features/shared/file_card.h"
#include "features/shared/file_card_looks.h"
#include "features/shared/file_view.h"
#include "features/shared/thread/thread_page_core.h"
#include "features/shared/thread_upload.h"

namespace kelvaro::file_note {

namespace {

// Both offsets measure how far the palette's lower edge stands above the bottom of the thread
// area; a negative one puts it below.
constexpr int kPaletteRise = 70;
constexpr int kPaletteHidden = -100;
constexpr int kPaletteSlideMs = 300;
constexpr int kSwatchSize = 35;
constexpr int kEmptyAnimationSize = 200;

QEasingCurve cubic(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // One segment from (0,0) to (1,1), the end point an easing curve must reach.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The thread's background: the wallpaper repeated at scale 2 and tinted by the chat colour.
class NotesThreadArea : public QWidget {
public:
    explicit NotesThreadArea(QWidget *parent) : QWidget(parent) {}
    void setColour(std::int64_t index) {
        // Render calls this for every state, so an unchanged colour must not throw away a finished
        // tile. A new colour only drops the tile; the next paint builds it.
        if (index == index_ && !tinted_.isNull()) return;
        index_ = index;
        tinted_ = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), AppColors::pageBackground);
        if (tinted_.isNull()) makeTile();
        // Without a wallpaper image the plain page background already painted is what stays, and
        // each later paint tries the image again.
        if (tinted_.isNull()) return;
        const bool night = nightMode();
        p.setOpacity(night ? 0.6 : 0.2);
        // Night adds the tinted pattern to the page; by day it lays the tint's colour over it.
        p.setCompositionMode(night ? QPainter::CompositionMode_Plus : QPainter::CompositionMode_SourceOver);
        p.drawTiledPixmap(rect(), tinted_);
    }
    void changeEvent(QEvent *event) override {
        // The tile has its tint baked in, so a theme change needs a new one.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) tinted_ = QPixmap();
        QWidget::changeEvent(event);
    }

private:
    void makeTile() {
        const QPixmap source(wallpaperAssetPath(kNotesWallpaper));
        if (source.isNull()) return;
        QImage tile = source.toImage()
                          .scaled(source.size() * kWallpaperScale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The pattern's shape kept, its colour replaced by the tint.
        QPainter p(&tile);
        // SourceIn keeps the alpha already in the tile and takes the colour from the fill, which
        // is why the tile was converted to a format with alpha.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tile.rect(), statusColor(int(index_)));
        // The painter has to finish before the image it draws on is converted.
        p.end();
        tinted_ = QPixmap::fromImage(tile);
    }
    std::int64_t index_ = -1;
    QPixmap tinted_;
};

}  // namespace

bool showsFileSidePanel(int windowWidth) {
    return windowWidth > kSidePanelFrom;
}

// Gives the space on each side of a swatch when ten share the thread's width. A thread 1000 wide
// gives 100 per swatch, so 50 - 17.5 = 32.5 a side. Below 350 the result is negative, and
// setThreadWidth() raises it to 0. The 0.67 follows the page row's 3 to 6 split between panel and
// thread, so the two must change together.
double paletteSwatchPadding(int windowWidth) {
    const double thread = showsFileSidePanel(windowWidth) ? windowWidth * 0.67 : windowWidth;
    return thread / 10.0 / 2.0 - kSwatchSize / 2.0;
}

// Night mode wins over every setting. By day, file colouring switched off gives the card
// template's shade or a fixed pale blue; an unset switch counts as on and gives the label's
// colour.
QColor sidePanelHeaderColour(std::int64_t label) {
    if (nightMode()) return AppColors::nightCard;
    const KitStyle &style = kitStyle();
    if (!style.fileColor.value_or(true)) {
        return parseHexColor(style.cardTemplate ? style.cardTemplate->shade50 : QStringLiteral("#e3f2fd"));
    }
    return labelColor(label);
}

// ---- FileSidePanel ----

FileSidePanel::FileSidePanel(sync::LocalStore &local, media::ViewerMedia media, QWidget *parent)
    : QWidget(parent), local_(local), media_(std::move(media)) {
    setObjectName(QStringLiteral("fileSidePanel"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void FileSidePanel::setFile(const sync::AccountScope &scope, const db::FileItem &item) {
    label_ = item.file.label;
    code_ = sync::fileCodeText(item);
    // Render calls this for each state, so the same file updates its view in place, and only
    // another id builds a new one.
    if (view_ && shownId_ == item.file.id) {
        view_->setFile(item);
    } else {
        if (view_) view_->deleteLater();
        file_views::FileViewInputs in;
        in.scope = scope;
        in.item = item;
        in.forms = &local_.entityBox<sync::FormRepository>();
        in.media = media_;
        view_ = new file_views::FileView(std::move(in), this);
        view_->show();
        shownId_ = item.file.id;
    }
    // A new view has no geometry yet and no resize is due, so the layout step is called by hand.
    // The null event is why resizeEvent() checks before calling the base class.
    resizeEvent(nullptr);
    update();
}

void FileSidePanel::resizeEvent(QResizeEvent *event) {
    if (event) QWidget::resizeEvent(event);
    // The view starts 2 pixels below the 50 pixel header. A panel shorter than 52 gives it height
    // 0, not a negative one.
    if (view_) view_->setGeometry(0, 52, width(), std::max(0, height() - 52));
}

void FileSidePanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    p.setPen(QPen(kit_colors::shadow, 1));
    p.setBrush(AppColors::surface);
    p.drawPath(card);
    // Set after the outline is drawn, so that the border keeps its full width while the header and
    // ribbon are cut to the rounded corners.
    p.setClipPath(card);
    p.fillRect(QRect(0, 0, width(), 50), sidePanelHeaderColour(label_));
    const QRectF ribbon((width() - 160) / 2.0, 0, 160, 42.5);
    const QPixmap picture = labelRibbonImage(label_);
    if (!picture.isNull()) {
        p.drawPixmap(ribbon, picture, QRectF(picture.rect()));
    } else {
        // Without the ribbon's picture the white code would stand on the pale header: it gets
        // a ribbon of the label's own strong colour, as on the details page.
        QPainterPath shape;
        shape.addRoundedRect(ribbon.adjusted(10, 0, -10, -6), 8, 8);
        p.fillPath(shape, labelDotColor(label_));
    }
    p.setPen(Qt::white);
    p.setFont(appFont(20));
    p.drawText(ribbon, Qt::AlignCenter, code_);
}

// ---- ChatColorPalette ----

ChatColorPalette::ChatColorPalette(std::function<void(int)> onChosen, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chatColorPalette"));
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 5, 0, 5);
    row->setSpacing(0);
    // The index is both the swatch's colour and the value given to onChosen. The count must stay
    // equal to the divisor in paletteSwatchPadding().
    for (int i = 0; i < 10; ++i) {
        ColorDotOptions o;
        o.index = i;
        o.colour = statusColor(i);
        o.diameter = kSwatchSize;
        o.ringWidth = 2;
        o.accent = AppColors::text;
        o.checkSize = 22;
        o.onTap = [onChosen, i] {
            if (onChosen) onChosen(i);
        };
        auto *dot = new ColorDot(o, this);
        dot->setFixedSize(kSwatchSize, kSwatchSize);
        dots_ << dot;
        row->addWidget(dot);
    }
    setFixedHeight(kSwatchSize + 10);
}

void ChatColorPalette::setChosen(std::int64_t index) {
    const QColor chosen = statusColor(int(index));
    // Matches by colour, not by position, so dots that share the chosen colour are all marked.
    for (ColorDot *dot : dots_) dot->setSelected(dot->fillColour() == chosen);
}

void ChatColorPalette::setThreadWidth(int windowWidth) {
    padding_ = std::max(0.0, paletteSwatchPadding(windowWidth));
    auto *row = static_cast<QHBoxLayout *>(layout());
    // Neighbours each add their padding, so the gap is double. With 32.5 a side: ten swatches of
    // 35, nine gaps of 65 and two margins of 32 make 999, which fits a thread of 1000.
    row->setSpacing(int(2 * padding_));
    row->setContentsMargins(int(padding_), 5, int(padding_), 5);
}

// ---- FileNotesPage ----

FileNotesPage::FileNotesPage(FileNotesServices services, const QString &query, FileNotesPageHooks hooks,
                             QWidget *parent)
    : ThreadPageBase(std::move(services), std::move(hooks), parent), slide_(new QVariantAnimation(this)) {
    QPointer<FileNotesPage> self(this);

    body_ = new QWidget;
    auto *row = new QHBoxLayout(body_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    side_ = new FileSidePanel(*services_.local, hooks_.media, body_);
    // Right to left: the first item stands at the row's start, the right.
    row->addWidget(side_, 3);
    area_ = new NotesThreadArea(body_);
    area_->setObjectName(QStringLiteral("notesThreadArea"));
    row->addWidget(area_, 6);
    side_->hide();

    auto *areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    // threadOptions() runs here while thread_ is still null, and that is what makes it wire the
    // callbacks.
    thread_ = new MessageThreadView(threadOptions(), area_);
    areaLayout->addWidget(thread_);
    empty_ = new LottieView(assetsFolder() + QStringLiteral("/lottie/anim_empty_chat.json"), area_);
    empty_->setObjectName(QStringLiteral("notesEmpty"));
    empty_->setRepeat(true);
    empty_->setFixedSize(kEmptyAnimationSize, kEmptyAnimationSize);
    // The animation lies over the thread, so clicks must pass through it.
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
    palette_ = new ChatColorPalette([self](int index) {
        if (self) self->holder_->add(ChatColorChosen{index});
    }, area_);
    slide_->setDuration(kPaletteSlideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        paletteOffset_ = v.toDouble();
        placeOverlays();
    });

    PageScaffoldOptions frame;
    frame.title = kFileNotesTitle;
    frame.actionIcon = AppIcon::messageBulleted;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = body_;
    frame.canGoBack = true;
    frame.onBack = [self] {
        if (self) self->goBack();
    };
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    // Connected before the start event is added, so no state it emits is missed. The render()
    // below covers a start that emits nothing, such as one whose file is not found.
    connect(holder_, &StateHolderBase::stateChanged, this, &FileNotesPage::render);
    holder_->add(FileNotesStarted{query});
    render();
}

QString FileNotesPage::titleText() const {
    const auto &file = holder_->state().file;
    return file ? kFileNotesTitle + QLatin1Char(' ') + QString::number(file->file.autoCode) : kFileNotesTitle;
}

int FileNotesPage::paletteTop() const {
    return palette_->y();
}

// Works in two ways. Before the thread view exists it fills the fields and wires every callback;
// later it starts from the view's current options, so the callbacks survive and just the fields
// set from state are refreshed. A new callback therefore belongs after the early return, and a
// value that follows the state before it.
MessageThreadOptions FileNotesPage::threadOptions() {
    const FileNotesScreenState &s = holder_->state();
    MessageThreadOptions o = thread_ ? thread_->options() : MessageThreadOptions{};
    o.messages = *s.messages;
    o.currentAuthor = s.currentAuthor.value_or(ThreadAuthor{});
    o.showOtherPictures = true;
    o.showOtherNames = true;
    o.actionsEnabled = true;
    o.emptyText.clear();
    o.editTarget = s.editTarget;
    o.replyTarget = s.replyTarget;
    o.colorCode = int(s.chatColorIndex);
    if (thread_) return o;

    QPointer<FileNotesPage> self(this);
    wireComposer(o);
    o.onPalette = [self] {
        if (self) self->holder_->add(ChatPaletteToggled{!self->holder_->state().paletteShown});
    };
    o.actions.reply = [self](const ThreadMessage &m) {
        if (self) self->holder_->add(FileNoteReplyStarted{m});
    };
    o.actions.edit = [self](const ThreadMessage &m) {
        if (self) self->holder_->add(FileNoteEditStarted{m});
    };
    o.actions.remove = [self](const QString &id) {
        if (self) self->holder_->add(FileNoteDeleteRequested{id});
    };
    o.referenceKnown = [self](const QString &code) { return self && self->holder_->referenceKnown(code); };
    o.referenceCard = [self, local = services_.local](const QString &code) -> QWidget * {
        // Null tells the thread there is no card to show: the page is gone, or the store has no
        // such file.
        if (!self) return nullptr;
        auto card = self->holder_->referenceCard(code);
        if (!card) return nullptr;
        auto context = std::make_shared<file_views::FileCardContext>();
        context->local = local;
        return new file_views::FileCard(context, card->state, card->state.files.front(), 0, card->look);
    };
    return o;
}

void FileNotesPage::render() {
    const FileNotesScreenState &s = holder_->state();
    if (scaffold_ && scaffold_->headerBar() && scaffold_->headerBar()->titleView())
        scaffold_->headerBar()->titleView()->setFullText(titleText());
    // A file that never loaded still shows an empty thread with a working back action.
    thread_->setOptions(threadOptions());
    QPointer<FileNotesPage> self(this);
    // The controller is looked up when asked for, because the start event replaces it.
    thread::syncThreadInput(thread_, [self]() -> std::shared_ptr<ThreadInputController> {
        return self ? self->holder_->state().inputController : nullptr;
    });
    if (s.file) {
        side_->setFile(s.accountScope.value_or(sync::AccountScope{}), *s.file);
    } else {
        side_->setFile(s.accountScope.value_or(sync::AccountScope{}), db::FileItem{});
    }
    // The cast holds because the constructor puts nothing but a NotesThreadArea in area_.
    static_cast<NotesThreadArea *>(area_)->setColour(s.chatColorIndex);
    palette_->setChosen(s.chatColorIndex);
    empty_->setVisible(s.messages->empty());
    // Only a change of the flag starts a slide; other states rendered meanwhile leave a running
    // one alone.
    if (s.paletteShown != paletteShown_) {
        paletteShown_ = s.paletteShown;
        slide_->stop();
        // Opening moves fast and then settles; closing starts slowly and speeds up.
        slide_->setEasingCurve(paletteShown_ ? cubic(0.19, 1.0, 0.22, 1.0) : cubic(0.95, 0.05, 0.795, 0.035));
        // Starts from where the palette is now, so a toggle in mid-slide turns back without a
        // jump: closed at offset 10, it runs from 10 to -100.
        slide_->setStartValue(paletteOffset_);
        slide_->setEndValue(double(paletteShown_ ? kPaletteRise : kPaletteHidden));
        slide_->start();
    }
    placeOverlays();
}

void FileNotesPage::placeOverlays() {
    const int w = width();
    side_->setVisible(showsFileSidePanel(w));
    palette_->setThreadWidth(w);
    // The palette is 45 high, so in an area 600 high it rests at y = 600 - 70 - 45 = 485 when open
    // and at 655, below the edge, when hidden.
    palette_->setGeometry(0, area_->height() - int(paletteOffset_) - palette_->height(), area_->width(),
                          palette_->height());
    // Strictly greater, so the palette is truly hidden once the slide has ended at -100.
    palette_->setVisible(paletteOffset_ > kPaletteHidden);
    palette_->raise();
    empty_->move((area_->width() - empty_->width()) / 2, (area_->height() - empty_->height()) / 2);
    empty_->raise();
}

void FileNotesPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeOverlays();
    // Showing or hiding the side panel changes the thread area's size only when the row is laid
    // out again. The second pass, back in the event loop, places the overlays by the settled size.
    QTimer::singleShot(0, this, [self = QPointer<FileNotesPage>(this)] {
        if (self) self->placeOverlays();
    });
}

}  // namespace kelvaro::file_note
