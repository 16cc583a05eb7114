/*
 * Serves pictures from a folder on disk and downloads those that are not there yet. A load request
 * is tried against the address check, the file on disk, the set of missing addresses and the table
 * of running fetches, in that order, and starts a fetch only when none of these settles it. When
 * the fetch ends, its waiters leave the table together and are answered through the event loop.
 * The table and the set have no lock, so calls belong on the loader's own thread.
 */
#include "network/downloads/image_cache.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <memory>

#include "common/config.h"
#include "common/media_cache.h"
#include "common/reply_abort.h"

namespace kelvaro::downloads {

namespace {

// Accepts a single path component only: "a..b.png" passes, while "a/b.png" and ".." do not.
bool plainCacheName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool webAddress(const QUrl &url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

}  // namespace

// The address, folder and name are taken by value because they are used again after the wait, when
// the caller's strings may be gone. The access manager is a reference and must outlive the fetch.
QCoro::Task<ImageFetch> fetchImageToCache(QNetworkAccessManager &nam, QUrl url, QString folder,
                                          QString cacheName) {
    ImageFetch out;
    if (!plainCacheName(cacheName)) {
        out.error = QStringLiteral("bad cache name for a picture: ") + cacheName;
        co_return out;
    }
    if (!webAddress(url)) {
        out.error = QStringLiteral("not a web address: ") + url.toString();
        co_return out;
    }
    if (!QDir().mkpath(folder)) {
        out.error = QStringLiteral("cannot make ") + folder;
        co_return out;
    }
    const QString path = folder + QLatin1Char('/') + cacheName;
    if (QFileInfo(path).isFile()) {
        out.ok = true;
        out.path = path;
        out.fromCache = true;
        co_return out;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A stalled transfer is aborted and the reply then finishes with an error, so the wait below
    // cannot hang on a silent server.
    request.setTransferTimeout(static_cast<int>(config::requestTimeout().count()));
    QNetworkReply *reply = nam.get(request);
    // Covers each co_return below. The deletion is deferred because the coroutine may be resumed
    // from the reply's own finished signal.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply,
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 got, qint64 total) {
        // Qt reports a total of -1 when the length is unknown, so then only the received bytes
        // count. An announced 100 MiB is stopped at the first progress signal, while exactly
        // 67108864 bytes still pass.
        if (*tooLarge || (got <= kMaxCachedImageBytes && total <= kMaxCachedImageBytes)) return;
        *tooLarge = true;
        // Not from inside the reply's own signal.
        QMetaObject::invokeMethod(reply, [reply] { abortRunningReply(reply); }, Qt::QueuedConnection);
    });
    co_await reply;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the reply's error, since the abort itself sets one and would hide the real
    // reason.
    if (*tooLarge) {
        out.error = QStringLiteral("picture larger than allowed: ") + url.toString();
        co_return out;
    }
    if (reply->error() != QNetworkReply::NoError) {
        out.error = reply->errorString();
        // Qt reports 404 and 410 as reply errors, so both arrive in this branch; timeouts and
        // other failures leave the flag false and may be tried again.
        out.missing = status == 404 || status == 410;
        co_return out;
    }
    if (status != 200) {
        out.error = QStringLiteral("Unexpected status code ") + QString::number(status);
        co_return out;
    }
    const QByteArray body = reply->readAll();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // With 5000 bytes announced and 4200 received the picture is refused. Without a length header
    // only an empty body is.
    if (body.isEmpty() || (announced.isValid() && announced.toLongLong() != body.size())) {
        out.error = QStringLiteral("incomplete picture: ") + url.toString();
        co_return out;
    }
    // Another request may have filled the file meanwhile; the copy on disk stays as it is.
    if (QFileInfo(path).isFile()) {
        out.ok = true;
        out.path = path;
        co_return out;
    }
    QSaveFile file(path);
    // QSaveFile fills a temporary file and renames it on commit. The fallback would write straight
    // into the target, and a half-written file there would later count as a cached picture.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        out.error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
        co_return out;
    }
    out.ok = true;
    out.path = path;
    co_return out;
}

CachedImageLoader::CachedImageLoader(QNetworkAccessManager &nam, QString folder, QObject *parent)
    : QObject(parent), nam_(nam), folder_(folder.isEmpty() ? imageCacheFolder() : std::move(folder)) {}

QString CachedImageLoader::cachePath(const QString &address) const {
    return folder_ + QLatin1Char('/') + imageCacheName(address);
}

// The loader is the context of the queued call, so answers still pending when it is destroyed are
// dropped.
void CachedImageLoader::answer(Waiter waiter, const QString &path) {
    // Always later: a caller never hears back while it is still inside load().
    QMetaObject::invokeMethod(
        this,
        [waiter = std::move(waiter), path] {
            // A null pointer alone could also mean that no context was given; the flag tells that
            // case from a context that has since been destroyed.
            if (waiter.hadContext && !waiter.context) return;
            if (waiter.done) waiter.done(path);
        },
        Qt::QueuedConnection);
}

void CachedImageLoader::load(const QString &address, QObject *context, ImageReady done) {
    Waiter waiter{context, context != nullptr, std::move(done)};
    if (!webAddress(QUrl(address))) {
        answer(std::move(waiter), QString());
        return;
    }
    const QString path = cachePath(address);
    if (QFileInfo(path).isFile()) {
        answer(std::move(waiter), path);
        return;
    }
    // The server said it has no such picture: not asked again by every view that shows it.
    if (missing_.contains(address)) {
        answer(std::move(waiter), QString());
        return;
    }
    // Three views asking for one address during its fetch cause one request and get three answers.
    auto it = waiting_.find(address);
    if (it != waiting_.end()) {
        it->push_back(std::move(waiter));
        return;
    }
    std::vector<Waiter> first;
    first.push_back(std::move(waiter));
    // Must come before run(), which executes at once up to its first wait. A fetch that fails
    // without waiting, say because the folder cannot be made, would otherwise find no waiters to
    // answer.
    waiting_.insert(address, std::move(first));
    run(address);
}

QCoro::Task<> CachedImageLoader::run(QString address) {
    QPointer<CachedImageLoader> self(this);
    auto task = fetchImageToCache(nam_, QUrl(address), folder_, imageCacheName(address));
    const ImageFetch fetched = co_await std::move(task);
    // The loader may have been destroyed during the wait, so no member is touched before this
    // test.
    if (!self) co_return;
    if (!fetched.ok) qWarning().noquote() << "picture not loaded:" << fetched.error;
    if (fetched.missing) missing_.insert(address);
    // The entry is removed before the answers go out, so a later load() of a failed address starts
    // a fresh fetch instead of joining a finished one.
    std::vector<Waiter> waiters = waiting_.take(address);
    for (Waiter &w : waiters) answer(std::move(w), fetched.ok ? fetched.path : QString());
}

ImageLoader CachedImageLoader::loader() {
    return [self = QPointer<CachedImageLoader>(this)](const QString &address, QObject *context, ImageReady done) {
        if (self) self->load(address, context, std::move(done));
    };
}

}  // namespace kelvaro::downloads
