#pragma once
// The one cached image loader: a picture at a web address is fetched once into
// "<temp>/cacheimage/<imageCacheName of the address>" and every later request is answered
// from that file. Widgets take it as a plain ImageLoader (common/image_loader.h).

#include <QCoro/QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <vector>

#include "common/image_loader.h"

namespace kelvaro::downloads {

// Larger answers are not taken as pictures (nor written to the disk).
inline constexpr qint64 kMaxCachedImageBytes = 64LL * 1024 * 1024;

struct ImageFetch {
    bool ok = false;
    QString path;
    QString error;
    // The file was there already; nothing was fetched.
    bool fromCache = false;
    // The server has no such picture (404 or 410).
    bool missing = false;
};

// Fetches `url` (http or https) into folder + "/" + cacheName unless that file exists. The
// file appears whole or not at all: a failed or cut fetch leaves nothing behind. A cache
// name that is empty, ".", ".." or holds "/" or "\" is refused, so nothing is written
// outside the folder. The folder is made when missing.
QCoro::Task<ImageFetch> fetchImageToCache(QNetworkAccessManager &nam, QUrl url, QString folder, QString cacheName);

class CachedImageLoader : public QObject {
    Q_OBJECT
public:
    // folder empty: imageCacheFolder().
    explicit CachedImageLoader(QNetworkAccessManager &nam, QString folder = {}, QObject *parent = nullptr);

    // See ImageLoader. Requests for an address already being fetched wait for that fetch; an
    // address the server answered 404 or 410 for is not asked for again while this loader lives.
    void load(const QString &address, QObject *context, ImageReady done);
    // This loader as a plain function; it does nothing once the loader is gone.
    ImageLoader loader();

    QString folder() const { return folder_; }
    // folder + "/" + imageCacheName(address).
    QString cachePath(const QString &address) const;

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hadContext = false;
        ImageReady done;
    };
    QCoro::Task<> run(QString address);
    void answer(Waiter waiter, const QString &path);

    QNetworkAccessManager &nam_;
    QString folder_;
    QHash<QString, std::vector<Waiter>> waiting_;
    // Addresses the server had no picture for, this session: answered "" without asking again.
    QSet<QString> missing_;
};

}  // namespace kelvaro::downloads
