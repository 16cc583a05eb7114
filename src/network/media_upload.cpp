/*
 * Carries one media item from its tile to the multipart uploader. uploadMediaItem starts from the
 * mounted tile, uploadMedia shrinks a photo when asked, and uploadFileOrBytes gives
 * uploadFileParts a file on disk, writing bytes to a temporary one first. The decoding and scaling
 * run on a worker thread through compressImageForUpload. A temporary file is removed by the method
 * that asked for it, once the transfer has ended.
 */
#include "network/media_upload.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/image_loader.h"

namespace kelvaro {

namespace {

constexpr int kJpegQuality = 60;

// A name that starts with the given prefix and the current time and cannot clash with a
// file written in the same millisecond.
std::optional<QString> reserveFile(const QString &folder, const QString &prefix) {
    QTemporaryFile file(folder + QLatin1Char('/') + prefix +
                        QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral("_XXXXXX.jpg"));
    // The empty file has to stay on disk after this object is gone, because its presence keeps the
    // name taken. The caller writes over it and is responsible for removing it.
    file.setAutoRemove(false);
    if (!file.open()) return std::nullopt;
    return file.fileName();
}

}  // namespace

QString uploadTempFolder() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/temp");
    QDir().mkpath(folder);
    return folder;
}

namespace {

// What the shrinking makes of a photo whose stored sides are W × H and whose file is K KiB:
// kept as it is, or scaled to `width` (a width of the stored image).
struct ShrinkPlan {
    bool scale = false;
    int width = 0;
};

// Picks target sides from the shape (short side over long side) and the long side's length, then
// derives T, the size in KiB below which the file is not worth shrinking. The default plan means
// keep the picture.
ShrinkPlan shrinkPlan(double W, double H, double K) {
    const double evenW = std::ceil(W / 2) * 2;
    const double evenH = std::ceil(H / 2) * 2;
    const bool landscape = H < W;
    const double L = landscape ? W : H;
    const double S = landscape ? H : W;
    const double scale = S / L;

    bool unchanged = false;
    double tL = L;
    double tS = S;
    double T = 0;
    double minimum = 100;
    if (scale > 0.5625) {
        if (L < 1664) {
            if (K < 150) {
                unchanged = true;
            } else {
                tL = evenH;
                tS = evenW;
            }
            T = L * S / (1664.0 * 1664.0) * 150;
            minimum = 60;
        } else if (L < 4990) {
            // 4000 × 3000 halves to 2000 × 1500, and T is 3,000,000 / 6,225,025 × 300, about 145
            // KiB. A file of 3000 KiB is scaled to width 2000; the same photo at 120 KiB is kept.
            tL = L / 2;
            tS = S / 2;
            T = tL * tS / 6225025.0 * 300;
            minimum = 60;
        } else if (L < 10240) {
            tL = L / 4;
            tS = S / 4;
            T = tL * tS / 6553600.0 * 300;
        } else {
            const double m = std::floor(L / 1280);
            tL = L / m;
            tS = S / m;
            T = tL * tS / 6553600.0 * 300;
        }
    } else if (scale >= 0.5) {
        // Shapes from 1:2 up to and including 9:16 come here. 1920 × 1080 gives m = 1 and T =
        // 112.5, so a larger file keeps its sides but still gets a scaling plan, to width 1920.
        if (L < 1280 && K < 200) {
            unchanged = true;
        } else {
            const double m = std::max(1.0, std::floor(L / 1280));
            tL = L / m;
            tS = S / m;
        }
        T = tL * tS / 3686400.0 * 200;
    } else {
        // For long strips, m brings the short side down to 1280 at most: 2000 × 8000 has scale
        // 0.25, so m = ceil(8000 / 5120) = 2 and the result is 1000 × 4000.
        const double m = std::ceil(L / (1280 / scale));
        tL = L / m;
        tS = S / m;
        T = tL * tS / ((1280 / scale) * 1280) * 500;
    }
    // The floor keeps small pictures from getting a tiny limit: 1800 × 1200 computes T as about
    // 26, which becomes 60, so a 50 KiB file is left alone.
    T = std::max(T, minimum);
    if (unchanged || K < T) return {};
    // The stored width is the long side of a landscape photo and the short side of a portrait one,
    // so the caller can scale by width in both cases.
    return {true, std::max(1, static_cast<int>(landscape ? tL : tS))};
}

}  // namespace

std::optional<QString> shrinkImageFile(const QString &imagePath, const QString &targetFolder) {
    QImageReader reader(imagePath);
    // The orientation mark is applied here; W and H below are the stored sides.
    reader.setAutoTransform(true);
    const double K = static_cast<double>(QFileInfo(imagePath).size()) / 1024.0;
    const QSize stored = reader.size();
    QImage out;
    if (pastImageDecoderLimit(stored)) {
        // Too large to decode whole: the reader makes the shrunk picture itself.
        const ShrinkPlan plan = shrinkPlan(stored.width(), stored.height(), K);
        const int width = plan.scale ? plan.width : stored.width();
        const int height = std::max(1, int(std::lround(double(stored.height()) * width / stored.width())));
        // The reader scales before it applies the orientation, so the stored sides are used here
        // without a check for a turn. For 20000 × 15000 and a width of 1333 the height is 999.75,
        // rounded to 1000.
        reader.setScaledSize(QSize(width, height));
        out = reader.read();
        if (out.isNull()) return std::nullopt;
    } else {
        const QImage oriented = reader.read();
        if (oriented.isNull()) return std::nullopt;
        // This flag is part of every quarter-turn orientation, mirrored ones and 270 degrees
        // included, so one test covers them all.
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        // Undoes the swap of the turn: a photo stored as 4000 × 3000 comes out as 3000 × 4000, and
        // W is 4000 again. A planned width of 2000 then becomes the height, giving 1500 × 2000.
        const double W = turned ? oriented.height() : oriented.width();
        const double H = turned ? oriented.width() : oriented.height();
        const ShrinkPlan plan = shrinkPlan(W, H, K);
        // A picture that keeps its sides is still written again below as a JPEG, with its
        // orientation already applied to the pixels.
        out = oriented;
        // The target is a width of the stored image; after a quarter turn it is the height.
        if (plan.scale)
            out = turned ? oriented.scaledToHeight(plan.width, Qt::SmoothTransformation)
                         : oriented.scaledToWidth(plan.width, Qt::SmoothTransformation);
    }
    const std::optional<QString> output = reserveFile(targetFolder, QStringLiteral("img_"));
    if (!output) return std::nullopt;
    if (!out.save(*output, "JPG", kJpegQuality)) {
        // reserveFile has already created the file, so a failed save would otherwise leave an
        // empty or partial one behind.
        QFile::remove(*output);
        return std::nullopt;
    }
    return output;
}

// Asks the reader for the size alone, without decoding the pixels, so it is cheap enough to call
// after a failed shrink to find the reason.
bool pictureFileTooLarge(const QString &imagePath) {
    return pastImageDecoderLimit(QImageReader(imagePath).size());
}

QCoro::Task<std::optional<QString>> compressImageForUpload(QString imagePath, QString targetFolder) {
    // The future is named: this compiler mishandles a capturing lambda's temporary inside co_await.
    QFuture<std::optional<QString>> work =
        QtConcurrent::run([imagePath, targetFolder] { return shrinkImageFile(imagePath, targetFolder); });
    std::optional<QString> result = co_await work;
    co_return result;
}

MediaUploader::MediaUploader(ApiHub &hub, TokenSource currentTokens)
    : m_hub(hub), m_currentTokens(std::move(currentTokens)) {}

QCoro::Task<std::optional<QString>> MediaUploader::uploadFileOrBytes(int type, std::optional<QString> path,
                                                                    std::optional<QByteArray> bytes,
                                                                    UploadCallbacks callbacks) {
    QString source;
    bool temporary = false;
    if (path) {
        source = *path;
    } else if (bytes) {
        const std::optional<QString> reserved = reserveFile(uploadTempFolder(), QString());
        QFile file(reserved.value_or(QString()));
        // The reservation is tested first, so nothing is opened without a name. A short write, as
        // on a full disk, counts as a failure too.
        if (!reserved || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(*bytes) != bytes->size()) {
            if (reserved) QFile::remove(*reserved);
            if (callbacks.error) callbacks.error();
            co_return std::nullopt;
        }
        // Closing flushes the buffered bytes; the uploader opens the file again by its path and
        // must find all of them.
        file.close();
        source = *reserved;
        temporary = true;
    } else {
        // Neither callback runs in this case; uploadMediaItem relies on its own flag to notice
        // that and still finish.
        co_return std::nullopt;
    }
    const SessionTokens tokens =
        m_currentTokens ? m_currentTokens().value_or(SessionTokens{}) : SessionTokens{};
    // A new uploader for each transfer, because it stores that transfer's file id and key. It
    // lives in this coroutine's frame since uploadFileParts takes it by reference.
    MultipartUploader uploader = createMultipartUploader(m_hub.apiClient());
    std::optional<QString> location = co_await uploadFileParts(uploader, source, type, tokens.accessToken,
                                                               tokens.refreshToken, std::move(callbacks));
    // Only after the await, whether it succeeded or not: the parts read from this file while they
    // are being sent.
    if (temporary) QFile::remove(source);
    co_return location;
}

QCoro::Task<std::optional<QString>> MediaUploader::uploadMedia(MediaItem item, UploadCallbacks callbacks,
                                                              std::function<void(bool)> onShrinking) {
    std::optional<QString> path = item.path;
    bool shrunk = false;
    if (item.shrink && path) {
        if (onShrinking) onShrinking(true);
        const QString folder = uploadTempFolder();
        path = co_await compressImageForUpload(*path, folder);
        shrunk = path.has_value();
        if (onShrinking) onShrinking(false);
        // When the item also has bytes, a failed shrink is not the end: path is empty now, so
        // uploadFileOrBytes sends the bytes as they are.
        if (!path && !item.bytes) {
            // Say why: a failure overlay alone does not tell a photo too large from a lost line.
            if (pictureFileTooLarge(*item.path) && m_hub.showMessage) m_hub.showMessage(kPictureTooLargeMessage);
            if (callbacks.error) callbacks.error();
            co_return std::nullopt;
        }
    }
    // Must come before the callbacks are moved into the upload below.
    if (path && callbacks.progress) callbacks.progress(0, QFileInfo(*path).size(), 0.0);
    std::optional<QString> location =
        co_await uploadFileOrBytes(item.kind, path, item.bytes, std::move(callbacks));
    // Removes the shrunk copy only. Without shrinking, path is still the user's own file and must
    // stay.
    if (shrunk) QFile::remove(*path);
    co_return location;
}

QCoro::Task<std::optional<QString>> uploadMediaItem(std::shared_ptr<MediaUploader> media, MediaUploadLinkRef link,
                                                    MediaUploadCompletion completion) {
    MediaUploadTileState *tile = link ? link->mountedTile() : nullptr;
    if (!tile || !tile->item() || !media) co_return std::nullopt;
    const MediaItemRef item = tile->item();
    if (item->uploading) {
        if (completion) completion(std::nullopt);
        co_return std::nullopt;
    }
    // Set before the first await, so a second start of the same item, made while this one is
    // suspended, is turned away above.
    item->uploading = true;
    tile->setUploadStatus(mediaUploading);

    // Every report goes to whichever mounted tile holds the link when it arrives.
    auto ended = std::make_shared<bool>(false);
    // Shared by done, error and the fallback at the end. The flag sits behind a shared pointer
    // because each copy of this lambda must see the same value; the first call wins and later ones
    // do nothing.
    const auto finish = [item, completion, ended](const std::optional<QString> &key) {
        if (*ended) return;
        *ended = true;
        // Cleared before the completion runs, so the completion may start the same item again.
        item->uploading = false;
        if (completion) completion(key);
    };
    UploadCallbacks callbacks;
    callbacks.isCancelled = [item] { return item->cancelRequested; };
    callbacks.progress = [link](qint64 sent, qint64 total, double) {
        if (MediaUploadTileState *t = link->mountedTile()) t->onUploadProgress(sent, total);
    };
    // The key can be none even here, when the service's answer carries no location; the tile then
    // shows a failure.
    callbacks.done = [link, finish](const std::optional<QString> &key) {
        if (MediaUploadTileState *t = link->mountedTile()) t->setUploadStatus(key ? mediaUploadDone : mediaUploadFailed);
        finish(key);
    };
    // A cancelled transfer ends here as well. The tile's status is left alone then, but the
    // completion still runs.
    callbacks.error = [link, item, finish] {
        if (!item->cancelRequested) {
            if (MediaUploadTileState *t = link->mountedTile()) t->setUploadStatus(mediaUploadFailed);
        }
        finish(std::nullopt);
    };

    MediaUploader::MediaItem upload;
    upload.path = item->localUrl;
    upload.bytes = item->bytes;
    // Only a picture with a local file can be shrunk; one held as bytes is sent unchanged.
    upload.shrink = item->isImage && item->localUrl.has_value();
    upload.kind = tile->uploadKind();
    const auto onShrinking = [link](bool on) {
        if (MediaUploadTileState *t = link->mountedTile()) t->setCompressing(on);
    };
    auto task = media->uploadMedia(std::move(upload), callbacks, onShrinking);
    std::optional<QString> key = co_await std::move(task);
    if (!*ended) {
        // Nothing to send (no file and no bytes): the transfer never started.
        if (MediaUploadTileState *t = link->mountedTile()) t->setUploadStatus(key ? mediaUploadDone : mediaUploadFailed);
        finish(key);
    }
    co_return key;
}

}  // namespace kelvaro
