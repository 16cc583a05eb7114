/*
 * Sends create, update, delete and merge requests for districts and hashtags through one REST
 * client call, requestWithTokens. Each API method builds a path and a JSON body, moves the tokens
 * into the call and returns the client's task as it is, without awaiting it here. An id placed in
 * a path first goes through serverIdSegment, while ids in a body go in as plain text. The API
 * objects hold only a pointer to the client, so the client must outlive them.
 */
#include "network/vocabulary_api.h"

#include <QUrl>

namespace kelvaro {

namespace {

Json titleBody(const QString &title) {
    return Json{{"title", title.toStdString()}};
}

}  // namespace

// Percent-encoding turns a slash into %2F, so "a/b" becomes "a%2Fb", but it leaves dots alone. The
// test on the whole segment then rewrites ".." to "%2E%2E", while "a.b" stays as it is. The result
// must not be encoded again, or its percent signs would be encoded too.
QString serverIdSegment(const QString &serverId) {
    QString segment = QString::fromLatin1(QUrl::toPercentEncoding(serverId));
    // "." and ".." would still walk the path after encoding.
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
        segment.replace('.', QStringLiteral("%2E"));
    return segment;
}

QCoro::Task<std::optional<Json>> DistrictApi::createDistrict(QString title, SessionTokens tokens) {
    return client_->requestWithTokens(QStringLiteral("district"), QStringLiteral("POST"), titleBody(title),
                                      std::move(tokens));
}

QCoro::Task<std::optional<Json>> DistrictApi::updateDistrict(QString serverId, QString title,
                                                             SessionTokens tokens) {
    return client_->requestWithTokens(QStringLiteral("district/") + serverIdSegment(serverId),
                                      QStringLiteral("PUT"), titleBody(title), std::move(tokens));
}

QCoro::Task<std::optional<Json>> DistrictApi::deleteDistrict(QString serverId, SessionTokens tokens) {
    return client_->requestWithTokens(
        QStringLiteral("district/") + QStringLiteral("/") + serverIdSegment(serverId),
        QStringLiteral("DELETE"), Json::object(), std::move(tokens));
}

QCoro::Task<std::optional<Json>> DistrictApi::mergeDistricts(QString from, QString into,
                                                             SessionTokens tokens) {
    // Both ids are JSON values here, so they need no path encoding. Their order carries the
    // direction: swapping them would merge the other way round.
    Json body = Json{{"id_1", from.toStdString()}, {"id_2", into.toStdString()}};
    return client_->requestWithTokens(QStringLiteral("property/merge_district"), QStringLiteral("PUT"),
                                      std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> HashtagApi::createHashtag(QString title, SessionTokens tokens) {
    return client_->requestWithTokens(QStringLiteral("hashtag"), QStringLiteral("POST"), titleBody(title),
                                      std::move(tokens));
}

QCoro::Task<std::optional<Json>> HashtagApi::updateHashtag(QString serverId, QString title,
                                                           SessionTokens tokens) {
    return client_->requestWithTokens(QStringLiteral("hashtag/") + serverIdSegment(serverId),
                                      QStringLiteral("PUT"), titleBody(title), std::move(tokens));
}

QCoro::Task<std::optional<Json>> HashtagApi::deleteHashtag(QString serverId, SessionTokens tokens) {
    return client_->requestWithTokens(
        QStringLiteral("hashtag/") + QStringLiteral("/") + serverIdSegment(serverId),
        QStringLiteral("DELETE"), Json::object(), std::move(tokens));
}

}  // namespace kelvaro
