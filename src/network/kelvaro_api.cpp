#include "network/kelvaro_api.h"

namespace kelvaro {

namespace {

Json textList(const QStringList &list) {
    Json out = Json::array();
    for (const QString &t : list) out.push_back(t.toStdString());
    return out;
}

}  // namespace

QCoro::Task<std::optional<Json>> KelvaroApi::send(QString path, QString method, Json body,
                                                  SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = std::move(method);
    o.data = std::move(body);
    auto answer = co_await client_->apiRequest(std::move(path), std::move(o));
    co_return answer;
}

QCoro::Task<std::optional<Json>> KelvaroApi::removeFromShelf(QString shelvesId, QString kelvaroId,
                                                             SessionTokens tokens) {
    const QString path = QStringLiteral("kelvaro/shelf/") + shelvesId + QLatin1Char('/') + kelvaroId;
    return send(path, QStringLiteral("DELETE"), Json::object(), std::move(tokens));
}

QCoro::Task<std::optional<Json>> KelvaroApi::deleteBinder(QString kelvaroId, SessionTokens tokens) {
    const QString path = QStringLiteral("kelvaro/") + QLatin1Char('/') + kelvaroId;
    return send(path, QStringLiteral("DELETE"), Json::object(), std::move(tokens));
}

QCoro::Task<std::optional<Json>> KelvaroApi::updateBinder(std::int64_t color, QString name, QString kelvaroId,
                                                          SessionTokens tokens) {
    Json body = Json::object();
    body["color"] = color;
    body["name"] = name.toStdString();
    return send(QStringLiteral("kelvaro/") + kelvaroId, QStringLiteral("PUT"), std::move(body),
                std::move(tokens));
}

QCoro::Task<std::optional<Json>> KelvaroApi::setBinderAccess(QStringList agentAdd, QString kelvaroId,
                                                             QStringList agentRemove, SessionTokens tokens) {
    Json body = Json::object();
    body["agent_remove"] = textList(agentRemove);
    body["agent_add"] = textList(agentAdd);
    const QString path =
        QStringLiteral("kelvaro/") + QLatin1Char('/') + kelvaroId + QStringLiteral("/access");
    return send(path, QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> KelvaroApi::setShelfBinders(Json kelvaroAdd, QStringList kelvaroRemove,
                                                             QString shelvesId, SessionTokens tokens) {
    Json body = Json::object();
    body["kelvaro_remove"] = textList(kelvaroRemove);
    body["kelvaro_add"] = std::move(kelvaroAdd);
    const QString path = QStringLiteral("kelvaro/shelf/") + shelvesId + QStringLiteral("/kelvaro");
    return send(path, QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

}  // namespace kelvaro
