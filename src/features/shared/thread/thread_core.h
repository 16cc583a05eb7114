#pragma once
// ThreadCore: what a message thread's holder does the same way in the file-note thread and the
// chat thread: text sends and edits, pictures and videos, voice recordings (uploaded, then
// sent), deletes, replies and the compose targets. A ThreadChannel makes the calls of its own
// service and turns their answers into thread messages; the holder hands the core the parts of
// its state it works on and emits the state when the core asks.
//
//   core_ = std::make_unique<thread::ThreadCore>(this, [this] { return fields(); },
//                                                [this] { emitState(state()); }, channel, upload);
//   class Holder : public StateHolder<...>, public thread::ThreadEventHandlers<Holder> {
//       thread::ThreadCore &threadCore() { return *core_; }   // runs the shared events

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/chat/thread_message.h"
#include "features/shared/thread/thread_events.h"
#include "features/shared/thread_messages.h"
#include "features/shared/thread_upload.h"

namespace kelvaro::thread {

// One message as it goes to the service: its type code (1 text, 2 voice, 3 image, 4 video, as
// both services number them), its text or caption, its media addresses and the message it answers.
struct ThreadPost {
    std::int64_t type = 1;
    QString text;
    QStringList links;
    std::optional<QString> replyId;
};

// The service's type code of a message kind.
std::int64_t threadTypeCode(ThreadMessageKind kind);

// What differs between the threads: the service's calls and the messages of their answers.
class ThreadChannel {
public:
    virtual ~ThreadChannel() = default;

    // Whether the thread is loaded and takes sends.
    virtual bool isOpen() const = 0;
    // Whether the text may go; a refusal tells the user itself.
    virtual bool acceptsText(const QString &text) const = 0;
    // Whether the kind of message may be edited.
    virtual bool canEdit(const ThreadMessage &message) const = 0;
    // A new message, or the edit of the message `editId`; gives the message to show, none when
    // the service did not take it (the REST client has then said why).
    virtual QCoro::Task<std::optional<ThreadMessage>> send(std::optional<QString> editId,
                                                           ThreadPost post) = 0;
    virtual QCoro::Task<bool> remove(QString id) = 0;

    // What takes the place of the shown message once its edit was answered.
    virtual ThreadMessage edited(const ThreadMessage &shown, const ThreadMessage &answer,
                                 const QString &text) const;
    // Shown when a recording could not be uploaded; empty: nothing more is shown.
    virtual QString voiceUploadFailedText() const { return {}; }
    // Whether a picture, video or voice sent ends an edit under way (a reply it always ends).
    virtual bool newMessageEndsEdit() const { return false; }
};

// The parts of the holder's state the core reads and changes, valid until the core awaits.
struct ThreadFields {
    std::vector<ThreadMessage> *messages = nullptr;
    std::optional<ThreadMessage> *editTarget = nullptr;
    // None: the thread takes no replies.
    std::optional<ThreadMessage> *replyTarget = nullptr;
    // None before the thread loaded.
    ThreadInputController *input = nullptr;
};

class ThreadCore {
public:
    // `owner` is the holder; the core is its member and stops after an await once it is gone.
    ThreadCore(QObject *owner, std::function<ThreadFields()> fields, std::function<void()> publish,
               std::shared_ptr<ThreadChannel> channel, VoiceUpload uploadVoice);

    ThreadChannel &channel() const { return *channel_; }
    // Calls still waiting for the service or an upload; the holder's own calls may count here too.
    int pending() const { return *pending_; }
    const std::shared_ptr<int> &pendingCount() const { return pending_; }

    // A new text (answering the reply target) or the edit of the edit target. Answered, it takes
    // its place in the thread and leaves the composer; refused, the text and targets stay.
    QCoro::Task<> sendText(QString text);
    // Always a new message, at the top.
    QCoro::Task<> sendMedia(QString address, QString caption);
    // Uploads the recording, drops it, then sends its address as a new message at the top.
    QCoro::Task<> sendVoice(QString path);
    // Only an answered delete removes; a target naming the message ends with it.
    QCoro::Task<> remove(QString id);

    void startEdit(const ThreadMessage &message);
    void startReply(const ThreadMessage &message);
    void cancelCompose();
    void replace(int position, const ThreadMessage &message);

private:
    std::optional<QString> replyId();
    // Sends a new picture, video or voice; answered, it goes on top, the reply it used ends, the
    // edit too where the channel says so.
    QCoro::Task<> sendNew(ThreadPost post);

    QPointer<QObject> owner_;
    std::function<ThreadFields()> fields_;
    std::function<void()> publish_;
    std::shared_ptr<ThreadChannel> channel_;
    VoiceUpload uploadVoice_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

// The handlers of the shared thread events, for a holder whose threadCore() gives its core;
// the holder names them with `using ThreadEventHandlers::handle;`.
template <class Holder>
class ThreadEventHandlers {
public:
    QCoro::Task<> handle(const TextSent &e) { return core().sendText(e.text); }
    QCoro::Task<> handle(const MediaSent &e) { return core().sendMedia(e.address, e.caption); }
    QCoro::Task<> handle(const VoiceRecorded &e) { return core().sendVoice(e.path); }
    void handle(const EditStarted &e) { core().startEdit(e.message); }
    void handle(const ReplyStarted &e) { core().startReply(e.message); }
    void handle(const ComposeCancelled &) { core().cancelCompose(); }
    void handle(const MessageReplaced &e) { core().replace(e.position, e.message); }

private:
    ThreadCore &core() { return static_cast<Holder &>(*this).threadCore(); }
};

}  // namespace kelvaro::thread
