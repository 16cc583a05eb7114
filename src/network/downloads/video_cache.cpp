/*
 * Plays a video from its cached copy when the copy is as long as the remote file, and otherwise
 * streams it while the copy is completed. Opening first asks for the remote size, then picks the
 * source; the end of the download triggers the switch to the copy. The page is held weakly across
 * each wait, so closing the viewer ends the updates, though a download already started goes on
 * filling the copy.
 */
#include "network/downloads/video_cache.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "common/media_cache.h"

namespace kelvaro::downloads {

namespace {

// Limits each single wait for a duration signal, not the whole switch.
constexpr auto kDurationWait = std::chrono::seconds(20);

QCoro::Task<> openWithCache(QNetworkAccessManager *nam, std::weak_ptr<VideoPage> weak) {
    QString remote;
    QString cache;
    if (auto page = weak.lock()) {
        remote = page->remoteAddress;
        // Stored in the page because the later switch reads the path from there.
        page->cachePath = videoCachePath(remote);
        cache = page->cachePath;
    } else {
        co_return;
    }
    const QFileInfo info(cache);
    const qint64 local = info.exists() ? info.size() : 0;
    auto sizeTask = fetchRemoteVideoSize(*nam, remote);
    const qint64 remoteSize = co_await std::move(sizeTask);
    // Locked anew after the wait, because the viewer may have closed the page while the size was
    // being asked.
    auto page = weak.lock();
    if (!page) co_return;
    // With a remote size of 8000000, a copy of 8000000 bytes plays from disk, while one of 3000000
    // streams and is continued. An empty copy never counts as whole.
    if (local > 0 && local == remoteSize) {
        openVideoSource(*page, cache);
        co_return;
    }
    openVideoSource(*page, remote);
    auto onProgress = [weak](qint64 received, qint64 total) {
        auto p = weak.lock();
        // Without a known total there is no percentage, and the last value stays. 250 of 1000
        // bytes give 25.0.
        if (!p || total <= 0) return;
        p->downloadPercent = static_cast<double>(received) / static_cast<double>(total) * 100.0;
        if (p->refresh) p->refresh();
    };
    auto onDone = [weak] { switchToCachedVideo(weak); };
    downloadVideoToCache(*nam, onDone, onProgress, cache, remote);
}

}  // namespace

QString videoCachePath(const QString &remoteAddress) {
    const QString folder = videoCacheFolder();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + mediaCacheName(remoteAddress);
}

QCoro::Task<qint64> fetchRemoteVideoSize(QNetworkAccessManager &nam, QString remoteAddress) {
    auto task = fetchRemoteSize(nam, QUrl(remoteAddress));
    co_return co_await std::move(task);
}

void openVideoSource(VideoPage &page, const QString &source) {
    if (page.pool != nullptr && page.player) {
        // The player joins the pool under its key before the others are paused, and both come
        // before playback starts.
        page.pool->attach(page.poolKey, page.player);
        page.pool->pauseOtherPlayers(page.poolKey);
    }
    if (page.player) page.player->open(source, true);
    page.opened = true;
    page.sourceOpened = true;
    if (page.refresh) page.refresh();
}

void downloadVideoToCache(QNetworkAccessManager &nam, std::function<void()> onDone,
                          std::function<void(qint64, qint64)> onProgress, QString cachePath, QString remoteAddress) {
    const QFileInfo info(cachePath);
    RangedDownload job;
    job.url = QUrl(remoteAddress);
    job.path = cachePath;
    // The existing length is the offset to continue from: a copy of 3000000 bytes starts there, a
    // missing one at 0.
    job.start = info.exists() ? info.size() : 0;
    if (onProgress) job.onProgress = [onProgress](qint64 received, qint64 total, double) { onProgress(received, total); };
    if (onDone) job.onDone = [onDone](const QString &) { onDone(); };
    // A failed download leaves the remote address playing; the next opening resumes it.
    job.onError = [](const QString &error) { qWarning().noquote() << "video download failed:" << error; };
    (void)downloadWithRange(nam, std::move(job));
}

void openVideoWithCache(QNetworkAccessManager &nam, const std::shared_ptr<VideoPage> &page) {
    if (!page) return;
    openWithCache(&nam, page);
}

QCoro::Task<> switchToCachedVideo(std::weak_ptr<VideoPage> weak) {
    auto page = weak.lock();
    if (!page || !page->player) co_return;
    QPointer<media::MediaPlayer> player = page->player;
    // Must be read before the player is reopened, since opening a new source loses the old
    // position.
    const qint64 position = player->position();
    const QString cache = page->cachePath;
    // Gives up the strong reference, so the wait below does not keep a closed page alive.
    page.reset();
    player->open(cache, true);
    // Seeking needs loaded media, and a positive duration is the sign of it. The signal may also
    // arrive with 0, hence the loop; a timeout gives an empty result and ends it.
    while (player && player->duration() <= 0) {
        const auto changed = co_await qCoro(player.data(), &media::MediaPlayer::durationChanged, kDurationWait);
        if (!changed) break;
    }
    // Without a duration the copy stays open unsought, and onSwitched is not called.
    if (!player || player->duration() <= 0) co_return;
    player->seek(position);
    qInfo().noquote() << QStringLiteral("✅ Switched to cached file at ") + media::durationText(position);
    if (auto p = weak.lock(); p && p->onSwitched) p->onSwitched(position);
}

}  // namespace kelvaro::downloads
