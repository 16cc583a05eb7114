/*
 * Keeps the camera inside its limits and converts between map points, world pixels and view
 * positions. World pixels are the middle step: toScreen() projects a point, takes its offset from
 * the projected centre and turns it, and toPoint() undoes those steps in reverse. The moves that
 * hold a point under an anchor end in placeWorldAt(), which changes the centre through
 * setCentre(), so clamping and wrapping apply there too.
 */
#include "common/widgets/map/map_camera.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvaro {

namespace {

double worldSize(double zoom) {
    return map_settings::kTileSize * std::exp2(zoom);
}

// Longitudes from -180 to 180 pass unchanged, so 180 does not turn into -180; 190 becomes -170 and
// -190 becomes 170.
double wrapLongitude(double lng) {
    if (lng >= -180 && lng <= 180) return lng;
    const double wrapped = std::fmod(lng + 180, 360);
    return (wrapped < 0 ? wrapped + 360 : wrapped) - 180;
}

double wrapDegrees(double degrees) {
    const double wrapped = std::fmod(degrees, 360);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

}  // namespace

MapCamera::MapCamera() : centre_(defaultMapPoint()) {}

double MapCamera::clampLatitude(double lat) {
    return std::clamp(lat, -map_settings::kMaxLatitude, map_settings::kMaxLatitude);
}

void MapCamera::setCentre(const MapPoint &centre) {
    if (!std::isfinite(centre.lat) || !std::isfinite(centre.lng)) return;
    centre_.lat = clampLatitude(centre.lat);
    centre_.lng = wrapLongitude(centre.lng);
}

void MapCamera::setZoom(double zoom) {
    if (!std::isfinite(zoom)) return;
    zoom_ = std::clamp(zoom, minZoom_, maxZoom_);
}

void MapCamera::setRotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    rotation_ = wrapDegrees(degrees);
}

void MapCamera::setZoomLimits(double minZoom, double maxZoom) {
    if (!std::isfinite(minZoom) || !std::isfinite(maxZoom) || minZoom > maxZoom) return;
    minZoom_ = minZoom;
    maxZoom_ = maxZoom;
    zoom_ = std::clamp(zoom_, minZoom_, maxZoom_);
}

QPointF MapCamera::project(const MapPoint &point, double zoom) {
    const double size = worldSize(zoom);
    const double lat = clampLatitude(point.lat) * std::numbers::pi / 180;
    const double x = (point.lng + 180) / 360 * size;
    // The result is 0 at the northern limit, half the size at the equator and the full size at the
    // southern limit. The latitude clamp above keeps the cosine away from zero.
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * size;
    return QPointF(x, y);
}

MapPoint MapCamera::unproject(const QPointF &world, double zoom) {
    const double size = worldSize(zoom);
    const double lng = world.x() / size * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * world.y() / size);
    const double lat = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return mapPointAt(clampLatitude(lat), lng);
}

QPointF MapCamera::toScreen(const MapPoint &point) const {
    const QPointF offset = project(point, zoom_) - centreWorld();
    return viewCentre() + QTransform().rotate(rotation_).map(offset);
}

MapPoint MapCamera::toPoint(const QPointF &screen) const {
    const QPointF offset = QTransform().rotate(-rotation_).map(screen - viewCentre());
    return unproject(centreWorld() + offset, zoom_);
}

void MapCamera::placeWorldAt(const QPointF &world, const QPointF &screen) {
    const QPointF offset = QTransform().rotate(-rotation_).map(screen - viewCentre());
    setCentre(unproject(world - offset, zoom_));
}

void MapCamera::placePointAt(const MapPoint &point, const QPointF &screen) {
    if (!std::isfinite(point.lat) || !std::isfinite(point.lng)) return;
    placeWorldAt(project(point, zoom_), screen);
}

void MapCamera::panBy(const QPointF &screenDelta) {
    // Dragging 100 to the right on an unrotated map puts the old centre 100 right of the middle,
    // so the new centre lies 100 world pixels west.
    placeWorldAt(centreWorld(), viewCentre() + screenDelta);
}

void MapCamera::zoomAbout(double zoom, const QPointF &anchor) {
    if (!std::isfinite(zoom)) return;
    const MapPoint under = toPoint(anchor);
    setZoom(zoom);
    // Uses zoom_, not the argument, since setZoom() may have clamped it; the anchor's point had to
    // be read before the zoom changed.
    placeWorldAt(project(under, zoom_), anchor);
}

void MapCamera::rotateAbout(double degrees, const QPointF &anchor) {
    if (!std::isfinite(degrees)) return;
    const MapPoint under = toPoint(anchor);
    setRotation(degrees);
    placeWorldAt(project(under, zoom_), anchor);
}

}  // namespace kelvaro
