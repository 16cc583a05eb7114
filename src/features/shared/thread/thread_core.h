#pragma once
// ThreadCore: what a message thread's holder does the same way in the file-note thread and the
// chat thread: text sends and edits, pictures and videos, voice recordings (uploaded, then
// sent), deletes, replies and the compose targets. A ThreadChannel makes the calls of its own
// service and turns their answers into thread messages; the holder hands the core the parts of
// its state it works on and emits the state when the core asks.
//
//   core_ = std::make_unique<thread::ThreadCore>(this, [this] { return fields(); },
//                                                [this] { emitState(state()); }, channel, upload);
//   QCoro::Task<> handle(const thread::TextSent &e) { return core_->sendText(e.text); }

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/chat/thread_message.h"
#include "features/shared/thread_messages.h"
#include "features/shared/thread_upload.h"

namespace kelvaro::thread {

// What differs between the threads: the service's calls and the messages of their answers.
// Each call gives the message to show, none when the service did not take it (the REST client
// has then said why).
class ThreadChannel {
public:
    virtual ~ThreadChannel() = default;

    // Whether the thread is loaded and takes sends.
    virtual bool isOpen() const = 0;
    // Whether the text may go; a refusal tells the user itself.
    virtual bool acceptsText(const QString &text) const = 0;
    // Whether the message may be edited (it has an id that names it alone).
    virtual bool canEdit(const ThreadMessage &message) const = 0;
    virtual QCoro::Task<std::optional<ThreadMessage>> postText(QString text, std::optional<QString> replyId) = 0;
    // The edit of the target's text (a caption for a picture, video or voice).
    virtual QCoro::Task<std::optional<ThreadMessage>> editText(ThreadMessage target, QString text) = 0;
    virtual QCoro::Task<std::optional<ThreadMessage>> postMedia(QString address, QString caption,
                                                                std::optional<QString> replyId) = 0;
    virtual QCoro::Task<std::optional<ThreadMessage>> postVoice(QString address, std::optional<QString> replyId) = 0;
    virtual QCoro::Task<bool> remove(QString id) = 0;

    // What takes the place of the shown message once its edit was answered.
    virtual ThreadMessage edited(const ThreadMessage &shown, const ThreadMessage &answer, const QString &text) const;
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
    // A new message answered: it goes on top, the reply it used ends, the edit too where the
    // channel says so.
    void showNew(ThreadMessage message, const std::optional<QString> &replyId);

    QPointer<QObject> owner_;
    std::function<ThreadFields()> fields_;
    std::function<void()> publish_;
    std::shared_ptr<ThreadChannel> channel_;
    VoiceUpload uploadVoice_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

}  // namespace kelvaro::thread
