/*
 * Wraps two device calls of an ApiClient: each method packs the session's tokens, an HTTP method
 * and its path or body into ApiRequestOptions, and hands back the client's optional answer
 * unchanged, so telling success from failure is left to the caller.
 */
#include "network/device_api.h"

#include "network/api_paths.h"

namespace kelvaro {

QCoro::Task<std::optional<Json>> DeviceApi::fetchDevices(std::optional<QString> ownerServerId,
                                                         SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = QStringLiteral("GET");
    const QString path =
        ownerServerId ? pathWithId(QStringLiteral("agency/device/"), *ownerServerId) : QStringLiteral("account/device");
    auto answer = co_await client_->apiRequest(path, std::move(o));
    co_return answer;
}

QCoro::Task<std::optional<Json>> DeviceApi::removeDevice(std::optional<QString> agentId, QString deviceId,
                                                         SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = QStringLiteral("DELETE");
    o.data = Json{{"device_id", deviceId.toStdString()}};
    // Without an agent the key is left out of the body rather than sent as null.
    if (agentId) o.data["agent_id"] = agentId->toStdString();
    auto answer = co_await client_->apiRequest(QStringLiteral("account/device_remove"), std::move(o));
    co_return answer;
}

}  // namespace kelvaro
