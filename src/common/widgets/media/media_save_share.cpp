/*
 * Copies cached pictures and videos out to the user's folders and hands files to a sharer
 * callback. Saving and sharing first pick a cache by whether the address is a picture, then stop
 * if the file is not there; nothing is downloaded. Copies go through copyMediaAs, which reuses an
 * existing target, so repeating an action makes no second file.
 */
#include "common/widgets/media/media_save_share.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "common/app_folders.h"
#include "common/media_cache.h"
#include "common/widgets/toast.h"

namespace kelvaro {

namespace {

// The picture is copied into Documents/kelvaro and offered with its own MIME type.
std::optional<QString> sharePicture(const media::FileSharer &share, const QString &address) {
    const QString source = imageCachePath(address);
    if (!QFile::exists(source)) return std::nullopt;
    const QString folder = kelvaroDocumentsFolder();
    if (folder.isEmpty()) {
        qWarning().noquote() << "cannot make the documents folder for sharing";
        return std::nullopt;
    }
    const auto copy = copyMediaOnce(source, folder, address);
    if (!copy) return std::nullopt;
    // fileExtension includes the dot, which mid(1) drops: ".png" gives "image/png". Without a
    // sharer the copy is still made and its path returned.
    if (share) share(*copy, QStringLiteral("image/") + fileExtension(address).mid(1));
    return copy;
}

std::optional<QString> shareVideoFrom(const media::FileSharer &share, const QString &path) {
    // Videos are offered from where they lie, with no copy made.
    if (!QFile::exists(path)) return std::nullopt;
    if (share) share(path, QStringLiteral("video/mp4"));
    return path;
}

}  // namespace

std::optional<QString> copyMediaOnce(const QString &source, const QString &folder, const QString &address) {
    return copyMediaAs(source, folder, mediaCacheName(address));
}

QString savedMediaName(const QString &address) {
    static const QStringList videos = {QStringLiteral(".mp4"), QStringLiteral(".mov"), QStringLiteral(".m4v"),
                                       QStringLiteral(".webm")};
    const QString lower = fileExtension(address).toLower();
    if (isImagePath(address)) return imageCacheName(address) + lower;
    // An address ending in ".MOV" keeps ".mov", while one ending in ".avi" gets ".mp4"; only the
    // name changes, not the content.
    return imageCacheName(address) + (videos.contains(lower) ? lower : QStringLiteral(".mp4"));
}

std::optional<QString> copyMediaAs(const QString &source, const QString &folder, const QString &name) {
    const QString target = folder + QLatin1Char('/') + name;
    // Checked before the source is opened, so an earlier copy is returned even when the source has
    // gone.
    if (QFile::exists(target)) return target;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = in.readAll();
    QFile out(target);
    // A short write counts as a failure too.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        qWarning().noquote() << "cannot write" << target << out.errorString();
        // A partial file left behind would pass the exists test on the next call and be taken for
        // a finished copy.
        out.remove();
        return std::nullopt;
    }
    return target;
}

MediaSaveOutcome saveMediaItem(const QString &address) {
    const QString folder = kelvaroDownloadsFolder();
    if (folder.isEmpty()) {
        qWarning().noquote() << "cannot make the downloads folder";
        return MediaSaveOutcome::failed;
    }
    // The same test as the viewer's: a ".PNG" it shows as a picture is saved as one.
    const bool picture = isImagePath(address);
    const QString source = picture ? imageCachePath(address)
                                   : videoCacheFolder() + QLatin1Char('/') + mediaCacheName(address);
    // Reported only through the result, with no toast or warning.
    if (!QFile::exists(source)) return MediaSaveOutcome::notCached;
    // An earlier saved copy counts as success, so saving again shows the toast again.
    if (!copyMediaAs(source, folder, savedMediaName(address))) return MediaSaveOutcome::failed;
    showToast(picture ? kPictureSavedMessage : kVideoSavedMessage);
    return picture ? MediaSaveOutcome::picture : MediaSaveOutcome::video;
}

void saveMediaItemAfterDelay(QWidget *page, const QString &address) {
    if (page == nullptr) return;
    QPointer<QWidget> guard(page);
    // With the page as context, Qt drops the timer if the page is destroyed first. The address is
    // captured by value because the caller's string may be gone by then.
    QTimer::singleShot(300, page, [guard, address] {
        if (guard && guard->isVisible()) saveMediaItem(address);
    });
}

std::optional<QString> shareMediaItem(const media::FileSharer &share, const QString &address) {
    if (isImagePath(address)) return sharePicture(share, address);
    return shareVideoFrom(share, videoCacheFolder() + QLatin1Char('/') + mediaCacheName(address));
}

std::optional<QString> shareViewedMedia(const media::FileSharer &share, const QString &address) {
    if (isImagePath(address)) return sharePicture(share, address);
    // Differs from shareMediaItem only in the folder videos are looked up in; pictures take the
    // same path.
    return shareVideoFrom(share, cacheFolder() + QLatin1Char('/') + mediaCacheName(address));
}

}  // namespace kelvaro
