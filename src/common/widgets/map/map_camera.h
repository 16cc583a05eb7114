#pragma once
// The camera of a map view in Web Mercator: centre, fractional zoom within its limits, rotation
// in degrees clockwise, and the view's size; converts between map points and view positions.

#include <QPointF>
#include <QSizeF>

#include "common/value_records.h"
#include "common/widgets/map/map_settings.h"

namespace kelvaro {

class MapCamera {
public:
    MapCamera();

    // Clamped into the limits and the projection's latitude range; non-finite values are refused
    // and leave the camera as it was.
    void setCentre(const MapPoint &centre);
    void setZoom(double zoom);
    void setRotation(double degrees);
    void setZoomLimits(double minZoom, double maxZoom);
    void setSize(const QSizeF &size) { size_ = size; }

    const MapPoint &centre() const { return centre_; }
    double zoom() const { return zoom_; }
    double rotation() const { return rotation_; }
    double minZoom() const { return minZoom_; }
    double maxZoom() const { return maxZoom_; }
    const QSizeF &size() const { return size_; }

    // The view position of a point, and the point at a view position.
    QPointF toScreen(const MapPoint &point) const;
    MapPoint toPoint(const QPointF &screen) const;

    // Gestures: each keeps the map point under the anchor where it is on the screen.
    void panBy(const QPointF &screenDelta);
    void zoomAbout(double zoom, const QPointF &anchor);
    void rotateAbout(double degrees, const QPointF &anchor);
    // Moves the centre so the point shows at the view position.
    void placePointAt(const MapPoint &point, const QPointF &screen);

    // World pixels at a zoom level: 256 · 2^zoom across, origin at the north-west corner.
    static QPointF project(const MapPoint &point, double zoom);
    static MapPoint unproject(const QPointF &world, double zoom);
    static double clampLatitude(double lat);

    // The camera centre in world pixels at the camera's zoom.
    QPointF centreWorld() const { return project(centre_, zoom_); }
    QPointF viewCentre() const { return QPointF(size_.width() / 2, size_.height() / 2); }

private:
    // Puts the world pixel `world` (at the camera's zoom) at the view position `screen`.
    void placeWorldAt(const QPointF &world, const QPointF &screen);

    MapPoint centre_;
    double zoom_ = map_settings::kInitialZoom;
    double rotation_ = map_settings::kInitialRotation;
    double minZoom_ = map_settings::kMinZoom;
    double maxZoom_ = map_settings::kMaxZoom;
    QSizeF size_;
};

}  // namespace kelvaro
