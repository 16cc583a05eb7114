/*
 * Bundles the app-wide picture loader, player pool, video opener and share function into one value
 * for the media viewers.
 */
#include "app/viewer_wiring.h"

#include "app/app_services.h"
#include "network/downloads/viewer_video.h"
#include "platform/share_sheet.h"

namespace kelvaro::app {

media::ViewerMedia viewerMediaFor(AppServices &services) {
    media::ViewerMedia media;
    media.loadImage = services.images.loader();
    media.pool = services.players.get();
    // Uses media.pool, so the pool has to be set first.
    media.openVideo = downloads::viewerVideoOpener(services.network, media.pool);
    media.share = [](const QString &path, const QString &mimeType) { platform::shareFiles({{path, mimeType}}); };
    return media;
}

}  // namespace kelvaro::app
