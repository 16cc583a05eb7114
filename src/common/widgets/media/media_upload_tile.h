#pragma once
// The tile of one photo or video that is uploading or uploaded: the picture (or a black video
// face), the size line and the progress ring while it uploads, the failure overlay with its
// retry, the remove button and the cover strip.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/image_loader.h"
#include "common/media_upload_link.h"

class QVariantAnimation;

namespace kelvaro {


using MediaUploadDone = std::function<void(const std::optional<QString> &key)>;
// Starts the upload of the link's item (the app's upload of one media item); done gets the key.
using MediaUploadRunner = std::function<void(MediaUploadLinkRef link, MediaUploadDone done)>;

enum class MediaTileShape { rectangle, circle };
enum class MediaTileFit { cover, contain };

struct MediaUploadTileSettings {
    MediaItemRef item;
    MediaUploadLinkRef link;
    std::function<void()> onRemove;
    // Retry: called before the upload starts.
    std::function<void()> onUploadStarted;
    // Retry: the upload's key or none. The retry action is offered only when this is given.
    MediaUploadDone onUploadDone;
    MediaTileShape shape = MediaTileShape::rectangle;
    int uploadKind = 2;
    bool isCover = false;
    MediaTileFit fit = MediaTileFit::cover;
    // A click on the tile outside its buttons, with the global position of the press.
    std::function<void(const QPoint &globalPress)> onTap;
    MediaUploadRunner upload;
    // Pictures at web addresses (the app's cached image loader).
    ImageLoader loadImage;
};

inline const QString kUploadFailedText = QStringLiteral("خطا در ارسال فایل");
inline const QString kUploadRetryText = QStringLiteral("تلاش مجدد");
inline const QString kCoverStripText = QStringLiteral("عکس کاور");

class MediaUploadTile : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 15;
    static constexpr int kRingSide = 30;
    static constexpr int kRemoveSide = 30;
    static constexpr int kInset = 5;

    explicit MediaUploadTile(MediaUploadTileSettings settings, QWidget *parent = nullptr);
    ~MediaUploadTile() override;

    // New settings from the creator: the tile stores itself into the new link and reopens its file.
    void setSettings(MediaUploadTileSettings settings);
    const MediaUploadTileSettings &settings() const { return settings_; }
    MediaUploadTileState *tileState() const { return state_; }

    // The retry action: only with an on-upload-done callback.
    void startMediaUpload();
    // The remove button's action.
    void removeTapped();

    // What the tile shows now, layer by layer.
    bool showsPicture() const;
    bool showsVideoFace() const;
    bool showsSizeLine() const;
    QString sizeLineText() const;
    bool showsFailureOverlay() const;
    bool showsRing() const;
    double ringValue() const;
    bool showsRemoveButton() const;
    bool showsCoverStrip() const;
    QRect removeButtonRect() const;
    QRect ringRect() const;
    // The picture as read, null while none is loaded.
    const QImage &picture() const { return source_; }

    QSize sizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void linkUp();
    void loadPicture();
    void readPicture(const QString &path);
    void stateChanged();
    double radius() const;

    MediaUploadTileSettings settings_;
    MediaUploadTileState *state_;
    QVariantAnimation *spinner_;
    QImage source_;   // as read, before fitting
    QImage picture_;  // fitted to the tile
    QString pictureKey_;
    QPoint pressAt_;
    bool pressed_ = false;
};

}  // namespace kelvaro
