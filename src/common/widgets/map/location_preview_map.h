#pragma once
// The red place marker and the small read-only map shown under a location field.

#include <functional>
#include <memory>

#include "common/widgets/map/map_view.h"

namespace kelvaro {

// The glyph mapMarker, 35 high, in red #F44336, inside a 40 × 40 box centred on the point.
MapMarker placeMarker(const MapPoint &point);

struct LocationPreviewOptions {
    MapPoint point = defaultMapPoint();
    // Called on a tap anywhere; without it taps do nothing.
    std::function<void()> onTap;
    MapType mapType = MapType::normal;
    bool showMarker = true;
    // Callers that move the preview later do it through this controller.
    std::shared_ptr<MapController> controller;
};

// Centred on its point at zoom 14; no gesture moves, zooms or rotates it.
class LocationPreviewMap : public MapView {
    Q_OBJECT
public:
    explicit LocationPreviewMap(LocationPreviewOptions options, QWidget *parent = nullptr);

    const MapPoint &point() const { return point_; }
    bool showsMarker() const { return showMarker_; }
    // Puts the place marker at a new point; the camera stays with the controller.
    void setPoint(const MapPoint &point);

private:
    MapPoint point_;
    bool showMarker_;
};

}  // namespace kelvaro
