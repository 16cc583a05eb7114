/*
 * Loads one conversation into the state and sets up the objects that later sends, edits and
 * deletes go through. The constructor builds the chat client, the channel over it and the core,
 * which works on this holder's state through callbacks. The load handler reads the route's query,
 * fetches the messages, opens the channel, emits the filled state and last marks the conversation
 * seen.
 */
#include "features/message_list/message_list_holder.h"

#include <QDateTime>
#include <QPointer>
#include <QUuid>

#include "common/widgets/app_sheet.h"
#include "data/sync/account_scope.h"
#include "data/sync/store_access.h"
#include "features/shared/routes/thread_routes.h"
#include "network/channel_api.h"

namespace kelvaro::message_list {

namespace {

// With no current user the stored tokens are not looked up at all.
std::optional<SessionTokens> tokensOf(sync::LocalStore *local) {
    if (!sync::currentUser(*local)) return std::nullopt;
    return sync::signedInTokens(*local);
}

}  // namespace

MessageListStateHolder::MessageListStateHolder(MessageListServices services, QObject *parent)
    : StateHolder(MessageListState{}, parent), services_(std::move(services)) {
    // Filled in before the core is made, since the core is given this upload below.
    if (!services_.uploadVoice) services_.uploadVoice = signedInVoiceUpload(services_.hub, services_.local);
    sync::LocalStore *local = services_.local;
    chat_ = std::make_shared<ChatClient>(*services_.hub, [local] { return tokensOf(local); });
    thread_ = std::make_shared<ChatThread>(chat_);
    core_ = std::make_unique<thread::ThreadCore>(
        this,
        [this] {
            // These pointers lead into the live state, so the core edits it in place and the next
            // callback emits it. They are collected on each call because a load replaces the text
            // controller.
            MessageListState &s = mutableState();
            return thread::ThreadFields{&s.messages, &s.editing, nullptr, s.textController.get()};
        },
        [this] { emitState(state()); }, thread_, services_.uploadVoice);
}

QString MessageListStateHolder::currentUserId() const {
    const auto user = sync::currentUser(*services_.local);
    return user ? user->serverId.value_or(QString()) : QString();
}

// Without a loaded conversation nobody may manage; before an author is set, the check runs with an
// empty id.
bool MessageListStateHolder::canManage() const {
    const auto &s = state();
    if (!s.conversation) return false;
    return canManageChannel(s.conversation->admins, s.author ? s.author->id : QString());
}

QCoro::Task<> MessageListStateHolder::handle(const MessagesLoadRequested &e) {
    const PendingSend pending(core_->pendingCount());
    // Not a conversation (the route's "null" among them): the page stays empty.
    const std::optional<routes::ChatThreadArgs> args = routes::readChatThreadRoute(e.query);
    if (!args) co_return;
    const std::optional<Conversation> conversation = args->conversation;
    // The id becomes a path segment: one that could reach another path is never sent.
    if (!isOnePathSegment(conversation->id)) co_return;
    // The holder can be destroyed during the fetch. What is needed afterwards is held in locals,
    // and self is tested before any member is used.
    QPointer<MessageListStateHolder> self(this);
    auto chat = chat_;
    const QString id = conversation->id;
    std::optional<std::vector<ChatMessage>> records;
    try {
        auto fetching = chat->fetchMessages(id);
        records = co_await std::move(fetching);
    } catch (const std::exception &) {
        // A record that cannot be read: the thread stays as it was.
        records.reset();
    }
    if (!self) co_return;
    if (records) {
        // Starting from a copy carries over the fields that are not set below.
        MessageListState next = state();
        next.status = MessageListStatus::normal;
        next.conversation = conversation;
        ThreadAuthor author;
        author.id = currentUserId();
        author.role = ThreadRole::admin;
        next.author = author;
        next.messages.clear();
        // Inserting at the front reverses the service's order: A, B, C becomes C, B, A. Records of
        // a kind that is not shown are left out.
        for (const ChatMessage &record : *records) {
            if (auto m = threadMessageOf(record, true)) next.messages.insert(next.messages.begin(), std::move(*m));
        }
        next.textController = std::make_shared<ThreadTextController>();
        next.scrollController = std::make_shared<ThreadScrollController>();
        next.viewKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Opened before the state is emitted, so listeners that react to the new state already
        // find the channel open.
        thread_->open(id);
        emitState(std::move(next));
    }
    // Uses only locals, so it does not depend on the holder still being there after the emit. The
    // answer is ignored.
    auto marking = chat->markConversationSeen(id, QDateTime::currentMSecsSinceEpoch());
    (void)co_await std::move(marking);
}

QCoro::Task<> MessageListStateHolder::handle(const MessageDeleteRequested &e) {
    return core_->remove(e.message.id);
}

}  // namespace kelvaro::message_list
