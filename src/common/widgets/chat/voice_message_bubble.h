#pragma once
// The chat's voice message bubble: the reply quote, the play control (the download control
// until the sound is on this machine), a seek bar that takes taps only, the elapsed and total
// time, the caption, the time of day and the seen count, coloured from the chat's colour code.
// It plays through the app-wide player pool and fetches through the host's VoiceFetcher; a
// sound counts as local only inside the application's cache and temp folders.

#include <QLabel>
#include <QWidget>
#include <optional>

#include "common/widgets/chat/note_bubbles.h"
#include "common/widgets/icons.h"

namespace kelvaro {

class AppText;

// Minutes and seconds of a duration, two digits each ("00:00" when absent); hours are dropped.
QString durationText(std::optional<qint64> ms);

// The seek bar's value: position ÷ duration, 0 when either is absent or the duration is under 1.
double voiceSeekValue(std::optional<qint64> position, std::optional<qint64> duration);

// The time text: the total while stopped at exactly zero, else "position / duration".
QString voiceTimeText(bool playing, std::optional<qint64> position, std::optional<qint64> duration);

inline const QString kVoiceMessageDownloadFailed = QStringLiteral("دانلود پیام صوتی انجام نشد.");

// The bar under the play control: the played share in the active colour over the rest in the
// inactive one; a press reports the value under it (no dragging).
class VoiceSeekBar : public QWidget {
    Q_OBJECT
public:
    VoiceSeekBar(QColor active, QColor inactive, QWidget *parent = nullptr);
    double value() const { return value_; }
    void setValue(double value);
    QColor activeColour() const { return active_; }
    QColor inactiveColour() const { return inactive_; }
    // The value a press at the x position (left to right) gives.
    double valueAt(int x) const;
    std::function<void(double)> onTap;

    QSize sizeHint() const override { return {200, 30}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static constexpr int kInset = 12;
    QColor active_;
    QColor inactive_;
    double value_ = 0;
};

class VoiceMessageBubble : public NoteRow {
    Q_OBJECT
public:
    explicit VoiceMessageBubble(const ThreadItemContext &context, QWidget *parent = nullptr);
    // A disposed voice bubble releases every player of the pool.
    ~VoiceMessageBubble() override;

    const VoiceItemState &state() const { return *voice_; }
    bool isLocal() const { return voice_->downloaded; }
    // The pool key: the message identifier.
    QString playerKey() const { return context_.message.id; }

    QWidget *playControl() const { return play_; }
    QWidget *downloadControl() const { return download_; }
    VoiceSeekBar *seekBar() const { return seek_; }
    QString timeText() const;
    QString timeOfDay() const;
    // The seen count as shown, none without one.
    std::optional<QString> seenText() const;
    QWidget *captionView() const { return caption_; }
    // The glyph the play control shows: play while stopped, pause while playing.
    AppIcon playIcon() const;
    QColor playBackground() const;
    QColor playIconColour() const;
    QColor bubbleColour() const { return colors().fill; }
    QColor secondColour() const { return colors().accent; }
    QColor captionColour() const;
    QColor timeColour() const;
    QColor statusColour() const;

    // Fetches a web address once; a failed fetch may be tried again, a refused address never.
    void startDownload();
    void togglePlay();
    // Seeks the pool's player for this message to v × duration; nothing without a known
    // duration or without the player.
    void seekTo(double value);

protected:
    std::optional<QString> copyText() const override;

private:
    void refresh();
    media::PlayerStreamCallbacks streamCallbacks();

    std::shared_ptr<VoiceItemState> voice_;
    QWidget *download_;
    QWidget *play_;
    VoiceSeekBar *seek_;
    QLabel *time_;
    QWidget *caption_ = nullptr;
    AppText *clock_;
    AppText *seen_ = nullptr;
};

QWidget *makeVoiceMessageBubble(const ThreadItemContext &context);

}  // namespace kelvaro
