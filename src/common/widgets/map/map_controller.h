#pragma once
// Moves a map's camera from outside the view (state holders, pickers). It holds the camera the
// view shows; a move made before any view is attached is kept and taken by the view that attaches.
// Also the signal source that makes a tile layer drop its loaded tiles.

#include <QObject>
#include <optional>

#include "common/widgets/map/map_camera.h"

namespace kelvaro {

struct MapCameraMove {
    MapPoint centre;
    double zoom = map_settings::kInitialZoom;
};

class MapController : public QObject {
    Q_OBJECT
public:
    explicit MapController(QObject *parent = nullptr);

    const MapCamera &camera() const { return camera_; }
    // Centres on the point at the zoom (clamped into the camera's limits), without animation.
    void move(const MapPoint &centre, double zoom);
    // The last move asked through move(); gestures do not count.
    const std::optional<MapCameraMove> &lastMove() const { return lastMove_; }

    // The attached view's own access: gestures and resizes change the camera in place.
    MapCamera &mutableCamera() { return camera_; }
    void notifyCameraChanged() { emit cameraChanged(); }

signals:
    void cameraChanged();

private:
    MapCamera camera_;
    std::optional<MapCameraMove> lastMove_;
};

// Moves the controller's camera to the point at the zoom level, without animation.
void moveMapTo(MapController &controller, const MapPoint &point, double zoom);

// Handed to a tile layer: reset() makes it forget every loaded tile and ask again.
class MapTileReset : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void fire() { emit reset(); }

signals:
    void reset();
};

}  // namespace kelvaro
