#pragma once
// The message thread's state and events. Messages are the thread view's values, newest first.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/chat/thread_message.h"
#include "features/shared/thread_messages.h"
#include "network/chat_api.h"

namespace kelvaro::message_list {

enum class MessageListStatus { normal };

// The composer's text.
struct ThreadTextController {
    QString text;
};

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
struct MessageReplaced {
    int index = 0;
    ThreadMessage message;
};
struct TextMessageSent {
    QString text;
};
struct MediaMessageSent {
    QString address;
    QString caption;
};
struct MessageDeleteRequested {
    ThreadMessage message;
};
struct MessageEditStarted {
    ThreadMessage message;
};
struct MessageEditCancelled {};
struct VoiceMessageRecorded {
    QString path;
};

}  // namespace kelvaro::message_list
