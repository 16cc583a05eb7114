#include "features/chat_list/chat_list_holder.h"

namespace kelvaro::chat_list {

ChatListHolder::ChatListHolder(std::shared_ptr<ChatClient> service, QObject *parent)
    : StateHolder(ChatListState{}, parent), service_(std::move(service)) {
    add(LoadConversations{});
}

QCoro::Task<> ChatListHolder::handle(const LoadConversations &) {
    if (!service_) co_return;
    auto pending = service_->fetchConversations();
    // An unreadable record throws here: the holder reports it and keeps its list.
    std::optional<std::vector<Conversation>> list = co_await std::move(pending);
    ChatListState next = state();
    next.status = ChatListStatus::normal;
    next.conversations = list ? std::move(*list) : std::vector<Conversation>{};
    next.serial += 1;
    emitState(std::move(next));
}

}  // namespace kelvaro::chat_list
