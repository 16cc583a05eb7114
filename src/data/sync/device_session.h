#pragma once
// One signed-in device as the service lists it.

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace kelvaro::sync {

using Json = nlohmann::ordered_json;

// Every key optional. The device's sign-in `token` the service sends along is dropped on
// reading: another device's credential is never kept, shown, stored or logged here.
struct DeviceSession {
    std::optional<QString> _id;
    std::optional<QString> app;
    std::optional<QString> model;
    std::optional<QString> os;
    std::optional<QString> ip;
    std::optional<QString> current_version;
    std::optional<std::int64_t> last_seen;  // Unix seconds
    std::optional<QString> notification_token;
    std::optional<std::int64_t> platform;  // 64 Windows desktop, 128 Android, 256 iOS

    // Values of another type than their key's are read as unset.
    static DeviceSession fromJson(const Json &json);
    // The keys in order: _id, app, model, os, ip, current_version, last_seen,
    // notification_token, platform (set ones only).
    Json toJson() const;
};

}  // namespace kelvaro::sync
