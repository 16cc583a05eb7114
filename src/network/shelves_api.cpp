#include "network/shelves_api.h"

namespace kelvaro {

QCoro::Task<std::optional<Json>> ShelvesApi::createShelf(std::int64_t type, std::int64_t color, QString name,
                                                         QStringList access, SessionTokens tokens) {
    Json body = Json::object();
    body["type"] = type;
    body["color"] = color;
    body["name"] = name.toStdString();
    Json ids = Json::array();
    for (const QString &id : access) ids.push_back(id.toStdString());
    body["access"] = std::move(ids);
    auto answer = co_await client_->requestWithTokens(QStringLiteral("shelf"), QStringLiteral("POST"),
                                                      std::move(body), std::move(tokens));
    co_return answer;
}

QCoro::Task<std::optional<Json>> ShelvesApi::updateShelf(QString shelvesId, std::int64_t type,
                                                         std::int64_t color, QString name,
                                                         SessionTokens tokens) {
    Json body = Json::object();
    body["type"] = type;
    body["color"] = color;
    body["name"] = name.toStdString();
    auto answer = co_await client_->requestWithTokens(
        QStringLiteral("shelf/") + shelvesId, QStringLiteral("PUT"), std::move(body), std::move(tokens));
    co_return answer;
}

}  // namespace kelvaro
