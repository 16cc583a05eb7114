#include "common/media/viewer_media.h"

#include <QImageReader>
#include <QTimer>

namespace kelvaro::media {

namespace {

QImage readPicture(const QString &path) {
    if (path.isEmpty()) return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A photo too large to decode whole is shown at a size the reader takes (and a screen shows).
    const QSize stored = reader.size();
    if (pastImageDecoderLimit(stored)) reader.setScaledSize(stored.scaled(4096, 4096, Qt::KeepAspectRatio));
    return reader.read();
}

}  // namespace

void loadViewerImage(const ViewerMedia &media, const QString &address, QObject *receiver,
                     std::function<void(const QImage &)> done) {
    const bool web = address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
    if (web && media.loadImage) {
        media.loadImage(address, receiver, [done = std::move(done)](const QString &path) { done(readPicture(path)); });
        return;
    }
    // A local file, or no loader: answered on the next turn, as the loader would.
    QTimer::singleShot(0, receiver, [address, web, done = std::move(done)] { done(web ? QImage() : readPicture(address)); });
}

void disposeAllPlayers(MediaPlayerPool &pool) {
    pool.clearPlayers();
}

void disposePlayersWhenGone(QObject *view, MediaPlayerPool *pool) {
    if (view == nullptr || pool == nullptr) return;
    QObject::connect(view, &QObject::destroyed, [pool] { disposeAllPlayers(*pool); });
}

}  // namespace kelvaro::media
