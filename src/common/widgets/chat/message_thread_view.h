#pragma once
// MessageThreadView: the thread of the thread pages (a file's notes, a channel's posts). The
// newest message stands at the bottom; each message is made by the host's maker for its kind
// (a kind without a maker is not shown); the list keys every row by its message id, so a
// quote's tap reaches it through scrollToKeyedItem. With actions enabled the input bar sits
// under the list and the rows take the menu and the swipes.
//
//   MessageThreadOptions o = notesThreadOptions(...);
//   auto *view = new MessageThreadView(std::move(o));
//   view->setOptions(next);    // on every new state: rows made again only when they changed

#include <QCoro/QCoroTask>
#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/chat/media_composer.h"
#include "common/widgets/chat/note_bubbles.h"
#include "common/widgets/chat/note_input_bar.h"
#include "common/widgets/media/note_media_viewer.h"

namespace kelvaro {

class AppText;
class SheetRoute;
class MessageThreadView;

using ThreadItemMaker = std::function<QWidget *(const ThreadItemContext &)>;
// The text, image, video and voice makers of the note bubbles.
std::map<ThreadMessageKind, ThreadItemMaker> noteItemMakers();
// The chat's makers: the note bubbles for text (500 wide), image and video (450), and the voice
// message bubble (450).
std::map<ThreadMessageKind, ThreadItemMaker> chatItemMakers();

// The chip above a local day's first message: its Jalali date, white, on translucent blue 900.
QWidget *makeDateChip(std::int64_t createdAtMs);

struct MessageThreadOptions {
    // Position 0 is the newest.
    std::vector<ThreadMessage> messages;
    ThreadAuthor currentAuthor;
    bool showOtherPictures = true;
    bool showOtherNames = true;
    bool actionsEnabled = false;
    std::function<void(const QString &text)> onSend;
    std::function<void(const QString &path)> onAttachmentPicked;
    std::function<void(int position, const ThreadMessage &message)> onMessageReplaced;
    std::function<void()> onCancel;
    std::function<void(const QString &path)> onVoiceRecorded;
    std::function<void()> onPalette;
    ThreadItemActions actions;
    QString emptyText;
    std::optional<ThreadMessage> editTarget;
    std::optional<ThreadMessage> replyTarget;
    int colorCode = 1;
    std::map<ThreadMessageKind, ThreadItemMaker> makers = noteItemMakers();
    media::ViewerMedia media;
    VoiceFetcher fetchVoice;
    media::MediaPlayerPool *pool = nullptr;
    media::AudioRecorder *recorder = nullptr;
    std::function<QWidget *(const QString &code)> referenceCard;
    std::function<bool(const QString &code)> referenceKnown;
    std::function<void(QWidget *context, const ThreadMessage &)> channelMenu;
    std::function<void(QWidget *parent, std::function<void(const QString &path)>)> pickFile;
    // Chat threads: a chip (made by dateChip, makeDateChip when empty) above the first message of
    // each local day, by the messages' createdAt in milliseconds.
    bool dateChips = false;
    std::function<QWidget *(std::int64_t createdAtMs)> dateChip;
    // The host's composer in place of the input bar; made only while the thread may post
    // (actionsEnabled), and nothing stands in its place otherwise.
    std::function<QWidget *(MessageThreadView *view)> composer;
    // Closing the view disposes every player of the pool, so the voices it played leave it.
    bool disposePlayersOnClose = false;
};

// What a page hosting a thread is handed for it: the media, voice and recorder the bubbles and
// input bar use, the composer's upload of a picked item, and the file picker (none: the kit's).
struct ThreadPageHooks {
    media::ViewerMedia media;
    media::AudioRecorder *recorder = nullptr;
    VoiceFetcher fetchVoice;
    std::function<QCoro::Task<std::optional<QString>>(MediaUploadLinkRef link)> uploadMedia;
    std::function<void(QWidget *parent, std::function<void(const QString &path)>)> pickFile;
};

// Hands the page's media, voice, recorder and picker to the thread; the players' pool is the media's.
void applyThreadPageHooks(MessageThreadOptions &options, const ThreadPageHooks &hooks);

// The chat's defaults: its makers, the date chips, no other authors' pictures or names, players
// disposed on close. The host fills in messages, author, may-post, callbacks and media.
MessageThreadOptions chatThreadOptions();

class MessageThreadView : public QWidget {
    Q_OBJECT
public:
    explicit MessageThreadView(MessageThreadOptions options, QWidget *parent = nullptr);
    ~MessageThreadView() override;

    void setOptions(MessageThreadOptions options);
    const MessageThreadOptions &options() const { return options_; }

    // Whether the composer shows and the bubbles take the menus.
    bool mayPost() const { return options_.actionsEnabled; }
    // The input bar or the host's composer; none while the thread may not post.
    QWidget *composer() const;
    // The back action: closes a showing viewer a bubble opened and forgets it (true); false when
    // none was showing, so the page may go.
    bool closeOverlay();
    // A link preview for a listed text message: its copy with the new text goes to
    // onMessageReplaced with its position; false (nothing called) when the message is gone.
    bool applyLinkPreview(const QString &id, const QString &text);
    // The date chips shown, oldest first.
    QList<QWidget *> dateChipWidgets() const;

    QListWidget *list() const { return list_; }
    NoteInputBar *inputBar() const { return bar_; }
    // The row widget of a message position (0 the newest), none when it is not shown.
    QWidget *itemAt(int position) const;
    // Whether the message at the position shows its author's name.
    bool showsNameAt(int position) const;
    // The viewer a picture or video opened, none once it closed.
    MediaViewer *openViewer() const { return viewer_; }
    AppText *emptyView() const { return empty_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // One row of the list: a message or the date chip before a day's first message. A row's
    // widget is made when it first comes near the view.
    struct Row {
        bool chip = false;
        QString key;
        int position = -1;
        std::int64_t createdAt = 0;
        ThreadMessage message;
        bool showsName = false;
        QWidget *widget = nullptr;
        bool made = false;
    };
    void rebuildRows();
    void syncRows(bool full);
    void fitRows();
    void fitRow(int index);
    void materialize(int index);
    void materializeVisible();
    ThreadItemContext contextFor(const Row &row);

    MessageThreadOptions options_;
    QListWidget *list_;
    NoteInputBar *bar_ = nullptr;
    QWidget *composer_ = nullptr;
    AppText *empty_;
    QList<QWidget *> chips_;
    std::vector<Row> seq_;
    std::map<int, int> rowOfPosition_;
    quint64 unkeyedSerial_ = 0;
    bool placing_ = false;
    bool materializing_ = false;
    int fromBottom_ = 0;
    std::map<QString, std::shared_ptr<VoiceItemState>> voices_;
    QPointer<MediaViewer> viewer_;
};

}  // namespace kelvaro
