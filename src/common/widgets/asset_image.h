#pragma once
// Pictures of the downloaded assets: "<assets folder>/image/<name>[_night].webp".

#include <QPixmap>
#include <QString>

namespace kelvaro {

// Whether the picture of that name takes its night form: never for door, logo and broken
// pictures.
bool takesNightVariant(const QString &name);

// The file of the picture: the assets folder, "/image/", the name, "_night" while night mode
// is on (when allowed and the name takes it), ".webp".
QString themedAssetPath(const QString &name, bool allowNight = true);

// The picture read from themedAssetPath at scale 1; the day file when a night file is missing,
// and a null picture when neither can be read.
QPixmap themedAssetImage(const QString &name, bool allowNight = true);

}  // namespace kelvaro
