#pragma once
// The requests that change property files on the service, one method each. Each gives the
// decoded answer or none (the REST client has then shown its own message); the answer's
// content is not read. Dates travel in milliseconds since 1970.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class PropertyApi {
public:
    explicit PropertyApi(ApiClient &client) : client_(&client) {}

    // POST property with a new file's record; PUT property/edit/<id> with the record of a file the
    // service has (the id one percent-encoded segment).
    QCoro::Task<std::optional<Json>> save(Json record, std::optional<QString> serverId, SessionTokens tokens);
    // POST property/seen/ {property_code}.
    QCoro::Task<std::optional<Json>> markSeen(std::int64_t autoCode, SessionTokens tokens);
    // POST property/send/ {property_ids, receivers}.
    QCoro::Task<std::optional<Json>> send(QStringList propertyIds, QStringList receivers,
                                          SessionTokens tokens);
    // PUT property/property_hashtag/<file> {hashtag_add, hashtag_remove}; the id is one
    // percent-encoded segment, and an empty one sends nothing and gives none.
    QCoro::Task<std::optional<Json>> setHashtags(QStringList added, QString fileId, QStringList removed,
                                                 SessionTokens tokens);
    // PUT property/label {property_id, type}.
    QCoro::Task<std::optional<Json>> setLabel(QString fileId, std::int64_t label, SessionTokens tokens);
    // PUT property/pin {property_ids, type}.
    QCoro::Task<std::optional<Json>> pin(QStringList propertyIds, bool pinned, SessionTokens tokens);
    // PUT property/archive {property_ids, trade_type, date}.
    QCoro::Task<std::optional<Json>> archive(QStringList propertyIds, std::int64_t tradeType,
                                             std::int64_t date, SessionTokens tokens);
    // PUT property/die {property_ids, type}.
    QCoro::Task<std::optional<Json>> die(QStringList propertyIds, bool dead, SessionTokens tokens);
    // PUT property/delete {property_ids, type}: true into the bin, false out of it.
    QCoro::Task<std::optional<Json>> bin(QStringList propertyIds, bool binned, SessionTokens tokens);
    // PUT property/tag/<source> {tag_for, type, status}: the visit result of a related file.
    // An empty source id sends nothing and gives none.
    QCoro::Task<std::optional<Json>> tag(QString sourceId, QString tagFor, std::int64_t propertyType,
                                         std::int64_t status, SessionTokens tokens);
    // POST property/copy//<file> {} (two slashes, as the service knows the path); the answer's
    // `data` is the copy. An empty id sends nothing and gives none.
    QCoro::Task<std::optional<Json>> copy(QString fileId, SessionTokens tokens);
    // PUT property/clean {type, trade_ref, filter}: `filter` is the list of {key, value} maps.
    QCoro::Task<std::optional<Json>> clean(std::int64_t propertyType, std::int64_t tradeType, Json filter,
                                           SessionTokens tokens);
    // PUT property/assign/ {property_ids, agent_id}.
    QCoro::Task<std::optional<Json>> assign(QStringList propertyIds, QString agentId, SessionTokens tokens);
    // PUT property/due_date {property_id, date}.
    QCoro::Task<std::optional<Json>> dueDate(QString fileId, std::int64_t date, SessionTokens tokens);
    // GET property/logs/<file>: the file's change history; an empty id asks property/logs/.
    QCoro::Task<std::optional<Json>> fileLogs(QString fileId, SessionTokens tokens);

    // The public listing and private link of one file; the id is one percent-encoded segment.
    // GET property/public_info/<id> {}.
    QCoro::Task<std::optional<Json>> publicInfo(QString fileId, SessionTokens tokens);
    // PUT property/public_info/<id> with the listing's body.
    QCoro::Task<std::optional<Json>> updatePublicInfo(QString fileId, Json body, SessionTokens tokens);
    // PUT property/private/generate_link/<id> {}.
    QCoro::Task<std::optional<Json>> generateLink(QString fileId, SessionTokens tokens);
    // DELETE property/private/remove_link/<id> {}.
    QCoro::Task<std::optional<Json>> removeLink(QString fileId, SessionTokens tokens);

private:
    QCoro::Task<std::optional<Json>> request(QString path, QString method, Json body, SessionTokens tokens);
    // PUT path {property_ids, type}: the batch calls that set one flag on many files.
    QCoro::Task<std::optional<Json>> putBatchFlag(QString path, QStringList propertyIds, bool flag,
                                                  SessionTokens tokens);

    ApiClient *client_;
};

}  // namespace kelvaro
