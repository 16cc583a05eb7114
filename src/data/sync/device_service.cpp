/*
 * Lists and signs out an account's devices through DeviceApi, with the tokens read afresh from the
 * local store for each request. Device lists are handed to the caller and not kept here; the
 * account lookups use the cached user and the user box.
 */
#include "data/sync/device_service.h"

#include "data/sync/account_scope.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

SessionTokens DeviceService::tokens() const {
    return signedInTokens(*local_);
}

QCoro::Task<std::optional<std::vector<DeviceSession>>> DeviceService::fetchDevices(
    std::optional<QString> ownerServerId) {
    SessionTokens pair = tokens();
    auto answer = co_await api_.fetchDevices(ownerServerId, pair);
    if (!answer) co_return std::nullopt;
    auto data = answer->find("data");
    // An answer without a list gives none, which differs from an empty list: that one means the
    // service named no devices.
    if (data == answer->end() || !data->is_array()) co_return std::nullopt;
    std::vector<DeviceSession> devices;
    for (const Json &item : *data) {
        // An entry that is not an object is skipped, so the rest of the list survives it.
        if (item.is_object()) devices.push_back(DeviceSession::fromJson(item));
    }
    co_return devices;
}

QCoro::Task<bool> DeviceService::removeDevice(std::optional<QString> agentId, QString deviceId) {
    SessionTokens pair = tokens();
    auto answer = co_await api_.removeDevice(agentId, deviceId, pair);
    co_return answer.has_value();
}

std::optional<db::User> DeviceService::currentAccount() const {
    return local_->currentUser;
}

std::optional<db::User> DeviceService::accountByIdOrCurrent(std::optional<std::int64_t> localId) const {
    if (!localId) {
        if (!local_->currentUser) return std::nullopt;
        localId = static_cast<std::int64_t>(local_->currentUser->id);
    }
    // The id is signed while the box takes a db::Id, so 0 and negative values end here, before the
    // cast.
    if (*localId <= 0) return std::nullopt;
    return local_->entityBox<UserRepository>().box<db::User>().get(static_cast<db::Id>(*localId));
}

}  // namespace kelvaro::sync
