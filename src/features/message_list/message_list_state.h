#pragma once
// The message thread's state and events. Messages are the thread view's values, newest first.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/chat/thread_message.h"
#include "features/shared/thread/thread_events.h"
#include "features/shared/thread_messages.h"
#include "network/chat_api.h"

namespace kelvaro::message_list {

enum class MessageListStatus { normal };

// The composer's text.
using ThreadTextController = ThreadInputController;

struct MessageListState {
    MessageListStatus status = MessageListStatus::normal;
    std::optional<Conversation> conversation;
    std::vector<ThreadMessage> messages;
    std::optional<ThreadAuthor> author;
    std::optional<ThreadMessage> editing;
    std::shared_ptr<ThreadScrollController> scrollController;
    std::shared_ptr<ThreadTextController> textController;
    QString viewKey;
};

struct MessagesLoadRequested {
    QString query;
};
using MessageReplaced = thread::MessageReplaced;
using TextMessageSent = thread::TextSent;
using MediaMessageSent = thread::MediaSent;
struct MessageDeleteRequested {
    ThreadMessage message;
};
using MessageEditStarted = thread::EditStarted;
using MessageEditCancelled = thread::ComposeCancelled;
using VoiceMessageRecorded = thread::VoiceRecorded;

}  // namespace kelvaro::message_list
