/*
 * Turns a picture name into a file path and loads it, choosing the night file when the mode, the
 * caller and the name all allow it.
 */
#include "common/widgets/asset_image.h"

#include "common/app_folders.h"
#include "common/widgets/palette.h"

namespace kelvaro {

// Matches anywhere in the name and is case-sensitive, so "_door2" pictures are excluded along with
// "_door".
bool takesNightVariant(const QString &name) {
    return !name.contains(QStringLiteral("_door")) && !name.contains(QStringLiteral("logo")) &&
           !name.contains(QStringLiteral("broken"));
}

namespace {

QString picturePath(const QString &name, bool night) {
    return assetsFolder() + QStringLiteral("/image/") + name +
           (night ? QStringLiteral("_night") : QString()) + QStringLiteral(".webp");
}

}  // namespace

QString themedAssetPath(const QString &name, bool allowNight) {
    return picturePath(name, allowNight && nightMode() && takesNightVariant(name));
}

QPixmap themedAssetImage(const QString &name, bool allowNight) {
    const QString path = themedAssetPath(name, allowNight);
    QPixmap picture(path);
    // The second read happens only if the first path was the night one; otherwise the same file
    // would be tried twice.
    if (picture.isNull() && path != picturePath(name, false)) picture = QPixmap(picturePath(name, false));
    return picture;
}

}  // namespace kelvaro
