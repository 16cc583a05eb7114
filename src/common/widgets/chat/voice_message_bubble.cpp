/*
 * Builds the voice message row and drives it from a VoiceItemState that may be shared with other
 * code. The constructor settles whether the address can be played as it is, builds the widgets,
 * installs the state's refresh hook and may start a fetch. From then on the fetch and player
 * callbacks write into the state and call the hook, and refresh() copies the state into the
 * controls. Playing and seeking go through the pool under the message id, and their effect comes
 * back by the same callbacks.
 */
#include "common/widgets/chat/voice_message_bubble.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/color_utils.h"
#include "common/media_cache.h"
#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chat/chat_text_block.h"
#include "common/widgets/chat/thread_look.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"

namespace kelvaro {

QString durationText(std::optional<qint64> ms) {
    if (!ms) return QStringLiteral("00:00");
    // Negative times count as zero and part seconds are cut off. For example 3725000 ms is 3725 s,
    // or 62 min 5 s, shown as "02:05".
    const qint64 seconds = std::max<qint64>(0, *ms) / 1000;
    return QStringLiteral("%1:%2")
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

double voiceSeekValue(std::optional<qint64> position, std::optional<qint64> duration) {
    // The check on the duration also prevents a division by zero. 1500 of 6000 gives 0.25, and a
    // position past the end stays at 1.
    if (!position || !duration || *duration < 1) return 0;
    return std::clamp(double(*position) / double(*duration), 0.0, 1.0);
}

QString voiceTimeText(bool playing, std::optional<qint64> position, std::optional<qint64> duration) {
    // An absent position is not zero: with neither value known the text is "00:00 / 00:00", while
    // stopped at 0 of 5000 ms it is just "00:05".
    if (!playing && position && *position == 0) return durationText(duration);
    return durationText(position) + QStringLiteral(" / ") + durationText(duration);
}

// ---- VoiceSeekBar ----

VoiceSeekBar::VoiceSeekBar(QColor active, QColor inactive, QWidget *parent)
    : QWidget(parent), active_(active), inactive_(inactive) {
    setObjectName(QStringLiteral("voiceSeek"));
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(30);
    setMinimumWidth(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void VoiceSeekBar::setValue(double value) {
    value = std::clamp(value, 0.0, 1.0);
    // refresh() calls this on every state change, so an unchanged value skips the repaint.
    if (value == value_) return;
    value_ = value;
    update();
}

// Uses the same inset as paintEvent, so the knob is drawn where a press gives its value. At a
// width of 224 the track is 200, and x = 62 gives 50 / 200 = 0.25; presses inside either inset
// give 0 or 1.
double VoiceSeekBar::valueAt(int x) const {
    const int track = width() - 2 * kInset;
    if (track <= 0) return 0;
    return std::clamp(double(x - kInset) / double(track), 0.0, 1.0);
}

void VoiceSeekBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double track = std::max(0, width() - 2 * kInset);
    const double mid = height() / 2.0;
    p.setBrush(inactive_);
    p.drawRoundedRect(QRectF(kInset, mid - 2, track, 4), 2, 2);
    p.setBrush(active_);
    p.drawRoundedRect(QRectF(kInset, mid - 2, track * value_, 4), 2, 2);
    // The knob's radius of 7 fits inside the inset, so it is not cut off at either end.
    p.drawEllipse(QPointF(kInset + track * value_, mid), 7, 7);
}

void VoiceSeekBar::mousePressEvent(QMouseEvent *event) {
    // A tap seeks; the press is the bar's, so the row never takes it for a swipe.
    event->accept();
    // The bar does not move itself here; its value changes when refresh() next reads the position
    // from the state.
    if (event->button() == Qt::LeftButton && onTap) onTap(valueAt(event->position().toPoint().x()));
}

// Moves and releases are accepted as well, so a drag begun on the bar is not passed up to the row.
void VoiceSeekBar::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
}

void VoiceSeekBar::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
}

namespace {

// The 45 × 45 round control: the play glyph on its background, or the download control (the
// download glyph, the ring with its percentage while fetching, the failure mark after one).
class RoundControl : public QWidget {
public:
    RoundControl(std::function<void()> onTap, QWidget *parent) : QWidget(parent), onTap_(std::move(onTap)) {
        setFixedSize(45, 45);
        setCursor(Qt::PointingHandCursor);
    }
    QColor background;
    QColor glyphColour;
    AppIcon glyph = AppIcon::play;
    // Below 0: no ring.
    double progress = -1;
    bool failed = false;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(background);
        // A radius of 22.5 is half the side, which makes the square a circle.
        p.drawRoundedRect(QRectF(rect()), 22.5, 22.5);
        if (progress >= 0) {
            const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
            QColor rest = glyphColour;
            rest.setAlphaF(0.25f);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(rest, 3));
            p.drawEllipse(ring);
            p.setPen(QPen(glyphColour, 3, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // Starting at 90 * 16 and using a negative span fills the ring clockwise from the top;
            // a progress of 0.25 spans -1440.
            p.drawArc(ring, 90 * 16, -int(360 * 16 * std::clamp(progress, 0.0, 1.0)));
            p.setPen(glyphColour);
            p.setFont(appFont(11));
            // Rounded down, so 99.9% still reads "99%" and "100%" waits for the full amount.
            p.drawText(rect(), Qt::AlignCenter, QString::number(int(std::floor(progress * 100))) + QLatin1Char('%'));
            // While the ring shows, the glyph and the failure mark are left out.
            return;
        }
        paintIcon(p, QRectF(10.5, 10.5, 24, 24), glyph, failed ? kit_colors::red : glyphColour);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // The tap counts on release and only inside the control, so sliding off before letting go
        // cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
        event->accept();
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    std::function<void()> onTap_;
};

AppText *plainText(const QString &text, const QColor &colour, QWidget *parent) {
    TextOptions o;
    o.colour = colour;
    o.size = defaultTextSize;
    auto *label = new AppText(text, o, parent);
    label->setWordWrap(false);
    return label;
}

}  // namespace

// ---- VoiceMessageBubble ----

VoiceMessageBubble::VoiceMessageBubble(const ThreadItemContext &context, QWidget *parent)
    : NoteRow(context, BubbleKind::voice, parent),
      voice_(context.voice ? context.voice : std::make_shared<VoiceItemState>()) {
    setObjectName(QStringLiteral("voiceMessage"));
    layout()->setContentsMargins(10, 5, 10, 5);
    frame()->setMaximumWidth(std::min(context.maxWidth, 450));
    column()->setContentsMargins(12, 12, 0, 0);
    column()->setSpacing(0);

    const QString address = context.message.address;
    // Only a state with no outcome yet is judged, so a finished, running or failed download is not
    // overwritten.
    if (!voice_->downloaded && !voice_->downloading && !voice_->failed) {
        if (!address.startsWith(QLatin1String("http"))) {
            // Only a file of the application's own folders is played; anything else never is.
            if (isAppMediaFile(address)) {
                voice_->downloaded = true;
                voice_->localPath = address;
            } else {
                voice_->failed = true;
                // Failed alone still lets a tap try again; refused makes startDownload() return at
                // once.
                voice_->refused = true;
            }
        }
    }

    // The callbacks below test this pointer, which becomes null once the bubble is destroyed,
    // before calling into it.
    QPointer<VoiceMessageBubble> self(this);
    const QColor base = statusColor(context.colorCode);
    auto *player = new QWidget(frame());
    // Fixed left to right, so the control stays to the left of the seek bar in a right-to-left
    // interface too.
    player->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(player);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *download = new RoundControl([self] {
        if (self) self->startDownload();
    }, player);
    download->setObjectName(QStringLiteral("voiceDownload"));
    download->background = lightenColor(base, 0.6);
    download->glyphColour = darkenColor(base, 0.5);
    download->glyph = AppIcon::download;
    download_ = download;
    auto *play = new RoundControl([self] {
        if (self) self->togglePlay();
    }, player);
    play->setObjectName(QStringLiteral("voicePlay"));
    play_ = play;
    // Both controls sit in the layout, and refresh() shows one of them at a time.
    row->addWidget(download_);
    row->addWidget(play_);
    row->addSpacing(5);
    QColor inactive = intensifyColor(base, 0.1);
    inactive.setAlphaF(0.3f);
    seek_ = new VoiceSeekBar(intensifyColor(base, 0.3), inactive, player);
    seek_->onTap = [self](double v) {
        if (self) self->seekTo(v);
    };
    row->addWidget(seek_, 1);
    column()->addWidget(player);

    auto *timeRow = new QWidget(frame());
    timeRow->setLayoutDirection(Qt::LeftToRight);
    auto *timeLine = new QHBoxLayout(timeRow);
    timeLine->setContentsMargins(75, 0, 0, 0);
    // "position / duration" reads left to right: a label of its own with a left-to-right base.
    time_ = new QLabel(timeRow);
    time_->setObjectName(QStringLiteral("voiceTime"));
    time_->setTextFormat(Qt::PlainText);
    time_->setLayoutDirection(Qt::LeftToRight);
    time_->setFont(appFont(defaultTextSize));
    // A style sheet, since the application's own sheet would override a palette.
    time_->setStyleSheet(QStringLiteral("QLabel{color:%1;background:transparent;}").arg(timeColour().name()));
    timeLine->addWidget(time_);
    timeLine->addStretch(1);
    column()->addWidget(timeRow);

    const QString caption = context.message.caption();
    // Without a caption no widget is made and captionView() returns null.
    if (!caption.isEmpty()) {
        caption_ = chatTextBlock(captionColour(), 20, caption, 18, {}, false, {}, QMargins(20, 0, 20, 0));
        caption_->setObjectName(QStringLiteral("voiceCaption"));
        column()->addWidget(caption_);
    }
    column()->addSpacing(10);

    auto *status = new QWidget(frame());
    // Right to left, so the clock added first stands at the right and the seen count follows on
    // its left.
    status->setLayoutDirection(Qt::RightToLeft);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 6);
    statusRow->setSpacing(0);
    statusRow->addSpacing(8);
    clock_ = plainText(timeOfDayText(context.message.createdAt), statusColour(), status);
    clock_->setObjectName(QStringLiteral("voiceClock"));
    statusRow->addWidget(clock_);
    if (const auto seen = seenText()) {
        statusRow->addSpacing(8);
        seen_ = plainText(*seen, statusColour(), status);
        seen_->setObjectName(QStringLiteral("voiceSeen"));
        statusRow->addWidget(seen_);
        statusRow->addSpacing(5);
        auto *eye = new IconView(AppIcon::eye, 22, statusColour(), status);
        eye->setObjectName(QStringLiteral("voiceSeenIcon"));
        statusRow->addWidget(eye);
    }
    statusRow->addSpacing(15);
    statusRow->addStretch(1);
    column()->addWidget(status);

    // This replaces the hook of any earlier row on the same state, so only the newest row is
    // refreshed through it.
    voice_->refresh = [self] {
        if (self) self->refresh();
    };
    // Must come after all the widgets are built, since it writes to both controls, the seek bar
    // and the time label.
    refresh();
    // A web address is fetched at once, the ring showing its progress.
    if (!voice_->downloaded && !voice_->downloadStarted && !voice_->refused) startDownload();
}

VoiceMessageBubble::~VoiceMessageBubble() {
    if (context_.pool) context_.pool->clearPlayers();
}

QColor VoiceMessageBubble::captionColour() const {
    return AppColors::secondaryText;
}

QColor VoiceMessageBubble::timeColour() const {
    return AppColors::accentText;
}

QColor VoiceMessageBubble::statusColour() const {
    return lightenColor(captionColour(), 0.4);
}

QColor VoiceMessageBubble::playBackground() const {
    // Has to switch on the mode together with playIconColour(): a white disc with a dark tinted
    // glyph at night, a dark disc with a white glyph by day.
    return nightMode() ? QColor(Qt::white) : darkenColor(statusColor(context_.colorCode), 0.5);
}

QColor VoiceMessageBubble::playIconColour() const {
    return nightMode() ? darkenColor(lightenColor(statusColor(context_.colorCode), 0.9), 0.5) : QColor(Qt::white);
}

AppIcon VoiceMessageBubble::playIcon() const {
    return voice_->playing ? AppIcon::pause : AppIcon::play;
}

QString VoiceMessageBubble::timeText() const {
    return time_->text();
}

QString VoiceMessageBubble::timeOfDay() const {
    return clock_->fullText();
}

std::optional<QString> VoiceMessageBubble::seenText() const {
    const QVariantMap meta = context_.message.metadata.value_or(QVariantMap());
    const QVariant seen = meta.value(QStringLiteral("seen"));
    bool ok = false;
    const qint64 count = seen.toLongLong(&ok);
    // A missing value or one that is not a number gives no count, while a count of 0 is shown.
    if (!seen.isValid() || !ok) return std::nullopt;
    return formatThousands(count);
}

std::optional<QString> VoiceMessageBubble::copyText() const {
    return context_.message.caption();
}

void VoiceMessageBubble::startDownload() {
    // A failed download is not stopped here, which is what allows another try by tapping.
    if (voice_->downloaded || voice_->downloading || voice_->refused) return;
    voice_->downloadStarted = true;
    if (!context_.fetchVoice) {
        // With no fetcher the attempt fails at once and downloading is never set, so the ring does
        // not appear.
        voice_->failed = true;
        refresh();
        return;
    }
    // The flags and counters are reset before the fetch is started, so a result delivered during
    // the call itself is not overwritten.
    voice_->downloading = true;
    voice_->failed = false;
    voice_->received = 0;
    voice_->total = 0;
    refresh();
    // The callbacks hold the state weakly: they do not keep it alive, yet a result is still
    // recorded after this row is gone if something else holds the state.
    const std::weak_ptr<VoiceItemState> weak = voice_;
    context_.fetchVoice(
        context_.message.address, this,
        [weak](qint64 received, qint64 total) {
            auto v = weak.lock();
            if (!v) return;
            v->received = received;
            v->total = total;
            if (v->refresh) v->refresh();
        },
        [weak](const QString &path) {
            auto v = weak.lock();
            if (!v) return;
            // Cleared before the result is judged, so the ring goes away on success and failure
            // alike.
            v->downloading = false;
            // Only a file that landed in the application's own folders is played.
            if (!path.isEmpty() && isAppMediaFile(path)) {
                v->downloaded = true;
                v->localPath = path;
            } else {
                // An empty path or one outside the application's folders ends here. refused is not
                // set, so the fetch can be tried again.
                v->failed = true;
                showToast(kVoiceMessageDownloadFailed, true);
            }
            if (v->refresh) v->refresh();
        });
}

media::PlayerStreamCallbacks VoiceMessageBubble::streamCallbacks() {
    const std::weak_ptr<VoiceItemState> weak = voice_;
    // Captured as a plain pointer, so the pool must outlive the callbacks made here.
    media::MediaPlayerPool *pool = context_.pool;
    // Every player report takes this path: change the state, then refresh the row. It does nothing
    // once the state is gone.
    auto update = [weak](auto change) {
        if (auto v = weak.lock()) {
            change(*v);
            if (v->refresh) v->refresh();
        }
    };
    media::PlayerStreamCallbacks cb;
    cb.playing = [update](bool on) { update([on](VoiceItemState &v) { v.playing = on; }); };
    cb.duration = [update, weak](qint64 d) {
        // A repeated report of the same duration is dropped, which saves a refresh.
        if (auto v = weak.lock(); !v || v->duration == d) return;
        update([d](VoiceItemState &v) { v.duration = d; });
    };
    cb.position = [update](qint64 p) { update([p](VoiceItemState &v) { v.position = p; }); };
    cb.completed = [update, pool](bool done) {
        if (!done) return;
        // At the end the state goes back to stopped at zero. The time then reads "00:00", the bar
        // returns to its start, and seekTo() does nothing until a new duration is reported.
        update([](VoiceItemState &v) {
            v.position = 0;
            v.duration = 0;
            v.playing = false;
        });
        if (pool) pool->clearPlayers();
    };
    return cb;
}

void VoiceMessageBubble::togglePlay() {
    if (!voice_->downloaded || !context_.pool || voice_->localPath.isEmpty()) return;
    // Checked again at the moment of playing: the file may have gone or been replaced by a link.
    if (!isAppMediaFile(voice_->localPath)) {
        // Brings the download control back with its failure mark, and refused keeps a tap on it
        // from starting a fetch.
        voice_->downloaded = false;
        voice_->failed = true;
        voice_->refused = true;
        refresh();
        return;
    }
    // The playing flag is not set here; the glyph changes only when the playing callback reports.
    media::playNoteAudioInPool(*context_.pool, playerKey(), voice_->localPath, streamCallbacks());
}

void VoiceMessageBubble::seekTo(double value) {
    // The value is a share of the duration, so without a known duration there is no time to seek
    // to.
    if (!context_.pool || !voice_->duration || *voice_->duration < 1) return;
    media::MediaPlayer *player = context_.pool->player(playerKey());
    if (!player) return;
    // The share becomes whole milliseconds: 0.25 of 60000 seeks to 15000. The stored position is
    // left for the position callback to update.
    player->seek(std::llround(std::clamp(value, 0.0, 1.0) * double(*voice_->duration)));
}

void VoiceMessageBubble::refresh() {
    // The members are declared as QWidget because RoundControl exists only in this source file.
    // The casts hold because the constructor stores a RoundControl in both.
    auto *download = static_cast<RoundControl *>(download_);
    auto *play = static_cast<RoundControl *>(play_);
    download->setVisible(!voice_->downloaded);
    play->setVisible(voice_->downloaded);
    // -1 hides the ring when nothing is being fetched. While the total is unknown the ring stays
    // at 0%, which also avoids dividing by zero; 300 of 1200 bytes gives 0.25, shown as "25%".
    download->progress = voice_->downloading ? (voice_->total > 0 ? double(voice_->received) / voice_->total : 0) : -1;
    download->failed = voice_->failed;
    download->glyph = voice_->failed ? AppIcon::closeCircle : AppIcon::download;
    // A refused sound cannot be fetched, so the hand cursor is withdrawn.
    download->setCursor(voice_->refused ? Qt::ArrowCursor : Qt::PointingHandCursor);
    download->update();
    play->background = playBackground();
    play->glyphColour = playIconColour();
    play->glyph = playIcon();
    play->update();
    seek_->setValue(voiceSeekValue(voice_->position, voice_->duration));
    time_->setText(voiceTimeText(voice_->playing, voice_->position, voice_->duration));
}

QWidget *makeVoiceMessageBubble(const ThreadItemContext &context) {
    return new VoiceMessageBubble(context);
}

}  // namespace kelvaro
