/*
 * Applies moves asked from outside to the held camera and announces them.
 */
#include "common/widgets/map/map_controller.h"

namespace kelvaro {

MapController::MapController(QObject *parent) : QObject(parent) {}

void MapController::move(const MapPoint &centre, double zoom) {
    camera_.setCentre(centre);
    camera_.setZoom(zoom);
    // Read back after clamping: a zoom of 25 is recorded as 20 under the default limits.
    lastMove_ = MapCameraMove{camera_.centre(), camera_.zoom()};
    emit cameraChanged();
}

void moveMapTo(MapController &controller, const MapPoint &point, double zoom) {
    controller.move(point, zoom);
}

}  // namespace kelvaro
