/*
 * Shows a picture under a centred square frame and turns gestures into one pose: quarter turns,
 * mirror, zoom and the picture point under the frame's centre. The handle decodes on a worker,
 * keeps the pose in full picture pixels and emits changed(), on which the widget repaints. Pan,
 * zoom, turn and flip are refused until the picture is ready and while an animation runs, so an
 * animation's two ends stay fixed. The widget must pass on its size, since the scales derive from
 * it. A crop request reads the same pose, so the result follows what is shown.
 */
#include "features/image_cropper/crop_editor.h"

#include <QFutureWatcher>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

namespace kelvaro::image_cropper {

namespace {

struct Decoded {
    QImage display;
    QSize size;
};

// The size is taken before any downscaling, so the pose and the crop frame stay in full picture
// pixels. An 8000×6000 picture is drawn from a 4096×3072 image but still reports 8000×6000.
// Undecodable bytes give a null image and an empty size.
Decoded decodeForShowing(const QByteArray &bytes) {
    QImage picture = decodeUpright(bytes);
    if (picture.isNull()) return {};
    const QSize size = picture.size();
    if (std::max(size.width(), size.height()) > kLongestDisplaySide)
        picture = picture.scaled(kLongestDisplaySide, kLongestDisplaySide, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    return {picture, size};
}

// C++ remainders keep the dividend's sign, hence the added 4: -1 gives (-1 + 4) % 4 = 3, and 5
// gives 1.
int normalisedTurns(int quarterTurns) {
    return ((quarterTurns % 4) + 4) % 4;
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

CropEditorHandle::CropEditorHandle(CropEditorSettings settings, QObject *parent)
    : QObject(parent), settings_(settings), animation_(new QVariantAnimation(this)) {
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kTurnAnimationMs);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this] { emit changed(); });
    // When finished arrives the animation no longer counts as running, so this last repaint draws
    // the settled transform with smooth scaling back on.
    connect(animation_, &QVariantAnimation::finished, this, [this] { emit changed(); });
}

CropEditorHandle::~CropEditorHandle() = default;

void CropEditorHandle::load(QByteArray bytes) {
    bytes_ = std::move(bytes);
    status_ = CropPictureStatus::loading;
    display_ = QImage();
    pictureSize_ = QSize();
    // Every load takes a new number. A decode that ends after a later load finds a different
    // number and is dropped, so an old picture cannot replace a newer one.
    const quint64 generation = ++loadGeneration_;
    auto *watcher = new QFutureWatcher<Decoded>(this);
    connect(watcher, &QFutureWatcher<Decoded>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != loadGeneration_) return;
        Decoded decoded = watcher->result();
        const bool ok = !decoded.display.isNull();
        pictureDecoded(std::move(decoded.display), decoded.size, ok);
    });
    watcher->setFuture(QtConcurrent::run([bytes = bytes_] { return decodeForShowing(bytes); }));
}

void CropEditorHandle::pictureDecoded(QImage display, QSize size, bool ok) {
    status_ = ok ? CropPictureStatus::ready : CropPictureStatus::failed;
    display_ = std::move(display);
    pictureSize_ = ok ? size : QSize();
    // Must follow the size, which it centres on. It also emits changed(), for a failed picture as
    // well.
    reset();
}

void CropEditorHandle::setViewSize(const QSizeF &size) {
    if (size == view_) return;
    view_ = size;
    emit changed();
}

double CropEditorHandle::rotationRadians() const {
    return normalisedTurns(quarterTurns_) * (M_PI / 2);
}

QRectF CropEditorHandle::insetRect() const {
    const double m = settings_.frameInset;
    QRectF area(QPointF(0, 0), view_);
    area.adjust(m, m, -m, -m);
    if (area.width() < 0 || area.height() < 0) return QRectF(area.center(), QSizeF(0, 0));
    return area;
}

// The scale at which the whole picture, as turned, fits the inset area at zoom 1; an odd turn
// swaps its sides. 4000×3000 in a 600×300 area gives min(0.15, 0.1) = 0.1 upright and min(0.2,
// 0.075) = 0.075 sideways. It is 0 without a picture or with an empty area, which leaves the view
// transform without an inverse.
double CropEditorHandle::fitScale(int quarterTurns) const {
    if (pictureSize_.isEmpty()) return 0;
    const bool sideways = normalisedTurns(quarterTurns) % 2 == 1;
    const double w = sideways ? pictureSize_.height() : pictureSize_.width();
    const double h = sideways ? pictureSize_.width() : pictureSize_.height();
    const QRectF inset = insetRect();
    return std::max(0.0, std::min(inset.width() / w, inset.height() / h));
}

QRectF CropEditorHandle::frameRect() const {
    if (pictureSize_.isEmpty()) return {};
    // The largest square of the fitted picture, which sits centred in the inset area.
    const double side = std::min(pictureSize_.width(), pictureSize_.height()) * fitScale(quarterTurns_);
    const QPointF c = insetRect().center();
    return QRectF(c.x() - side / 2, c.y() - side / 2, side, side);
}

// A point goes through these steps in reverse order: centre is moved to the origin, then come
// mirror and scale, then the turn, then the move to at. The crop also mirrors before it turns;
// another order here would make the two disagree for sideways pictures.
QTransform CropEditorHandle::transformOf(double degrees, double mirrorX, double scale, QPointF centre,
                                         QPointF at) const {
    QTransform t;
    t.translate(at.x(), at.y());
    t.rotate(degrees);
    t.scale(scale * mirrorX, scale);
    t.translate(-centre.x(), -centre.y());
    return t;
}

QTransform CropEditorHandle::poseTransform(const Pose &p) const {
    return transformOf(p.quarterTurns * 90.0, p.mirrored ? -1 : 1, fitScale(p.quarterTurns) * p.zoom,
                       p.centre, insetRect().center());
}

QTransform CropEditorHandle::pictureToView() const {
    return poseTransform(pose());
}

bool CropEditorHandle::animating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

QTransform CropEditorHandle::paintTransform() const {
    if (!animating()) return pictureToView();
    const double t = animation_->currentValue().toDouble();
    if (animationFrom_.mirrored != mirrored_) {
        // The mirror is half a turn about the screen's vertical axis through the frame.
        const QPointF c = insetRect().center();
        // cos(πt) runs from 1 through 0 at half time to -1, so the old pose narrows to an edge and
        // opens again mirrored. At t = 1 this equals the new pose, because flip() negates the turn
        // as well.
        QTransform spin;
        spin.translate(c.x(), c.y());
        spin.scale(std::cos(M_PI * t), 1);
        spin.translate(-c.x(), -c.y());
        return poseTransform(animationFrom_) * spin;
    }
    // Only the turn and the fit differ between the two ends; zoom and centre are shared. Turns are
    // not wrapped, so a step from 3 to 4 runs from 270° to 360° and not back to 0.
    const double scale = lerp(fitScale(animationFrom_.quarterTurns), fitScale(quarterTurns_), t) * zoom_;
    return transformOf(lerp(animationFrom_.quarterTurns * 90.0, quarterTurns_ * 90.0, t), mirrored_ ? -1 : 1,
                       scale, centre_, insetRect().center());
}

QRectF CropEditorHandle::paintFrameRect() const {
    const QRectF settled = frameRect();
    if (!animating() || pictureSize_.isEmpty()) return settled;
    const double t = animation_->currentValue().toDouble();
    // A flip leaves the fit as it was, so the frame stands still. A quarter turn changes it: with
    // 4000×3000 and fits of 0.1 and 0.075 the side goes from 300 to 225.
    const double from =
        std::min(pictureSize_.width(), pictureSize_.height()) * fitScale(animationFrom_.quarterTurns);
    const double side = lerp(from, settled.width(), t);
    const QPointF c = settled.center();
    return QRectF(c.x() - side / 2, c.y() - side / 2, side, side);
}

CropEditorHandle::Pose CropEditorHandle::pose() const {
    return {quarterTurns_, mirrored_, zoom_, centre_};
}

void CropEditorHandle::setPose(const Pose &p) {
    quarterTurns_ = p.quarterTurns;
    mirrored_ = p.mirrored;
    zoom_ = p.zoom;
    centre_ = p.centre;
    clampCentre();
}

// For 4000×3000 at zoom 2, half is 3000 / 4 = 750, so the centre stays within 750..3250 across and
// 750..2250 down. At zoom 1 half is 1500 and y can only be 1500. Zoom must not fall below 1, or
// the lower bound would pass the upper one, which std::clamp does not allow.
void CropEditorHandle::clampCentre() {
    if (pictureSize_.isEmpty()) return;
    // The frame, a square in the picture's pixels too, must stay on the picture.
    const double half = std::min(pictureSize_.width(), pictureSize_.height()) / (2 * zoom_);
    centre_.setX(std::clamp(centre_.x(), half, pictureSize_.width() - half));
    centre_.setY(std::clamp(centre_.y(), half, pictureSize_.height() - half));
}

// Undoes scale, mirror and turn without the translations, as a drag is a distance and not a place.
// The result is subtracted because the picture follows the pointer: unturned, at fit 0.1 and zoom
// 2, a drag of 20 to the right moves the centre 100 pixels left in the picture, or right when
// mirrored.
void CropEditorHandle::panBy(const QPointF &viewDelta) {
    if (status_ != CropPictureStatus::ready || animating()) return;
    const QTransform linear =
        transformOf(quarterTurns_ * 90.0, mirrored_ ? -1 : 1, fitScale(quarterTurns_) * zoom_, {}, {});
    bool invertible = false;
    const QTransform back = linear.inverted(&invertible);
    if (!invertible) return;
    centre_ -= back.map(viewDelta);
    clampCentre();
    emit changed();
}

// Finds the picture point under the anchor with the old transform, then solves for the centre that
// puts it back there at the new zoom; clamping may still shift it near the picture's edge. At a
// zoom limit next equals zoom_ and the centre comes out as it was. The test !(factor > 0) turns
// away NaN too.
void CropEditorHandle::zoomBy(double factor, const QPointF &anchor) {
    if (status_ != CropPictureStatus::ready || animating() || !(factor > 0)) return;
    bool invertible = false;
    const QTransform now = pictureToView().inverted(&invertible);
    if (!invertible) return;
    const QPointF under = now.map(anchor);
    const double next = std::clamp(zoom_ * factor, 1.0, settings_.maxZoom);
    const QTransform linear =
        transformOf(quarterTurns_ * 90.0, mirrored_ ? -1 : 1, fitScale(quarterTurns_) * next, {}, {});
    const QTransform back = linear.inverted(&invertible);
    if (!invertible) return;
    zoom_ = next;
    centre_ = under - back.map(anchor - insetRect().center());
    clampCentre();
    emit changed();
}

bool CropEditorHandle::rotate(int degrees) {
    if (status_ != CropPictureStatus::ready || animating() || (degrees != 90 && degrees != -90)) return false;
    // Copied before the change, as the animation starts from it. The members hold the final pose
    // at once; only the paint functions show the steps between.
    const Pose from = pose();
    quarterTurns_ += degrees / 90;
    animateFrom(from);
    return true;
}

bool CropEditorHandle::flip() {
    if (status_ != CropPictureStatus::ready || animating()) return false;
    const Pose from = pose();
    mirrored_ = !mirrored_;
    // Mirrored about the picture's own axis and then turned: negating the turn keeps the mirror
    // left to right on screen when the picture stands sideways.
    quarterTurns_ = -quarterTurns_;
    animateFrom(from);
    return true;
}

void CropEditorHandle::animateFrom(const Pose &from) {
    animationFrom_ = from;
    animation_->stop();
    animation_->start();
    emit changed();
}

void CropEditorHandle::reset() {
    animation_->stop();
    Pose start;
    start.centre = QPointF(pictureSize_.width() / 2.0, pictureSize_.height() / 2.0);
    setPose(start);
    emit changed();
}

std::optional<QRectF> CropEditorHandle::cropperResultRect() const {
    if (status_ != CropPictureStatus::ready || pictureSize_.isEmpty()) return std::nullopt;
    // The frame's on-screen square mapped back through the editor's transform: a square about
    // the centre point whatever the turn and mirror.
    const double half = std::min(pictureSize_.width(), pictureSize_.height()) / (2 * zoom_);
    // The fit cancels out: the frame's side on screen is the shorter side times the fit, and a
    // picture pixel covers fit times zoom. 4000×3000 at zoom 2 gives a square of 1500.
    return QRectF(centre_.x() - half, centre_.y() - half, 2 * half, 2 * half);
}

CropRequest CropEditorHandle::cropRequest() const {
    CropRequest request;
    // The bytes as loaded, not the possibly reduced display image, so the crop is cut at full
    // resolution.
    request.imageBytes = bytes_;
    request.frame = cropperResultRect();
    request.rotationRadians = rotationRadians();
    request.mirrored = mirrored_;
    return request;
}

// ---- the view

CropEditor::CropEditor(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cropEditor"));
    setMouseTracking(false);
    grabGesture(Qt::PinchGesture);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(120, 120);
}

void CropEditor::setHandle(CropEditorHandle *handle, CropOverlayStyle style) {
    style_ = style;
    if (handle == handle_) {
        update();
        return;
    }
    disconnect(changedConnection_);
    handle_ = handle;
    if (handle_) {
        // A new handle needs the size now, since no resize event has to follow.
        handle_->setViewSize(size());
        changedConnection_ = connect(handle_, &CropEditorHandle::changed, this, [this] { update(); });
    }
    update();
}

void CropEditor::resizeEvent(QResizeEvent *) {
    if (handle_) handle_->setViewSize(size());
}

void CropEditor::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x10, 0x10, 0x10));
    if (!handle_ || handle_->pictureStatus() != CropPictureStatus::ready) return;
    const CropEditorSettings &s = handle_->settings();
    // Smooth scaling costs more per repaint, so it is off while the picture moves. The button's
    // release and the animation's end each ask for a repaint that has it again.
    p.setRenderHint(QPainter::SmoothPixmapTransform, !handle_->animating() && !dragFrom_);
    p.save();
    p.setTransform(handle_->paintTransform());
    // The target is the full picture size even when the display image is smaller, because the
    // transform expects full picture pixels.
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(handle_->pictureSize())), handle_->displayImage());
    p.restore();

    const QRectF frame = handle_->paintFrameRect();
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    outside.addRect(frame);
    // The frame lies inside both rectangles, so odd-even filling leaves it clear and masks only
    // what is around it.
    outside.setFillRule(Qt::OddEvenFill);
    p.fillPath(outside, style_.mask);

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(style_.line, s.frameLineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    for (int i = 1; i < 3; ++i) {
        const double x = frame.left() + frame.width() * i / 3;
        const double y = frame.top() + frame.height() * i / 3;
        p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    // L-shaped marks on the corners, just outside the outline.
    const double len = s.cornerMarkLength;
    const double thick = s.cornerMarkThickness;
    p.setPen(Qt::NoPen);
    p.setBrush(style_.corner);
    const QPointF corners[] = {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        const QPointF c = corners[i];
        const double sx = (i % 2 == 0) ? 1 : -1;
        const double sy = (i < 2) ? 1 : -1;
        // The outer tip of the mark. With length 20 and thickness 3, a top left corner at (100,
        // 100) gives (97, 97) and arms reaching to 120. On the right and bottom the sizes come out
        // negative, which normalized() puts right.
        const QPointF o(c.x() - sx * thick, c.y() - sy * thick);
        p.drawRect(QRectF(o, QSizeF(sx * (len + thick), sy * thick)).normalized());
        p.drawRect(QRectF(o, QSizeF(sx * thick, sy * (len + thick))).normalized());
    }
}

void CropEditor::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) dragFrom_ = event->position();
}

void CropEditor::mouseMoveEvent(QMouseEvent *event) {
    if (!dragFrom_ || !handle_) return;
    const QPointF at = event->position();
    handle_->panBy(at - *dragFrom_);
    // Moves on even when the handle refused the pan, so a drag held through an animation does not
    // jump afterwards.
    dragFrom_ = at;
}

void CropEditor::mouseReleaseEvent(QMouseEvent *) {
    dragFrom_.reset();
    update();
}

void CropEditor::wheelEvent(QWheelEvent *event) {
    if (!handle_) return;
    // One notch is 120 and zooms by 1.1. Powers make equal steps up and down cancel out, and finer
    // devices get fractions of a step.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) handle_->zoomBy(std::pow(1.1, steps), event->position());
    event->accept();
}

bool CropEditor::event(QEvent *event) {
    if (event->type() == QEvent::NativeGesture && handle_) {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The native value is a change around 0, hence the added 1.
            handle_->zoomBy(1 + native->value(), native->position());
            return true;
        }
    }
    if (event->type() == QEvent::Gesture && handle_) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            // scaleFactor() is relative to the previous update, so it can be multiplied onto the
            // current zoom.
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                handle_->zoomBy(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
            gestures->accept(pinch);
            return true;
        }
    }
    // The base class dispatches to the paint, mouse and wheel handlers, so other events must reach
    // it.
    return QWidget::event(event);
}

}  // namespace kelvaro::image_cropper
