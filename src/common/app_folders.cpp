/*
 * Gives the cache and asset folders, making them on request, and tells whether a disk is almost
 * out of room.
 */
#include "common/app_folders.h"

#include <QDir>
#include <QStorageInfo>

#include "common/preferences.h"

namespace kelvaro {

QString cacheFolder() {
    const QString dir = Preferences::appSupportFolder() + QStringLiteral("/cache");
    QDir().mkpath(dir);
    return dir;
}

QString assetsFolder() {
    const QString dir = Preferences::appSupportFolder() + QStringLiteral("/cache/assets");
    QDir().mkpath(dir);
    return dir;
}

bool diskNearlyFull(const QString &folder) {
    const QStorageInfo disk(folder);
    // A disk that cannot be queried counts as having room, so no warning rests on a missing
    // figure.
    if (!disk.isValid() || !disk.isReady()) return false;
    return disk.bytesAvailable() < (qint64(1) << 20);
}

}  // namespace kelvaro
