/*
 * Maps each property operation to one REST call: the methods choose path, HTTP method and JSON
 * body, and all of them end in request(), which passes these with the session tokens to the
 * client. Ids travel either in the path, added by pathWithId, or in the body as property_id or
 * property_ids. Three operations that need an id in their path, setHashtags, tag and copy, answer
 * none without sending when it is empty. In the other cases the result is whatever the client
 * gives.
 */
#include "network/property_api.h"

#include <QtGlobal>

#include "network/api_paths.h"

#include "common/json_fields.h"

namespace kelvaro {

namespace {


// Shared by the methods below. Passing one on copies a QString, which only shares its data, so the
// constants themselves are never moved from.
const QString kPut = QStringLiteral("PUT");
const QString kPost = QStringLiteral("POST");

}  // namespace

// The single way out to the client, so a change here affects every property operation. It is a
// plain function returning the client's task, and adds no check or conversion of its own.
QCoro::Task<std::optional<Json>> PropertyApi::request(QString path, QString method, Json body,
                                                      SessionTokens tokens) {
    return client_->requestWithTokens(std::move(path), std::move(method), std::move(body),
                                      std::move(tokens));
}

// One entry for both new and existing records. An absent id and an empty one mean the same: POST
// to property. With the id "42" the record goes by PUT to property/edit/42. The record itself is
// sent as the caller built it.
QCoro::Task<std::optional<Json>> PropertyApi::save(Json record, std::optional<QString> serverId,
                                                   SessionTokens tokens) {
    if (serverId && !serverId->isEmpty())
        return request(pathWithId(QStringLiteral("property/edit/"), *serverId), kPut, std::move(record),
                       std::move(tokens));
    return request(QStringLiteral("property"), kPost, std::move(record), std::move(tokens));
}

// Identifies the property by its numeric code, not by the text id the other operations use, so the
// body holds a JSON number.
QCoro::Task<std::optional<Json>> PropertyApi::markSeen(std::int64_t autoCode, SessionTokens tokens) {
    Json body = Json::object();
    body["property_code"] = autoCode;
    return request(QStringLiteral("property/seen/"), kPost, std::move(body), std::move(tokens));
}

// Both lists go out in one request, so several properties reach several receivers with a single
// call.
QCoro::Task<std::optional<Json>> PropertyApi::send(QStringList propertyIds, QStringList receivers,
                                                   SessionTokens tokens) {
    Json body = Json::object();
    body["property_ids"] = textListJson(propertyIds);
    body["receivers"] = textListJson(receivers);
    return request(QStringLiteral("property/send/"), kPost, std::move(body), std::move(tokens));
}

// The two lists have the same type and stand on either side of the id; swapping them compiles and
// would remove the tags meant to be added. Either list may be empty, and its key is still written.
QCoro::Task<std::optional<Json>> PropertyApi::setHashtags(QStringList added, QString fileId,
                                                          QStringList removed, SessionTokens tokens) {
    // Without an id the path would name the collection itself: nothing is sent.
    if (fileId.isEmpty()) {
        qWarning("property hashtags: no file id, nothing sent");
        // This early answer makes the method a coroutine, which is why the result below is awaited
        // and given with co_return instead of returning the task directly as most methods here do.
        co_return std::nullopt;
    }
    Json body = Json::object();
    body["hashtag_add"] = textListJson(added);
    body["hashtag_remove"] = textListJson(removed);
    QString path = pathWithId(QStringLiteral("property/property_hashtag/"), fileId);
    auto pending = request(std::move(path), kPut, std::move(body), std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}

// Common body for pin, die and bin, which differ in their path only. The flag is sent as a JSON
// boolean under "type"; setLabel uses the same key for a number, so the two bodies are not
// interchangeable.
QCoro::Task<std::optional<Json>> PropertyApi::putBatchFlag(QString path, QStringList propertyIds, bool flag,
                                                           SessionTokens tokens) {
    Json body = Json::object();
    body["property_ids"] = textListJson(propertyIds);
    body["type"] = flag;
    return request(std::move(path), kPut, std::move(body), std::move(tokens));
}

// Works on one property: the id is a single text under property_id, not a list under property_ids.
QCoro::Task<std::optional<Json>> PropertyApi::setLabel(QString fileId, std::int64_t label,
                                                       SessionTokens tokens) {
    Json body = Json::object();
    body["property_id"] = fileId.toStdString();
    body["type"] = label;
    return request(QStringLiteral("property/label"), kPut, std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> PropertyApi::pin(QStringList propertyIds, bool pinned,
                                                  SessionTokens tokens) {
    return putBatchFlag(QStringLiteral("property/pin"), std::move(propertyIds), pinned, std::move(tokens));
}

// Has a body of its own because it carries a trade type and a date in place of the flag of
// putBatchFlag. The date is passed on unconverted, so its unit is the caller's responsibility.
QCoro::Task<std::optional<Json>> PropertyApi::archive(QStringList propertyIds, std::int64_t tradeType,
                                                      std::int64_t date, SessionTokens tokens) {
    Json body = Json::object();
    body["property_ids"] = textListJson(propertyIds);
    body["trade_type"] = tradeType;
    body["date"] = date;
    return request(QStringLiteral("property/archive"), kPut, std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> PropertyApi::die(QStringList propertyIds, bool dead, SessionTokens tokens) {
    return putBatchFlag(QStringLiteral("property/die"), std::move(propertyIds), dead, std::move(tokens));
}

// Despite the path, this is a PUT with a flag and not an HTTP DELETE: true and false go to the
// same address, and the body alone tells them apart.
QCoro::Task<std::optional<Json>> PropertyApi::bin(QStringList propertyIds, bool binned,
                                                  SessionTokens tokens) {
    return putBatchFlag(QStringLiteral("property/delete"), std::move(propertyIds), binned, std::move(tokens));
}

// The source file is named in the path and the tag_for text in the body. Only the source id is
// checked; an empty tagFor is sent as an empty text.
QCoro::Task<std::optional<Json>> PropertyApi::tag(QString sourceId, QString tagFor, std::int64_t propertyType,
                                                  std::int64_t status, SessionTokens tokens) {
    if (sourceId.isEmpty()) {
        qWarning("property tag: no source file id, nothing sent");
        co_return std::nullopt;
    }
    Json body = Json::object();
    body["tag_for"] = tagFor.toStdString();
    body["type"] = propertyType;
    body["status"] = status;
    QString path = pathWithId(QStringLiteral("property/tag/"), sourceId);
    auto pending = request(std::move(path), kPut, std::move(body), std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}

// The id in the path is all the request says; the body is an empty object. A caller sees none both
// for an empty id and for a request the client gave no answer to; the warning in the log marks the
// first case.
QCoro::Task<std::optional<Json>> PropertyApi::copy(QString fileId, SessionTokens tokens) {
    if (fileId.isEmpty()) {
        qWarning("property copy: no file id, nothing sent");
        co_return std::nullopt;
    }
    QString path = pathWithId(QStringLiteral("property/copy//"), fileId);
    auto pending = request(std::move(path), kPost, Json::object(), std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}

// The trade type is named trade_ref in this body, while archive sends it as trade_type.
QCoro::Task<std::optional<Json>> PropertyApi::clean(std::int64_t propertyType, std::int64_t tradeType, Json filter,
                                                    SessionTokens tokens) {
    Json body = Json::object();
    body["type"] = propertyType;
    body["trade_ref"] = tradeType;
    // The body always holds an array here: null or an object is replaced by [], so a filter of the
    // wrong shape is dropped silently. The type is tested before the move, and only an array is
    // moved from.
    body["filter"] = filter.is_array() ? std::move(filter) : Json::array();
    return request(QStringLiteral("property/clean"), kPut, std::move(body), std::move(tokens));
}

// Many properties go to one agent per call; assigning to several agents takes one call for each.
QCoro::Task<std::optional<Json>> PropertyApi::assign(QStringList propertyIds, QString agentId,
                                                     SessionTokens tokens) {
    Json body = Json::object();
    body["property_ids"] = textListJson(propertyIds);
    body["agent_id"] = agentId.toStdString();
    return request(QStringLiteral("property/assign/"), kPut, std::move(body), std::move(tokens));
}

// Since the id is in the body, it is written as it stands and needs no encoding for a path.
QCoro::Task<std::optional<Json>> PropertyApi::dueDate(QString fileId, std::int64_t date, SessionTokens tokens) {
    Json body = Json::object();
    body["property_id"] = fileId.toStdString();
    body["date"] = date;
    return request(QStringLiteral("property/due_date"), kPut, std::move(body), std::move(tokens));
}

// request() always takes a body, so a GET passes an empty object. Awaiting here changes nothing in
// the answer: it is the one request() gave.
QCoro::Task<std::optional<Json>> PropertyApi::fileLogs(QString fileId, SessionTokens tokens) {
    QString path = pathWithId(QStringLiteral("property/logs/"), fileId);
    auto pending = request(std::move(path), QStringLiteral("GET"), Json::object(), std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}


QCoro::Task<std::optional<Json>> PropertyApi::publicInfo(QString fileId, SessionTokens tokens) {
    return request(pathWithId(QStringLiteral("property/public_info/"), fileId), QStringLiteral("GET"),
                   Json::object(), std::move(tokens));
}

// Uses the same path as publicInfo, with the HTTP method alone separating reading from writing.
// The body is forwarded unchanged, so its keys are up to the caller.
QCoro::Task<std::optional<Json>> PropertyApi::updatePublicInfo(QString fileId, Json body, SessionTokens tokens) {
    return request(pathWithId(QStringLiteral("property/public_info/"), fileId), kPut, std::move(body),
                   std::move(tokens));
}

QCoro::Task<std::optional<Json>> PropertyApi::generateLink(QString fileId, SessionTokens tokens) {
    return request(pathWithId(QStringLiteral("property/private/generate_link/"), fileId), kPut, Json::object(),
                   std::move(tokens));
}

// Counterpart of generateLink with a path and an HTTP method of its own; both name the property in
// the path only and send an empty object.
QCoro::Task<std::optional<Json>> PropertyApi::removeLink(QString fileId, SessionTokens tokens) {
    return request(pathWithId(QStringLiteral("property/private/remove_link/"), fileId), QStringLiteral("DELETE"),
                   Json::object(), std::move(tokens));
}

}  // namespace kelvaro
