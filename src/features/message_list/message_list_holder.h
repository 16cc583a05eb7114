#pragma once
// MessageListStateHolder: the thread of one conversation (route message_list). It loads the
// messages once and marks the conversation seen; its text, voice, picture and video sends, edits
// and deletes are the shared thread core's, over ChatClient. Each handler awaits its calls one
// after another.
//
//   MessageListStateHolder holder(services);
//   holder.add(MessagesLoadRequested{conversationJsonText});

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/sync/local_store.h"
#include "features/message_list/chat_thread.h"
#include "features/message_list/message_list_state.h"
#include "features/shared/thread/thread_core.h"
#include "features/shared/thread_upload.h"
#include "network/api_hub.h"

namespace kelvaro::message_list {

struct MessageListServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // The recording's upload; the signed-in user's media service when unset.
    VoiceUpload uploadVoice;
};

class MessageListStateHolder
    : public StateHolder<MessageListStateHolder, MessageListState, MessagesLoadRequested, MessageReplaced,
                         TextMessageSent, MediaMessageSent, MessageDeleteRequested, MessageEditStarted,
                         MessageEditCancelled, VoiceMessageRecorded>,
      public thread::ThreadEventHandlers<MessageListStateHolder> {
    Q_OBJECT
public:
    explicit MessageListStateHolder(MessageListServices services, QObject *parent = nullptr);

    QCoro::Task<> handle(const MessagesLoadRequested &e);
    // Texts, media, voices, edits and link previews: the thread core's.
    using ThreadEventHandlers::handle;
    QCoro::Task<> handle(const MessageDeleteRequested &e);

    // The signed-in user's server id, empty when nobody is signed in.
    QString currentUserId() const;
    // Whether the signed-in user may post, edit and delete in this conversation.
    bool canManage() const;
    // Handlers still waiting for the service or an upload.
    int pendingCalls() const { return core_->pending(); }
    thread::ThreadCore &threadCore() { return *core_; }

private:
    MessageListServices services_;
    std::shared_ptr<ChatClient> chat_;
    std::shared_ptr<ChatThread> thread_;
    std::unique_ptr<thread::ThreadCore> core_;
};

}  // namespace kelvaro::message_list
