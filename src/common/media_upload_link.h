#pragma once
// What an upload of a media item reports to the tile that shows it. The tile's state lives
// here, apart from the widget, so the upload code needs no widget: the link holds the state of
// the tile now showing the item, and the state is gone (or unmounted) once the tile is.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "common/value_records.h"

namespace kelvaro {

class MediaUploadTileState : public QObject {
    Q_OBJECT
public:
    MediaUploadTileState(MediaItemRef item, int uploadKind, QObject *parent = nullptr);

    // Reports change nothing once this is false.
    bool isMounted() const { return mounted_; }
    void unmount() { mounted_ = false; }

    const MediaItemRef &item() const { return item_; }
    void setItem(MediaItemRef item);
    int uploadKind() const { return uploadKind_; }
    void setUploadKind(int kind) { uploadKind_ = kind; }
    // The local file made from the item's localUrl, empty when there is none.
    QString localFile() const;

    qint64 sentBytes() const { return sent_; }
    qint64 totalBytes() const { return total_; }
    bool isCompressing() const { return compressing_; }

    // Status 0 sets the item's uploading flag, any other clears it; both with the status in one update.
    void setUploadStatus(int status);
    void setCompressing(bool compressing);
    void onUploadProgress(qint64 sent, qint64 total);

signals:
    // One per state update.
    void changed();

private:
    MediaItemRef item_;
    int uploadKind_;
    qint64 sent_ = 0;
    qint64 total_ = 1;
    bool compressing_ = false;
    bool mounted_ = true;
};

// One per shown item: the state of the tile that currently shows it, none until a tile takes it.
struct MediaUploadLink {
    QPointer<MediaUploadTileState> tile;

    // The tile's state when a tile holds the link and is still mounted.
    MediaUploadTileState *mountedTile() const { return tile && tile->isMounted() ? tile.data() : nullptr; }
};

using MediaUploadLinkRef = std::shared_ptr<MediaUploadLink>;

// Size in mebibytes with one decimal ("1.5").
QString mebibyteText(qint64 bytes);
// "compressing" while compressing, else sent/total in mebibytes with " Mb" ("1.5/12.0 Mb").
QString uploadSizeLine(qint64 sent, qint64 total, bool compressing);
// The progress ring's value: 0 when total is below 1, else sent ÷ total, where an exact 0 gives
// 0.05 so a sliver shows before the first bytes are sent.
double uploadRingValue(qint64 sent, qint64 total);

}  // namespace kelvaro
