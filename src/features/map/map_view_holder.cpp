/*
 * Answers each map event by copying the current MapViewState, changing the copy and emitting it
 * whole. Markers come from a local store query over a box around a centre, and prices and colours
 * are worked out per file as each marker is built. The centre of the last ordinary tap stays in
 * the state, so filter changes query the same place again. Opening, choosing a city and searching
 * are coroutines: they suspend on the geocoder, the search or a timer, and afterwards check that
 * the holder still exists before touching it. Camera moves go through the shared MapController,
 * which exists only once the open event has been handled.
 */
#include "features/map/map_view_holder.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <chrono>
#include <cmath>
#include <numbers>

#include "common/text_format.h"
#include "data/sync/form_choices.h"
#include "data/sync/local_store.h"
#include "data/sync/repositories.h"
#include "features/shared/routes/route_text.h"

namespace kelvaro::map {

namespace {

constexpr double kEarthRadiusKm = 6371;
// Distance from the centre to each side, so the box is about 4 km across.
constexpr double kBoxDistanceKm = 2;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}
double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// Exactly 0,0 stands for "no position", because absent coordinates are read as 0 before they get
// here.
bool isZero(const MapPoint &p) {
    return p.lat == 0 && p.lng == 0;
}

// A missing value, or text that is not a whole number, gives 0: " 3 " reads as 3, "3.5" as 0.
std::int64_t leadingNumber(const db::FilterItem &item) {
    if (!item.value.value1) return 0;
    bool ok = false;
    const qlonglong n = item.value.value1->trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace

MapPoint destinationPoint(const MapPoint &start, double bearingDegrees) {
    // The angle the distance spans at the earth's centre: 2 / 6371 is about 0.000314 rad, or 0.018
    // degrees of latitude.
    const double delta = kBoxDistanceKm / kEarthRadiusKm;
    const double phi1 = radians(start.lat);
    const double lambda1 = radians(start.lng);
    const double theta = radians(bearingDegrees);
    const double phi2 = std::asin(std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta));
    // Needs phi2, so the latitude has to be worked out first. The same 2 km spans more longitude
    // away from the equator: at latitude 35, bearing 90 adds about 0.022 degrees.
    const double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                                std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    return mapPointAt(degrees(phi2), degrees(lambda2));
}

sync::MapBox mapBoxAround(const MapPoint &centre) {
    // Filled by position: north latitude, east longitude, south latitude, west longitude. All four
    // are plain numbers, so a changed order would still compile and select the wrong area.
    return {destinationPoint(centre, 0).lat, destinationPoint(centre, 90).lng, destinationPoint(centre, 180).lat,
            destinationPoint(centre, 270).lng};
}

QColor mapMarkerColour(std::int64_t tradeType) {
    switch (tradeType) {
        case 1: return QColor(0x9C, 0x27, 0xB0);
        case 2: return QColor(0xFF, 0x57, 0x22);
        case 3: return QColor(0x00, 0xBC, 0xD4);
        case 4: return QColor(0xFF, 0xEB, 0x3B);
        default: return QColor(0xF4, 0x43, 0x36);
    }
}

QString mapAmountText(const std::optional<std::int64_t> &amount) {
    if (!amount || *amount < 0) return {};
    return formatThousands(static_cast<qint64>(*amount));
}

MapFileMarker mapFileMarkerOf(const db::File &file) {
    MapFileMarker m;
    m.id = file.id;
    m.tradeType = file.tradeType;
    m.propertyType = file.propertyType;
    if (const auto customer = file.customerId.target()) m.ownerName = customer->fullName.value_or(QString());
    // The total and the rent both show price2; only the mortgage text comes from price1.
    m.totalText = mapAmountText(file.price2);
    m.rentText = m.totalText;
    m.mortgageText = mapAmountText(file.price1);
    if (const auto location = file.locationId.target())
        m.point = mapPointAt(location->lat.value_or(0), location->lng.value_or(0));
    else
        m.point = mapPointAt(0, 0);
    m.colour = mapMarkerColour(file.tradeType);
    return m;
}

std::vector<MapFileMarker> loadMapFiles(const sync::LocalStore &local, const std::vector<db::FilterItem> &filters,
                                        const std::optional<MapPoint> &centre,
                                        std::optional<std::int64_t> propertyType,
                                        std::optional<std::int64_t> tradeType) {
    // Without a centre the store is not queried at all, as when filters are applied before the
    // first tap.
    if (!centre) return {};
    // The property type goes before the trade type, and both have the same type, so the compiler
    // would not notice a swap.
    const auto files = sync::findFilesInBox(local.entityBox<sync::FileRepository>(), filters, propertyType,
                                            tradeType, mapBoxAround(*centre));
    std::vector<MapFileMarker> markers;
    markers.reserve(files.size());
    for (const db::File &file : files) markers.push_back(mapFileMarkerOf(file));
    return markers;
}

std::optional<MapPlace> mapPlaceFromJson(const QString &text) {
    return routes::readRoute<MapPlace>("map", text, [](const Json &json) {
        MapPlace place;
        // A key that is absent or of the wrong type leaves its default, so a malformed place still
        // keeps a valid selectable flag.
        if (const auto it = json.find("selectable"); it != json.end() && it->is_boolean())
            place.selectable = it->get<bool>();
        if (const auto it = json.find("place"); it != json.end() && it->is_object()) {
            const auto coords = it->find("coordinates");
            if (coords != it->end() && coords->is_array() && coords->size() >= 2 &&
                (*coords)[0].is_number() && (*coords)[1].is_number()) {
                // Element 0 is the longitude: [51.4, 35.7] becomes lat 35.7, lng 51.4.
                // mapPlaceToJson writes the same order.
                place.place = mapPointAt((*coords)[1].get<double>(), (*coords)[0].get<double>());
            }
        }
        return place;
    });
}

QString mapPlaceToJson(const MapPlace &place) {
    Json json = {{"selectable", place.selectable}};
    if (place.place) json["place"] = {{"coordinates", Json::array({place.place->lng, place.place->lat})}};
    return QString::fromStdString(json.dump());
}

MapViewDeps defaultMapViewDeps() {
    MapViewDeps deps;
    deps.geocode = [](std::optional<QString> name) { return geocodePlaceName(std::move(name)); };
    deps.search = [](QString text) { return searchPlaces(std::move(text)); };
    return deps;
}

// The store is kept as a plain pointer and not owned, so it must outlive the holder.
MapViewHolder::MapViewHolder(sync::LocalStore &local, MapViewDeps deps, QObject *parent)
    : StateHolder(MapViewState{}, parent), local_(&local), deps_(std::move(deps)) {}

MapViewState MapViewHolder::withStatus(MapViewStatus status) const {
    MapViewState next = state();
    next.status = status;
    return next;
}

// Uses no member after the await, so the check that the holder still exists is left to the
// callers.
QCoro::Task<std::optional<MapPoint>> MapViewHolder::geocode(std::optional<QString> name) {
    std::optional<PlacePoint> found;
    try {
        auto task = deps_.geocode(std::move(name));
        found = co_await std::move(task);
    } catch (const std::exception &error) {
        qWarning().noquote() << "geocoding for the map failed:" << error.what();
    }
    if (!found) co_return std::nullopt;
    co_return mapPointAt(found->lat, found->lng);
}

std::vector<MapFileMarker> MapViewHolder::load(const std::vector<db::FilterItem> &filters,
                                               std::optional<std::int64_t> propertyType,
                                               std::optional<std::int64_t> tradeType) const {
    return loadMapFiles(*local_, filters, state().queryCentre, propertyType, tradeType);
}

QCoro::Task<> MapViewHolder::handle(const OpenMapView &e) {
    // Turns null if the holder is destroyed during a suspension. The event is a reference, so it
    // is read only before the first co_await.
    QPointer<MapViewHolder> self(this);
    // Anything but a place object opens an ordinary map on the default point.
    const std::optional<MapPlace> parsed = mapPlaceFromJson(e.query);
    const MapPlace place = parsed.value_or(MapPlace{});
    sync::AccountScope account = sync::currentAccount(*local_);
    const auto city = account.account.cityId.target();
    std::optional<QString> cityName;
    if (city && city->title) cityName = *city->title;

    // The first source that yields a point wins: the argument's place, the account's stored
    // location, the geocoded city, then the default. The middle two are tried only when the
    // argument parsed.
    std::optional<MapPoint> centre;
    if (place.place && !isZero(*place.place)) centre = place.place;
    if (!centre && parsed) {
        if (const auto location = account.account.locationId.target()) {
            const MapPoint stored = mapPointAt(location->lat.value_or(0), location->lng.value_or(0));
            if (!isZero(stored)) centre = stored;
        }
    }
    if (!centre && parsed) {
        auto task = geocode(cityName);
        centre = co_await std::move(task);
        if (!self) co_return;
    }
    if (!centre) centre = defaultMapPoint();

    // Copied after the geocoding, so a state change made meanwhile is kept.
    MapViewState next = state();
    next.mapController = std::make_shared<MapController>();
    next.searchController = std::make_shared<MapSearchText>();
    next.cityName = cityName;
    next.selectable = place.selectable;
    next.initialCentre = centre;
    next.account = account;
    next.tileReset = std::make_shared<MapTileReset>();
    // Held separately because next is moved away by the emit, and the camera move after the pause
    // still needs the controller.
    const std::shared_ptr<MapController> controller = next.mapController;
    emitState(std::move(next));

    if (deps_.firstMoveDelayMs > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(std::chrono::milliseconds(deps_.firstMoveDelayMs));
        co_await timer;
    }
    if (!self) co_return;
    moveMapTo(*controller, *centre, 13);
}

void MapViewHolder::handle(const MapTapped &e) {
    if (state().selectable) {
        emitState(withStatus(MapViewStatus::select));
        if (deps_.onPicked) {
            // The callback is taken out before it is called, so it runs once even if another tap
            // follows. Nothing uses the holder after the call.
            auto picked = std::exchange(deps_.onPicked, {});
            picked(e.point);
        }
        return;
    }
    MapViewState next = withStatus(MapViewStatus::normal);
    // Queries with the tapped point directly: load() would still use the previous centre, as the
    // new one is not in the state yet.
    next.markers = loadMapFiles(*local_, state().filters, e.point, state().propertyType, state().tradeType);
    next.queryCentre = e.point;
    emitState(std::move(next));
}

void MapViewHolder::handle(const LoadMapCities &) {
    MapViewState next = withStatus(MapViewStatus::selectCity);
    // The store is read only while the list is empty; later openings reuse the cities in the
    // state.
    if (next.cities.empty()) next.cities = sync::storedCities(*local_);
    emitState(std::move(next));
}

QCoro::Task<> MapViewHolder::handle(const ChooseMapCity &e) {
    QPointer<MapViewHolder> self(this);
    MapViewState next = withStatus(MapViewStatus::normal);
    // The name is emitted before geocoding and stays even if no point is found, so later searches
    // use the new city.
    next.cityName = e.name;
    emitState(std::move(next));
    // A city the geocoder cannot place leaves the map where it is.
    auto task = geocode(e.name);
    const std::optional<MapPoint> point = co_await std::move(task);
    if (!self || !point || !state().mapController) co_return;
    moveMapTo(*state().mapController, *point, 12);
}

QCoro::Task<> MapViewHolder::handle(const SearchMapPlaces &) {
    QPointer<MapViewHolder> self(this);
    emitState(withStatus(MapViewStatus::searchLoading));
    // City, space, typed text: "Shiraz" and "park" give "Shiraz park". The text comes from the
    // shared search object, not from the event.
    QString query = state().cityName.value_or(QString());
    query += QLatin1Char(' ');
    if (state().searchController) query += state().searchController->text;
    std::vector<PlaceSearchResult> results;
    try {
        auto task = deps_.search(query);
        results = co_await std::move(task);
    } catch (const std::exception &error) {
        // No endless spinner: the bar returns to rest without a list.
        qWarning().noquote() << "place search failed:" << error.what();
        if (self) emitState(withStatus(MapViewStatus::normal));
        co_return;
    }
    if (!self) co_return;
    MapViewState next = withStatus(MapViewStatus::searchResult);
    // An empty answer still sets the list, which differs from no list: the card is then 0 × 55 +
    // 100 = 100 high instead of 0.
    next.searchResults = std::move(results);
    emitState(std::move(next));
}

void MapViewHolder::handle(const ChooseSearchResult &e) {
    MapViewState next = withStatus(MapViewStatus::normal);
    next.searchResults.reset();
    const auto controller = next.mapController;
    emitState(std::move(next));
    // A result without a point only closes the list.
    if (e.point && controller) moveMapTo(*controller, *e.point, 14);
}

// Expects the trade type first, the property type second and the real filters after them. Five
// items whose first two hold "2" and "7" give trade type 2, property type 7 and three filters.
void MapViewHolder::handle(const ApplyMapFilters &e) {
    std::vector<db::FilterItem> rest = e.items;
    std::int64_t tradeType = 0;
    std::int64_t propertyType = 0;
    // Missing leading elements read as 0.
    if (!rest.empty()) {
        tradeType = leadingNumber(rest.front());
        rest.erase(rest.begin());
    }
    if (!rest.empty()) {
        propertyType = leadingNumber(rest.front());
        rest.erase(rest.begin());
    }
    MapViewState next = withStatus(MapViewStatus::normal);
    // Must run before rest is moved into the state, or the query would lose its filters.
    next.markers = load(rest, propertyType, tradeType);
    next.tradeType = tradeType;
    next.propertyType = propertyType;
    next.filters = std::move(rest);
    emitState(std::move(next));
}

void MapViewHolder::handle(const RemoveMapFilterChip &e) {
    MapViewState next = withStatus(MapViewStatus::normal);
    // Removing a chip also drops what depends on it: the trade type takes the property type and
    // all filters along, the property type takes the filters.
    if (e.index == 0) {
        next.tradeType.reset();
        next.propertyType.reset();
        next.filters.clear();
    } else if (e.index == 1) {
        next.propertyType.reset();
        next.filters.clear();
    } else if (e.index >= 2) {
        // Filters start at index 2, so index 4 removes filters[2]. An index past the end changes
        // and emits nothing.
        const std::size_t at = static_cast<std::size_t>(e.index - 2);
        if (at >= next.filters.size()) return;
        next.filters.erase(next.filters.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        return;
    }
    // Uses the values in next, since state() still holds the removed condition until the emit.
    next.markers = load(next.filters, next.propertyType, next.tradeType);
    emitState(std::move(next));
}

void MapViewHolder::handle(const SetMapType &e) {
    // Switching the type also sets the status back to normal, while markers and filters stay as
    // they are.
    MapViewState next = withStatus(MapViewStatus::normal);
    next.mapType = e.type;
    emitState(std::move(next));
}

}  // namespace kelvaro::map
