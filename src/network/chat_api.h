#pragma once
// Conversations and their messages as the service keeps them (never stored on this machine),
// the REST calls of the conversation area and the service the chat screens call.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "network/api_hub.h"

namespace kelvaro {

enum class MessageType { text = 1, voice = 2, image = 3, video = 4 };

// One message. `create` is in whole seconds since the epoch.
struct ChatMessage {
    std::optional<QString> id;
    std::optional<QString> conversationRef;
    std::optional<QString> userRef;
    std::optional<qint64> type;
    std::optional<qint64> seenCount;
    std::optional<QStringList> mediaLinks;
    std::optional<QString> message;
    std::optional<qint64> create;

    // The kind the type number names; none for any other number.
    std::optional<MessageType> kind() const;
    // The first media link, empty when there is none.
    QString firstMediaLink() const;
    // `create` in milliseconds; none without `create` (never the epoch).
    std::optional<qint64> createdAtMs() const;

    bool operator==(const ChatMessage &) const = default;
};

// One conversation or channel thread.
struct Conversation {
    QString id;
    std::optional<qint64> membersCount;
    std::optional<qint64> count;
    std::optional<bool> server;
    std::optional<QStringList> admins;
    std::optional<QString> description;
    std::optional<ChatMessage> lastMessage;
    std::optional<qint64> type;
    std::optional<QString> image;
    std::optional<QString> name;

    bool operator==(const Conversation &) const = default;
};

// Readers: null reads as absent; a key of another type throws std::runtime_error, and so does a
// conversation without a text `_id`. Writers give every key in the record's order, absent as null.
ChatMessage chatMessageFromJson(const Json &json);
Json chatMessageToJson(const ChatMessage &message);
Conversation conversationFromJson(const Json &json);
Json conversationToJson(const Conversation &conversation);

// The list answers: `data` read as a list of records; an answer without `data` (or with null)
// gives no list. Written as {"data": [...]} (null when there is no list).
struct ConversationList {
    std::optional<std::vector<Conversation>> data;
};
struct ChatMessageList {
    std::optional<std::vector<ChatMessage>> data;
};
ConversationList conversationListFromJson(const Json &json);
Json conversationListToJson(const ConversationList &list);
ChatMessageList chatMessageListFromJson(const Json &json);
Json chatMessageListToJson(const ChatMessageList &list);

// The REST calls. The list calls give an empty list when no answer came, none when the answer
// has no `data`, and throw std::runtime_error when a record cannot be read.
class ChatApi {
public:
    explicit ChatApi(ApiClient &client) : client_(&client) {}

    // GET conversation.
    QCoro::Task<std::optional<std::vector<Conversation>>> getConversations(SessionTokens tokens);
    // GET conversation/message/<conversation id>.
    QCoro::Task<std::optional<std::vector<ChatMessage>>> getMessages(QString conversationId, SessionTokens tokens);
    // POST conversation/message/<conversation id> {type, message, media_links}.
    QCoro::Task<std::optional<Json>> postMessage(QString conversationId, Json body, SessionTokens tokens);
    // PUT conversation/message/edit/<message id> {type, message, media_links}.
    QCoro::Task<std::optional<Json>> editMessage(QString messageId, Json body, SessionTokens tokens);
    // DELETE conversation/message/delete/<message id> {}.
    QCoro::Task<std::optional<Json>> deleteMessage(QString messageId, SessionTokens tokens);
    // POST conversation/seen/<conversation id> {timestamp}.
    QCoro::Task<std::optional<Json>> postSeen(QString conversationId, qint64 timestampMs, SessionTokens tokens);

private:
    ApiClient *client_;
};

// The body of a new or edited message: type, message, media_links in that order.
Json chatMessageBody(int type, const QString &text, const QStringList &mediaLinks);

// What the chat screens call; every call builds a fresh ChatApi over the hub's client and passes
// the signed-in user's tokens (empty ones when nobody is signed in). Nothing here shows a message.
class ChatClient {
public:
    using TokenSource = std::function<std::optional<SessionTokens>()>;

    ChatClient(ApiHub &hub, TokenSource currentTokens);

    // Empty on a failed call, none when the answer had no `data`; throws on an unreadable record.
    QCoro::Task<std::optional<std::vector<Conversation>>> fetchConversations();
    QCoro::Task<std::optional<std::vector<ChatMessage>>> fetchMessages(QString conversationId);
    // A new message (no editing id) or an edit of the given one; the message read from the
    // answer's `data`, none without an answer.
    QCoro::Task<std::optional<ChatMessage>> sendChatMessage(QString conversationId, std::optional<QString> editingId,
                                                            int type, QString text = {}, QStringList mediaLinks = {});
    QCoro::Task<bool> deleteChatMessage(QString messageId);
    QCoro::Task<bool> markConversationSeen(QString conversationId, qint64 timestampMs);

private:
    SessionTokens tokens() const;
    ApiHub *hub_;
    TokenSource currentTokens_;
};

}  // namespace kelvaro
