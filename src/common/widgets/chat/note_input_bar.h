#pragma once
// The input bar of a thread: the reply or edit strip above a rounded bar holding a text field
// of one to five lines with the buttons that follow the text (palette, send, attachment and the
// press-and-hold microphone). The main Enter key sends; Shift+Enter and the keypad's Enter break
// the line. The bar's text keeps CR LF line ends, with a blank on every empty line.

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/media/audio_recorder.h"
#include "common/media/viewer_media.h"
#include "common/widgets/chat/thread_message.h"

class QVariantAnimation;

namespace kelvaro {

class AppText;
class RoundIconButton;
namespace media {
class VoiceInputBar;
}

// Every LF without a CR before it becomes CR LF, then every CR LF CR LF becomes CR LF, a blank, CR LF.
QString normalizeLineEnds(const QString &text);
// "mm:ss:cc": minutes, seconds and hundredths of the counter (milliseconds), two digits each.
QString recordingTimerText(qint64 counterMs);

// The strip over the bar while a reply or an edit is pending: the target's thumbnail, the title
// ("پاسخ به " and the author, or "ویرایش یادداشت"), a close button and the target in two lines.
class ReplyEditStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOpenHeight = 80;
    static constexpr int kSlideMs = 200;

    ReplyEditStrip(media::ViewerMedia media, QWidget *parent = nullptr);
    // The reply target wins over the edit target; neither closes the strip.
    void setTargets(const std::optional<ThreadMessage> &edit, const std::optional<ThreadMessage> &reply);
    bool isOpen() const { return shown_.has_value(); }
    bool replying() const { return replying_; }
    QString titleText() const;
    QString messageText() const;
    // The thumbnail's kind: none for a text.
    std::optional<ThreadMessageKind> thumbnailKind() const;
    QWidget *closeButton() const;
    std::function<void()> onClose;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    media::ViewerMedia media_;
    std::optional<ThreadMessage> shown_;
    bool replying_ = false;
    QWidget *content_ = nullptr;
    QVariantAnimation *slide_;
};

// The text field: Enter without Shift (the main key only) asks to send.
class NoteTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteTextField(QWidget *parent = nullptr);
    // Inner padding at the start (right) and end (left) of the line.
    void setSidePadding(int start, int end);
    int startPadding() const { return start_; }
    int endPadding() const { return end_; }

signals:
    void sendRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int start_ = 0;
    int end_ = 0;
};

struct NoteInputBarOptions {
    std::function<void(const QString &text)> onSend;
    std::function<void(const QString &path)> onAttachmentPicked;
    std::function<void()> onPalette;
    std::function<void()> onCancel;
    std::function<void(const QString &path)> onVoiceRecorded;
    // Asks for a file and hands its path on; empty: the kit's media picker.
    std::function<void(QWidget *parent, std::function<void(const QString &path)>)> pickFile;
    // None: the microphone says there is no microphone.
    media::AudioRecorder *recorder = nullptr;
    media::ViewerMedia media;
    // Where the recordings go; empty: the application's temp folder.
    QString recordingFolder;
};

class NoteInputBar : public QWidget {
    Q_OBJECT
public:
    explicit NoteInputBar(NoteInputBarOptions options, QWidget *parent = nullptr);
    ~NoteInputBar() override;

    // The text with CR LF line ends.
    QString text() const;
    void setText(const QString &text);
    void setTargets(const std::optional<ThreadMessage> &edit, const std::optional<ThreadMessage> &reply);
    // Hands the text to the send callback; the text stays until the host empties it.
    void sendInputText();
    void startRecording();
    void finishRecording();
    bool recording() const;
    qint64 counter() const;

    NoteTextField *field() const { return field_; }
    ReplyEditStrip *strip() const { return strip_; }
    RoundIconButton *sendButton() const { return send_; }
    RoundIconButton *attachmentButton() const { return attach_; }
    RoundIconButton *microphoneButton() const { return microphone_; }
    RoundIconButton *paletteButton() const { return palette_; }
    AppText *counterText() const { return counter_; }

signals:
    void textEdited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onInputChanged();
    void refreshButtons();
    void placeButtons();

    NoteInputBarOptions options_;
    ReplyEditStrip *strip_;
    QWidget *bar_;
    NoteTextField *field_;
    RoundIconButton *send_;
    RoundIconButton *attach_;
    RoundIconButton *microphone_;
    RoundIconButton *palette_;
    QWidget *recordingRow_;
    AppText *counter_;
    QPointer<media::VoiceInputBar> voice_;
    bool normalising_ = false;
};

}  // namespace kelvaro
