/*
 * Converts service records to thread messages and carries sends and deletes to the chat client.
 * The answer to a send passes through the same conversion as a loaded record, only without its
 * seen count. Messages are not stored here; the caller gets each result back.
 */
#include "features/message_list/chat_thread.h"

#include "common/media_cache.h"

namespace kelvaro::message_list {

namespace {

const QString kSeenKey = QStringLiteral("seen");
const QString kCaptionKey = QStringLiteral("message");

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
    // Stays empty for an answered send or a record without a count. Texts never carry it.
    if (fromLoad && record.seenCount) seen.insert(kSeenKey, QVariant::fromValue<qint64>(*record.seenCount));
    switch (type) {
        case MessageType::text:
            m.kind = ThreadMessageKind::text;
            m.text = record.message.value_or(QString());
            break;
        case MessageType::voice:
            m.kind = ThreadMessageKind::audio;
            // Length and size are not read from the record, so fixed values fill both fields.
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
            // The caption joins the seen count: a loaded picture seen 5 times has both entries, a
            // newly sent one only the caption.
            QVariantMap meta = seen;
            meta.insert(kCaptionKey, record.message.value_or(QString()));
            m.metadata = meta;
            break;
        }
    }
    return m;
}

QCoro::Task<std::optional<ThreadMessage>> ChatThread::send(std::optional<QString> editId,
                                                           thread::ThreadPost post) {
    // The local copy keeps the client alive while the call waits, and nothing after the await
    // touches a member.
    auto chat = chat_;
    auto sending = chat->sendChatMessage(conversationId_, std::move(editId), int(post.type),
                                         std::move(post.text), std::move(post.links));
    const std::optional<ChatMessage> record = co_await std::move(sending);
    // A failed send and an answer of a kind that is not shown both end as nullopt.
    if (!record) co_return std::nullopt;
    co_return threadMessageOf(*record, false);
}

QCoro::Task<bool> ChatThread::remove(QString id) {
    auto chat = chat_;
    auto deleting = chat->deleteChatMessage(std::move(id));
    const bool removed = co_await std::move(deleting);
    co_return removed;
}

}  // namespace kelvaro::message_list
