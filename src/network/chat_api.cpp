/*
 * Maps chat records between JSON and structs and makes the REST calls that carry them. The field
 * readers share present and fail, so an absent or null key gives none, while a value of the wrong
 * type throws with the record and key in its text. For each call ChatClient builds a short-lived
 * ChatApi from the hub's client and fetches the current tokens; ChatApi then chooses path, method
 * and body. The two list calls parse their answers inside ChatApi, whereas the other calls return
 * plain JSON that ChatClient reduces to a message or a bool.
 */
#include "network/chat_api.h"

#include <cmath>
#include <stdexcept>

#include "common/json_fields.h"
#include "network/api_paths.h"

namespace kelvaro {

namespace {

// Builds texts such as "message record: type is not a number". It never returns, so the readers
// can use the value right after their check without an else branch.
[[noreturn]] void fail(const char *record, const char *key, const char *what) {
    std::string text = record;
    text += ": ";
    text += key;
    text += ' ';
    text += what;
    throw std::runtime_error(text);
}

// The value under the key, none when it is absent or null.
const Json *present(const Json &json, const char *key) {
    // find on a value that is not a map gives end(), so such a value reads as having no keys. The
    // callers that need a map check for it themselves.
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return nullptr;
    // The pointer leads into the caller's document and is valid only as long as that document
    // lives unchanged.
    return &*it;
}

std::optional<QString> readText(const Json &json, const char *record, const char *key) {
    const Json *v = present(json, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) fail(record, key, "is not a text");
    return QString::fromStdString(v->get<std::string>());
}

std::optional<qint64> readNumber(const Json &json, const char *record, const char *key) {
    const Json *v = present(json, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) fail(record, key, "is not a number");
    // A real number is accepted and cut toward zero, so 3.9 reads as 3 and -3.9 as -3. The limit
    // is checked before the cast, because casting a double that does not fit qint64 is undefined;
    // below 9.0e15 a double also still holds whole numbers exactly.
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e15) fail(record, key, "is out of range");
        return static_cast<qint64>(d);
    }
    // The JSON library keeps non-negative whole numbers as unsigned when parsing, so ordinary
    // values come through here too. Only one above INT64_MAX is refused, as it would otherwise
    // turn negative in the conversion below.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) fail(record, key, "is out of range");
    return v->get<qint64>();
}

std::optional<bool> readBool(const Json &json, const char *record, const char *key) {
    const Json *v = present(json, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) fail(record, key, "is not a truth value");
    return v->get<bool>();
}

std::optional<QStringList> readTexts(const Json &json, const char *record, const char *key) {
    const Json *v = present(json, key);
    if (!v) return std::nullopt;
    if (!v->is_array()) fail(record, key, "is not a list");
    QStringList out;
    // One item of another type rejects the whole list instead of being skipped. An empty array
    // gives an empty list, which stays distinct from none.
    for (const Json &item : *v) {
        if (!item.is_string()) fail(record, key, "holds an item that is not a text");
        out.push_back(QString::fromStdString(item.get<std::string>()));
    }
    return out;
}

// The caller names the record type and passes its reader. An exception from that reader passes
// straight through, so one unreadable record fails the whole list. {"data": []} gives an empty
// vector, {} and {"data": null} give none, and an answer that is not a map throws.
template <typename T, typename Read>
std::optional<std::vector<T>> readList(const Json &json, Read read) {
    if (!json.is_object()) throw std::runtime_error("list answer: not a map");
    const Json *data = present(json, "data");
    if (!data) return std::nullopt;
    if (!data->is_array()) throw std::runtime_error("list answer: data is not a list");
    std::vector<T> out;
    out.reserve(data->size());
    for (const Json &item : *data) out.push_back(read(item));
    return out;
}

}  // namespace

// The raw number stays in `type`, so an unknown one such as 7 gives none here but is still written
// back by chatMessageToJson.
std::optional<MessageType> ChatMessage::kind() const {
    if (!type) return std::nullopt;
    switch (*type) {
    case 1: return MessageType::text;
    case 2: return MessageType::voice;
    case 3: return MessageType::image;
    case 4: return MessageType::video;
    default: return std::nullopt;
    }
}

QString ChatMessage::firstMediaLink() const {
    return mediaLinks && !mediaLinks->isEmpty() ? mediaLinks->front() : QString();
}

// For example, 1700000000 becomes 1700000000000. A record read by chatMessageFromJson cannot
// overflow here, since that reader refuses seconds beyond 9e12 either way, which keeps the product
// within 9e15. Code that fills `create` by itself has to keep to the same range.
std::optional<qint64> ChatMessage::createdAtMs() const {
    if (!create) return std::nullopt;
    return *create * 1000;
}

// No key is required: {} gives a message with every field absent. Callers must therefore be ready
// for a message without an id or a type.
ChatMessage chatMessageFromJson(const Json &json) {
    static constexpr const char *R = "message record";
    if (!json.is_object()) throw std::runtime_error("message record: not a map");
    ChatMessage m;
    m.id = readText(json, R, "_id");
    m.conversationRef = readText(json, R, "conversation_ref");
    m.userRef = readText(json, R, "user_ref");
    m.type = readNumber(json, R, "type");
    m.seenCount = readNumber(json, R, "seen_count");
    m.mediaLinks = readTexts(json, R, "media_links");
    m.message = readText(json, R, "message");
    m.create = readNumber(json, R, "create");
    // Seconds that overflow once made milliseconds are no time at all.
    if (m.create && std::llabs(*m.create) > 9'000'000'000'000LL) fail(R, "create", "is out of range");
    return m;
}

Json chatMessageToJson(const ChatMessage &m) {
    Json out = Json::object();
    out["_id"] = jsonOrNull(m.id);
    out["conversation_ref"] = jsonOrNull(m.conversationRef);
    out["user_ref"] = jsonOrNull(m.userRef);
    out["type"] = jsonOrNull(m.type);
    out["seen_count"] = jsonOrNull(m.seenCount);
    out["media_links"] = jsonOrNull(m.mediaLinks);
    out["message"] = jsonOrNull(m.message);
    out["create"] = jsonOrNull(m.create);
    return out;
}

Conversation conversationFromJson(const Json &json) {
    static constexpr const char *R = "conversation record";
    if (!json.is_object()) throw std::runtime_error("conversation record: not a map");
    Conversation c;
    const auto id = readText(json, R, "_id");
    // A null `_id` counts as missing too, because present treats null as absent. An empty text is
    // accepted.
    if (!id) fail(R, "_id", "is missing");
    c.id = *id;
    c.membersCount = readNumber(json, R, "members_count");
    c.count = readNumber(json, R, "count");
    c.server = readBool(json, R, "server");
    c.admins = readTexts(json, R, "admins");
    c.description = readText(json, R, "description");
    // An unreadable last message rejects the whole conversation, and through readList the whole
    // list. The error text then speaks of a message record, not of a conversation.
    if (const Json *last = present(json, "last_message")) c.lastMessage = chatMessageFromJson(*last);
    c.type = readNumber(json, R, "type");
    c.image = readText(json, R, "image");
    c.name = readText(json, R, "name");
    return c;
}

Json conversationToJson(const Conversation &c) {
    Json out = Json::object();
    out["_id"] = c.id.toStdString();
    out["members_count"] = jsonOrNull(c.membersCount);
    out["count"] = jsonOrNull(c.count);
    out["server"] = jsonOrNull(c.server);
    out["admins"] = jsonOrNull(c.admins);
    out["description"] = jsonOrNull(c.description);
    out["last_message"] = c.lastMessage ? chatMessageToJson(*c.lastMessage) : Json(nullptr);
    out["type"] = jsonOrNull(c.type);
    out["image"] = jsonOrNull(c.image);
    out["name"] = jsonOrNull(c.name);
    return out;
}

ConversationList conversationListFromJson(const Json &json) {
    return {readList<Conversation>(json, conversationFromJson)};
}

Json conversationListToJson(const ConversationList &list) {
    Json out = Json::object();
    // Keeps the two cases apart for a later read: no list is written as null, an empty list as [].
    if (!list.data) {
        out["data"] = nullptr;
        return out;
    }
    Json items = Json::array();
    for (const Conversation &c : *list.data) items.push_back(conversationToJson(c));
    out["data"] = std::move(items);
    return out;
}

ChatMessageList chatMessageListFromJson(const Json &json) {
    return {readList<ChatMessage>(json, chatMessageFromJson)};
}

Json chatMessageListToJson(const ChatMessageList &list) {
    Json out = Json::object();
    if (!list.data) {
        out["data"] = nullptr;
        return out;
    }
    Json items = Json::array();
    for (const ChatMessage &m : *list.data) items.push_back(chatMessageToJson(m));
    out["data"] = std::move(items);
    return out;
}

Json chatMessageBody(int type, const QString &text, const QStringList &mediaLinks) {
    Json body = Json::object();
    body["type"] = type;
    body["message"] = text.toStdString();
    body["media_links"] = textListJson(mediaLinks);
    return body;
}

// ---- ChatApi ----

QCoro::Task<std::optional<std::vector<Conversation>>> ChatApi::getConversations(SessionTokens tokens) {
    auto pending = client_->requestWithTokens(QStringLiteral("conversation"), QStringLiteral("GET"), Json::object(),
                                              std::move(tokens));
    const std::optional<Json> answer = co_await std::move(pending);
    // To the caller this looks the same as an answer whose `data` is an empty list; none is left
    // to mean that an answer came without `data`.
    if (!answer) co_return std::vector<Conversation>{};
    co_return conversationListFromJson(*answer).data;
}

QCoro::Task<std::optional<std::vector<ChatMessage>>> ChatApi::getMessages(QString conversationId,
                                                                         SessionTokens tokens) {
    auto pending = client_->requestWithTokens(pathWithId(QStringLiteral("conversation/message/"), conversationId),
                                              QStringLiteral("GET"), Json::object(), std::move(tokens));
    const std::optional<Json> answer = co_await std::move(pending);
    if (!answer) co_return std::vector<ChatMessage>{};
    co_return chatMessageListFromJson(*answer).data;
}

// This is a plain function, not a coroutine: it passes on the task from requestWithTokens, so the
// caller awaits the client's answer directly and unparsed. The edit, delete and seen calls work
// the same way.
QCoro::Task<std::optional<Json>> ChatApi::postMessage(QString conversationId, Json body, SessionTokens tokens) {
    return client_->requestWithTokens(pathWithId(QStringLiteral("conversation/message/"), conversationId),
                                      QStringLiteral("POST"), std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ChatApi::editMessage(QString messageId, Json body, SessionTokens tokens) {
    return client_->requestWithTokens(
        pathWithId(QStringLiteral("conversation/message/edit/"), messageId), QStringLiteral("PUT"), std::move(body),
        std::move(tokens));
}

QCoro::Task<std::optional<Json>> ChatApi::deleteMessage(QString messageId, SessionTokens tokens) {
    return client_->requestWithTokens(
        pathWithId(QStringLiteral("conversation/message/delete/"), messageId), QStringLiteral("DELETE"),
        Json::object(), std::move(tokens));
}

// The time goes out in milliseconds, unlike ChatMessage::create, which counts seconds; createdAtMs
// gives the matching unit.
QCoro::Task<std::optional<Json>> ChatApi::postSeen(QString conversationId, qint64 timestampMs, SessionTokens tokens) {
    Json body = Json::object();
    body["timestamp"] = timestampMs;
    return client_->requestWithTokens(pathWithId(QStringLiteral("conversation/seen/"), conversationId),
                                      QStringLiteral("POST"), std::move(body), std::move(tokens));
}

// ---- ChatClient ----

ChatClient::ChatClient(ApiHub &hub, TokenSource currentTokens) : hub_(&hub), currentTokens_(std::move(currentTokens)) {}

// The source is asked anew for each request, so a change of user takes effect with the next call.
// Calling an empty std::function would throw, hence the check first.
SessionTokens ChatClient::tokens() const {
    if (!currentTokens_) return {};
    return currentTokens_().value_or(SessionTokens{});
}

QCoro::Task<std::optional<std::vector<Conversation>>> ChatClient::fetchConversations() {
    // `api` lives in this coroutine's frame and so outlasts the awaited task, which runs as its
    // member. The hub is held by plain pointer and must outlive this client.
    ChatApi api(hub_->apiClient());
    auto pending = api.getConversations(tokens());
    auto list = co_await std::move(pending);
    co_return list;
}

QCoro::Task<std::optional<std::vector<ChatMessage>>> ChatClient::fetchMessages(QString conversationId) {
    ChatApi api(hub_->apiClient());
    auto pending = api.getMessages(std::move(conversationId), tokens());
    auto list = co_await std::move(pending);
    co_return list;
}

QCoro::Task<std::optional<ChatMessage>> ChatClient::sendChatMessage(QString conversationId,
                                                                     std::optional<QString> editingId, int type,
                                                                     QString text, QStringList mediaLinks) {
    ChatApi api(hub_->apiClient());
    Json body = chatMessageBody(type, text, mediaLinks);
    std::optional<Json> answer;
    // The presence of an editing id alone decides: even an empty one selects the edit. An edit is
    // addressed by the message id, and conversationId is then not used.
    if (editingId) {
        auto pending = api.editMessage(*editingId, std::move(body), tokens());
        answer = co_await std::move(pending);
    } else {
        auto pending = api.postMessage(std::move(conversationId), std::move(body), tokens());
        answer = co_await std::move(pending);
    }
    if (!answer || !answer->is_object()) co_return std::nullopt;
    const Json *data = present(*answer, "data");
    if (!data) co_return std::nullopt;
    try {
        // Unlike the list calls, an unreadable record gives none here instead of an exception.
        // None therefore does not prove that the service refused the message, and sending again on
        // none could post it twice.
        co_return chatMessageFromJson(*data);
    } catch (const std::runtime_error &) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> ChatClient::deleteChatMessage(QString messageId) {
    ChatApi api(hub_->apiClient());
    auto pending = api.deleteMessage(std::move(messageId), tokens());
    const auto answer = co_await std::move(pending);
    // True means only that an answer arrived; its content is not looked at. markConversationSeen
    // reports in the same way.
    co_return answer.has_value();
}

QCoro::Task<bool> ChatClient::markConversationSeen(QString conversationId, qint64 timestampMs) {
    ChatApi api(hub_->apiClient());
    auto pending = api.postSeen(std::move(conversationId), timestampMs, tokens());
    const auto answer = co_await std::move(pending);
    co_return answer.has_value();
}

}  // namespace kelvaro
