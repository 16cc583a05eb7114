#pragma once
// The agent's channel record and the REST calls of the channel area. Each call gives the decoded
// answer or none (the REST client has then shown its own message).

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

struct Channel {
    QString userRef;
    QString id;
    QString title;
    QString image;
    QString link;
    QString description;
    qint64 permission = 0;
    QStringList agents;

    bool operator==(const Channel &) const = default;
};

// Reads a record: the six texts must be texts, `permission` any number (truncated), `agents`
// absent, null or a list of texts. Throws std::runtime_error on anything else.
Channel channelFromJson(const Json &json);
// The eight keys in the order user_ref, _id, title, image, link, description, permission, agents.
Json channelToJson(const Channel &channel);

// A link or identifier that can travel as one path segment: not empty, no slash or backslash,
// and not "." or "..".
bool isOnePathSegment(const QString &text);

class ChannelApi {
public:
    explicit ChannelApi(ApiClient &client) : client_(&client) {}

    // GET channel/.
    QCoro::Task<std::optional<Json>> getChannel(SessionTokens tokens);
    // POST channel {title, description, image, link}.
    QCoro::Task<std::optional<Json>> createChannel(QString title, QString description, QString image, QString link,
                                                   SessionTokens tokens);
    // PUT channel/edit/<id> {title, description, image, link}.
    QCoro::Task<std::optional<Json>> editChannel(QString id, QString title, QString description, QString image,
                                                 QString link, SessionTokens tokens);
    // DELETE channel/remove/<id>.
    QCoro::Task<std::optional<Json>> removeChannel(QString id, SessionTokens tokens);
    // GET channel/link_validator/<link>.
    QCoro::Task<std::optional<Json>> checkChannelLink(QString link, SessionTokens tokens);
    // PUT channel/setting/<id> {permission, agents}.
    QCoro::Task<std::optional<Json>> putChannelSettings(QString id, qint64 permission, QStringList agents,
                                                        SessionTokens tokens);
    // PUT channel/property_add with the post's body: channel_id, property_id, then the listing's keys.
    QCoro::Task<std::optional<Json>> addFileToChannel(Json body, SessionTokens tokens);
    // PUT channel/property_remove {channel_id, property_id}.
    QCoro::Task<std::optional<Json>> removeFileFromChannel(QString channelId, QString fileId, SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
