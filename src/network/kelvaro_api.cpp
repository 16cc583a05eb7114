/*
 * Builds the path and JSON body of each binder and cabinet request and passes them to send, the
 * single place that reaches the ApiClient. No method here waits for the answer or looks into it:
 * the client's task goes straight back to the caller. The client is held by pointer and must
 * outlive this object and its calls.
 */
#include "network/kelvaro_api.h"

#include "common/json_fields.h"

namespace kelvaro {

QCoro::Task<std::optional<Json>> KelvaroApi::send(QString path, QString method, Json body,
                                                  SessionTokens tokens) {
    // Not a coroutine: the task is returned as it is, so no extra frame is made and the caller
    // awaits the client's own task.
    return client_->requestWithTokens(std::move(path), std::move(method), std::move(body),
                                      std::move(tokens));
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
    body["agent_remove"] = textListJson(agentRemove);
    body["agent_add"] = textListJson(agentAdd);
    const QString path =
        QStringLiteral("kelvaro/") + QLatin1Char('/') + kelvaroId + QStringLiteral("/access");
    return send(path, QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> KelvaroApi::setShelfBinders(Json kelvaroAdd, QStringList kelvaroRemove,
                                                             QString shelvesId, SessionTokens tokens) {
    // The removals are plain identifiers and are turned into a JSON list here, while the additions
    // arrive as ready JSON and go in unchanged, so their shape is up to the caller.
    Json body = Json::object();
    body["kelvaro_remove"] = textListJson(kelvaroRemove);
    body["kelvaro_add"] = std::move(kelvaroAdd);
    const QString path = QStringLiteral("kelvaro/shelf/") + shelvesId + QStringLiteral("/kelvaro");
    return send(path, QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

// The body is sent exactly as given; the fields of a new binder are the caller's to fill.
QCoro::Task<std::optional<Json>> KelvaroApi::postBinder(Json body, SessionTokens tokens) {
    return send(QStringLiteral("kelvaro"), QStringLiteral("POST"), std::move(body), std::move(tokens));
}

}  // namespace kelvaro
