#pragma once
// The REST calls of the devices signed in to an account.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class DeviceApi {
public:
    explicit DeviceApi(ApiClient &client) : client_(&client) {}

    // GET account/device, or GET agency/device/<owner> for a member.
    QCoro::Task<std::optional<Json>> fetchDevices(std::optional<QString> ownerServerId, SessionTokens tokens);
    // DELETE account/device_remove {device_id, agent_id when given}.
    QCoro::Task<std::optional<Json>> removeDevice(std::optional<QString> agentId, QString deviceId,
                                                  SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
