#pragma once
// Making the finished picture: decode upright, crop to the frame, mirror, turn, and write a
// JPEG of full colour resolution. The heavy steps run on a worker so the page stays live.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <optional>

namespace kelvaro::image_cropper {

inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr int kCropJpegQuality = 100;

// What the editor hands over for a crop.
struct CropRequest {
    QByteArray imageBytes;
    // The frame in the upright picture's pixels; none while the editor shows no picture.
    std::optional<QRectF> frame;
    double rotationRadians = 0;
    bool mirrored = false;
};

double rotationDegrees(double radians);

// The picture upright by its EXIF orientation; a null image when it cannot be decoded or is
// larger than the decoder's allocation limit.
QImage decodeUpright(const QByteArray &bytes);

// The pixel rectangle the frame selects, its edges kept inside a picture of that size.
QRect clampedCropRect(const QRectF &frame, const QSize &picture);

// JPEG bytes with 1×1 sampling on every component; empty on failure.
QByteArray encodeJpeg444(const QImage &image, int quality = kCropJpegQuality);

// The whole job on the calling thread; none when the picture cannot be decoded.
std::optional<QByteArray> cropImageBytesNow(const CropRequest &request);

// Decodes and encodes on a worker; none when the picture cannot be decoded or no frame is set.
QCoro::Task<std::optional<QByteArray>> cropImageBytes(CropRequest request);

}  // namespace kelvaro::image_cropper
