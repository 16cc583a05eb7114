#pragma once
// The map page's answer to the page that opened it for a point.

#include <QVariant>
#include <optional>

#include "common/value_records.h"

namespace kelvaro {

// The map page's answer as a point: a MapPoint, or a map with numeric "lat" and "lng"; none for
// anything else (leaving the map without a choice).
std::optional<MapPoint> mapPointFromResult(const QVariant &result);

}  // namespace kelvaro
