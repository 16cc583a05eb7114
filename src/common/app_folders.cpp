#include "common/app_folders.h"

#include <QDir>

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

}  // namespace kelvaro
