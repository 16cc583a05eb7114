#include "common/media/viewer_media.h"

#include <QImageReader>
#include <QTimer>

namespace kelvaro::media {

void loadViewerImage(const ViewerMedia &media, const QString &address, QObject *receiver,
                     std::function<void(const QImage &)> done) {
    if (media.loadImage) {
        media.loadImage(address, receiver, std::move(done));
        return;
    }
    // No loader: only local files can be shown; answer on the next turn as a loader would.
    QTimer::singleShot(0, receiver, [address, done = std::move(done)] {
        QImage image;
        if (!address.startsWith(QLatin1String("http"))) {
            QImageReader reader(address);
            reader.setAutoTransform(true);
            image = reader.read();
        }
        done(image);
    });
}

void disposeAllPlayers(MediaPlayerPool &pool) {
    pool.clearPlayers();
}

void disposePlayersWhenGone(QObject *view, MediaPlayerPool *pool) {
    if (view == nullptr || pool == nullptr) return;
    QObject::connect(view, &QObject::destroyed, [pool] { disposeAllPlayers(*pool); });
}

}  // namespace kelvaro::media
