#pragma once
// The viewers' video opener over the video cache: the copy plays when whole, else the address
// plays while the copy downloads.

#include <QNetworkAccessManager>

#include "common/media/viewer_media.h"

namespace kelvaro::downloads {

media::VideoOpener viewerVideoOpener(QNetworkAccessManager &nam, media::MediaPlayerPool *pool);

}  // namespace kelvaro::downloads
