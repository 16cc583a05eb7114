#pragma once
// MessageListStateHolder: the thread of one conversation (route message_list). It loads the
// messages once, marks the conversation seen, sends text, voice, picture and video messages,
// edits and deletes them through ChatClient. Each handler awaits its calls one after another.
//
//   MessageListStateHolder holder(services);
//   holder.add(MessagesLoadRequested{conversationJsonText});

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/sync/local_store.h"
#include "features/message_list/message_list_state.h"
#include "features/shared/thread_upload.h"
#include "network/api_hub.h"

namespace kelvaro::message_list {

struct MessageListServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // The recording's upload; the signed-in user's media service when unset.
    VoiceUpload uploadVoice;
};

// The thread message of a record read at load (seen counts kept) or answered to a send (without
// them, a voice as "audio/mp4"); none for a kind that is not shown. The author is the record's
// user_ref, empty when it has none.
std::optional<ThreadMessage> threadMessageOf(const ChatMessage &record, bool fromLoad);

class MessageListStateHolder
    : public StateHolder<MessageListStateHolder, MessageListState, MessagesLoadRequested, MessageReplaced,
                         TextMessageSent, MediaMessageSent, MessageDeleteRequested, MessageEditStarted,
                         MessageEditCancelled, VoiceMessageRecorded> {
    Q_OBJECT
public:
    explicit MessageListStateHolder(MessageListServices services, QObject *parent = nullptr);

    QCoro::Task<> handle(const MessagesLoadRequested &e);
    void handle(const MessageReplaced &e);
    QCoro::Task<> handle(const TextMessageSent &e);
    QCoro::Task<> handle(const MediaMessageSent &e);
    QCoro::Task<> handle(const MessageDeleteRequested &e);
    void handle(const MessageEditStarted &e);
    void handle(const MessageEditCancelled &e);
    QCoro::Task<> handle(const VoiceMessageRecorded &e);

    // The signed-in user's server id, empty when nobody is signed in.
    QString currentUserId() const;
    // Whether the signed-in user may post, edit and delete in this conversation.
    bool canManage() const;
    // Handlers still waiting for the service or an upload.
    int pendingCalls() const { return *pending_; }

private:
    QString conversationId() const;

    MessageListServices services_;
    std::shared_ptr<ChatClient> chat_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

}  // namespace kelvaro::message_list
