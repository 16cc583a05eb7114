#pragma once
// Our own Web Mercator map view: the tile layer, overlays pinned to the view, markers at points
// (painted items or small widgets), and the gestures of a map, each of which can be switched off.
// The camera lives in a MapController, given by the caller or made by the view.

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/icons.h"
#include "common/widgets/map/map_controller.h"
#include "common/widgets/map/map_tile_layer.h"

class QTouchEvent;

namespace kelvaro {

struct MapGestures {
    bool drag = true;
    bool fling = true;
    bool wheelZoom = true;
    bool doubleClickZoom = true;
    bool pinchZoom = true;
    bool pinchMove = true;
    bool rotate = true;

    static MapGestures none() { return {false, false, false, false, false, false, false}; }
    bool pinch() const { return pinchZoom || pinchMove || rotate; }
};

// A painted marker: a glyph (or a painter of its own) inside a box centred on its point.
struct MapMarker {
    MapPoint point;
    QSizeF box{40, 40};
    AppIcon icon = AppIcon::none;
    double iconSize = 0;
    QColor colour;
    // Draws the face in place of the glyph.
    std::function<void(QPainter &, const QRectF &)> paint;
    // A marker with a tap callback takes the taps on its box from the map.
    std::function<void()> onTap;
};

struct MapViewOptions {
    std::optional<MapPoint> initialCentre;  // the default point when none
    double initialZoom = map_settings::kInitialZoom;
    double minZoom = map_settings::kMinZoom;
    double maxZoom = map_settings::kMaxZoom;
    double initialRotation = map_settings::kInitialRotation;
    MapType mapType = MapType::normal;
    QString language = map_settings::kTileLanguage;
    QColor background = map_settings::kBackground;
    MapGestures gestures;
    // A tap that is not a drag, with the point under it.
    std::function<void(const MapPoint &)> onTap;
    // The camera's owner; the view makes its own when none. A controller that was already moved
    // keeps its camera; otherwise the view sets it to the initial centre, zoom and rotation.
    std::shared_ptr<MapController> controller;
};

class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(MapViewOptions options = {}, QWidget *parent = nullptr);
    ~MapView() override;

    MapController &controller() const { return *controller_; }
    const std::shared_ptr<MapController> &sharedController() const { return controller_; }
    const MapCamera &camera() const { return controller_->camera(); }
    MapTileLayer &tileLayer() const { return *tiles_; }

    void setMapType(MapType type);
    MapType mapType() const { return tiles_->mapType(); }
    void setTileReset(MapTileReset *reset) { tiles_->setReset(reset); }
    void setGestures(const MapGestures &gestures);
    const MapGestures &gestures() const { return gestures_; }
    void setOnTap(std::function<void(const MapPoint &)> onTap);

    void setMarkers(std::vector<MapMarker> markers);
    const std::vector<MapMarker> &markers() const { return markers_; }
    // The marker's box on the view; empty for an index out of range.
    QRectF markerBox(int index) const;
    // The topmost marker whose box holds the position, or -1.
    int markerAt(const QPointF &position) const;

    // A widget centred on a point; it moves with the map and gets its own mouse events.
    void addMarkerWidget(QWidget *widget, const MapPoint &point);
    void setMarkerWidgetPoint(QWidget *widget, const MapPoint &point);
    // A widget pinned to a side or corner of the view (physical sides, whatever the direction).
    void addOverlay(QWidget *overlay, Qt::Alignment alignment, const QMargins &margins = {});

    bool flinging() const { return flingTimer_.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Sample {
        quint64 time;
        QPointF position;
    };
    struct PinnedWidget {
        QPointer<QWidget> widget;
        MapPoint point;
        Qt::Alignment alignment;
        QMargins margins;
    };

    // Whether a press can lead anywhere: a gesture, a map tap or a tappable marker.
    bool takesPointer() const;
    void pointerDown(const QPointF &position, quint64 time);
    void pointerMove(const QPointF &position, quint64 time);
    void pointerUp(const QPointF &position, quint64 time);
    void tapAt(const QPointF &position);
    bool touch(QTouchEvent *event);
    void startFling(const QPointF &velocity);
    void flingStep();
    void cameraChanged();
    void changeCamera(const std::function<void(MapCamera &)> &change);
    void layOutWidgets();
    void updateCursor();
    void rebuildFaces();

    std::shared_ptr<MapController> controller_;
    MapTileLayer *tiles_;
    QColor background_;
    MapGestures gestures_;
    std::function<void(const MapPoint &)> onTap_;
    std::vector<MapMarker> markers_;
    std::vector<QPixmap> faces_;
    qreal facesRatio_ = 0;
    std::vector<PinnedWidget> markerWidgets_;
    std::vector<PinnedWidget> overlays_;

    bool pressed_ = false;
    bool moved_ = false;
    bool suppressTap_ = false;
    QPointF pressPosition_;
    QPointF lastPosition_;
    std::deque<Sample> samples_;

    bool pinching_ = false;
    QPointF pinchCentre_;
    double pinchDistance_ = 0;
    double pinchAngle_ = 0;
    double pinchZoom_ = 0;
    double pinchRotation_ = 0;
    MapPoint pinchAnchor_;

    QTimer tapTimer_;
    MapPoint pendingTap_;
    QTimer flingTimer_;
    QElapsedTimer flingClock_;
    QPointF flingVelocity_;
    QTimer tileTimer_;
    QTimer fadeTimer_;
};

// The attribution line of a map: the text in "roboto" 12 on the surface colour.
class MapAttribution : public QWidget {
    Q_OBJECT
public:
    explicit MapAttribution(QString text, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
};

}  // namespace kelvaro
