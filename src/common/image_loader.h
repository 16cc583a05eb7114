#pragma once
// How a widget gets a picture at a web address without knowing about the network: it is
// handed an ImageLoader and asks it for the address. The loader behind it keeps one copy
// of every picture in the image cache (imageCachePath, common/media_cache.h).

#include <QImageReader>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

namespace kelvaro {

// The local file of the picture, or "" when it cannot be had (not a web address, the
// fetch failed, the answer was not a whole file).
using ImageReady = std::function<void(const QString &localPath)>;

// Asks for the picture at `address` (http or https only). `done` runs exactly once on the
// caller's thread, never before the call returns, and not at all once `context` is gone
// (pass the widget that shows the picture). An empty ImageLoader means pictures at web
// addresses are not shown.
using ImageLoader = std::function<void(const QString &address, QObject *context, ImageReady done)>;

// Whether a picture of these stored sides is past the image reader's allocation limit: Qt
// refuses to decode it whole, so it has to be read at a reduced size (setScaledSize).
inline bool pastImageDecoderLimit(const QSize &stored) {
    const qint64 limitMiB = QImageReader::allocationLimit();
    if (limitMiB <= 0 || !stored.isValid()) return false;
    return qint64(stored.width()) * qint64(stored.height()) * 4 > limitMiB * 1024 * 1024;
}

}  // namespace kelvaro
