#pragma once
// The application's own folders under the application-support folder.

#include <QString>

namespace kelvaro {

// The application-support folder followed by "/cache", made with its parents when missing.
QString cacheFolder();

// `assetsRoot`: the application-support folder followed by "/cache/assets", made with its
// missing parents. The unpacked packs live here: animations, images, the form structure.
QString assetsFolder();

// True when the disk that holds the folder has next to no room left (under a megabyte for
// unprivileged writers): what is stored from now on is likely to fail.
bool diskNearlyFull(const QString &folder);

}  // namespace kelvaro
