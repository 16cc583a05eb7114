/*
 * Converts channel records between JSON and Channel, and sends the channel requests through the
 * shared REST client. Reading is strict: a bad field throws, so a caller never receives a
 * half-filled record. The request methods return the client's answer as raw JSON without passing
 * it to channelFromJson. Identifiers placed in a path go through pathWithId, while those in a body
 * are sent as they are.
 */
#include "network/channel_api.h"

#include <stdexcept>

#include "common/json_fields.h"
#include "network/api_paths.h"

namespace kelvaro {

namespace {

// Absent, null and non-text values all fail alike, with the key named in the exception. An empty
// text passes: {"title": ""} gives an empty string, {"title": null} throws.
QString requiredText(const Json &json, const char *key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) {
        std::string what = "channel record: missing text ";
        what += key;
        throw std::runtime_error(what);
    }
    return QString::fromStdString(it->get<std::string>());
}

// Creating and editing share this body, so an edit also sends all four fields; an empty one goes
// out as "" and is not left out.
Json channelBody(const QString &title, const QString &description, const QString &image, const QString &link) {
    Json body = Json::object();
    body["title"] = title.toStdString();
    body["description"] = description.toStdString();
    body["image"] = image.toStdString();
    body["link"] = link.toStdString();
    return body;
}

}  // namespace

Channel channelFromJson(const Json &json) {
    if (!json.is_object()) throw std::runtime_error("channel record: not a map");
    Channel c;
    c.userRef = requiredText(json, "user_ref");
    c.id = requiredText(json, "_id");
    c.title = requiredText(json, "title");
    c.image = requiredText(json, "image");
    c.link = requiredText(json, "link");
    c.description = requiredText(json, "description");
    const auto permission = json.find("permission");
    if (permission == json.end() || !permission->is_number())
        throw std::runtime_error("channel record: permission is not a number");
    // Fractions are cut toward zero: 3.9 becomes 3 and -3.9 becomes -3. A boolean does not count
    // as a number and was rejected above.
    c.permission = permission->is_number_float() ? static_cast<qint64>(permission->get<double>())
                                                 : permission->get<qint64>();
    const auto agents = json.find("agents");
    // Absent and null both leave the list empty, whereas a single entry that is not a text rejects
    // the whole record.
    if (agents != json.end() && !agents->is_null()) {
        if (!agents->is_array()) throw std::runtime_error("channel record: agents is not a list");
        for (const Json &item : *agents) {
            if (!item.is_string()) throw std::runtime_error("channel record: an agent is not a text");
            c.agents.push_back(QString::fromStdString(item.get<std::string>()));
        }
    }
    return c;
}

// Not an exact mirror of the input: a permission read as 2.7 is stored, and written here, as 2.
Json channelToJson(const Channel &c) {
    Json out = Json::object();
    out["user_ref"] = c.userRef.toStdString();
    out["_id"] = c.id.toStdString();
    out["title"] = c.title.toStdString();
    out["image"] = c.image.toStdString();
    out["link"] = c.link.toStdString();
    out["description"] = c.description.toStdString();
    out["permission"] = c.permission;
    out["agents"] = textListJson(c.agents);
    return out;
}

// Only the exact texts "." and ".." are refused, so "a..b" passes while "a/b" does not. The
// request methods below do not call this check; they rely on the encoding in pathWithId.
bool isOnePathSegment(const QString &text) {
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String("..")) return false;
    return !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\'));
}

QCoro::Task<std::optional<Json>> ChannelApi::getChannel(SessionTokens tokens) {
    // Like the other request methods, this is not a coroutine but hands back the client's task.
    // requestWithTokens takes its arguments by value, so nothing in the task refers to locals that
    // end here. The trailing slash sets this path apart from the one createChannel uses.
    return client_->requestWithTokens(QStringLiteral("channel/"), QStringLiteral("GET"),
                                      Json::object(), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ChannelApi::createChannel(QString title, QString description, QString image,
                                                           QString link, SessionTokens tokens) {
    Json body = channelBody(title, description, image, link);
    return client_->requestWithTokens(QStringLiteral("channel"), QStringLiteral("POST"),
                                      std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ChannelApi::editChannel(QString id, QString title, QString description,
                                                         QString image, QString link, SessionTokens tokens) {
    Json body = channelBody(title, description, image, link);
    // The identifier travels only in the path, not in the body. For example, "a/b" gives
    // channel/edit/a%2Fb, which remains one segment.
    return client_->requestWithTokens(pathWithId(QStringLiteral("channel/edit/"), id),
                                      QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ChannelApi::removeChannel(QString id, SessionTokens tokens) {
    return client_->requestWithTokens(pathWithId(QStringLiteral("channel/remove/"), id),
                                      QStringLiteral("DELETE"), Json::object(), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ChannelApi::checkChannelLink(QString link, SessionTokens tokens) {
    // Dots are encoded as well, so the link "my.shop" is sent as my%2Eshop.
    return client_->requestWithTokens(pathWithId(QStringLiteral("channel/link_validator/"), link),
                                      QStringLiteral("GET"), Json::object(), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ChannelApi::putChannelSettings(QString id, qint64 permission, QStringList agents,
                                                                SessionTokens tokens) {
    // Both settings go out on every call, so a caller changing one must still supply the other.
    Json body = Json::object();
    body["permission"] = permission;
    body["agents"] = textListJson(agents);
    return client_->requestWithTokens(pathWithId(QStringLiteral("channel/setting/"), id),
                                      QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

// The body is forwarded unchecked, so the caller must have put the channel and property
// identifiers into it.
QCoro::Task<std::optional<Json>> ChannelApi::addFileToChannel(Json body, SessionTokens tokens) {
    return client_->requestWithTokens(QStringLiteral("channel/property_add"), QStringLiteral("PUT"), std::move(body),
                                      std::move(tokens));
}

QCoro::Task<std::optional<Json>> ChannelApi::removeFileFromChannel(QString channelId, QString fileId,
                                                                   SessionTokens tokens) {
    // Each inner pair starts with a text, which makes the JSON library build an object and not a
    // nested list. The identifiers need no percent-encoding here because they are not part of the
    // path.
    Json body = {{"channel_id", channelId.toStdString()}, {"property_id", fileId.toStdString()}};
    return client_->requestWithTokens(QStringLiteral("channel/property_remove"), QStringLiteral("PUT"),
                                      std::move(body), std::move(tokens));
}

}  // namespace kelvaro
