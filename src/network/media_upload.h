#pragma once
// Uploading the media of editors, the profile, file notes and chats: a file or a block of
// bytes, with photos shrunk on a worker thread first.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "common/media_upload_link.h"
#include "network/api_hub.h"
#include "network/multipart_uploader.h"

namespace kelvaro {

// The folder "temp" of the application-support folder, made when missing.
QString uploadTempFolder();

// Shrinks a photo before upload and writes it as a JPEG of quality 60 into the target folder
// ("img_" + milliseconds + a unique suffix + ".jpg"). Gives its path, or none when the file
// is not an image that can be decoded. Runs on a worker thread; the caller's loop stays free.
QCoro::Task<std::optional<QString>> compressImageForUpload(QString imagePath, QString targetFolder);

// The same work, synchronously, for the worker. A photo too large for the image reader to decode
// whole is decoded straight at its shrunk size.
std::optional<QString> shrinkImageFile(const QString &imagePath, const QString &targetFolder);

// The picture's sides pass the image reader's allocation limit: it cannot be decoded whole.
bool pictureFileTooLarge(const QString &imagePath);
inline const QString kPictureTooLargeMessage =
    QStringLiteral("این تصویر بزرگ‌تر از آن است که برنامه بتواند بازش کند؛ آن را کوچک‌تر کنید و دوباره بفرستید.");

class MediaUploader {
public:
    // The signed-in user's tokens; none when nobody is signed in.
    using TokenSource = std::function<std::optional<SessionTokens>()>;

    MediaUploader(ApiHub &hub, TokenSource currentTokens);

    // Uploads the file at `path`, or else `bytes` through a temporary ".jpg" file that is
    // removed afterwards. Gives the location, or none (also when neither is given).
    QCoro::Task<std::optional<QString>> uploadFileOrBytes(int type, std::optional<QString> path,
                                                          std::optional<QByteArray> bytes,
                                                          UploadCallbacks callbacks);

    struct MediaItem {
        std::optional<QString> path;
        std::optional<QByteArray> bytes;
        bool shrink = false;  // a photo that may be made smaller first
        int kind = 2;
    };

    // One media item of a tile: shrinks it when asked (reporting the shrinking through
    // onShrinking), reports progress 0 of the file's size, uploads it and removes the shrunk
    // copy afterwards. A photo that cannot be decoded has no path left and gives none.
    QCoro::Task<std::optional<QString>> uploadMedia(MediaItem item, UploadCallbacks callbacks,
                                                    std::function<void(bool)> onShrinking = {});

private:
    ApiHub &m_hub;
    TokenSource m_currentTokens;
};

// What an upload started through a tile gives its caller: the key, or none.
using MediaUploadCompletion = std::function<void(const std::optional<QString> &key)>;

// Uploads the item of the tile the link holds, reporting to that tile: status 0, "compressing"
// while a picked picture is shrunk, progress, then status 1 with a key or 2 without (no 2 when
// the item was removed meanwhile: its cancelRequested also stops the transfer). Returns at once
// and reports nothing when the link holds no mounted tile; gives none to the completion at once
// when the item is already uploading. The completion runs exactly once for an upload it started,
// after the item's uploading flag is cleared. The service is shared so a closed editor cannot
// pull it out from under a running upload.
QCoro::Task<std::optional<QString>> uploadMediaItem(std::shared_ptr<MediaUploader> media, MediaUploadLinkRef link,
                                                    MediaUploadCompletion completion);

}  // namespace kelvaro
