/*
 * Keeps what an upload has reported for one tile, and turns byte counts into the text and ring
 * value shown for them. The status goes into the media item itself, while byte counts and the
 * compressing flag stay in the tile state. Reports end in changed(), on which a view can read the
 * new values.
 */
#include "common/media_upload_link.h"

#include <utility>

namespace kelvaro {

MediaUploadTileState::MediaUploadTileState(MediaItemRef item, int uploadKind, QObject *parent)
    : QObject(parent), item_(std::move(item)), uploadKind_(uploadKind) {}

void MediaUploadTileState::setItem(MediaItemRef item) {
    // The same reference again is no change, so no update is sent.
    if (item_ == item) return;
    item_ = std::move(item);
    emit changed();
}

QString MediaUploadTileState::localFile() const {
    return item_ && item_->localUrl ? *item_->localUrl : QString();
}

void MediaUploadTileState::setUploadStatus(int status) {
    if (!mounted_ || !item_) return;
    item_->uploading = status == mediaUploading;
    item_->uploadStatus = status;
    emit changed();
}

void MediaUploadTileState::setCompressing(bool compressing) {
    if (!mounted_) return;
    compressing_ = compressing;
    emit changed();
}

void MediaUploadTileState::onUploadProgress(qint64 sent, qint64 total) {
    if (!mounted_) return;
    sent_ = sent;
    total_ = total;
    emit changed();
}

QString mebibyteText(qint64 bytes) {
    // 1572864 bytes / 1048576 = 1.5, giving "1.5".
    return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 1);
}

QString uploadSizeLine(qint64 sent, qint64 total, bool compressing) {
    if (compressing) return QStringLiteral("compressing");
    QString text = mebibyteText(sent);
    text += QLatin1Char('/');
    text += mebibyteText(total);
    text += QStringLiteral(" Mb");
    return text;
}

double uploadRingValue(qint64 sent, qint64 total) {
    // This also keeps a zero total out of the division. 3 of 12 bytes gives 0.25.
    if (total < 1) return 0.0;
    const double value = static_cast<double>(sent) / static_cast<double>(total);
    return value == 0.0 ? 0.05 : value;
}

}  // namespace kelvaro
