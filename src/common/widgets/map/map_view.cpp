/*
 * Turns mouse, wheel and touch input into camera changes and draws tiles, markers and pinned
 * widgets for the resulting camera. Mouse and single-finger input share pointerDown, pointerMove
 * and pointerUp, which decide between tap, drag and fling; two fingers take a separate pinch path.
 * Each gesture changes the camera through changeCamera, which notifies the controller; its signal
 * comes back to cameraChanged, which moves the widgets, schedules tile work and repaints. Timers
 * carry what outlasts an event: the delayed tap, the fling, the tile update and the fade.
 */
#include "common/widgets/map/map_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {

// Zoom levels per wheel notch.
constexpr double kWheelZoomStep = 0.5;
// A fling uses the pointer's movement over the last moments before release.
constexpr quint64 kFlingWindowMillis = 100;
// Movement of 30 px within 100 ms is just enough to start a fling.
constexpr double kMinFlingSpeed = 300;  // px/s
// A fling that starts at 300 px/s gets down to this after about 0.68 s (ln 15 / 4).
constexpr double kStopFlingSpeed = 20;
// Speed lost per second, as a rate: the speed falls to 1/e in a quarter second.
constexpr double kFlingFriction = 4;

double length(const QPointF &v) {
    return std::hypot(v.x(), v.y());
}

}  // namespace

MapView::MapView(MapViewOptions options, QWidget *parent)
    : QWidget(parent),
      controller_(options.controller ? options.controller : std::make_shared<MapController>()),
      tiles_(new MapTileLayer(this)),
      background_(options.background),
      gestures_(options.gestures),
      onTap_(std::move(options.onTap)) {
    // Qt no longer clears the widget before painting, so paintEvent must cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without this attribute Qt sends the widget no touch events, and touch() would never run.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::NoFocus);
    MapCamera &camera = controller_->mutableCamera();
    // The limits go in before either branch below sets a zoom, so that the zoom is set under this
    // view's limits.
    camera.setZoomLimits(options.minZoom, options.maxZoom);
    if (!controller_->lastMove()) {
        camera.setCentre(options.initialCentre.value_or(defaultMapPoint()));
        camera.setZoom(options.initialZoom);
        camera.setRotation(options.initialRotation);
    } else {
        // Keeps the moved camera's zoom, but sets it again now that this view's limits are in
        // place.
        camera.setZoom(camera.zoom());
    }
    camera.setSize(QSizeF(size()));
    tiles_->setMapType(options.mapType);
    tiles_->setLanguage(options.language);

    tapTimer_.setSingleShot(true);
    // Fires only when no double click has stopped the timer. The point was worked out at release,
    // so a camera change during the wait does not alter it.
    connect(&tapTimer_, &QTimer::timeout, this, [this] {
        if (onTap_) onTap_(pendingTap_);
    });
    // The interval affects only smoothness: flingStep measures the time that really passed.
    flingTimer_.setInterval(16);
    connect(&flingTimer_, &QTimer::timeout, this, &MapView::flingStep);
    // Camera changes come in bursts (every mouse move); tiles are worked out once per turn of the loop.
    tileTimer_.setSingleShot(true);
    tileTimer_.setInterval(0);
    // A hidden view asks for no tiles; showEvent starts this timer again to catch up.
    connect(&tileTimer_, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        tiles_->setDevicePixelRatio(devicePixelRatioF());
        tiles_->update(controller_->camera());
    });
    // One shot per painted frame: paintEvent starts it again while tiles fade, so repainting ends
    // with the fade.
    fadeTimer_.setSingleShot(true);
    fadeTimer_.setInterval(16);
    connect(&fadeTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(tiles_, &MapTileLayer::changed, this, qOverload<>(&QWidget::update));
    // Listening to the controller, not to the view's own gestures, also covers camera changes
    // announced by another holder of a shared controller.
    connect(controller_.get(), &MapController::cameraChanged, this, &MapView::cameraChanged);
    updateCursor();
}

MapView::~MapView() = default;

void MapView::setMapType(MapType type) {
    tiles_->setMapType(type);
}

void MapView::setGestures(const MapGestures &gestures) {
    gestures_ = gestures;
    if (!gestures_.fling) flingTimer_.stop();
    updateCursor();
}

void MapView::setOnTap(std::function<void(const MapPoint &)> onTap) {
    onTap_ = std::move(onTap);
    updateCursor();
}

// Drag takes precedence over tap for the cursor. With neither, the view falls back to its parent's
// cursor.
void MapView::updateCursor() {
    if (gestures_.drag) {
        setCursor(Qt::OpenHandCursor);
    } else if (onTap_) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void MapView::setMarkers(std::vector<MapMarker> markers) {
    markers_ = std::move(markers);
    // Forces a rebuild: a new list of the same length would otherwise pass the size test in
    // rebuildFaces and keep the old pictures.
    facesRatio_ = 0;
    update();
}

void MapView::rebuildFaces() {
    const qreal ratio = devicePixelRatioF();
    if (facesRatio_ == ratio && faces_.size() == markers_.size()) return;
    facesRatio_ = ratio;
    faces_.assign(markers_.size(), QPixmap());
    // Markers of one look share one picture.
    for (size_t i = 0; i < markers_.size(); ++i) {
        const MapMarker &m = markers_[i];
        // These markers keep a null pixmap, which paintEvent takes as having no glyph to draw.
        if (m.paint || m.icon == AppIcon::none || m.iconSize <= 0) continue;
        for (size_t j = 0; j < i; ++j) {
            const MapMarker &o = markers_[j];
            if (!faces_[j].isNull() && o.icon == m.icon && o.iconSize == m.iconSize && o.colour == m.colour) {
                faces_[i] = faces_[j];
                break;
            }
        }
        if (faces_[i].isNull()) {
            // Rounds up to whole pixels, so an icon size of 22.5 gives a 23 px picture.
            const int side = int(std::ceil(m.iconSize));
            faces_[i] = iconPixmap(m.icon, side, m.colour, ratio);
        }
    }
}

QRectF MapView::markerBox(int index) const {
    if (index < 0 || size_t(index) >= markers_.size()) return {};
    const MapMarker &m = markers_[size_t(index)];
    const QPointF at = camera().toScreen(m.point);
    // A point shown at (100, 80) with the default 40 by 40 box gives a box from (80, 60) to (120,
    // 100).
    return QRectF(at.x() - m.box.width() / 2, at.y() - m.box.height() / 2, m.box.width(), m.box.height());
}

int MapView::markerAt(const QPointF &position) const {
    // Searches backwards because paintEvent draws in list order, which leaves the last marker on
    // top.
    for (int i = int(markers_.size()) - 1; i >= 0; --i) {
        if (markerBox(i).contains(position)) return i;
    }
    return -1;
}

void MapView::addMarkerWidget(QWidget *widget, const MapPoint &point) {
    widget->setParent(this);
    markerWidgets_.push_back({widget, point, {}, {}});
    // Changing the parent hides a widget in Qt, so it has to be shown again.
    widget->show();
    layOutWidgets();
}

void MapView::setMarkerWidgetPoint(QWidget *widget, const MapPoint &point) {
    for (PinnedWidget &pinned : markerWidgets_) {
        if (pinned.widget == widget) pinned.point = point;
    }
    layOutWidgets();
}

void MapView::addOverlay(QWidget *overlay, Qt::Alignment alignment, const QMargins &margins) {
    overlay->setParent(this);
    overlays_.push_back({overlay, {}, alignment, margins});
    overlay->show();
    layOutWidgets();
}

void MapView::layOutWidgets() {
    // The QPointers turn null when a widget is deleted elsewhere. Such entries must go before the
    // loops below dereference them.
    std::erase_if(markerWidgets_, [](const PinnedWidget &p) { return !p.widget; });
    std::erase_if(overlays_, [](const PinnedWidget &p) { return !p.widget; });
    for (const PinnedWidget &pinned : markerWidgets_) {
        const QSize s = pinned.widget->size();
        const QPointF at = camera().toScreen(pinned.point);
        pinned.widget->move(int(std::lround(at.x() - s.width() / 2.0)),
                            int(std::lround(at.y() - s.height() / 2.0)));
    }
    for (const PinnedWidget &pinned : overlays_) {
        QWidget *w = pinned.widget;
        const QSize s = w->sizeHint().isValid() ? w->sizeHint() : w->size();
        const QMargins &m = pinned.margins;
        const Qt::Alignment a = pinned.alignment;
        // Left wins over right, and neither means centred, where the margins play no part. For a
        // 400 px view and a 100 px widget, a right margin of 8 gives x = 292 and centring gives
        // 150.
        const int x = a & Qt::AlignLeft    ? m.left()
                      : a & Qt::AlignRight ? width() - s.width() - m.right()
                                           : (width() - s.width()) / 2;
        const int y = a & Qt::AlignTop      ? m.top()
                      : a & Qt::AlignBottom ? height() - s.height() - m.bottom()
                                            : (height() - s.height()) / 2;
        w->setGeometry(x, y, s.width(), s.height());
        // Raising each overlay on every layout keeps overlays above the marker widgets, and later
        // overlays above earlier ones.
        w->raise();
    }
}

void MapView::cameraChanged() {
    layOutWidgets();
    tileTimer_.start();
    update();
}

// Groups several camera setters under one notification, so listeners see the finished change and
// not the steps between.
void MapView::changeCamera(const std::function<void(MapCamera &)> &change) {
    change(controller_->mutableCamera());
    controller_->notifyCameraChanged();
}

void MapView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    tiles_->paint(p, camera());
    // Done at paint time because the pixel ratio can change when the window moves to another
    // screen.
    rebuildFaces();
    const QRectF area(rect());
    for (size_t i = 0; i < markers_.size(); ++i) {
        const QRectF box = markerBox(int(i));
        // Also skips a box without width or height, since an empty rectangle intersects nothing.
        if (!box.intersects(area)) continue;
        const MapMarker &m = markers_[i];
        if (m.paint) {
            m.paint(p, box);
        } else if (!faces_[i].isNull()) {
            // The size in logical pixels: a 48 px picture at ratio 2 takes up 24, which keeps it
            // centred on any screen.
            const QSizeF face = faces_[i].deviceIndependentSize();
            p.drawPixmap(QPointF(box.center().x() - face.width() / 2, box.center().y() - face.height() / 2),
                         faces_[i]);
        }
    }
    if (tiles_->fading()) fadeTimer_.start();
}

void MapView::resizeEvent(QResizeEvent *) {
    changeCamera([this](MapCamera &c) { c.setSize(QSizeF(size())); });
}

void MapView::showEvent(QShowEvent *) {
    tileTimer_.start();
}

// When this is false, presses are ignored and go on to the parent widget. Wheel zoom does not
// count, as it needs no press.
bool MapView::takesPointer() const {
    const MapGestures &g = gestures_;
    if (g.drag || g.doubleClickZoom || g.pinch() || onTap_) return true;
    return std::any_of(markers_.begin(), markers_.end(), [](const MapMarker &m) { return bool(m.onTap); });
}

void MapView::pointerDown(const QPointF &position, quint64 time) {
    // Pressing a gliding map stops it at once.
    flingTimer_.stop();
    suppressTap_ = false;
    pressed_ = true;
    moved_ = false;
    pressPosition_ = position;
    lastPosition_ = position;
    samples_.assign(1, Sample{time, position});
}

void MapView::pointerMove(const QPointF &position, quint64 time) {
    if (!pressed_) return;
    // Small jitter stays a tap. lastPosition_ is still the press position, so the first pan covers
    // the whole distance: with a threshold of 10, a move from x = 100 to 112 pans by 12.
    if (!moved_ && length(position - pressPosition_) < QApplication::startDragDistance()) return;
    // Stays set until the next press, even with drag off, so a swipe that returns to its start is
    // not a tap.
    moved_ = true;
    if (gestures_.drag) {
        const QPointF delta = position - lastPosition_;
        changeCamera([&](MapCamera &c) { c.panBy(delta); });
        if (cursor().shape() == Qt::OpenHandCursor) setCursor(Qt::ClosedHandCursor);
    }
    lastPosition_ = position;
    // Old samples are then dropped, but two are always kept: at time 500 a sample from 399 goes
    // and one from 400 stays.
    samples_.push_back(Sample{time, position});
    while (samples_.size() > 2 && samples_.front().time + kFlingWindowMillis < time) samples_.pop_front();
}

void MapView::pointerUp(const QPointF &position, quint64 time) {
    if (!pressed_) return;
    pressed_ = false;
    updateCursor();
    if (!moved_) {
        if (suppressTap_) {
            suppressTap_ = false;
            return;
        }
        tapAt(position);
        return;
    }
    if (!gestures_.drag || !gestures_.fling) return;
    // The trimming here has no minimum of two. A pointer held still for over 100 ms before release
    // leaves only this sample, and so no fling.
    samples_.push_back(Sample{time, position});
    while (!samples_.empty() && samples_.front().time + kFlingWindowMillis < time) samples_.pop_front();
    if (samples_.size() < 2) return;
    const Sample &first = samples_.front();
    const Sample &last = samples_.back();
    // Equal times would divide by zero below, and the unsigned difference would wrap if time ran
    // backwards.
    if (last.time <= first.time) return;
    // Milliseconds become seconds: 45 px in 90 ms is 500 px/s.
    const QPointF velocity = (last.position - first.position) * (1000.0 / double(last.time - first.time));
    if (length(velocity) >= kMinFlingSpeed) startFling(velocity);
}

void MapView::tapAt(const QPointF &position) {
    for (int i = int(markers_.size()) - 1; i >= 0; --i) {
        // A marker without a callback lets the tap through to markers below it or to the map. A
        // marker's own callback runs at once, without the double-click wait.
        if (markers_[size_t(i)].onTap && markerBox(i).contains(position)) {
            markers_[size_t(i)].onTap();
            return;
        }
    }
    if (!onTap_) return;
    pendingTap_ = camera().toPoint(position);
    if (gestures_.doubleClickZoom) {
        // Wait to see whether this is the first half of a double click.
        tapTimer_.start(QApplication::doubleClickInterval());
    } else {
        onTap_(pendingTap_);
    }
}

void MapView::startFling(const QPointF &velocity) {
    flingVelocity_ = velocity;
    flingClock_.start();
    flingTimer_.start();
}

void MapView::flingStep() {
    const double seconds = double(flingClock_.restart()) / 1000.0;
    if (seconds <= 0) return;
    const QPointF step = flingVelocity_ * seconds;
    // Decay by elapsed time makes two short steps slow the map as much as one long one. At 1000
    // px/s, a 16 ms step moves 16 px and leaves about 938 px/s.
    flingVelocity_ *= std::exp(-kFlingFriction * seconds);
    if (length(flingVelocity_) < kStopFlingSpeed) flingTimer_.stop();
    changeCamera([&](MapCamera &c) { c.panBy(step); });
}

void MapView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !takesPointer()) {
        event->ignore();
        return;
    }
    pointerDown(event->position(), event->timestamp());
}

void MapView::mouseMoveEvent(QMouseEvent *event) {
    if (!pressed_) {
        event->ignore();
        return;
    }
    pointerMove(event->position(), event->timestamp());
}

void MapView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        event->ignore();
        return;
    }
    pointerUp(event->position(), event->timestamp());
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of the pair has already arrived as a press of its own.
    if (event->button() != Qt::LeftButton || !gestures_.doubleClickZoom) {
        event->ignore();
        return;
    }
    // Cancels the tap waiting from the first click, so a double click zooms without also calling
    // onTap_.
    tapTimer_.stop();
    const QPointF at = event->position();
    // Counts as a press whose release is no tap, whether or not a press came with it.
    pointerDown(at, event->timestamp());
    // Must follow pointerDown, which clears this flag.
    suppressTap_ = true;
    changeCamera([&](MapCamera &c) { c.zoomAbout(c.zoom() + 1, at); });
}

void MapView::wheelEvent(QWheelEvent *event) {
    if (!gestures_.wheelZoom) {
        // A page that scrolls keeps scrolling over a map that does not zoom.
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    // Qt reports 120 units per notch. A delta of 240 is 2 notches and zooms by one level; a
    // touchpad's 30 zooms by 0.125. Sideways movement counts only when there is no vertical one.
    const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
    if (notches == 0) return;
    const QPointF at = event->position();
    changeCamera([&](MapCamera &c) { c.zoomAbout(c.zoom() + notches * kWheelZoomStep, at); });
}

bool MapView::event(QEvent *event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return touch(static_cast<QTouchEvent *>(event));
        default:
            return QWidget::event(event);
    }
}

bool MapView::touch(QTouchEvent *event) {
    if (event->type() == QEvent::TouchBegin && !takesPointer()) {
        event->ignore();
        return false;
    }
    // Accepting the touch keeps its later updates coming here and stops Qt from making mouse
    // events out of it, which would handle each press twice.
    event->accept();
    std::vector<const QEventPoint *> held;
    for (const QEventPoint &point : event->points()) {
        if (point.state() != QEventPoint::Released) held.push_back(&point);
    }
    const quint64 time = event->timestamp();
    if (event->type() == QEvent::TouchCancel) {
        // A cancelled touch ends without a tap or a fling.
        pressed_ = false;
        pinching_ = false;
        return true;
    }
    if (held.size() >= 2 && gestures_.pinch()) {
        const QPointF a = held[0]->position();
        const QPointF b = held[1]->position();
        const QPointF centre = (a + b) / 2;
        const double distance = length(b - a);
        const double angle = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / std::numbers::pi;
        if (!pinching_) {
            // A drag that turned into a pinch neither taps nor flings.
            pressed_ = false;
            flingTimer_.stop();
            pinching_ = true;
            // The first two-finger event only records the start. Later ones are computed from
            // these values and not from the previous event, so rounding errors do not add up.
            pinchCentre_ = centre;
            pinchDistance_ = distance;
            pinchAngle_ = angle;
            pinchZoom_ = camera().zoom();
            pinchRotation_ = camera().rotation();
            pinchAnchor_ = camera().toPoint(centre);
            return true;
        }
        changeCamera([&](MapCamera &c) {
            if (gestures_.pinchZoom && pinchDistance_ > 0 && distance > 0) {
                // One zoom level doubles the scale: fingers going from 100 to 200 px apart add 1,
                // and from 100 to 50 take 1 away.
                c.setZoom(pinchZoom_ + std::log2(distance / pinchDistance_));
            }
            if (gestures_.rotate) c.setRotation(pinchRotation_ + angle - pinchAngle_);
            // Comes last, because zooming and rotating move the anchor on the screen. With
            // pinchMove off it returns to where the pinch began.
            c.placePointAt(pinchAnchor_, gestures_.pinchMove ? centre : pinchCentre_);
        });
        return true;
    }
    if (pinching_) {
        // Lifting a finger ends the pinch; the other finger starts nothing until it lifts too.
        if (held.empty()) pinching_ = false;
        return true;
    }
    if (event->points().isEmpty()) return true;
    // At the end of a touch no finger is held, so the released point supplies the position.
    const QEventPoint &point = held.empty() ? event->points().first() : *held.front();
    switch (event->type()) {
        case QEvent::TouchBegin:
            pointerDown(point.position(), time);
            break;
        case QEvent::TouchUpdate:
            pointerMove(point.position(), time);
            break;
        default:
            pointerUp(point.position(), time);
            break;
    }
    return true;
}

MapAttribution::MapAttribution(QString text, QWidget *parent) : QWidget(parent), text_(std::move(text)) {
    // Presses on the text reach the map beneath, so a drag can start there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A Latin line: its leading blanks stay on the left.
    setLayoutDirection(Qt::LeftToRight);
}

QSize MapAttribution::sizeHint() const {
    const QFontMetrics metrics(appFont(12, false, QStringLiteral("roboto")));
    // The 8 and 4 are twice the insets of 4 and 2 in paintEvent; the font must match there too.
    return QSize(metrics.horizontalAdvance(text_) + 8, metrics.height() + 4);
}

void MapAttribution::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), AppColors::surface);
    p.setFont(appFont(12, false, QStringLiteral("roboto")));
    p.setPen(AppColors::text);
    p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, text_);
}

}  // namespace kelvaro
