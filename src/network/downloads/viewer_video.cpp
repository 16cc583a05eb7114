/*
 * Adapts the video cache to the viewers' opener: each opening gets its own page state, whose
 * refresh is translated into the opening's callbacks.
 */
#include "network/downloads/viewer_video.h"

#include "network/downloads/video_cache.h"

namespace kelvaro::downloads {

media::VideoOpener viewerVideoOpener(QNetworkAccessManager &nam, media::MediaPlayerPool *pool) {
    QNetworkAccessManager *network = &nam;
    return [network, pool](media::VideoOpening opening) -> std::shared_ptr<void> {
        auto page = std::make_shared<VideoPage>();
        page->remoteAddress = opening.address;
        page->player = opening.player;
        page->pool = pool;
        // The page owns the refresh function, so a strong pointer inside it would keep the page
        // alive forever.
        std::weak_ptr<VideoPage> weak = page;
        // Copied into the mutable lambda, where it lasts between calls, so opened() is reported
        // once.
        bool told = false;
        page->refresh = [weak, told, opening]() mutable {
            auto p = weak.lock();
            if (!p) return;
            if (p->sourceOpened && !told) {
                told = true;
                if (opening.opened) opening.opened();
            }
            if (opening.progress) opening.progress(p->downloadPercent);
        };
        openVideoWithCache(*network, page);
        // The caller's handle is what keeps the page alive; dropping it stops the reports.
        return page;
    };
}

}  // namespace kelvaro::downloads
