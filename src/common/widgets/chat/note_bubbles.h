#pragma once
// The items of a thread: one row across the thread per message, holding its bubble (text,
// picture, video) or its voice item. A row routes the secondary click to the note menu and a
// horizontal swipe to reply or edit; the bubble shows the author, the quoted note, the content,
// the caption and the time. What differs between hosts (notes thread, channel posts) comes in
// the ThreadItemContext.

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "common/media/media_player_pool.h"
#include "common/media/viewer_media.h"
#include "common/widgets/chat/bubble_colors.h"
#include "common/widgets/chat/thread_look.h"
#include "common/widgets/chat/thread_message.h"
#include "common/widgets/popup_menu.h"

class QVBoxLayout;

namespace kelvaro {

class AppText;
class MediaViewer;

// What the host does for a note's actions; an action left empty does nothing.
struct ThreadItemActions {
    std::function<void(const ThreadMessage &)> reply;
    std::function<void(const ThreadMessage &)> edit;
    std::function<void(const QString &id)> remove;
};

// Fetches a voice file into the cache: progress (received, total) while it runs, then the local
// path, or an empty text when no file came. Reports nothing once the receiver is gone.
using VoiceFetcher = std::function<void(const QString &address, QObject *receiver,
                                        std::function<void(qint64 received, qint64 total)> progress,
                                        std::function<void(const QString &path)> done)>;

// What a voice item keeps while its place in the thread lasts (the thread view holds it across
// rebuilds of the item).
struct VoiceItemState {
    bool downloadStarted = false;
    bool downloading = false;
    bool downloaded = false;
    QString localPath;
    qint64 received = 0;
    qint64 total = 0;
    std::shared_ptr<media::NoteAudioScreen> audio;
    // The chat's voice bubble: what the pool last reported (none before its first report), a
    // fetch that gave no usable file, an address that is never fetched or opened, and the
    // redraw of the bubble that shows it now.
    std::optional<qint64> position;
    std::optional<qint64> duration;
    bool playing = false;
    bool failed = false;
    bool refused = false;
    std::function<void()> refresh;
};

struct ThreadItemContext {
    ThreadMessage message;
    ThreadAuthor currentUser;
    int colorCode = 1;
    bool canWrite = false;
    bool showAuthorName = false;
    // Voice items of other authors: their picture beside the bubble (with the name, on the first
    // note of a run).
    bool showAuthorPicture = false;
    int maxWidth = 500;
    // The thread's list, for scrolling to a quoted note; none: a quote tap does nothing.
    QPointer<QAbstractItemView> list;
    ThreadItemActions actions;
    media::ViewerMedia media;
    // The embedded card of a referenced file by its code, or none when no visible file has it.
    std::function<QWidget *(const QString &code)> referenceCard;
    // Whether a visible file has the code (the card is made only for those).
    std::function<bool(const QString &code)> referenceKnown;
    // Channel posts: opens the channel message menu for the message; none in the notes thread.
    std::function<void(QWidget *context, const ThreadMessage &)> channelMenu;
    // The open viewer of a picture or video, or none when it closed.
    std::function<void(MediaViewer *)> onViewerChanged;
    // Voice items.
    VoiceFetcher fetchVoice;
    media::MediaPlayerPool *pool = nullptr;
    std::shared_ptr<VoiceItemState> voice;
    std::function<void(const ThreadMessage &)> messageChanged;
};

inline const QString kVoiceQuoteText = QStringLiteral("یادداشت صوتی");
inline const QString kVoiceDownloadFailed = QStringLiteral("دانلود یادداشت صوتی انجام نشد.");

// The rounded card of a bubble: radius 21, the lower corner on its own side square.
class BubbleFrame : public QWidget {
    Q_OBJECT
public:
    BubbleFrame(QColor fill, bool own, QWidget *parent = nullptr);
    QColor fill() const { return fill_; }
    bool own() const { return own_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill_;
    bool own_;
};

// The box of the quoted note; a tap scrolls the thread to it.
class QuoteBox : public QWidget {
    Q_OBJECT
public:
    QuoteBox(const ThreadItemContext &context, QColor background, QWidget *parent = nullptr);
    QString authorText() const { return author_; }
    QString contentText() const { return content_; }
    // Scrolls the list to the quoted note; false when the list or the note is not there.
    bool scrollToQuoted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QAbstractItemView> list_;
    QString quotedId_;
    QColor background_;
    QColor bar_;
    QString author_;
    QString content_;
};

// The text of a quoted or pending note in two lines: a text's text, a caption, or the voice label.
QString quotedContentText(const ThreadMessage &message);

class NoteRow : public QWidget {
    Q_OBJECT
public:
    NoteRow(const ThreadItemContext &context, BubbleKind kind, QWidget *parent = nullptr);

    const ThreadMessage &message() const { return context_.message; }
    bool isMine() const { return mine_; }
    const BubbleColors &colors() const { return colors_; }
    BubbleFrame *frame() const { return frame_; }
    QuoteBox *quote() const { return quote_; }
    // The note menu's entries for this note.
    std::vector<PopupMenuItem> menuEntries() const;
    // The menu at the point when the thread takes actions; none otherwise.
    PopupMenu *openMenu(const QPoint &globalPosition);
    // The end of a horizontal swipe at that velocity (pixels per second).
    void endSwipe(double velocity);
    void confirmDelete();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    virtual std::optional<QString> copyText() const;

    QVBoxLayout *column() const { return column_; }
    void addFooter();
    ThreadItemContext context_;
    BubbleKind kind_;

private:
    bool mine_;
    BubbleColors colors_;
    BubbleFrame *frame_;
    QVBoxLayout *column_;
    QuoteBox *quote_ = nullptr;
    QPoint pressAt_;
    QElapsedTimer pressTime_;
    bool pressed_ = false;
};

class TextNoteBubble : public NoteRow {
    Q_OBJECT
public:
    explicit TextNoteBubble(const ThreadItemContext &context, QWidget *parent = nullptr);
    // The shown pieces: plain texts and the references that became cards, in order.
    const std::vector<NoteTextSpan> &spans() const { return spans_; }
    QList<QWidget *> cards() const { return cards_; }

protected:
    std::optional<QString> copyText() const override;

private:
    std::vector<NoteTextSpan> spans_;
    QList<QWidget *> cards_;
};

// The picture or video box of a media bubble; a tap opens the viewer.
class MediaNoteBox;

class MediaNoteBubble : public NoteRow {
    Q_OBJECT
public:
    MediaNoteBubble(const ThreadItemContext &context, bool video, QWidget *parent = nullptr);
    ~MediaNoteBubble() override;
    QWidget *box() const;
    // Opens the viewer from the box; false when the box is not on screen.
    bool openViewer();
    MediaViewer *viewer() const { return viewer_; }

protected:
    std::optional<QString> copyText() const override;

private:
    MediaNoteBox *box_;
    MediaViewer *viewer_ = nullptr;
};

class ImageNoteBubble : public MediaNoteBubble {
    Q_OBJECT
public:
    explicit ImageNoteBubble(const ThreadItemContext &context, QWidget *parent = nullptr)
        : MediaNoteBubble(context, false, parent) {}
};
class VideoNoteBubble : public MediaNoteBubble {
    Q_OBJECT
public:
    explicit VideoNoteBubble(const ThreadItemContext &context, QWidget *parent = nullptr)
        : MediaNoteBubble(context, true, parent) {}
};

// A voice note: the download button with its ring until the file is here, then play and pause
// through the app-wide player pool.
class VoiceNoteItem : public NoteRow {
    Q_OBJECT
public:
    explicit VoiceNoteItem(const ThreadItemContext &context, QWidget *parent = nullptr);
    const VoiceItemState &state() const { return *voice_; }
    QWidget *downloadButton() const { return download_; }
    QWidget *playButton() const { return play_; }
    // Starts the fetch unless it runs or is done (the first show and the button call it).
    void startDownload();
    void togglePlay();

protected:
    void showEvent(QShowEvent *event) override;
    std::optional<QString> copyText() const override;

private:
    void refresh();
    std::shared_ptr<VoiceItemState> voice_;
    QWidget *download_;
    QWidget *play_;
    AppText *time_;
    QWidget *track_;
};

// The makers of the four kinds.
QWidget *makeTextNoteBubble(const ThreadItemContext &context);
QWidget *makeImageNoteBubble(const ThreadItemContext &context);
QWidget *makeVideoNoteBubble(const ThreadItemContext &context);
QWidget *makeVoiceNoteItem(const ThreadItemContext &context);

}  // namespace kelvaro
