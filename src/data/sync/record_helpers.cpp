#include "data/sync/record_helpers.h"

namespace kelvaro::sync {

GeoPoint readGeoPoint(const Json &map) {
    return {jsonGetDouble(map, "lat"), jsonGetDouble(map, "lng")};
}

Json geoPointToJson(const GeoPoint &point) {
    auto value = [](const std::optional<double> &v) { return v ? Json(*v) : Json(nullptr); };
    return Json{{"lat", value(point.lat)}, {"lng", value(point.lng)}};
}

}  // namespace kelvaro::sync
