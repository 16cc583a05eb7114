#pragma once
// The crop editor: the picture fitted whole under a fixed square frame, moved by dragging,
// zoomed by the wheel or a pinch, turned in quarter turns and mirrored, both animated.
// CropEditorHandle holds what the editor shows (and is what the state holder asks for the
// frame and the transform); CropEditor is its view.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QWidget>
#include <optional>

#include "common/crop_editor_settings.h"
#include "features/image_cropper/image_crop.h"

class QVariantAnimation;

namespace kelvaro::image_cropper {

// The look of what is drawn over the picture.
struct CropOverlayStyle {
    QColor mask{0, 0, 0, 150};
    QColor line{255, 255, 255, 220};
    QColor corner{255, 255, 255};
    bool operator==(const CropOverlayStyle &) const = default;
};

enum class CropPictureStatus { loading, ready, failed };

inline constexpr int kTurnAnimationMs = 300;
inline constexpr int kLongestDisplaySide = 4096;

class CropEditorHandle : public QObject {
    Q_OBJECT
public:
    explicit CropEditorHandle(CropEditorSettings settings = {}, QObject *parent = nullptr);
    ~CropEditorHandle() override;

    const CropEditorSettings &settings() const { return settings_; }

    // Decodes the bytes for showing, on a worker; changed() when the picture is ready or failed.
    void load(QByteArray bytes);
    CropPictureStatus pictureStatus() const { return status_; }
    const QByteArray &imageBytes() const { return bytes_; }
    // The upright picture's size in pixels; empty until ready.
    QSize pictureSize() const { return pictureSize_; }
    const QImage &displayImage() const { return display_; }

    // The area the editor has on screen.
    void setViewSize(const QSizeF &size);
    QSizeF viewSize() const { return view_; }

    int quarterTurns() const { return quarterTurns_; }
    double rotationRadians() const;
    bool mirrored() const { return mirrored_; }
    double zoom() const { return zoom_; }
    // The picture point under the frame's centre.
    QPointF centre() const { return centre_; }

    // On screen, as it settles (not mid-animation).
    QRectF frameRect() const;
    QRectF insetRect() const;
    QTransform pictureToView() const;
    // What is drawn now: mid-animation, between the old and the new transform.
    QTransform paintTransform() const;
    QRectF paintFrameRect() const;
    bool animating() const;

    void panBy(const QPointF &viewDelta);
    // Zooms by the factor around the point of the view, within 1 and the settings' maximum.
    void zoomBy(double factor, const QPointF &anchor);
    // ±90; false (and nothing changes) while animating or without a picture.
    bool rotate(int degrees);
    bool flip();
    // Stops any animation; back to the starting frame, zoom, turn and mirror.
    void reset();

    // The frame in the picture's pixels; none until the picture is shown.
    std::optional<QRectF> cropperResultRect() const;
    CropRequest cropRequest() const;

signals:
    void changed();

private:
    struct Pose {
        int quarterTurns = 0;
        bool mirrored = false;
        double zoom = 1;
        QPointF centre;
    };
    double fitScale(int quarterTurns) const;
    QTransform transformOf(double degrees, double mirrorX, double scale, QPointF centre, QPointF at) const;
    QTransform poseTransform(const Pose &pose) const;
    Pose pose() const;
    void setPose(const Pose &pose);
    void clampCentre();
    void animateFrom(const Pose &from);
    void pictureDecoded(QImage display, QSize size, bool ok);

    CropEditorSettings settings_;
    CropPictureStatus status_ = CropPictureStatus::loading;
    QByteArray bytes_;
    QImage display_;
    QSize pictureSize_;
    QSizeF view_;
    int quarterTurns_ = 0;
    bool mirrored_ = false;
    double zoom_ = 1;
    QPointF centre_;
    QVariantAnimation *animation_;
    Pose animationFrom_;
    quint64 loadGeneration_ = 0;
};

class CropEditor : public QWidget {
    Q_OBJECT
public:
    explicit CropEditor(QWidget *parent = nullptr);
    // The handle to show; none shows nothing.
    void setHandle(CropEditorHandle *handle, CropOverlayStyle style = {});
    CropEditorHandle *handle() const { return handle_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPointer<CropEditorHandle> handle_;
    CropOverlayStyle style_;
    std::optional<QPointF> dragFrom_;
    QMetaObject::Connection changedConnection_;
};

}  // namespace kelvaro::image_cropper
