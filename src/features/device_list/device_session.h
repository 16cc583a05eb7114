#pragma once
// The device list page's query naming whose devices.

#include <QString>
#include <cstdint>
#include <optional>

#include "data/sync/device_session.h"

namespace kelvaro::device_list {

using sync::DeviceSession;
using sync::Json;

// {"user_id": local id}, the key only when set.
struct UserIdRequest {
    std::optional<std::int64_t> user_id;

    // "{}" and unreadable texts give an empty request.
    static UserIdRequest fromJsonText(const QString &text);
    Json toJson() const;
};

}  // namespace kelvaro::device_list
