/*
 * Sets up a MapView as a still preview: gestures are off, and an optional marker stands at the
 * given point.
 */
#include "common/widgets/map/location_preview_map.h"

#include "common/widgets/palette.h"

namespace kelvaro {

MapMarker placeMarker(const MapPoint &point) {
    MapMarker marker;
    marker.point = point;
    marker.box = QSizeF(40, 40);
    marker.icon = AppIcon::mapMarker;
    marker.iconSize = 35;
    marker.colour = kit_colors::red;
    return marker;
}

namespace {

MapViewOptions previewOptions(const LocationPreviewOptions &o) {
    MapViewOptions view;
    view.initialCentre = o.point;
    view.initialZoom = map_settings::kInitialZoom;
    view.mapType = o.mapType;
    view.gestures = MapGestures::none();
    view.controller = o.controller;
    // The map reports where it was tapped, but the preview's handler takes no argument, so the
    // point is dropped. Without a handler, onTap stays unset.
    if (o.onTap) view.onTap = [tap = o.onTap](const MapPoint &) { tap(); };
    return view;
}

}  // namespace

LocationPreviewMap::LocationPreviewMap(LocationPreviewOptions options, QWidget *parent)
    : MapView(previewOptions(options), parent), point_(options.point), showMarker_(options.showMarker) {
    setPoint(point_);
}

void LocationPreviewMap::setPoint(const MapPoint &point) {
    point_ = point;
    std::vector<MapMarker> markers;
    if (showMarker_) markers.push_back(placeMarker(point));
    // The whole marker list is replaced, so the old marker does not linger; with the marker turned
    // off, the list is empty.
    setMarkers(std::move(markers));
}

}  // namespace kelvaro
