#pragma once
// What the media viewers need from outside the kit: the picture loader, the video cache with its
// player, the player pool and the share sheet. The screen that opens a viewer fills this in; the
// kit itself reaches no network and no platform code.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "common/image_loader.h"
#include "common/media/media_player.h"
#include "common/media/media_player_pool.h"

namespace kelvaro::media {

// One video opening of a viewer page.
struct VideoOpening {
    MediaPlayer *player = nullptr;
    QString address;
    // The copy's download, 0 to 100, while the address plays remote.
    std::function<void(double percent)> progress;
    // The player has been told to open a source.
    std::function<void()> opened;
};
// Starts the opening and returns at once; the handle keeps it alive (dropping it silences it).
using VideoOpener = std::function<std::shared_ptr<void>(VideoOpening)>;

// Offers one local file to other programs with its MIME type ("image/jpg", "video/mp4").
using FileSharer = std::function<void(const QString &path, const QString &mimeType)>;

struct ViewerMedia {
    // The cached picture loader for web addresses.
    ImageLoader loadImage;
    VideoOpener openVideo;
    // Where a video page's player comes from and which it joins (one medium plays at a time).
    MediaPlayerPool *pool = nullptr;
    FileSharer share;
};

// The picture at a web address through the loader, a local path read directly; `done` runs later
// (not once `receiver` is gone) with the picture upright, or a null image when it cannot be had.
void loadViewerImage(const ViewerMedia &media, const QString &address, QObject *receiver,
                     std::function<void(const QImage &)> done);

// A conversation view's players: every pooled player is released when the view goes.
void disposeAllPlayers(MediaPlayerPool &pool);
void disposePlayersWhenGone(QObject *view, MediaPlayerPool *pool);

}  // namespace kelvaro::media
