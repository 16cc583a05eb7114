#pragma once
// The devices signed in to an account: listing them and signing one out.

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

#include "data/sync/local_store.h"
#include "data/sync/device_session.h"
#include "network/device_api.h"

namespace kelvaro::sync {

class DeviceService {
public:
    DeviceService(ApiClient &client, LocalStore &local) : api_(client), local_(&local) {}

    // The answer's data as devices; none when no answer or no list came.
    QCoro::Task<std::optional<std::vector<DeviceSession>>> fetchDevices(std::optional<QString> ownerServerId);
    // True when the service answered.
    QCoro::Task<bool> removeDevice(std::optional<QString> agentId, QString deviceId);

    // The cached signed-in account (none when nobody is signed in).
    std::optional<db::User> currentAccount() const;
    // The stored account with that local id (the current account's when none); none when absent.
    std::optional<db::User> accountByIdOrCurrent(std::optional<std::int64_t> localId) const;

private:
    SessionTokens tokens() const;

    DeviceApi api_;
    LocalStore *local_;
};

}  // namespace kelvaro::sync
