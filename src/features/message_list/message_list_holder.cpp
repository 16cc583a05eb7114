#include "features/message_list/message_list_holder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include "common/media_cache.h"
#include "common/widgets/app_sheet.h"
#include "data/sync/account_scope.h"
#include "data/sync/store_access.h"
#include "network/channel_api.h"
#include "network/media_upload.h"

namespace kelvaro::message_list {

namespace {

const QString kSeenKey = QStringLiteral("seen");
const QString kCaptionKey = QStringLiteral("message");

std::optional<SessionTokens> tokensOf(sync::LocalStore *local) {
    if (!sync::currentUser(*local)) return std::nullopt;
    return sync::signedInTokens(*local);
}

}  // namespace

std::optional<ThreadMessage> threadMessageOf(const ChatMessage &record, bool fromLoad) {
    const std::optional<MessageType> kind = record.kind();
    if (!kind) return std::nullopt;
    const MessageType type = *kind;
    ThreadMessage m;
    m.author.id = record.userRef.value_or(QString());
    // The service counts seconds; the thread view counts milliseconds.
    m.createdAt = record.createdAtMs().value_or(0);
    m.id = record.id.value_or(QString());
    const QString first = record.firstMediaLink();
    QVariantMap seen;
    if (fromLoad && record.seenCount) seen.insert(kSeenKey, QVariant::fromValue<qint64>(*record.seenCount));
    switch (type) {
        case MessageType::text:
            m.kind = ThreadMessageKind::text;
            m.text = record.message.value_or(QString());
            break;
        case MessageType::voice:
            m.kind = ThreadMessageKind::audio;
            m.durationMs = -1;
            m.mimeType = fromLoad ? QStringLiteral("audio/aac") : QStringLiteral("audio/mp4");
            m.name = fileBaseName(first);
            m.size = 1;
            m.address = first;
            if (fromLoad) m.metadata = seen;
            break;
        case MessageType::image:
        case MessageType::video: {
            m.kind = type == MessageType::image ? ThreadMessageKind::image : ThreadMessageKind::video;
            m.name = fileBaseName(first);
            m.size = 1;
            m.address = first;
            QVariantMap meta = seen;
            meta.insert(kCaptionKey, record.message.value_or(QString()));
            m.metadata = meta;
            break;
        }
    }
    return m;
}

MessageListStateHolder::MessageListStateHolder(MessageListServices services, QObject *parent)
    : StateHolder(MessageListState{}, parent), services_(std::move(services)) {
    if (!services_.uploadVoice) services_.uploadVoice = signedInVoiceUpload(services_.hub, services_.local);
    sync::LocalStore *local = services_.local;
    chat_ = std::make_shared<ChatClient>(*services_.hub, [local] { return tokensOf(local); });
}

QString MessageListStateHolder::currentUserId() const {
    const auto user = sync::currentUser(*services_.local);
    return user ? user->serverId.value_or(QString()) : QString();
}

bool MessageListStateHolder::canManage() const {
    const auto &s = state();
    if (!s.conversation) return false;
    return canManageChannel(s.conversation->admins, s.author ? s.author->id : QString());
}

QString MessageListStateHolder::conversationId() const {
    return state().conversation ? state().conversation->id : QString();
}

QCoro::Task<> MessageListStateHolder::handle(const MessagesLoadRequested &e) {
    const PendingSend pending(pending_);
    std::optional<Conversation> conversation;
    try {
        const Json json = Json::parse(e.query.toStdString());
        conversation = conversationFromJson(json);
    } catch (...) {
        // Not a conversation (the route's "null" among them): the page stays empty.
        co_return;
    }
    // The id becomes a path segment: one that could reach another path is never sent.
    if (!conversation || !isOnePathSegment(conversation->id)) co_return;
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
        MessageListState next = state();
        next.status = MessageListStatus::normal;
        next.conversation = conversation;
        ThreadAuthor author;
        author.id = currentUserId();
        author.role = ThreadRole::admin;
        next.author = author;
        next.messages.clear();
        for (const ChatMessage &record : *records) {
            if (auto m = threadMessageOf(record, true)) next.messages.insert(next.messages.begin(), std::move(*m));
        }
        next.textController = std::make_shared<ThreadTextController>();
        next.scrollController = std::make_shared<ThreadScrollController>();
        next.viewKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
        emitState(std::move(next));
    }
    auto marking = chat->markConversationSeen(id, QDateTime::currentMSecsSinceEpoch());
    (void)co_await std::move(marking);
}

void MessageListStateHolder::handle(const MessageReplaced &e) {
    MessageListState next = state();
    if (e.index < 0 || std::size_t(e.index) >= next.messages.size()) return;
    next.messages[std::size_t(e.index)] = e.message;
    emitState(std::move(next));
}

QCoro::Task<> MessageListStateHolder::handle(const TextMessageSent &e) {
    const PendingSend pending(pending_);
    if (e.text.trimmed().isEmpty() || !state().conversation) co_return;
    QPointer<MessageListStateHolder> self(this);
    auto chat = chat_;
    const std::optional<QString> editingId =
        state().editing ? std::optional<QString>(state().editing->id) : std::nullopt;
    auto sending = chat->sendChatMessage(conversationId(), editingId, int(MessageType::text), e.text, QStringList());
    const std::optional<ChatMessage> record = co_await std::move(sending);
    if (!self || !record) co_return;
    auto message = threadMessageOf(*record, false);
    if (!message) co_return;
    MessageListState next = state();
    int position = editingId ? threadPositionOf(next.messages, *editingId) : 0;
    if (position > 0) {
        next.messages.erase(next.messages.begin() + position);
    } else if (position == 0 && editingId && !next.messages.empty() && next.messages.front().id == *editingId) {
        next.messages.erase(next.messages.begin());
    }
    next.messages.insert(next.messages.begin() + std::max(position, 0), std::move(*message));
    // The composer's text goes once it is sent; a failed send keeps it for another try.
    if (next.textController && next.textController->text == e.text) next.textController->text.clear();
    // A message chosen for editing while this one was on its way stays chosen.
    if (next.editing && next.editing->id == editingId.value_or(QString())) next.editing.reset();
    emitState(std::move(next));
}

QCoro::Task<> MessageListStateHolder::handle(const MediaMessageSent &e) {
    const PendingSend pending(pending_);
    if (e.address.isEmpty() || !state().conversation) co_return;
    QPointer<MessageListStateHolder> self(this);
    auto chat = chat_;
    const MessageType type = isImagePath(e.address) ? MessageType::image : MessageType::video;
    // Always a new message: a text being edited stays pending.
    auto sending = chat->sendChatMessage(conversationId(), std::nullopt, int(type), e.caption, QStringList{e.address});
    const std::optional<ChatMessage> record = co_await std::move(sending);
    if (!self || !record) co_return;
    auto message = threadMessageOf(*record, false);
    if (!message) co_return;
    MessageListState next = state();
    next.messages.insert(next.messages.begin(), std::move(*message));
    emitState(std::move(next));
}

QCoro::Task<> MessageListStateHolder::handle(const VoiceMessageRecorded &e) {
    const PendingSend pending(pending_);
    if (!state().conversation) co_return;
    QPointer<MessageListStateHolder> self(this);
    auto chat = chat_;
    const QString conversation = conversationId();
    auto upload = services_.uploadVoice;
    auto uploading = upload(e.path);
    const std::optional<QString> address = co_await std::move(uploading);
    // The recording is not needed once its upload has ended, whichever way.
    if (QFileInfo(e.path).suffix().compare(QLatin1String("m4a"), Qt::CaseInsensitive) == 0) QFile::remove(e.path);
    if (!self || !address || address->isEmpty()) co_return;
    // Always a new message: a text being edited stays pending.
    auto sending = chat->sendChatMessage(conversation, std::nullopt, int(MessageType::voice), QString(),
                                         QStringList{*address});
    const std::optional<ChatMessage> record = co_await std::move(sending);
    if (!self || !record) co_return;
    auto message = threadMessageOf(*record, false);
    if (!message) co_return;
    MessageListState next = state();
    next.messages.insert(next.messages.begin(), std::move(*message));
    emitState(std::move(next));
}

QCoro::Task<> MessageListStateHolder::handle(const MessageDeleteRequested &e) {
    const PendingSend pending(pending_);
    // Without an id there is nothing to address: no request goes to the bare collection path.
    const QString id = e.message.id;
    if (!isOnePathSegment(id)) co_return;
    QPointer<MessageListStateHolder> self(this);
    auto chat = chat_;
    auto deleting = chat->deleteChatMessage(id);
    const bool removed = co_await std::move(deleting);
    if (!self || !removed) co_return;
    MessageListState next = state();
    removeThreadMessages(next.messages, id);
    // A deleted message can no longer be edited.
    if (next.editing && next.editing->id == id) next.editing.reset();
    emitState(std::move(next));
}

void MessageListStateHolder::handle(const MessageEditStarted &e) {
    if (e.message.kind != ThreadMessageKind::text || !isOnePathSegment(e.message.id)) return;
    MessageListState next = state();
    if (next.textController) next.textController->text = e.message.text;
    next.editing = e.message;
    emitState(std::move(next));
}

void MessageListStateHolder::handle(const MessageEditCancelled &) {
    MessageListState next = state();
    next.editing.reset();
    emitState(std::move(next));
}

}  // namespace kelvaro::message_list
