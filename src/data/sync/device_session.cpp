/*
 * Converts a device record between JSON and DeviceSession: fromJson picks out nine known keys and
 * passes over the others, and toJson writes the same nine. A key added to one side must be added
 * to the other to survive the round trip.
 */
#include "data/sync/device_session.h"

#include "common/json_fields.h"

namespace kelvaro::sync {

namespace {

// Gives none for a missing key or a value that is not a number, so the text "64" is not converted.
std::optional<std::int64_t> integer(const Json &json, const char *key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_number()) return std::nullopt;
    // A fraction is cut toward zero: 1700000000.9 becomes 1700000000.
    if (it->is_number_float()) return static_cast<std::int64_t>(it->get<double>());
    return it->get<std::int64_t>();
}


}  // namespace

DeviceSession DeviceSession::fromJson(const Json &json) {
    DeviceSession d;
    // A value that is not an object gives a session with every field unset instead of an
    // exception.
    if (!json.is_object()) return d;
    d._id = optionalJsonText(json, "_id");
    d.app = optionalJsonText(json, "app");
    d.model = optionalJsonText(json, "model");
    d.os = optionalJsonText(json, "os");
    d.ip = optionalJsonText(json, "ip");
    d.current_version = optionalJsonText(json, "current_version");
    d.last_seen = integer(json, "last_seen");
    d.notification_token = optionalJsonText(json, "notification_token");
    d.platform = integer(json, "platform");
    return d;
}

Json DeviceSession::toJson() const {
    Json j = Json::object();
    putOptional(j, "_id", _id);
    putOptional(j, "app", app);
    putOptional(j, "model", model);
    putOptional(j, "os", os);
    putOptional(j, "ip", ip);
    putOptional(j, "current_version", current_version);
    putOptional(j, "last_seen", last_seen);
    putOptional(j, "notification_token", notification_token);
    putOptional(j, "platform", platform);
    return j;
}

}  // namespace kelvaro::sync
