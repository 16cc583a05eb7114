/*
 * Builds the input bar of a thread: a strip for a pending reply or edit slides open above a
 * rounded bar with the text field and its buttons. Typed text goes from the field through
 * onInputChanged, which may rewrite line breaks, then to refreshButtons, which picks the visible
 * controls and the height, and out as textEdited. The field holds LF line ends while callers of
 * text() get CR LF, so each crossing converts. Recording starts on the microphone's press and ends
 * on its release, with the state kept in a voice object that exists only when the options carry a
 * recorder. The buttons lie outside the layouts, so placeButtons must run again whenever the bar's
 * size changes.
 */
#include "common/widgets/chat/note_input_bar.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/media/voice_recording.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chat/note_bubbles.h"
#include "common/widgets/contact_card.h"
#include "common/widgets/icons.h"
#include "common/widgets/media/media_views.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"

namespace kelvaro {

namespace {

// Shared by barButton and placeButtons, which takes twice this value as the side of a button, so
// both change together.
constexpr int kButtonRadius = 20;
constexpr int kFieldFont = 18;
const QString kNoMicrophoneText = QStringLiteral("میکروفن شناسایی نشد!");

// A 60 × 60 black box with a white glyph of 30.
class BlackThumb : public QWidget {
public:
    BlackThumb(AppIcon icon, QWidget *parent) : QWidget(parent), icon_(icon) { setFixedSize(60, 60); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        paintIcon(p, QRectF(15, 15, 30, 30), icon_, Qt::white);
    }

private:
    AppIcon icon_;
};

class RedDot : public QWidget {
public:
    explicit RedDot(QWidget *parent) : QWidget(parent) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kit_colors::red);
        p.drawEllipse(QRectF(rect()));
    }
};

// The bar's rounded frame; the corners next to an open strip are square.
class BarFrame : public QWidget {
public:
    explicit BarFrame(QWidget *parent) : QWidget(parent) {}
    bool squareTop = false;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::fieldFill);
        const QRectF r(rect());
        if (!squareTop) {
            p.drawRoundedRect(r, 15, 15);
            return;
        }
        QPainterPath path;
        path.addRoundedRect(r, 15, 15);
        path.addRect(QRectF(0, 0, r.width(), 15));
        p.drawPath(path.simplified());
    }
};

// The button becomes a child of the given parent but joins no layout; its position comes from
// placeButtons.
RoundIconButton *barButton(AppIcon icon, std::function<void()> onTap, QWidget *parent) {
    RoundIconButtonOptions o;
    o.radius = kButtonRadius;
    o.colour = Qt::transparent;
    o.icon = icon;
    o.iconSize = 24;
    o.iconColour = AppColors::text;
    o.onTap = std::move(onTap);
    auto *button = new RoundIconButton(o, parent);
    return button;
}

}  // namespace

// Works in two steps because the second looks for CR LF pairs, which exist only after the first
// has completed the bare LFs. For example "a", LF, LF, "b" first becomes "a", CR LF, CR LF, "b",
// then "a", CR LF, blank, CR LF, "b". The lookbehind leaves a line end that already has its CR
// alone, so the CR is not doubled.
QString normalizeLineEnds(const QString &text) {
    static const QRegularExpression bareLineFeed(QStringLiteral("(?<!\r)\n"));
    QString out = text;
    out.replace(bareLineFeed, QStringLiteral("\r\n"));
    out.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n \r\n"));
    return out;
}

// A counter of 75430 gives 1 minute, 15430 / 1000 = 15 seconds and 430 / 10 = 43 hundredths:
// "01:15:43". A negative counter counts as zero. The width of two is a minimum, so 100 minutes
// show as three digits.
QString recordingTimerText(qint64 counterMs) {
    const qint64 c = std::max<qint64>(counterMs, 0);
    const qint64 minutes = c / 60000;
    const qint64 seconds = (c % 60000) / 1000;
    const qint64 hundredths = (c % 1000) / 10;
    auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(minutes) + QLatin1Char(':') + two(seconds) + QLatin1Char(':') + two(hundredths);
}

// ---- ReplyEditStrip ----

ReplyEditStrip::ReplyEditStrip(media::ViewerMedia media, QWidget *parent)
    : QWidget(parent), media_(std::move(media)), slide_(new QVariantAnimation(this)) {
    setLayoutDirection(Qt::RightToLeft);
    setMaximumHeight(0);
    setMinimumHeight(0);
    slide_->setDuration(kSlideMs);
    // setFixedHeight sets the minimum and maximum together, so each step of the slide replaces the
    // zero limits that keep the strip shut at first.
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        setFixedHeight(v.toInt());
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
}

QString ReplyEditStrip::titleText() const {
    if (!shown_) return QString();
    return replying_ ? QStringLiteral("پاسخ به ") + shown_->author.name : QStringLiteral("ویرایش یادداشت");
}

QString ReplyEditStrip::messageText() const {
    return shown_ ? quotedContentText(*shown_) : QString();
}

std::optional<ThreadMessageKind> ReplyEditStrip::thumbnailKind() const {
    if (!shown_ || shown_->kind == ThreadMessageKind::text) return std::nullopt;
    return shown_->kind;
}

// Looked up by object name in the current content. Each rebuild makes a new button, so a pointer
// from here should not be kept across setTargets.
QWidget *ReplyEditStrip::closeButton() const {
    return content_ ? content_->findChild<QWidget *>(QStringLiteral("stripClose")) : nullptr;
}

// The content is rebuilt only when the target or the mode really changed, and the slide runs only
// when the strip goes from open to closed or back. Switching from one reply to another therefore
// swaps the content at full height. isOpen follows the target, not the height, so it already
// answers false while the strip is still sliding shut.
void ReplyEditStrip::setTargets(const std::optional<ThreadMessage> &edit, const std::optional<ThreadMessage> &reply) {
    const bool wasOpen = isOpen();
    const std::optional<ThreadMessage> next = reply ? reply : edit;
    const bool nextReplying = reply.has_value();
    // Comparing has_value first is what allows *shown_ to be read: when next holds a message,
    // shown_ holds one too.
    const bool same = next.has_value() == shown_.has_value() && (!next || *next == *shown_) && nextReplying == replying_;
    shown_ = next;
    replying_ = nextReplying;
    if (!same) rebuild();
    if (isOpen() != wasOpen) {
        slide_->stop();
        // Starts from the present height, so a slide turned round halfway goes on from where it
        // stands instead of jumping.
        slide_->setStartValue(height());
        slide_->setEndValue(isOpen() ? kOpenHeight : 0);
        slide_->start();
    }
}

// Throws the old content away and builds the new one from shown_ and replying_, which setTargets
// must have stored before. Without a target the strip stays empty.
void ReplyEditStrip::rebuild() {
    if (content_) {
        // The close button lives in this content and its tap can lead back here through the host's
        // cancel, so the content must outlive the running callback. deleteLater allows that, and
        // hiding takes the old content out of the layout until it is gone.
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    if (!shown_) return;
    content_ = new QWidget(this);
    layout()->addWidget(content_);
    auto *row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    switch (shown_->kind) {
        case ThreadMessageKind::image: {
            auto *picture = new AttachmentPictureView(shown_->address, media_, content_);
            picture->setFixedSize(60, 60);
            row->addWidget(picture);
            break;
        }
        case ThreadMessageKind::video:
            row->addWidget(new BlackThumb(AppIcon::play, content_));
            break;
        case ThreadMessageKind::audio:
            row->addWidget(new BlackThumb(AppIcon::microphone, content_));
            break;
        case ThreadMessageKind::text:
            break;
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(new IconView(replying_ ? AppIcon::reply : AppIcon::pencil, 20, AppColors::accentText, content_));
    TextOptions title;
    title.size = 15;
    title.bold = true;
    title.colour = AppColors::accentText;
    auto *titleView = new AppText(titleText(), title, content_);
    titleView->setObjectName(QStringLiteral("stripTitle"));
    top->addWidget(titleView, 1);
    RoundIconButtonOptions close;
    close.radius = 14;
    close.colour = Qt::transparent;
    close.icon = AppIcon::close;
    close.iconSize = 20;
    close.iconColour = AppColors::accentText;
    QPointer<ReplyEditStrip> self(this);
    close.onTap = [self] {
        if (self && self->onClose) self->onClose();
    };
    auto *closeButton = new RoundIconButton(close, content_);
    closeButton->setObjectName(QStringLiteral("stripClose"));
    top->addWidget(closeButton);
    column->addLayout(top);
    TextOptions body;
    body.size = 13;
    QColor faded = AppColors::text;
    faded.setAlphaF(0.5);
    body.colour = faded;
    body.maxLines = 2;
    body.ellipsis = true;
    QString shownText = messageText();
    // The text may carry CR LF line ends; the LF alone is enough to break the line here.
    shownText.replace(QLatin1Char('\r'), QString());
    auto *message = new AppText(shownText, body, content_);
    message->setObjectName(QStringLiteral("stripMessage"));
    // A long unbroken run (a web address, a number) is cut at the strip's edge, never widens it.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(message);
    row->addLayout(column, 1);
    content_->show();
}

void ReplyEditStrip::paintEvent(QPaintEvent *) {
    if (height() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = AppColors::surface;
    fill.setAlpha(200);
    p.setBrush(fill);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 15, 15);
    path.addRect(QRectF(0, height() / 2.0, width(), height() / 2.0));
    p.drawPath(path.simplified());
}

// ---- NoteTextField ----

NoteTextField::NoteTextField(QWidget *parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setLayoutDirection(Qt::RightToLeft);
    setFont(appFont(kFieldFont));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    document()->setDefaultTextOption(option);
    // The field paints no background of its own, so the rounded fill of the bar behind it shows
    // through.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, AppColors::text);
    setPalette(colours);
    viewport()->setAutoFillBackground(false);
}

void NoteTextField::setSidePadding(int start, int end) {
    start_ = start;
    end_ = end;
    // Right to left: the start is the right side.
    setViewportMargins(end, 0, start, 0);
}

void NoteTextField::keyPressEvent(QKeyEvent *event) {
    // The main Enter key only; the keypad's Enter is Key_Enter and breaks the line.
    if (event->key() == Qt::Key_Return && !(event->modifiers() & Qt::KeypadModifier)) {
        // Only Shift is looked at, so Return with Ctrl or Alt sends as well.
        if (event->modifiers() & Qt::ShiftModifier) {
            // A paragraph break, never the line separator Qt gives Shift+Return.
            textCursor().insertText(QStringLiteral("\n"));
        } else {
            emit sendRequested();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Enter) {
        textCursor().insertText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// ---- NoteInputBar ----

NoteInputBar::NoteInputBar(NoteInputBarOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(0);
    strip_ = new ReplyEditStrip(options_.media, this);
    // The callbacks below hold this weak pointer and test it, so one that runs after the bar is
    // gone does nothing.
    QPointer<NoteInputBar> self(this);
    // onCancel is host code that may destroy the bar, which is why self is tested a second time
    // after it.
    strip_->onClose = [self] {
        if (!self) return;
        if (self->options_.onCancel) self->options_.onCancel();
        // Also when only a reply was pending: what was typed for it goes.
        if (self) self->setText(QString());
    };
    column->addWidget(strip_);
    bar_ = new BarFrame(this);
    column->addWidget(bar_);
    auto *barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(0, 6, 0, 6);
    field_ = new NoteTextField(bar_);
    barLayout->addWidget(field_);
    // Shares the bar's layout with the field. refreshButtons shows one of the two at a time and
    // gives both the same height, so the bar does not jump when a recording starts.
    recordingRow_ = new QWidget(bar_);
    auto *recRow = new QHBoxLayout(recordingRow_);
    recRow->setContentsMargins(50, 0, 20, 0);
    recRow->addStretch(1);
    TextOptions counterText;
    counterText.size = 16;
    counterText.colour = AppColors::text;
    counter_ = new AppText(recordingTimerText(0), counterText, recordingRow_);
    // Keeps minutes, seconds and hundredths in reading order inside the right-to-left bar.
    counter_->setLayoutDirection(Qt::LeftToRight);
    recRow->addWidget(counter_);
    recRow->addSpacing(8);
    recRow->addWidget(new RedDot(recordingRow_));
    recordingRow_->hide();
    barLayout->addWidget(recordingRow_);
    // The buttons are placed by hand, so the bar's own resize has to be watched to keep them at
    // its lower edge.
    bar_->installEventFilter(this);

    send_ = barButton(AppIcon::send, [self] {
        if (self) self->sendInputText();
    }, bar_);
    send_->setObjectName(QStringLiteral("noteSend"));
    attach_ = barButton(AppIcon::attachment, [self] {
        if (!self) return;
        // Picking may end long after the tap, so the callback tests the bar again before it hands
        // the path on.
        auto picked = [self](const QString &path) {
            if (self && self->options_.onAttachmentPicked) self->options_.onAttachmentPicked(path);
        };
        if (self->options_.pickFile) self->options_.pickFile(self, picked);
        else pickMediaFiles(self, picked);
    }, bar_);
    attach_->setObjectName(QStringLiteral("noteAttach"));
    // Has no tap action: eventFilter takes its press and release, since the length of the hold is
    // the length of the recording.
    microphone_ = barButton(AppIcon::microphone, {}, bar_);
    microphone_->setObjectName(QStringLiteral("noteMicrophone"));
    microphone_->installEventFilter(this);
    palette_ = barButton(AppIcon::palette, [self] {
        if (self && self->options_.onPalette) self->options_.onPalette();
    }, bar_);
    palette_->setObjectName(QStringLiteral("notePalette"));

    // Without a recorder voice_ stays null; recording() is then false, counter() is 0 and a press
    // on the microphone only shows a toast.
    if (options_.recorder) {
        auto *voice = new media::VoiceInputBar(*options_.recorder, this);
        voice->folder = options_.recordingFolder;
        voice->showToast = [](const QString &text) { showToast(text, true); };
        voice->onVoiceRecorded = [self](const QString &path) {
            if (self && self->options_.onVoiceRecorded) self->options_.onVoiceRecorded(path);
        };
        // Brings the recording's state to the screen: refreshButtons reads recording() and
        // counter() anew on each call.
        voice->refresh = [self] {
            if (self) self->refreshButtons();
        };
        voice_ = voice;
    }

    connect(field_, &NoteTextField::sendRequested, this, &NoteInputBar::sendInputText);
    connect(field_, &QPlainTextEdit::textChanged, this, &NoteInputBar::onInputChanged);
    // Comes last because it touches the field, the recording row and all four buttons, which must
    // exist by then.
    refreshButtons();
}

NoteInputBar::~NoteInputBar() = default;

QString NoteInputBar::text() const {
    return normalizeLineEnds(field_->toPlainText());
}

// The comparison uses the CR LF form that text() returns. A host that passes the text from
// textEdited straight back therefore stops here, and the cursor stays where it is. A text that
// differs is put in with LF line ends and the cursor goes to its end.
void NoteInputBar::setText(const QString &text) {
    if (text == this->text()) return;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    field_->setPlainText(shown);
    field_->moveCursor(QTextCursor::End);
}

// Passes the targets to the strip and squares the bar's upper corners while it is open. The field
// takes the focus only when the strip opens, not when the target changes under an open one.
void NoteInputBar::setTargets(const std::optional<ThreadMessage> &edit, const std::optional<ThreadMessage> &reply) {
    const bool wasOpen = strip_->isOpen();
    strip_->setTargets(edit, reply);
    static_cast<BarFrame *>(bar_)->squareTop = strip_->isOpen();
    bar_->update();
    if (strip_->isOpen() && !wasOpen) {
        QPointer<NoteTextField> field(field_);
        // Delayed to the next turn of the event loop, so the event that led here is finished
        // before the focus moves.
        QTimer::singleShot(0, field_, [field] {
            if (field) field->setFocus();
        });
    }
}

// The text is not tested for being empty: the send button is hidden then, but Enter still arrives
// here, so onSend has to cope with an empty text.
void NoteInputBar::sendInputText() {
    if (options_.onSend) options_.onSend(text());
}

bool NoteInputBar::recording() const {
    return voice_ && voice_->recording;
}

qint64 NoteInputBar::counter() const {
    return voice_ ? voice_->elapsed : 0;
}

void NoteInputBar::startRecording() {
    if (!voice_) {
        showToast(kNoMicrophoneText, true);
        return;
    }
    (void)media::startVoiceRecording(voice_);
}

// The timer belongs to the bar and the voice object is held weakly, so nothing runs if either is
// gone before the delay ends.
void NoteInputBar::finishRecording() {
    if (!voice_) return;
    QPointer<media::VoiceInputBar> voice = voice_;
    // The counter runs on during the 100 ms after the release.
    QTimer::singleShot(media::kVoiceTickMs, this, [voice] {
        if (voice) (void)media::finishVoiceRecording(voice);
    });
}

// Returning true keeps the press and the release from the button itself. Qt sends the release to
// the widget that took the press, so letting go outside the microphone also ends the recording.
bool NoteInputBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == bar_ && event->type() == QEvent::Resize) placeButtons();
    if (watched == microphone_) {
        if (event->type() == QEvent::MouseButtonPress) {
            startRecording();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            finishRecording();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs after each change of the field and rewrites the text only when the cursor stands right
// after a line break. Enter after "a" and one LF gives "a", LF, LF with the cursor at 3; the
// result is "a", LF, blank, LF, one character longer, and the cursor goes to 4.
void NoteInputBar::onInputChanged() {
    if (normalising_) return;
    const QString plain = field_->toPlainText();
    const int cursor = field_->textCursor().position();
    if (!plain.isEmpty() && cursor > 0 && plain.at(cursor - 1) == QLatin1Char('\n')) {
        qInfo().noquote() << "Enter key pressed!";
        // Compared in the field's own terms (LF): only the blanks of empty lines are new there.
        QString result = normalizeLineEnds(plain);
        result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (result != plain) {
            const int added = int(result.size() - plain.size());
            // setPlainText emits textChanged at once. The flag turns that nested call away, so
            // textEdited goes out once, after the text and the cursor are both right.
            normalising_ = true;
            field_->setPlainText(result);
            // setPlainText loses the cursor's place, so it is put back, moved on by the number of
            // blanks added and held within the text.
            QTextCursor c = field_->textCursor();
            c.setPosition(std::min<int>(cursor + added, int(result.size())));
            field_->setTextCursor(c);
            normalising_ = false;
        }
    }
    refreshButtons();
    emit textEdited(text());
}

// Derives the whole look from two facts, whether the field is empty and whether a recording runs.
// Empty shows palette, attachment and microphone; text shows only send; a recording shows the
// microphone and the counter in place of the field.
void NoteInputBar::refreshButtons() {
    const bool empty = field_->toPlainText().isEmpty();
    const bool isRecording = recording();
    send_->setVisible(!empty && !isRecording);
    attach_->setVisible(empty && !isRecording);
    // The exact opposite of the condition for send, which is why both can share one place. It
    // stays visible through a recording because the release that ends it must reach this button.
    microphone_->setVisible(empty || isRecording);
    palette_->setVisible(empty && !isRecording);
    // The end padding clears the buttons on the left: microphone and attachment reach 4 + 40 + 5 +
    // 40 = 89, the single send button 44. The start padding stays the same when the palette hides,
    // so the text does not shift sideways.
    field_->setSidePadding(40, empty ? 90 : 50);
    field_->setVisible(!isRecording);
    recordingRow_->setVisible(isRecording);
    if (isRecording) counter_->setFullText(recordingTimerText(counter()));
    // One to five lines.
    const QFontMetrics metrics(field_->font());
    // Counts lines as wrapped on screen, not paragraphs. A block not yet laid out reports none and
    // counts as one; beyond five lines the field scrolls.
    int lines = 0;
    for (QTextBlock b = field_->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    lines = std::clamp(lines, 1, 5);
    const int height = lines * metrics.lineSpacing() + 12;
    field_->setFixedHeight(height);
    recordingRow_->setFixedHeight(height);
    // The bar may take its new height only later, when its layout runs; the resize seen by
    // eventFilter then places the buttons again.
    placeButtons();
}

// Measures from the lower edge, so the buttons stay at the last line as the field grows: a bar 100
// high puts them at 100 - 40 - 6 = 54.
void NoteInputBar::placeButtons() {
    const int side = 2 * kButtonRadius;
    const int y = bar_->height() - side - 6;
    // Right to left: the palette at the start (right), the others at the end (left).
    palette_->setGeometry(bar_->width() - side - 2, y, side, side);
    send_->setGeometry(4, y, side, side);
    microphone_->setGeometry(4, y, side, side);
    attach_->setGeometry(4 + side + 5, y, side, side);
    // The field spans the full width beneath the buttons, so they must be on top to be seen and
    // tapped.
    for (QWidget *w : {static_cast<QWidget *>(palette_), static_cast<QWidget *>(send_),
                       static_cast<QWidget *>(microphone_), static_cast<QWidget *>(attach_)})
        w->raise();
}

void NoteInputBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeButtons();
    // A second pass on the next turn of the event loop, for a bar whose height settles only after
    // this event.
    QTimer::singleShot(0, this, [this] { placeButtons(); });
}

}  // namespace kelvaro
