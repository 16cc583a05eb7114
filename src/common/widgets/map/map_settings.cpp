/*
 * Builds tile addresses in two steps: mapTileUrl() makes a template whose query depends on the
 * tile, and fillTileUrl() puts the numbers in.
 */
#include "common/widgets/map/map_settings.h"

#include "common/config.h"

namespace kelvaro {

MapPoint defaultMapPoint() {
    return mapPointAt(map_settings::kDefaultLat, map_settings::kDefaultLng);
}

QString tilesBaseUrl() {
    QString url = settingValue(QStringLiteral("tilesUrl"), QStringLiteral("https://mt0.google.com/"));
    // Paths are appended directly to this address, so a setting without the final slash gets one
    // here.
    if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
    return url;
}

QString mapTileUrl(MapType type, const QString &language, qint64 x, qint64 y) {
    static const QString kGalileo = QStringLiteral("Galileo");
    const QString layer = type == MapType::satellite ? QStringLiteral("s") : QStringLiteral("m");
    const QString rowMarker = y >= 10000 && y <= 99999 ? QStringLiteral("&s=") : QString();
    // Negative columns or rows never reach here from the view; keep the remainder non-negative anyway.
    const qint64 letters = (((3 * x + y) % 8) + 8) % 8;
    // The placeholders stay literal here. For x = 1 and y = 2 the count is 5, giving "Galil"; a
    // remainder of 0 adds no letters and 7 adds the whole word.
    return tilesBaseUrl() + QStringLiteral("vt/lyrs=") + layer + QStringLiteral("&hl=") + language +
           QStringLiteral("&x={x}&") + rowMarker + QStringLiteral("&y={y}&z={z}&s=") +
           kGalileo.left(letters) + QStringLiteral("&scale=2");
}

QString fillTileUrl(const QString &urlTemplate, qint64 x, qint64 y, int z) {
    QString url = urlTemplate;
    url.replace(QStringLiteral("{x}"), QString::number(x));
    url.replace(QStringLiteral("{y}"), QString::number(y));
    url.replace(QStringLiteral("{z}"), QString::number(z));
    return url;
}

}  // namespace kelvaro
