#pragma once
// People's pictures through the media cache (in the test's sandbox), as the application has
// them: a test that shows ProfilePictures at web addresses keeps one of these while it runs.

#include <QNetworkAccessManager>

#include "common/widgets/profile_picture.h"
#include "network/downloads/image_cache.h"

namespace kelvaro::test {

struct CachedPictures {
    QNetworkAccessManager network;
    downloads::CachedImageLoader images{network};
    ProfilePictureLoaderScope scope{images.loader()};
};

}  // namespace kelvaro::test
