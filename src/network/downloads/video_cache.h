#pragma once
// A property file's video plays from its cached copy when that is whole; otherwise the remote
// address plays at once while a ranged download fills the copy, and the player moves over to
// the copy, at the same position, when the download ends.

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "common/media/media_player.h"
#include "common/media/media_player_pool.h"
#include "network/downloads/file_download.h"

namespace kelvaro::downloads {

// The working values of the viewer's video page.
struct VideoPage {
    QString remoteAddress;
    QString cachePath;
    QPointer<media::MediaPlayer> player;
    // The app-wide pool the page's player takes part in: its video pauses whatever else plays.
    media::MediaPlayerPool *pool = nullptr;
    QString poolKey = QStringLiteral("video");
    bool opened = false;
    bool sourceOpened = false;
    // 0 to 100.
    double downloadPercent = 0;
    // The page's state update.
    std::function<void()> refresh;
    // Tells when the switch to the copy happened (tests and the page may listen).
    std::function<void(qint64 positionMs)> onSwitched;
};

// `VideoCachePath`: the "cachevideo" folder of the temporary folder (made when missing) and
// mediaCacheName of the address.
QString videoCachePath(const QString &remoteAddress);

QCoro::Task<qint64> fetchRemoteVideoSize(QNetworkAccessManager &nam, QString remoteAddress);

// Opens the source in the page's player with play on and sets the page's opened flags.
void openVideoSource(VideoPage &page, const QString &source);

// The ranged download of the copy from its current length; returns at once.
void downloadVideoToCache(QNetworkAccessManager &nam, std::function<void()> onDone,
                          std::function<void(qint64 received, qint64 total)> onProgress, QString cachePath,
                          QString remoteAddress);

// Starts the page's video (see above); returns at once. The page is held weakly.
void openVideoWithCache(QNetworkAccessManager &nam, const std::shared_ptr<VideoPage> &page);

// The download's done callback: reopens the player on the copy and seeks it to where it was.
QCoro::Task<> switchToCachedVideo(std::weak_ptr<VideoPage> page);

}  // namespace kelvaro::downloads
