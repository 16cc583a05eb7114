#pragma once
// The conversation list's state: the conversations the service gave, loaded once when the
// holder is made. A failed call leaves an empty list; an answer with an unreadable record fails
// the load and the list stays as it was.

#include <QCoro/QCoroTask>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/state_holder.h"
#include "network/chat_api.h"

namespace kelvaro::chat_list {

enum class ChatListStatus { normal };

struct ChatListState {
    ChatListStatus status = ChatListStatus::normal;
    std::vector<Conversation> conversations;
    // Bumped by every emission, so each one counts as a change.
    std::uint64_t serial = 0;
    friend bool operator==(const ChatListState &a, const ChatListState &b) { return a.serial == b.serial; }
};

struct LoadConversations {};

class ChatListHolder : public StateHolder<ChatListHolder, ChatListState, LoadConversations> {
public:
    // Adds the load event at once.
    explicit ChatListHolder(std::shared_ptr<ChatClient> service, QObject *parent = nullptr);
    QCoro::Task<> handle(const LoadConversations &);

private:
    std::shared_ptr<ChatClient> service_;
};

}  // namespace kelvaro::chat_list
