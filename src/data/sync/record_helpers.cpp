#include "data/sync/record_helpers.h"

#include "common/json_fields.h"

namespace kelvaro::sync {

GeoPoint readGeoPoint(const Json &map) {
    return {jsonGetDouble(map, "lat"), jsonGetDouble(map, "lng")};
}

Json geoPointToJson(const GeoPoint &point) {
    return Json{{"lat", jsonOrNull(point.lat)}, {"lng", jsonOrNull(point.lng)}};
}

}  // namespace kelvaro::sync
