#pragma once
// The requests of the agent's two vocabularies: the district group (with the merge of one
// district into another) and the hashtag group. Each gives the decoded answer or none (the REST
// client has then shown its own message).

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

// A server id as one path segment: a slash or dot sequence in it cannot reach another path.
QString serverIdSegment(const QString &serverId);

class DistrictApi {
public:
    explicit DistrictApi(ApiClient &client) : client_(&client) {}

    // POST district {title}.
    QCoro::Task<std::optional<Json>> createDistrict(QString title, SessionTokens tokens);
    // PUT district/<id> {title}.
    QCoro::Task<std::optional<Json>> updateDistrict(QString serverId, QString title, SessionTokens tokens);
    // DELETE district//<id> {}: the service expects two slashes before the id.
    QCoro::Task<std::optional<Json>> deleteDistrict(QString serverId, SessionTokens tokens);
    // PUT property/merge_district {id_1: from, id_2: into}.
    QCoro::Task<std::optional<Json>> mergeDistricts(QString from, QString into, SessionTokens tokens);

private:
    ApiClient *client_;
};

class HashtagApi {
public:
    explicit HashtagApi(ApiClient &client) : client_(&client) {}

    // POST hashtag {title}.
    QCoro::Task<std::optional<Json>> createHashtag(QString title, SessionTokens tokens);
    // PUT hashtag/<id> {title}.
    QCoro::Task<std::optional<Json>> updateHashtag(QString serverId, QString title, SessionTokens tokens);
    // DELETE hashtag//<id> {}.
    QCoro::Task<std::optional<Json>> deleteHashtag(QString serverId, SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
