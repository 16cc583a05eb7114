#include "common/map_result.h"

#include <QVariantMap>

namespace kelvaro {

std::optional<MapPoint> mapPointFromResult(const QVariant &result) {
    if (result.metaType() == QMetaType::fromType<MapPoint>()) return result.value<MapPoint>();
    if (result.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = result.toMap();
        bool latOk = false;
        bool lngOk = false;
        const QVariant lat = map.value(QStringLiteral("lat"));
        const QVariant lng = map.value(QStringLiteral("lng"));
        const auto isNumber = [](const QVariant &v) {
            return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                   v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Float;
        };
        if (!isNumber(lat) || !isNumber(lng)) return std::nullopt;
        MapPoint point;
        point.lat = lat.toDouble(&latOk);
        point.lng = lng.toDouble(&lngOk);
        if (latOk && lngOk) return point;
    }
    return std::nullopt;
}

}  // namespace kelvaro
