#pragma once
// Saving a shown medium into Downloads/kelvaro and sharing it from Documents/kelvaro. Only media
// already in one of the local caches are saved or shared; any other is skipped silently.

#include <QString>
#include <optional>

#include "common/media/viewer_media.h"

class QWidget;

namespace kelvaro {

inline const QString kPictureSavedMessage = QStringLiteral("تصویر فایل در پوشه Downloads ذخیره شد.");
inline const QString kVideoSavedMessage = QStringLiteral("ویدئو در پوشه Downloads ذخیره شد.");

enum class MediaSaveOutcome { notCached, picture, video, failed };

// The copy of `source` in `folder` named mediaCacheName(address); an existing copy is kept as it
// is. None when the source is missing or the copy cannot be written.
std::optional<QString> copyMediaOnce(const QString &source, const QString &folder, const QString &address);
// The same under a given file name.
std::optional<QString> copyMediaAs(const QString &source, const QString &folder, const QString &name);

// The name a saved medium takes in Downloads: the cache key of the address and an allowed
// extension in lower case (a picture's own, see isImagePath; ".mp4", ".mov", ".m4v", ".webm" for
// videos, any other video ".mp4"). A name the server chose never reaches the folder.
QString savedMediaName(const QString &address);

// Downloads/kelvaro. What isImagePath takes for a picture (in any case) comes from the picture
// cache; anything else is a video from the video cache. A saved copy shows its toast.
MediaSaveOutcome saveMediaItem(const QString &address);
// Waits 300 ms, then saves when `page` is still there and shown.
void saveMediaItemAfterDelay(QWidget *page, const QString &address);

// The property file's viewer: a picture is copied to Documents/kelvaro and shared from there; a
// video is shared from the video cache as "video/mp4". Gives the shared path.
std::optional<QString> shareMediaItem(const media::FileSharer &share, const QString &address);
// The notes viewer: as shareMediaItem, but a video comes from the download cache.
std::optional<QString> shareViewedMedia(const media::FileSharer &share, const QString &address);

}  // namespace kelvaro
