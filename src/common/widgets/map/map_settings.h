#pragma once
// What every map shares: the tile address of a tile by map type, the fixed camera limits and
// colours, and the default point a map starts at when it has none.

#include <QColor>
#include <QString>

#include "common/value_records.h"

namespace kelvaro {

enum class MapType { normal, satellite };

namespace map_settings {
inline constexpr double kInitialZoom = 14;
inline constexpr double kMinZoom = 4;
inline constexpr double kMaxZoom = 20;
inline constexpr double kInitialRotation = 0;
inline constexpr double kDefaultLat = 35.7219;
inline constexpr double kDefaultLng = 51.3347;
// Web Mercator ends here; points beyond are clamped to it.
inline constexpr double kMaxLatitude = 85.05112877980659;
// Logical pixels of one tile; the service is asked for tiles at twice this.
inline constexpr int kTileSize = 256;
inline const QString kTileLanguage = QStringLiteral("fa");
inline const QColor kBackground{0xE0, 0xE0, 0xE0};
}  // namespace map_settings

inline MapPoint mapPointAt(double lat, double lng) {
    return MapPoint{std::nullopt, lat, lng};
}

// Latitude 35.7219, longitude 51.3347.
MapPoint defaultMapPoint();

// The setting tilesUrl (KELVARO_TILES_URL): the tile service's base address, ending in "/".
QString tilesBaseUrl();

// The address template of tile (x, y): the base address, "vt/lyrs=" and the layer code ("m" or
// "s"), "&hl=" and the language, "&x={x}&", "&s=" when 10000 ≤ y ≤ 99999, "&y={y}&z={z}&s=",
// the first (3x + y) mod 8 letters of "Galileo", and "&scale=2".
QString mapTileUrl(MapType type, const QString &language, qint64 x, qint64 y);

// The template with "{x}", "{y}" and "{z}" filled in.
QString fillTileUrl(const QString &urlTemplate, qint64 x, qint64 y, int z);

}  // namespace kelvaro
