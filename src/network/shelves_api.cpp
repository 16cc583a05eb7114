/*
 * Builds the path and JSON body of the cabinet requests and passes them to the REST client. The
 * methods are plain functions, not coroutines: they return the client's task as it is, so its
 * answer or failure reaches the caller unchanged. Creating a cabinet sends its access list whole,
 * while setShelfAccess sends later changes as separate lists of removed and added entries.
 */
#include "network/shelves_api.h"

#include "common/json_fields.h"

namespace kelvaro {

QCoro::Task<std::optional<Json>> ShelvesApi::createShelf(std::int64_t type, std::int64_t color, QString name,
                                                         QStringList access, SessionTokens tokens) {
    Json body = Json::object();
    body["type"] = type;
    body["color"] = color;
    body["name"] = name.toStdString();
    body["access"] = textListJson(access);
    return client_->requestWithTokens(QStringLiteral("shelf"), QStringLiteral("POST"),
                                      std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ShelvesApi::updateShelf(QString shelvesId, std::int64_t type,
                                                         std::int64_t color, QString name,
                                                         SessionTokens tokens) {
    Json body = Json::object();
    body["type"] = type;
    body["color"] = color;
    body["name"] = name.toStdString();
    return client_->requestWithTokens(
        QStringLiteral("shelf/") + shelvesId, QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

namespace {

// Two slashes follow the resource name, as the service expects these two.
QString doubledShelfPath(const QString &shelvesId) {
    // The id "7" gives "shelf//7"; updateShelf builds its path with a single slash instead.
    return QStringLiteral("shelf/") + QStringLiteral("/") + shelvesId;
}

}  // namespace

QCoro::Task<std::optional<Json>> ShelvesApi::deleteShelf(QString shelvesId, SessionTokens tokens) {
    return client_->requestWithTokens(doubledShelfPath(shelvesId), QStringLiteral("DELETE"),
                                      Json::object(), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ShelvesApi::setShelfAccess(QString shelvesId, QStringList removed,
                                                            QStringList added, SessionTokens tokens) {
    Json body = Json::object();
    // Both keys are sent even when one of the lists is empty.
    body["agent_remove"] = textListJson(removed);
    body["agent_add"] = textListJson(added);
    // The suffix follows the doubled path: the id "7" gives "shelf//7/access".
    return client_->requestWithTokens(doubledShelfPath(shelvesId) + QStringLiteral("/access"),
                                      QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

}  // namespace kelvaro
