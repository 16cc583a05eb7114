/*
 * Builds the rows of a message thread: text, picture, video and voice bubbles. NoteRow sets the
 * bubble against the right edge for the current user's own message and against the left for
 * another's, puts in the name and the quote, and turns menus and drags into the host's callbacks
 * from the context. The derived constructors then add their body to the same column and finish it
 * with addFooter. A voice row keeps its download and playback in a state object that the host may
 * share, so a row can be destroyed and made again without losing them. Callbacks that may run late
 * hold guarded pointers to their widget.
 */
#include "common/widgets/chat/note_bubbles.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "common/app_folders.h"
#include "common/color_utils.h"
#include "common/text_format.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chat/chat_text_block.h"
#include "common/widgets/chat/note_menus.h"
#include "common/widgets/icons.h"
#include "common/widgets/list_scroll.h"
#include "common/widgets/media/media_views.h"
#include "common/widgets/media/note_media_viewer.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"

namespace kelvaro {

namespace {

constexpr double kRadius = 21;
constexpr int kLeastWidth = 50;
// A drag shorter than this is a click, not a swipe.
constexpr int kSwipeDistance = 24;

QColor footerColour() {
    return lightenColor(AppColors::text, 0.4);
}

// Half opacity instead of a fixed grey, so the quote's background shows through the text.
QColor halfContrast() {
    QColor c = AppColors::text;
    c.setAlphaF(0.5);
    return c;
}

// A 60 × 60 box with corners 5 in the colour holding a white glyph of 30.
class ThumbBox : public QWidget {
public:
    // Stands in the quote where a picture would, for quoted videos and voice messages, which have
    // no image to show there.
    ThumbBox(QColor colour, AppIcon icon, QWidget *parent = nullptr) : QWidget(parent), colour_(colour), icon_(icon) {
        setFixedSize(60, 60);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour_);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
        // (60 - 30) / 2 = 15 on each side centres the glyph.
        paintIcon(p, QRectF(15, 15, 30, 30), icon_, Qt::white);
    }

private:
    QColor colour_;
    AppIcon icon_;
};

// The label for names, quoted contents and footer figures. A maxLines of 0 leaves the height free.
QLabel *plainLabel(const QString &text, double size, const QColor &colour, bool bold = false, int maxLines = 0) {
    auto *label = new QLabel;
    // Without this Qt guesses the format, and a name or message that looks like HTML would be
    // rendered as markup instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(appFont(size, bold));
    // A style sheet, not the palette: the app's style sheet would win over a palette colour.
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;background:transparent;}").arg(colour.name(QColor::HexArgb)));
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // Clicks pass through to the widget beneath, so a tap on a quote's text still scrolls and a
    // drag over a name still counts as a swipe.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (maxLines > 0) {
        // Two lines at most, the rest cut with an ellipsis.
        const QFontMetrics metrics(label->font());
        // With a line spacing of 20 and two lines the label may grow to 2 * 20 + 2 = 42 pixels.
        label->setMaximumHeight(metrics.lineSpacing() * maxLines + 2);
        QString shown = text;
        shown.replace(QLatin1Char('\r'), QString());
        label->setText(shown);
        // The text as it came, carriage returns included, stays readable through this property.
        label->setProperty("fullText", text);
        return label;
    }
    label->setText(text);
    return label;
}

// Walks the outline clockwise from the top left. Each side stops one radius short of its corner
// and the arc covers the rest; Qt counts angles anticlockwise, hence the sweeps of -90.
QPainterPath bubblePath(const QRectF &r, bool own, bool squareTop = false, bool squareBottom = false) {
    // Right to left: an own note keeps its lower right corner square, another's its lower left.
    const double tl = squareTop ? 0 : kRadius;
    const double tr = squareTop ? 0 : kRadius;
    double bl = squareBottom ? 0 : kRadius;
    double br = squareBottom ? 0 : kRadius;
    // The side's square corner wins over squareBottom: with squareBottom false an own bubble gets
    // bl 21 and br 0, with it true both are 0.
    if (own) br = 0;
    else bl = 0;
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // With a radius of 0 the rectangle is null and arcTo adds nothing; the line before it has
    // already reached the corner.
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0) path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    else path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    else path.lineTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

// Gives the quote's second line: the text itself, a fixed wording for a voice message, or the
// caption, which may be empty for a picture or video.
QString quotedContentText(const ThreadMessage &message) {
    switch (message.kind) {
        case ThreadMessageKind::text:
            return message.text;
        case ThreadMessageKind::audio:
            return kVoiceQuoteText;
        case ThreadMessageKind::image:
        case ThreadMessageKind::video:
            return message.caption();
    }
    // Reached by a kind that none of the cases covers; the quote then shows an empty line.
    return QString();
}

// ---- BubbleFrame ----

BubbleFrame::BubbleFrame(QColor fill, bool own, QWidget *parent) : QWidget(parent), fill_(fill), own_(own) {}

// Fills the whole widget, so the bubble follows whatever size the layout gives its contents, which
// are drawn on top.
void BubbleFrame::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    p.drawPath(bubblePath(QRectF(rect()), own_));
}

// ---- QuoteBox ----

QuoteBox::QuoteBox(const ThreadItemContext &context, QColor background, QWidget *parent)
    : QWidget(parent), list_(context.list), background_(background) {
    // The caller must make sure that repliedMessage is set, as it is dereferenced unchecked here;
    // NoteRow builds a quote after testing it.
    const ThreadMessage &quoted = *context.message.repliedMessage;
    quotedId_ = quoted.id;
    const QColor base = statusColor(context.colorCode);
    bar_ = stressDominantChannel(base, 0.5);
    author_ = quoted.author.name;
    content_ = quotedContentText(quoted);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    // The right margin of 11 is the 8 of the other sides plus the 3 wide bar that paintEvent draws
    // along that edge.
    row->setContentsMargins(8, 8, 11, 8);
    row->setSpacing(8);
    if (quoted.kind == ThreadMessageKind::image) {
        auto *picture = new AttachmentPictureView(quoted.address, context.media, this);
        picture->setFixedSize(60, 60);
        // Lets a tap on the picture reach the quote, which scrolls to the message.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(picture);
    } else if (quoted.kind == ThreadMessageKind::video) {
        row->addWidget(new ThumbBox(darkenColor(base, 0.3), AppIcon::play, this));
    } else if (quoted.kind == ThreadMessageKind::audio) {
        row->addWidget(new ThumbBox(darkenColor(base, 0.3), AppIcon::microphone, this));
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(plainLabel(author_, 16, authorColor(quoted.author.id), true));
    // A quoted text gets a grey chosen for the night or day theme; captions and the voice wording
    // get the fainter half contrast.
    const QColor contentColour = quoted.kind == ThreadMessageKind::text
                                     ? (nightMode() ? QColor(0x9E, 0x9E, 0x9E) : QColor(0x42, 0x42, 0x42))
                                     : halfContrast();
    column->addWidget(plainLabel(content_, 14, contentColour, false, 2));
    row->addLayout(column, 1);
}

// Returns false, with nothing scrolled, when there is no list or the quoted message is not among
// its keyed rows, for instance because it was deleted. True means that a scroll was asked for.
bool QuoteBox::scrollToQuoted() {
    if (!list_) return false;
    ListScrollState *state = listScrollState(list_);
    if (!state->positionOf(quotedId_)) return false;
    (void)scrollToKeyedItem(list_, quotedId_);
    return true;
}

void QuoteBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background_);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    p.setBrush(bar_);
    p.drawRect(QRectF(width() - 3, 0, 3, height()));
}

void QuoteBox::mouseReleaseEvent(QMouseEvent *event) {
    // Qt delivers the release to the widget that was pressed even if the pointer has left it, so
    // the position is tested: dragging off the quote cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) scrollToQuoted();
    // The base handler ignores the event, so it travels on to NoteRow, which needs the release to
    // end a swipe begun on the quote.
    QWidget::mouseReleaseEvent(event);
}

// ---- NoteRow ----

NoteRow::NoteRow(const ThreadItemContext &context, BubbleKind kind, QWidget *parent)
    : QWidget(parent), context_(context), kind_(kind), mine_(context.message.author.id == context.currentUser.id) {
    // Child widgets inherit this direction, so the layouts inside the bubble run right to left too
    // unless they set their own, as the footer does.
    setLayoutDirection(Qt::RightToLeft);
    colors_ = bubbleColors(statusColor(context.colorCode), mine_, nightMode(), kind);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    frame_ = new BubbleFrame(colors_.fill, mine_, this);
    frame_->setMinimumWidth(kLeastWidth);
    frame_->setMaximumWidth(context.maxWidth);
    // Maximum makes the size hint the upper bound: the bubble hugs its content, between
    // kLeastWidth and the context's maxWidth, and the stretch beside it takes the rest of the row.
    frame_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Right to left: the first item stands at the right edge.
    if (mine_) {
        row->addWidget(frame_);
        row->addStretch(1);
    } else {
        row->addStretch(1);
        row->addWidget(frame_);
    }
    column_ = new QVBoxLayout(frame_);
    // No margins here, so a picture can run to the bubble's edges; the name, quote, texts and
    // footer bring their own.
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    QString name = context.message.author.name;
    // The second name is joined with one space. A result of blanks alone gets no label, which is
    // why the test below trims it.
    if (!context.message.author.secondName.isEmpty()) name += QLatin1Char(' ') + context.message.author.secondName;
    // A voice note says whose it is as a text note does.
    if (context.showAuthorName && (kind == BubbleKind::text || kind == BubbleKind::voice) &&
        !name.trimmed().isEmpty()) {
        auto *label = plainLabel(name, 18, authorColor(context.message.author.id), true);
        label->setContentsMargins(12, 8, 12, 0);
        label->setWordWrap(false);
        column_->addWidget(label);
    }
    if (context.message.repliedMessage) {
        quote_ = new QuoteBox(context, colors_.accent, frame_);
        // The quote paints its entire rectangle, so the gap around it has to come from a holder.
        // The bottom margin is 0 because the column's spacing separates it from the body.
        auto *holder = new QWidget(frame_);
        auto *margin = new QVBoxLayout(holder);
        margin->setContentsMargins(10, 10, 10, 0);
        margin->addWidget(quote_);
        column_->addWidget(holder);
    }
}

// Asks the layout for the height at the given width, row margins included, so wrapped text is
// measured for that width and not for the present one.
int NoteRow::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

// Appends the time and, where known, the seen count below what the column already holds. Call it
// once the body is in place, since the column stacks in order of insertion.
void NoteRow::addFooter() {
    auto *footer = new QWidget(frame_);
    // Left to right on another's note, right to left on one's own.
    footer->setLayoutDirection(mine_ ? Qt::RightToLeft : Qt::LeftToRight);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(15, 0, 15, 6);
    row->setSpacing(0);
    auto *time = plainLabel(timeOfDayText(context_.message.createdAt), 13, footerColour());
    time->setWordWrap(false);
    time->setObjectName(QStringLiteral("noteTime"));
    row->addWidget(time);
    const QVariantMap meta = context_.message.metadata.value_or(QVariantMap());
    // The key's presence decides, not its value: a count of 0 is shown with its eye, while a
    // message without the key shows the time alone.
    if (meta.contains(QStringLiteral("seen"))) {
        row->addSpacing(8);
        auto *seen = plainLabel(formatThousands(meta.value(QStringLiteral("seen")).toLongLong()), 13, footerColour());
        seen->setWordWrap(false);
        seen->setObjectName(QStringLiteral("noteSeen"));
        row->addWidget(seen);
        row->addWidget(new IconView(AppIcon::eye, 22, footerColour(), footer));
    }
    row->addStretch(1);
    column_->addWidget(footer);
}

std::optional<QString> NoteRow::copyText() const {
    return context_.message.caption();
}

// The entries can be chosen after the list has dropped this row, so they work on copies of the
// message and the host's callbacks. Reply and edit need nothing from the row.
std::vector<PopupMenuItem> NoteRow::menuEntries() const {
    QPointer<const NoteRow> self(this);
    NoteMenuActions actions;
    const ThreadMessage message = context_.message;
    const ThreadItemActions host = context_.actions;
    actions.reply = [host, message] {
        if (host.reply) host.reply(message);
    };
    actions.edit = [host, message] {
        if (host.edit) host.edit(message);
    };
    const std::optional<QString> copy = copyText();
    // Copying still works once the row is gone; the toast is then merely given no widget to attach
    // to.
    actions.copy = [copy, self] {
        if (copy) copyTextWithToast(*copy, kCopiedMessage, self ? const_cast<NoteRow *>(self.data()) : nullptr);
    };
    // Deleting needs the row for its confirmation, so it does nothing once the row is gone. The
    // const_cast is there because this method is const and confirmDelete is not.
    actions.remove = [self] {
        if (self) const_cast<NoteRow *>(self.data())->confirmDelete();
    };
    if (kind_ == BubbleKind::text) return noteMenuItems({true, mine_}, actions);
    return buildNoteMenuItems(copy, mine_, actions);
}

// Returns the menu it opened. Null covers three cases: the user may not write, the host's channel
// menu was called instead, or a voice bubble in a channel offers none.
PopupMenu *NoteRow::openMenu(const QPoint &globalPosition) {
    if (!context_.canWrite) return nullptr;
    // A channel thread has its managers' own menu instead, on text bubbles as on pictures and
    // videos; its voice bubbles offer none.
    if (context_.channelMenu) {
        if (kind_ != BubbleKind::voice) context_.channelMenu(this, context_.message);
        return nullptr;
    }
    return showPopupMenu(this, globalPosition, menuEntries());
}

void NoteRow::confirmDelete() {
    // Host and id are copied because the answer comes later, when this row may no longer exist.
    // Nothing is removed until the question is confirmed.
    const ThreadItemActions host = context_.actions;
    const QString id = context_.message.id;
    showDeleteMessageConfirm(
        this,
        [host, id] {
            if (host.remove) host.remove(id);
        },
        assetsFolder());
}

// Takes the signed horizontal speed in pixels per second, positive for a drag to the right.
// swipeAction weighs it with the right to write and with whose message it is, and an action
// without a host callback is dropped.
void NoteRow::endSwipe(double velocity) {
    // Swipes reply and edit in a notes thread; a channel thread answers neither.
    if (context_.channelMenu) return;
    switch (swipeAction(velocity, context_.canWrite, mine_)) {
        case SwipeAction::reply:
            if (context_.actions.reply) context_.actions.reply(context_.message);
            break;
        case SwipeAction::edit:
            if (context_.actions.edit) context_.actions.edit(context_.message);
            break;
        case SwipeAction::none:
            break;
    }
}

void NoteRow::contextMenuEvent(QContextMenuEvent *event) {
    openMenu(event->globalPos());
    // Accepted even when no menu was opened, so the request does not go on to the list or the page
    // behind it.
    event->accept();
}

void NoteRow::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        // Taken in global coordinates: if the list scrolls between press and release the row
        // moves, and local positions would count that as movement of the pointer.
        pressAt_ = event->globalPosition().toPoint();
        pressTime_.start();
    }
    QWidget::mousePressEvent(event);
}

void NoteRow::mouseReleaseEvent(QMouseEvent *event) {
    if (pressed_ && event->button() == Qt::LeftButton) {
        pressed_ = false;
        const QPoint moved = event->globalPosition().toPoint() - pressAt_;
        // The drag must cover at least 24 pixels sideways and more sideways than up or down, so
        // scrolling and slanted drags of equal parts do not reply or edit.
        if (std::abs(moved.x()) >= kSwipeDistance && std::abs(moved.x()) > std::abs(moved.y())) {
            // 60 pixels in 200 ms give 60 / 0.2 = 300 pixels per second. Counting at least 1 ms
            // avoids a division by zero for a press and release within the same millisecond.
            const double seconds = std::max<qint64>(pressTime_.elapsed(), 1) / 1000.0;
            endSwipe(moved.x() / seconds);
        }
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- TextNoteBubble ----

TextNoteBubble::TextNoteBubble(const ThreadItemContext &context, QWidget *parent)
    : NoteRow(context, BubbleKind::text, parent) {
    // Splits the note into plain text and reference spans; the loops below keep their order.
    spans_ = noteTextSpans(context.message.text, context.referenceKnown);
    auto *body = new QWidget(frame());
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(4);
    // The cards first: the texts around a card lose the blanks and breaks at their edges.
    std::vector<QWidget *> made(spans_.size(), nullptr);
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        // The entry stays null for plain text, without a card maker, or when the maker returns
        // null. Such a span is shown as its text, so a reference never vanishes for want of a
        // card.
        if (spans_[i].reference && context.referenceCard) made[i] = context.referenceCard(spans_[i].code);
    }
    const bool withCards = std::any_of(made.begin(), made.end(), [](QWidget *w) { return w != nullptr; });
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        if (QWidget *card = made[i]) {
            // Gives the card to the body, which deletes it with the bubble; cards_ merely lists
            // it.
            card->setParent(body);
            card->setFixedSize(230, 380);
            cards_ << card;
            column->addWidget(card, 0, Qt::AlignHCenter);
            continue;
        }
        QString text = spans_[i].text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Trimmed when at least one card was made: "see" plus a line break before a card becomes
        // "see", as the column already spaces the two. A note without cards keeps its blanks.
        if (withCards) text = text.trimmed();
        // Two cards parted by a blank or a line break leave an empty text here, which would
        // otherwise add an empty block between them.
        if (text.isEmpty()) continue;
        // Numbers, addresses and web links in the text open through the kit's safe openers.
        QWidget *block = chatTextBlock(AppColors::text, 0, text, 18);
        block->setObjectName(QStringLiteral("noteText"));
        column->addWidget(block);
    }
    // The local layout hides the method of the same name, so "this->" is needed to reach the
    // bubble's column.
    this->column()->addWidget(body);
    addFooter();
}

// A text message is copied from its body, where the base row copies the caption.
std::optional<QString> TextNoteBubble::copyText() const {
    return context_.message.text;
}

// ---- Media bubbles ----

class MediaNoteBox : public QWidget {
public:
    // The picture or video area of a bubble. A picture is loaded from its address in the
    // background, while a video shows a black box with a play glyph and loads nothing here.
    MediaNoteBox(const ThreadItemContext &context, bool video, bool captioned, QColor border, bool own,
                 std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), video_(video), captioned_(captioned), border_(border), own_(own), onTap_(std::move(onTap)),
          channelMenu_(context.channelMenu), message_(context.message) {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(video ? 200 : 120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (!video && !context.message.address.isEmpty()) {
            QPointer<MediaNoteBox> self(this);
            loadViewerImage(context.media, context.message.address, this, [self](const QImage &image) {
                // The box may be gone when the image arrives, and a failed load brings a null
                // image; in the latter case the placeholder stays.
                if (!self || image.isNull()) return;
                self->image_ = image;
                // The height was 200 without an image; this makes the layout ask heightForWidth
                // again, while update alone would repaint at the old size.
                self->updateGeometry();
                self->update();
            });
        }
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        if (video_) return 200;
        if (image_.isNull()) return 200;
        // A 1600 × 1200 picture at width 450 gets 450 * 1200 / 1600 = 337. One of 1000 × 4000
        // would need 1800 and is held at 600. Dividing by at least 1 guards against a zero width.
        return std::clamp(int(width * double(image_.height()) / std::max(1, image_.width())), 60, 600);
    }
    QSize sizeHint() const override { return QSize(450, heightForWidth(450)); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn 1 pixel inside the widget so the border is not cut at its edge. With a caption
        // below, both lower corners are square so that the text joins on.
        const QPainterPath path = bubblePath(QRectF(rect()).adjusted(1, 1, -1, -1), own_, false, captioned_);
        p.setClipPath(path);
        if (video_) {
            p.fillRect(rect(), Qt::black);
            paintIcon(p, QRectF(width() / 2.0 - 30, height() / 2.0 - 30, 60, 60), AppIcon::play, Qt::white);
        } else if (!image_.isNull()) {
            // Fits the image whole and centres it. When the height was held at 600, a 1000 × 4000
            // picture in a box 450 wide is drawn 150 × 600, with 150 pixels free on either side.
            const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
            const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
            p.drawImage(target, image_);
        } else {
            p.fillRect(rect(), QColor(0, 0, 0, 30));
            paintIcon(p, QRectF(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40), AppIcon::image, Qt::white);
        }
        // The clip follows the same path as the border and would cut off the outer half of its
        // line.
        p.setClipping(false);
        p.setPen(QPen(border_, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && onTap_) onTap_();
        QWidget::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override {
        // The channel menu's gestures: a double click or a long press of the box.
        if (channelMenu_) channelMenu_(this, message_);
        QWidget::mouseDoubleClickEvent(event);
    }

private:
    bool video_;
    bool captioned_;
    QColor border_;
    bool own_;
    std::function<void()> onTap_;
    std::function<void(QWidget *, const ThreadMessage &)> channelMenu_;
    ThreadMessage message_;
    QImage image_;
};

MediaNoteBubble::MediaNoteBubble(const ThreadItemContext &context, bool video, QWidget *parent)
    : NoteRow(context, video ? BubbleKind::video : BubbleKind::image, parent) {
    const QString caption = context.message.caption();
    QPointer<MediaNoteBubble> self(this);
    // The border takes the bubble's fill colour, so the box blends into the frame around it.
    box_ = new MediaNoteBox(context, video, !caption.isEmpty(), colors().fill, isMine(),
                            [self] {
                                if (self) self->openViewer();
                            },
                            frame());
    box_->setObjectName(video ? QStringLiteral("videoBox") : QStringLiteral("pictureBox"));
    column()->addWidget(box_);
    if (!caption.isEmpty()) {
        QWidget *text = chatTextBlock(AppColors::text, video ? 20 : 100, caption, 18, std::nullopt, false,
                                      std::nullopt, QMargins(12, 4, 12, 0));
        text->setObjectName(QStringLiteral("noteCaption"));
        column()->addWidget(text);
    } else {
        // Stands for the caption, keeping the footer off the picture.
        column()->addSpacing(10);
    }
    addFooter();
}

// The viewer is a child of this bubble and is deleted right after this body runs, so the host is
// told to forget it while it still exists.
MediaNoteBubble::~MediaNoteBubble() {
    if (viewer_ && context_.onViewerChanged) context_.onViewerChanged(nullptr);
}

QWidget *MediaNoteBubble::box() const {
    return box_;
}

// Returns false while the box is hidden or has no width, as the overlay is opened from it.
// Otherwise the viewer shows this one message's address.
bool MediaNoteBubble::openViewer() {
    if (!box_->isVisible() || box_->width() <= 0) return false;
    // Created at the first opening and used again as long as viewer_ is set. Its callback reports
    // a null viewer to the host, which clears what the last line here reported.
    if (!viewer_) {
        QPointer<MediaNoteBubble> self(this);
        viewer_ = new MediaViewer(context_.media, [self] {
            if (self && self->context_.onViewerChanged) self->context_.onViewerChanged(nullptr);
        }, this);
    }
    openMediaViewerOverlay(*viewer_, box_, QStringList{context_.message.address});
    if (context_.onViewerChanged) context_.onViewerChanged(viewer_);
    return true;
}

std::optional<QString> MediaNoteBubble::copyText() const {
    return context_.message.caption();
}

// ---- VoiceNoteItem ----

namespace {

// The 45 × 45 round button: the download glyph, or the ring while the file comes.
class VoiceButton : public QWidget {
public:
    // Serves as both the download and the play button; the owner sets icon and progress and then
    // calls update, since changing the fields does not repaint.
    VoiceButton(QColor colour, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), colour_(colour), onTap_(std::move(onTap)) {
        setFixedSize(45, 45);
        setCursor(Qt::PointingHandCursor);
    }
    AppIcon icon = AppIcon::download;
    // Below 0: no ring.
    double progress = -1;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor back = colour_;
        back.setAlphaF(0.2);
        p.setBrush(back);
        p.drawEllipse(QRectF(rect()));
        if (progress >= 0) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kit_colors::blue, 3, Qt::SolidLine, Qt::RoundCap));
            const QRectF ring = QRectF(rect()).adjusted(6, 6, -6, -6);
            // Qt takes sixteenths of a degree: the arc starts at twelve o'clock and a negative
            // span runs clockwise. A progress of 0.25 gives -1440, a quarter turn. The floor of
            // 0.02 keeps a small arc visible at the start.
            p.drawArc(ring, 90 * 16, -int(360 * 16 * std::clamp(progress, 0.02, 1.0)));
            return;
        }
        paintIcon(p, QRectF(11.5, 11.5, 22, 22), icon, AppColors::text);
    }
    // The base handler is not called, so the event stays accepted and does not reach the row: a
    // drag begun on a button is no swipe.
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && onTap_) onTap_();
    }

private:
    QColor colour_;
    std::function<void()> onTap_;
};

// The played part of the note as a thin track.
class VoiceTrack : public QWidget {
public:
    explicit VoiceTrack(QWidget *parent) : QWidget(parent) {
        setFixedHeight(6);
        setMinimumWidth(120);
    }
    double share = 0;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor track = AppColors::text;
        track.setAlphaF(0.2);
        p.setBrush(track);
        p.drawRoundedRect(QRectF(rect()), 3, 3);
        p.setBrush(kit_colors::blue);
        // Right to left: the played part grows from the right.
        const double w = width() * std::clamp(share, 0.0, 1.0);
        // A share of 0.25 on a track 200 wide fills 50 pixels, starting at x = 150.
        p.drawRoundedRect(QRectF(width() - w, 0, w, height()), 3, 3);
    }
};

// Drops the fraction and treats negative times as 0: 83500 ms becomes "01:23". Minutes are not
// folded into hours, so one hour reads "60:00".
QString clockText(qint64 ms) {
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Takes up the state in the context, so a row made again shows the same download and playback.
// Without one it makes a state of its own, which ends with the row and any callback holding it.
VoiceNoteItem::VoiceNoteItem(const ThreadItemContext &context, QWidget *parent)
    : NoteRow(context, BubbleKind::voice, parent),
      voice_(context.voice ? context.voice : std::make_shared<VoiceItemState>()) {
    // An address that does not begin with "http" is taken for a local path and needs no fetch. An
    // empty one is neither, and the voice stays not downloaded.
    if (!context.message.address.startsWith(QLatin1String("http")) && !context.message.address.isEmpty()) {
        voice_->downloaded = true;
        voice_->localPath = context.message.address;
    }
    auto *line = new QWidget(frame());
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(12, 10, 12, 0);
    row->setSpacing(10);
    QPointer<VoiceNoteItem> self(this);
    const QColor base = statusColor(context.colorCode);
    download_ = new VoiceButton(base, [self] {
        if (self) self->startDownload();
    }, line);
    download_->setObjectName(QStringLiteral("voiceDownload"));
    play_ = new VoiceButton(base, [self] {
        if (self) self->togglePlay();
    }, line);
    play_->setObjectName(QStringLiteral("voicePlay"));
    // The buttons are held through a more general type, so icon and progress need the cast;
    // refresh does the same.
    static_cast<VoiceButton *>(play_)->icon = AppIcon::play;
    row->addWidget(download_);
    row->addWidget(play_);
    auto *column = new QVBoxLayout;
    track_ = new VoiceTrack(line);
    column->addWidget(track_);
    TextOptions timeText;
    timeText.size = 13;
    timeText.colour = footerColour();
    // "position / length" reads left to right: on a right-to-left line the two would swap places.
    timeText.direction = Qt::LeftToRight;
    time_ = new AppText(QString(), timeText, line);
    time_->setObjectName(QStringLiteral("voiceTime"));
    column->addWidget(time_);
    row->addLayout(column, 1);
    this->column()->addWidget(line);
    addFooter();
    if (context.showAuthorPicture && !isMine()) {
        // At the row's outer edge, beside the bubble's square corner.
        auto *avatar = new PersonAvatar(context.message.author.picture, 36, 36, std::nullopt, this);
        avatar->setObjectName(QStringLiteral("voiceAuthorPicture"));
        // Added after the stretch and the frame, so on this right-to-left row it lands at the left
        // edge, outside the bubble.
        if (auto *outer = qobject_cast<QHBoxLayout *>(layout())) outer->addWidget(avatar, 0, Qt::AlignBottom);
    }
    // Made once per state and kept by later rows. The key comes from the message id, so it does
    // not depend on which row shows the voice.
    if (!voice_->audio) {
        voice_->audio = std::make_shared<media::NoteAudioScreen>();
        voice_->audio->key = QStringLiteral("note_voice_") + context.message.id;
    }
    // Each new row takes over this callback, so the row made last for a shared state is the one
    // that playback redraws.
    voice_->audio->refresh = [self] {
        if (self) self->refresh();
    };
    // Must follow the creation of the buttons, track and time label, all of which it writes to.
    refresh();
}

void VoiceNoteItem::showEvent(QShowEvent *event) {
    NoteRow::showEvent(event);
    // The first show starts the fetch once; later ones leave a failed fetch to the button.
    if (!voice_->downloadStarted && !voice_->downloaded) startDownload();
}

// Called by the first show and by the button. A finished or running download makes it return at
// once, so repeated taps do not start a second fetch.
void VoiceNoteItem::startDownload() {
    if (voice_->downloaded || voice_->downloading) return;
    // Set even when there is no fetcher, so showing the row again does not retry by itself.
    voice_->downloadStarted = true;
    if (!context_.fetchVoice) return;
    // Set before the fetch begins: a fetcher that answers at once would otherwise have its cleared
    // flag overwritten, and the ring would never end.
    voice_->downloading = true;
    refresh();
    QPointer<VoiceNoteItem> self(this);
    // State and row are guarded apart. If the row is gone but the host still holds the state, the
    // result is recorded for the next row; if the state is gone too, the answer is dropped.
    const std::weak_ptr<VoiceItemState> weak = voice_;
    context_.fetchVoice(
        context_.message.address, this,
        [weak, self](qint64 received, qint64 total) {
            auto v = weak.lock();
            if (!v) return;
            v->received = received;
            v->total = total;
            if (self) self->refresh();
        },
        [weak, self](const QString &path) {
            auto v = weak.lock();
            if (!v) return;
            v->downloading = false;
            if (path.isEmpty()) {
                // No file: not downloaded; the button may try again.
                v->downloaded = false;
                if (self) showToast(kVoiceDownloadFailed, true);
            } else {
                v->downloaded = true;
                v->localPath = path;
                // The host gets a copy of the message with the path as its address. A row later
                // made from that copy starts out as downloaded.
                if (self && self->context_.messageChanged) {
                    ThreadMessage local = self->context_.message;
                    local.address = path;
                    self->context_.messageChanged(local);
                }
            }
            // Tested anew, because messageChanged may have led the host to replace this row.
            if (self) self->refresh();
        });
}

// Needs a finished download and a player pool, and does nothing without them. The local path is
// set first, so what is played is the fetched file and not the message's address.
void VoiceNoteItem::togglePlay() {
    if (!voice_->downloaded || !context_.pool) return;
    voice_->audio->address = voice_->localPath;
    media::playNoteAudio(*context_.pool, voice_->audio);
}

// Brings the widgets in line with the shared state; it is called after changes to the download and
// by the audio's refresh callback. One of the two buttons shows at a time.
void VoiceNoteItem::refresh() {
    auto *download = static_cast<VoiceButton *>(download_);
    auto *play = static_cast<VoiceButton *>(play_);
    download->setVisible(!voice_->downloaded);
    play->setVisible(voice_->downloaded);
    // 300 of 1200 bytes give 0.25. While the total is unknown the value is 0, which still draws
    // the ring's smallest arc; -1 removes the ring.
    download->progress = voice_->downloading ? (voice_->total > 0 ? double(voice_->received) / voice_->total : 0) : -1;
    download->update();
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // method.
    const media::NoteAudioDisplay &shown = voice_->audio ? voice_->audio->display : media::NoteAudioDisplay{};
    play->icon = shown.playing ? AppIcon::pause : AppIcon::play;
    play->update();
    auto *track = static_cast<VoiceTrack *>(track_);
    track->share = shown.duration > 0 ? double(shown.position) / shown.duration : 0;
    track->update();
    // At 5000 of 20000 ms this reads "00:05 / 00:20" and the track stands at 0.25. Until the
    // length is known the time is blank, and the test also avoids a division by zero above.
    time_->setFullText(shown.duration > 0 ? clockText(shown.position) + QStringLiteral(" / ") + clockText(shown.duration)
                                          : QString());
}

std::optional<QString> VoiceNoteItem::copyText() const {
    return context_.message.caption();
}

// ---- makers ----

QWidget *makeTextNoteBubble(const ThreadItemContext &context) {
    // The makers return widgets without a parent, so the caller has to place them in one or delete
    // them.
    return new TextNoteBubble(context);
}
QWidget *makeImageNoteBubble(const ThreadItemContext &context) {
    return new ImageNoteBubble(context);
}
QWidget *makeVideoNoteBubble(const ThreadItemContext &context) {
    return new VideoNoteBubble(context);
}
QWidget *makeVoiceNoteItem(const ThreadItemContext &context) {
    return new VoiceNoteItem(context);
}

}  // namespace kelvaro
