#pragma once
// The map page's state: the files around the last tapped point, the place search inside the
// chosen city, the filter page's conditions, the map type, and pick mode, where the first tap
// hands its point to the opener.

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/state_holder.h"
#include "common/value_records.h"
#include "common/widgets/map/map_controller.h"
#include "common/widgets/map/map_settings.h"
#include "data/db/entities.h"
#include "data/db/filter_item.h"
#include "data/sync/account_scope.h"
#include "data/sync/query/file_query.h"
#include "network/places/place_search.h"

namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::map {

enum class MapViewStatus { open, normal, select, selectCity, searchLoading, searchResult };

// The text the search field holds; the page writes it, the search reads it.
struct MapSearchText {
    QString text;
};

struct MapFileMarker {
    db::Id id = 0;
    std::int64_t tradeType = 0;
    std::int64_t propertyType = 0;
    QString ownerName;
    QString totalText;
    QString rentText;
    QString mortgageText;
    MapPoint point;
    QColor colour;
};

struct MapViewState {
    MapViewStatus status = MapViewStatus::open;
    MapType mapType = MapType::normal;
    std::shared_ptr<MapController> mapController;
    std::shared_ptr<MapSearchText> searchController;
    bool selectable = false;
    std::optional<QString> cityName;
    std::vector<db::City> cities;
    std::optional<std::vector<PlaceSearchResult>> searchResults;
    std::optional<MapPoint> initialCentre;
    std::optional<sync::AccountScope> account;
    std::vector<MapFileMarker> markers;
    std::optional<std::int64_t> tradeType;
    std::optional<std::int64_t> propertyType;
    std::vector<db::FilterItem> filters;
    std::optional<MapPoint> queryCentre;
    std::shared_ptr<MapTileReset> tileReset;
};

struct OpenMapView {
    QString query;
};
struct MapTapped {
    MapPoint point;
};
struct LoadMapCities {};
struct ChooseMapCity {
    QString name;
};
struct SearchMapPlaces {};
struct ChooseSearchResult {
    std::optional<MapPoint> point;
};
struct ApplyMapFilters {
    std::vector<db::FilterItem> items;
};
struct RemoveMapFilterChip {
    int index = 0;
};
struct SetMapType {
    MapType type = MapType::normal;
};

// The point 2 km from the start along the great circle at the bearing (degrees); the longitude
// is not wrapped.
MapPoint destinationPoint(const MapPoint &start, double bearingDegrees);
// The ±2 km box around a centre.
sync::MapBox mapBoxAround(const MapPoint &centre);

// Shade 500 by trade type: sale purple, rent deep orange, partnership cyan, pre-sale yellow,
// anything else red.
QColor mapMarkerColour(std::int64_t tradeType);
// A price as the card shows it: grouped in threes, empty when absent or negative.
QString mapAmountText(const std::optional<std::int64_t> &amount);
MapFileMarker mapFileMarkerOf(const db::File &file);

// The markers of the files in the box around the centre; empty without a centre.
std::vector<MapFileMarker> loadMapFiles(const sync::LocalStore &local, const std::vector<db::FilterItem> &filters,
                                        const std::optional<MapPoint> &centre,
                                        std::optional<std::int64_t> propertyType,
                                        std::optional<std::int64_t> tradeType);

// The map page argument: pick mode and an optional point (coordinates longitude first).
struct MapPlace {
    bool selectable = false;
    std::optional<MapPoint> place;
};
// None when the text is not a JSON object.
std::optional<MapPlace> mapPlaceFromJson(const QString &text);
QString mapPlaceToJson(const MapPlace &place);

// What the holder asks of the outside: the geocoder and the pause before the first camera move.
struct MapViewDeps {
    std::function<QCoro::Task<std::optional<PlacePoint>>(std::optional<QString>)> geocode;
    std::function<QCoro::Task<std::vector<PlaceSearchResult>>(QString)> search;
    int firstMoveDelayMs = 200;
    // Pick mode's tapped point, for the opener; none when nobody waits.
    std::function<void(const MapPoint &)> onPicked;
};
MapViewDeps defaultMapViewDeps();

class MapViewHolder
    : public StateHolder<MapViewHolder, MapViewState, OpenMapView, MapTapped, LoadMapCities, ChooseMapCity,
                         SearchMapPlaces, ChooseSearchResult, ApplyMapFilters, RemoveMapFilterChip, SetMapType> {
    Q_OBJECT
public:
    explicit MapViewHolder(sync::LocalStore &local, MapViewDeps deps = defaultMapViewDeps(),
                           QObject *parent = nullptr);

    void setOnPicked(std::function<void(const MapPoint &)> onPicked) { deps_.onPicked = std::move(onPicked); }

    QCoro::Task<> handle(const OpenMapView &e);
    void handle(const MapTapped &e);
    void handle(const LoadMapCities &e);
    QCoro::Task<> handle(const ChooseMapCity &e);
    QCoro::Task<> handle(const SearchMapPlaces &e);
    void handle(const ChooseSearchResult &e);
    void handle(const ApplyMapFilters &e);
    void handle(const RemoveMapFilterChip &e);
    void handle(const SetMapType &e);

private:
    MapViewState withStatus(MapViewStatus status) const;
    // Geocoder failures count as no point.
    QCoro::Task<std::optional<MapPoint>> geocode(std::optional<QString> name);
    std::vector<MapFileMarker> load(const std::vector<db::FilterItem> &filters, std::optional<std::int64_t> propertyType,
                                    std::optional<std::int64_t> tradeType) const;

    sync::LocalStore *local_;
    MapViewDeps deps_;
};

}  // namespace kelvaro::map
