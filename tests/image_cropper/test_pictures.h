#pragma once
// Pictures the cropper tests write: JPEGs with an EXIF orientation, and readers of the result.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace kelvaro::test {

// Four flat quarters: red, green (top), blue, yellow (bottom).
QImage quarteredPicture(int width, int height);
// Red grows left to right, green top to bottom: every turn and mirror reads differently.
QImage gradientPicture(int width, int height);

// The upright picture stored as a camera with that EXIF orientation (1, 3, 6 or 8) stores it.
QByteArray jpegWithOrientation(const QImage &upright, int orientation);
QByteArray jpegBytes(const QImage &image);

// The sampling factors of each component in the JPEG's start-of-frame marker (0x11 is 1×1).
std::vector<int> jpegSamplingFactors(const QByteArray &jpeg);

bool nearColour(const QColor &a, const QColor &b, int tolerance = 24);

}  // namespace kelvaro::test
