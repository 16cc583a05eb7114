/*
 * Shows one file as a card and turns taps on its two sliding bars into events or page openings.
 * inputs_ holds the current file: setFile() replaces it, rebuildBars() makes new bars from it, and
 * place() works out the geometry from the slide positions. The slide animations write actionsAt_
 * and labelsAt_ and call place() on each step, so a bar's position survives a rebuild. A tap on an
 * action goes through runAction(), which sends at once, asks something first or opens a page;
 * events leave through send(). Callbacks that may come late hold a QPointer to the card and do
 * nothing once it is gone.
 */
#include "features/file_details/file_page_card.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "common/app_folders.h"
#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/chrome.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/file_looks.h"
#include "common/widgets/palette.h"
#include "common/text_format.h"
#include "common/widgets/small_controls.h"
#include "data/sync/file_rules.h"
#include "data/sync/file_texts.h"
#include "features/shared/file_actions.h"
#include "features/shared/file_card_looks.h"

namespace kelvaro::file_details {

namespace {

// The icons on this bar are white in both modes, so both colours have to stay dark.
QColor actionBarColour() {
    return nightMode() ? QColor(0x1a, 0x22, 0x2d) : QColor(0x0d, 0x47, 0xa1);
}
QColor labelBarColour() {
    return nightMode() ? QColor(0x1a, 0x22, 0x2d) : QColor(Qt::white);
}

// A missing scope and an account without a server id both come out as an empty string.
QString myServerId(const std::optional<sync::AccountScope> &scope) {
    return scope ? scope->account.serverId.value_or(QString()) : QString();
}

// The code over the label ribbon; without the ribbon picture a ribbon in the label's colour.
class RibbonCode : public Tappable {
public:
    explicit RibbonCode(QWidget *parent) : Tappable(parent) {}
    std::int64_t label = 0;
    QString code;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPixmap ribbon = labelRibbonImage(label);
        // A null pixmap is the sign that no picture is there for this label; the drawn shape then
        // takes its place.
        if (!ribbon.isNull()) {
            p.drawPixmap(rect(), ribbon);
        } else {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -4), 8, 8);
            p.fillPath(shape, labelDotColor(label));
        }
        QFont f(QString::fromLatin1(kAppFontFamily));
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(Qt::white);
        // The text is centred in the part above the lowest 4 pixels, the same area the drawn
        // ribbon fills. At the card's size of 160 x 42 that is 38 high, so the code sits around y
        // 19, not 21.
        p.drawText(QRectF(rect()).adjusted(0, 0, 0, -4), Qt::AlignCenter, code);
    }
};

}  // namespace

file_actions::FileActionKey fileActionKeyOf(FileActionKind kind) {
    using file_actions::FileActionKey;
    switch (kind) {
        case FileActionKind::pin:
            return FileActionKey::pin;
        case FileActionKind::bin:
            return FileActionKey::bin;
        case FileActionKind::archive:
            return FileActionKey::archive;
        case FileActionKind::hashtags:
            return FileActionKey::hashtags;
        case FileActionKind::send:
            return FileActionKey::send;
        case FileActionKind::story:
            return FileActionKey::story;
        case FileActionKind::restore:
            return FileActionKey::restore;
        // Leaves the switch for the return below it. A kind added to the enum without its own case
        // would also end there and be handled as deleteForever, so each new kind needs a case
        // here.
        case FileActionKind::deleteForever:
            break;
    }
    return FileActionKey::deleteForever;
}

std::vector<FileActionBarEntry> fileActionBarEntries(const db::File &file, bool pinnedByMe,
                                                     const std::optional<sync::AccountScope> &scope,
                                                     const sync::StoreRepository &repo) {
    // checkFileEditAccess() gives a value when the edit is refused, so has_value() means refused,
    // not allowed. It also makes the last argument a bool, which picks the other overload.
    return fileActionBarEntries(file, pinnedByMe, scope, sync::checkFileEditAccess(repo, file).has_value());
}

std::vector<FileActionBarEntry> fileActionBarEntries(const db::File &file, bool pinnedByMe,
                                                     const std::optional<sync::AccountScope> &scope,
                                                     bool editRefused) {
    std::vector<FileActionBarEntry> out;
    // A draft gets no entries at all, whatever the account may do.
    if (file.draft) return out;
    // `other` picks the second look of an action; here only the pin entry passes it, to show the
    // unpin icon on a file already pinned.
    auto add = [&out](FileActionKind kind, bool other = false) {
        out.push_back({kind, file_actions::fileActionLook(fileActionKeyOf(kind), other).icon});
    };
    // Without a scope nobody is known to hold the delete right, so bin, restore and deleteForever
    // all stay out.
    const bool mayDelete = scope && sync::canDeleteFile(*scope, file);
    // A binned file takes this branch and never reaches the normal entries. With the delete right
    // the result is restore, deleteForever; without it the list is empty.
    if (file.recycleBin) {
        if (mayDelete) {
            add(FileActionKind::restore);
            add(FileActionKind::deleteForever);
        }
        return out;
    }
    // From here the order of the calls is the order on the bar. With every right the result is
    // pin, bin, archive, hashtags, send, story; with no scope and the edit refused only pin and
    // story remain.
    add(FileActionKind::pin, pinnedByMe);
    if (mayDelete) add(FileActionKind::bin);
    // The card's archive entry keeps its one look, also on an archived file.
    if (scope && sync::canArchiveFile(*scope, file)) add(FileActionKind::archive);
    if (!editRefused) add(FileActionKind::hashtags);
    if (scope && sync::isIndependentAccount(*scope)) add(FileActionKind::send);
    add(FileActionKind::story);
    return out;
}

QString fileIdBodyText(const db::File &file) {
    QJsonObject body;
    // Puts in the local id, not the server id, and as a JSON number: a file with id 42 gives
    // {"file_id":42}. The cast names one integer type that QJsonValue can be built from.
    body.insert(QStringLiteral("file_id"), static_cast<qint64>(file.id));
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// ---- FileActionBar ----

namespace {

// The bar shows only icons: their names come up under the pointer.
QString actionName(const FileActionBarEntry &e) {
    // An entry does not carry the pinned flag, so the pinOff icon stands in for it. If that icon
    // changed in the look table, the tooltip of a pinned file would fall back to the name of the
    // first look.
    return file_actions::fileActionLook(fileActionKeyOf(e.kind), e.icon == AppIcon::pinOff).label;
}

}  // namespace

FileActionBar::FileActionBar(std::vector<FileActionBarEntry> entries, std::function<void(FileActionKind)> onTap,
                             QWidget *parent)
    : QWidget(parent), entries_(std::move(entries)) {
    setObjectName(QStringLiteral("fileActionBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Reads the member entries_, because the parameter has been moved from by now.
    for (const FileActionBarEntry &e : entries_) {
        // The kind is copied for the button's callback, which runs long after this loop has ended.
        const FileActionKind kind = e.kind;
        auto *button = new ChromeIconButton(e.icon, 25, Qt::white, [onTap, kind] {
            if (onTap) onTap(kind);
        });
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(actionName(e));
        // Lifts the size limits in both directions so that the equal stretch factors alone decide
        // the width. Six entries on a bar 390 wide get 65 each, and the whole share takes the tap,
        // not just the icon.
        button->setMinimumSize(0, 0);
        button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        buttons_.push_back(button);
        row->addWidget(button, 1);
    }
}

// entries_ and buttons_ are filled in the same order, so one index serves both. The result is null
// for a kind this bar does not offer, which callers have to expect.
Tappable *FileActionBar::button(FileActionKind kind) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind == kind) return buttons_[i];
    return nullptr;
}

void FileActionBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), actionBarColour());
}

// ---- LabelColorBar ----

LabelColorBar::LabelColorBar(std::int64_t label, std::function<void(int)> onTap, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("labelColorBar"));
    // The dots read 1 to 6 from the left in either direction.
    setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int code = 1; code <= 6; ++code) {
        ColorDotOptions o;
        o.diameter = 35;
        o.ringWidth = 1.5;
        o.colour = labelDotColor(code);
        // A label outside 1 to 6 matches no code, so no dot is marked.
        o.selected = code == label;
        o.checkSize = 22;
        o.index = code;
        o.onTap = [onTap, code] {
            if (onTap) onTap(code);
        };
        auto *dot = new ColorDot(o);
        dot->setCursor(Qt::PointingHandCursor);
        dots_.push_back(dot);
        // One stretch on each side of a dot gives half a gap at the ends and a whole one between
        // neighbours. Each dot so stands in the middle of its sixth of the width: on 390 the
        // centres are about 32, 97, 162 and so on.
        row->addStretch(1);
        row->addWidget(dot, 0, Qt::AlignCenter);
        row->addStretch(1);
    }
}

ColorDot *LabelColorBar::dot(int label) const {
    // Keeps the index within dots_, where label 1 is at position 0; other labels give null.
    if (label < 1 || label > 6) return nullptr;
    return dots_[std::size_t(label - 1)];
}

void LabelColorBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), labelBarColour());
}

// ---- FilePageCard ----

FilePageCard::FilePageCard(FilePageCardInputs inputs, QWidget *parent) : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("filePageCard"));
    // The card paints only a rounded shape, so its corners stay uncovered. It must not be declared
    // opaque, or Qt would no longer see to what lies behind them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    pinnedByMe_ = file_views::isPinnedByUser(inputs_.view.item, myServerId(inputs_.scope));
    headerColour_ = fileCardColor(inputs_.view.item.file.label);

    // The view gets its own copy of the inputs. The card keeps inputs_.view for itself, as the
    // source of the current file for the bars, the requests and the seen check.
    auto viewInputs = inputs_.view;
    view_ = new file_views::FileView(std::move(viewInputs), this);
    // Presses on the file's content arrive at the viewport, not at the card, so the filter is the
    // way the card learns of them and can close an open bar.
    view_->viewport()->installEventFilter(this);

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("filePageHeader"));
    header_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    menu_ = new ChromeIconButton(AppIcon::menu, 25, menuIconColor(), [this] { toggleActions(); }, header_);
    menu_->setObjectName(QStringLiteral("filePageMenu"));
    menu_->setCursor(Qt::PointingHandCursor);
    code_ = new RibbonCode(header_);
    code_->setObjectName(QStringLiteral("filePageCode"));
    code_->setCursor(Qt::PointingHandCursor);
    // A tap on the code opens or closes the label bar; the menu icon does the same for the action
    // bar.
    code_->onTap = [this] { toggleLabels(); };
    code_->resize(160, 42);

    // Both slides run alike and differ only in the number they write. `at` points at a member of
    // the card; the animation is the card's child and the card is the connection's context, so the
    // pointer does not outlive its target.
    auto makeSlide = [this](double *at) {
        auto *a = new QVariantAnimation(this);
        a->setDuration(kSlideMs);
        a->setEasingCurve(QEasingCurve::OutCubic);
        connect(a, &QVariantAnimation::valueChanged, this, [this, at](const QVariant &v) {
            *at = v.toDouble();
            place();
        });
        return a;
    };
    actionsSlide_ = makeSlide(&actionsAt_);
    labelsSlide_ = makeSlide(&labelsAt_);
    colourFade_ = new QVariantAnimation(this);
    colourFade_->setDuration(100);
    // The header paints headerColour_ through the event filter, so it has to be asked to repaint
    // whenever the colour changes.
    connect(colourFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        headerColour_ = v.value<QColor>();
        header_->update();
        update();
    });
    // The header is a plain QWidget without a paint method of its own; eventFilter() fills its
    // background.
    header_->installEventFilter(this);
    // Comes last, because it uses the view, the header, the menu and the code made above.
    rebuildBars();
}

void FilePageCard::rebuildBars() {
    const db::File &file = inputs_.view.item.file;
    // deleteLater() and not delete: a tap may lead through send() to a new setFile() while the old
    // bar's button is still running its callback.
    if (actionBar_) actionBar_->deleteLater();
    if (labelBar_) labelBar_->deleteLater();
    actionBar_ = nullptr;
    labelBar_ = nullptr;
    menu_->setVisible(!file.draft);
    if (!file.draft) {
        // The new bar starts at the top-left corner; place() at the end of this method puts it
        // where actionsAt_ says, so a bar that was open is still open after an update.
        actionBar_ = new FileActionBar(entries(), [this](FileActionKind k) { runAction(k); }, this);
        labelBar_ = new LabelColorBar(
            file.label, [this](int code) { action(file_actions::FileActionKey::label, std::int64_t(code)); }, this);
        actionBar_->show();
        labelBar_->show();
    } else {
        // A draft has no bars and the toggles return early on it, so an open state kept here could
        // not be closed by them.
        actionsOpen_ = labelsOpen_ = false;
        actionsAt_ = labelsAt_ = 0;
    }
    // The header declares code_ as a Tappable because RibbonCode is known only in this file. The
    // cast holds as long as the constructor is the only place that sets code_ and makes a
    // RibbonCode there.
    auto *ribbon = static_cast<RibbonCode *>(code_);
    ribbon->label = file.label;
    ribbon->code = sync::fileCodeText(inputs_.view.item);
    ribbon->update();
    header_->raise();
    place();
}

std::vector<FileActionBarEntry> FilePageCard::entries() const {
    // Without the question about the edit right the bar is empty, even for entries that do not
    // depend on it.
    if (!inputs_.editRefusal) return {};
    const db::File &file = inputs_.view.item.file;
    return fileActionBarEntries(file, pinnedByMe_, inputs_.scope, inputs_.editRefusal(file).has_value());
}

void FilePageCard::setFile(const db::FileItem &item) {
    // The id and the label of the old file have to be read before inputs_ is overwritten, since
    // both comparisons below need them.
    const bool other = item.file.id != inputs_.view.item.file.id;
    const std::int64_t oldLabel = inputs_.view.item.file.label;
    inputs_.view.item = item;
    // Has to stand before rebuildBars(), which reads the flag through entries() to choose the pin
    // or unpin icon.
    pinnedByMe_ = file_views::isPinnedByUser(item, myServerId(inputs_.scope));
    view_->setFile(item);
    if (item.file.label != oldLabel) {
        // The fade starts from the colour now on screen, not from the old label's colour, so a
        // second change during a fade does not jump.
        colourFade_->stop();
        colourFade_->setStartValue(headerColour_);
        colourFade_->setEndValue(fileCardColor(item.file.label));
        colourFade_->start();
    }
    rebuildBars();
    // Another file may be reported as seen again, at the next show event. A change to the same
    // file keeps the flag and sends no second report.
    if (other) seenSent_ = false;
    if (inDesktopMode())
        labelHostTabAfterFrame(this, sync::fileCodeText(item), QString::number(item.file.label),
                               QStringLiteral("file"));
}

int FilePageCard::actionBarTop() const {
    // Closed, the bar covers 2 to 50 and lies wholly behind the header, which is 50 high and in
    // front. Halfway, at 0.5, the top is 2 + 24 = 26; open, it is 50 and the bar lies over the top
    // of the view. A change to one of the two height constants has to keep this fit.
    return int(std::lround(2 + actionsAt_ * (kHeaderHeight - 2)));
}
int FilePageCard::labelBarTop() const {
    return int(std::lround(2 + labelsAt_ * (kHeaderHeight - 2)));
}

void FilePageCard::place() {
    const int w = width();
    // The view begins 2 pixels under the header and does not move when a bar opens. The height is
    // held at 0 for a card lower than 52, which would otherwise give a negative one.
    view_->setGeometry(0, kHeaderHeight + 2, w, std::max(0, height() - kHeaderHeight - 2));
    if (actionBar_) actionBar_->setGeometry(0, actionBarTop(), w, kBarHeight);
    if (labelBar_) labelBar_->setGeometry(0, labelBarTop(), w, kBarHeight);
    header_->setGeometry(0, 0, w, kHeaderHeight);
    // The menu icon 15 from the start (right) edge.
    menu_->setGeometry(w - 15 - 30, (kHeaderHeight - 30) / 2, 30, 30);
    code_->move((w - 160) / 2, 0);
    // Back to front: the view, the action bar, the label bar, the header.
    if (actionBar_) actionBar_->raise();
    // Both bars can be open at once and then have the same place, so the label bar covers the
    // action bar.
    if (labelBar_) labelBar_->raise();
    header_->raise();
}

void FilePageCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place();
}

void FilePageCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    p.setClipPath(shape);
    p.fillPath(shape, AppColors::pageBackground);
}

bool FilePageCard::eventFilter(QObject *watched, QEvent *event) {
    // The background is drawn before the header handles its own paint event; returning false lets
    // that event go on.
    if (watched == header_ && event->type() == QEvent::Paint) {
        QPainter p(header_);
        p.fillRect(header_->rect(), headerColour_);
        return false;
    }
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The same press may come up to the card too when the view leaves it: one close only.
        filteredPress_ = static_cast<QMouseEvent *>(event)->timestamp();
        // The viewport's press is only watched, not consumed, so the view still gets it.
        closeOpenBar();
    }
    return QWidget::eventFilter(watched, event);
}

void FilePageCard::mousePressEvent(QMouseEvent *event) {
    // A press with the stored timestamp has already closed a bar in eventFilter(). Closing again
    // would also take the label bar when both were open.
    if (event->timestamp() != filteredPress_) closeOpenBar();
    QWidget::mousePressEvent(event);
}

void FilePageCard::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (seenSent_) return;
    // Set before the event is sent, so a show event that comes while the receiver is at work does
    // not send it twice. Later shows of the same file return above.
    seenSent_ = true;
    std::optional<db::User> me;
    if (inputs_.scope) me = inputs_.scope->account;
    if (file_views::isFileUnseenBy(inputs_.view.item, me)) send(FileSeen{inputs_.view.item, inputs_.index});
}

void FilePageCard::closeOpenBar() {
    // Closes one bar per call, the action bar first. With both open, the first press closes that
    // one and the next press the label bar.
    if (actionsOpen_) {
        actionsOpen_ = false;
        slide(actionsSlide_, false);
    } else if (labelsOpen_) {
        labelsOpen_ = false;
        slide(labelsSlide_, false);
    }
}

void FilePageCard::slide(QVariantAnimation *animation, bool open) {
    // The animation itself tells which position it drives; anything other than actionsSlide_ is
    // taken for the label slide.
    double *at = animation == actionsSlide_ ? &actionsAt_ : &labelsAt_;
    animation->stop();
    // Starts from where the bar is now, so a tap during a slide turns it round without a jump. A
    // bar caught at 0.4 and closed runs from 0.4 to 0, still over the full kSlideMs.
    animation->setStartValue(*at);
    animation->setEndValue(open ? 1.0 : 0.0);
    animation->start();
}

void FilePageCard::toggleActions() {
    if (inputs_.view.item.file.draft) return;
    actionsOpen_ = !actionsOpen_;
    slide(actionsSlide_, actionsOpen_);
}

void FilePageCard::toggleLabels() {
    if (inputs_.view.item.file.draft) return;
    labelsOpen_ = !labelsOpen_;
    slide(labelsSlide_, labelsOpen_);
}

void FilePageCard::send(FileDetailsStateHolder::Event event) {
    // Without a receiver the event is dropped, so the card can also be shown on its own.
    if (inputs_.send) inputs_.send(std::move(event));
}

void FilePageCard::action(file_actions::FileActionKey key, sync::FileRequestValue value,
                          std::optional<std::int64_t> date) {
    // Requests name the file by its server id, not the local one; a file without a server id sends
    // an empty string here.
    send(FileActionRequested{
        file_actions::fileActionRequest(key, inputs_.view.item.file.serverId.value_or(QString()), std::move(value), date),
        inputs_.index});
}

void FilePageCard::ask(file_actions::FileActionKey key) {
    // The answer may come after the card has been deleted, for example when the pager dropped the
    // page; the QPointer is then null and nothing is sent.
    QPointer<FilePageCard> self(this);
    file_actions::askThen(this, key, false, [self, key] {
        if (self) self->action(key);
    });
}

void FilePageCard::pickArchiveDate() {
    QPointer<FilePageCard> self(this);
    file_actions::askArchiveDay(this, inputs_.view.item.file.tradeType, std::nullopt, [self](qint64 millis) {
        if (!self) return;
        // The new code comes from the trade code as it stands when the day is chosen.
        self->action(file_actions::FileActionKey::archive,
                     file_actions::archiveTradeTarget(self->inputs_.view.item.file.tradeType), millis);
    });
}

void FilePageCard::openRoute(const QString &route, bool forSend) {
    const db::File &file = inputs_.view.item.file;
    PageCallbacks callbacks;
    if (forSend) {
        QPointer<FilePageCard> self(this);
        // The id is copied now, because setFile() may put another file on the card before the page
        // gives its result. The result still belongs to the file the page was opened for.
        const QString id = file.serverId.value_or(QString());
        // Lives with this page: a result after it has gone is dropped.
        callbacks.onResult = [self, id](const QVariant &result) {
            if (!self) return;
            // Only real lists pass. toStringList() would turn an invalid result into an empty list
            // and a single string into a list of one, and either would be sent as a choice. An
            // empty list that really came from the page does go through.
            if (result.typeId() != QMetaType::QStringList && result.typeId() != QMetaType::QVariantList) return;
            const QStringList ids = result.toStringList();
            self->send(FileSendRequested{id, ids});
        };
    }
    if (inDesktopMode()) {
        const QString title =
            (forSend ? QStringLiteral("ارسال فایل ") : QStringLiteral("قالب استوری فایل ")) + QString::number(file.autoCode);
        labelHostTabAfterFrame(this, title, forSend ? QStringLiteral("send") : QStringLiteral("instagram"),
                               QStringLiteral("icon"));
    }
    // Both routes get the file as a small JSON text with the local id, whatever forSend is; only
    // the send route has a result callback.
    openPage(this, route, PageQuery{{QStringLiteral("query"), fileIdBodyText(file)}}, std::move(callbacks));
}

void FilePageCard::runAction(FileActionKind kind) {
    const db::File &file = inputs_.view.item.file;
    switch (kind) {
    case FileActionKind::pin:
        // Sends the opposite of the present state. pinnedByMe_ itself is not changed here; it
        // follows when setFile() brings the updated file.
        action(file_actions::FileActionKey::pin, !pinnedByMe_);
        break;
    case FileActionKind::bin:
    case FileActionKind::restore:
    case FileActionKind::deleteForever:
        // All three wait for the user's answer before a request is sent; the key decides which
        // question is asked.
        ask(fileActionKeyOf(kind));
        break;
    case FileActionKind::archive:
        pickArchiveDate();
        break;
    case FileActionKind::hashtags: {
        // The chooser has nothing to offer without a source for the stored hashtags, so it is not
        // opened.
        if (!inputs_.hashtags) return;
        QPointer<FilePageCard> self(this);
        showFileLabelPicker(this, file, inputs_.index, inputs_.hashtags(), [self](FileDetailsEvent e) {
            if (!self) return;
            // The chooser reports through the general event type; only a change of hashtags is
            // passed on, anything else it sends is ignored.
            if (auto *changed = std::get_if<FileHashtagsChanged>(&e)) self->send(*changed);
        });
        break;
    }
    case FileActionKind::send:
        openRoute(QStringLiteral("friend"), true);
        break;
    case FileActionKind::story:
        openRoute(QStringLiteral("instagram"), false);
        break;
    }
}

}  // namespace kelvaro::file_details
