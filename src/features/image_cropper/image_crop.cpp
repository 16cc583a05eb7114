/*
 * Turns encoded picture bytes into a cropped, mirrored and turned JPEG. The blocking function does
 * the whole job in order, and the coroutine runs that same function on a worker and awaits it. A
 * missing frame, an undecodable picture and a failed encoding all end in an empty optional. The
 * editor decodes through the same upright decode, so its frame coordinates match the pixels cut
 * here.
 */
#include "features/image_cropper/image_crop.h"

#include <turbojpeg.h>

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <cmath>
#include <memory>

namespace kelvaro::image_cropper {

double rotationDegrees(double radians) {
    return radians * kDegreesPerRadian;
}

QImage decodeUpright(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

// The position is clamped first and leaves at least one pixel, so the limit for the size is never
// below 1; this needs a picture of at least 1×1. A 100.9 square at (10.7, 5.2) in a 100×80 picture
// becomes 90×75 at (10, 5).
QRect clampedCropRect(const QRectF &frame, const QSize &picture) {
    const int left =
        std::clamp(static_cast<int>(std::trunc(frame.left())), 0, std::max(0, picture.width() - 1));
    const int top =
        std::clamp(static_cast<int>(std::trunc(frame.top())), 0, std::max(0, picture.height() - 1));
    int width = static_cast<int>(std::trunc(frame.right() - frame.left()));
    int height = static_cast<int>(std::trunc(frame.bottom() - frame.top()));
    width = std::clamp(width, 1, picture.width() - left);
    height = std::clamp(height, 1, picture.height() - top);
    return QRect(left, top, width, height);
}

QByteArray encodeJpeg444(const QImage &source, int quality) {
    if (source.isNull()) return {};
    QImage image = source;
    int pixelFormat = TJPF_RGB;
    if (image.format() == QImage::Format_RGB32 && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // Qt's native decode: B, G, R, X in memory; no conversion needed.
        pixelFormat = TJPF_BGRX;
    } else {
        if (image.hasAlphaChannel()) {
            // JPEG keeps no transparency: what was see-through becomes white, not black.
            QImage flat(image.size(), QImage::Format_RGB888);
            flat.fill(Qt::white);
            QPainter painter(&flat);
            painter.drawImage(0, 0, image);
            painter.end();
            image = flat;
        } else {
            image = image.convertToFormat(QImage::Format_RGB888);
        }
    }
    std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
    if (!handle) return {};
    unsigned char *out = nullptr;
    unsigned long size = 0;
    // QImage pads rows to four bytes, so an RGB888 row of 5 pixels takes 16 and not 15; the real
    // row length must be passed. out starts null, so the library allocates it, and it has to be
    // copied before tjFree.
    const int rc =
        tjCompress2(handle.get(), image.constBits(), image.width(), static_cast<int>(image.bytesPerLine()),
                    image.height(), pixelFormat, &out, &size, TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
    QByteArray bytes;
    if (rc == 0 && out != nullptr)
        bytes = QByteArray(reinterpret_cast<const char *>(out), static_cast<qsizetype>(size));
    tjFree(out);
    return bytes;
}

namespace {

// The turn in whole degrees: the editor turns in quarter turns, and a whole-degree turn
// keeps Qt on its exact (lossless) path for multiples of 90.
QImage turned(const QImage &image, double degrees) {
    const double whole = std::round(degrees);
    const int quarter = static_cast<int>(std::lround(whole / 90.0));
    if (std::abs(whole - quarter * 90.0) < 1e-6) {
        // Exact matrices for clockwise turns on screen: 270 gives quarter 3 and -90 gives -1,
        // which both reach the default case. 45 rounds to quarter 1, misses by 45 and takes the
        // smooth path below.
        switch (((quarter % 4) + 4) % 4) {
            case 0:
                return image;
            case 1:
                return image.transformed(QTransform(0, 1, -1, 0, 0, 0));
            case 2:
                return image.transformed(QTransform(-1, 0, 0, -1, 0, 0));
            default:
                return image.transformed(QTransform(0, -1, 1, 0, 0, 0));
        }
    }
    return image.transformed(QTransform().rotate(whole), Qt::SmoothTransformation);
}

}  // namespace

std::optional<QByteArray> cropImageBytesNow(const CropRequest &request) {
    if (!request.frame) return std::nullopt;
    QImage picture = decodeUpright(request.imageBytes);
    if (picture.isNull()) return std::nullopt;
    const QRect whole(QPoint(0, 0), picture.size());
    const QRect crop = clampedCropRect(*request.frame, picture.size());
    // The frame is in upright, unmirrored pixels, so the cut comes first. The mirror must precede
    // the turn, as in the editor's transform: after a quarter turn it would flip the picture's
    // other axis.
    if (crop != whole) picture = picture.copy(crop);
    if (request.mirrored) picture = picture.mirrored(true, false);
    if (std::fmod(request.rotationRadians, 2 * M_PI) != 0)
        picture = turned(picture, rotationDegrees(request.rotationRadians));
    QByteArray bytes = encodeJpeg444(picture);
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

QCoro::Task<std::optional<QByteArray>> cropImageBytes(CropRequest request) {
    if (!request.frame) co_return std::nullopt;
    // The worker's closure owns the request, so nothing is shared with the caller while it runs.
    QFuture<std::optional<QByteArray>> future =
        QtConcurrent::run([request = std::move(request)] { return cropImageBytesNow(request); });
    std::optional<QByteArray> result = co_await future;
    co_return result;
}

}  // namespace kelvaro::image_cropper
