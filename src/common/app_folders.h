#pragma once
// The application's own folders under the application-support folder.

#include <QString>

namespace kelvaro {

// The application-support folder followed by "/cache", made with its parents when missing.
QString cacheFolder();

// `assetsRoot`: the application-support folder followed by "/cache/assets", made with its
// missing parents. The unpacked packs live here: animations, images, the form structure.
QString assetsFolder();

}  // namespace kelvaro
