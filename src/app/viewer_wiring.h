#pragma once
// What the screens that open the media viewers hand them: the app-wide picture loader, the
// player pool with the video cache, and the system share sheet.

#include "common/media/viewer_media.h"

namespace kelvaro::app {

class AppServices;

media::ViewerMedia viewerMediaFor(AppServices &services);

}  // namespace kelvaro::app
