// The map page against a real store and the geocoder stand-in: the box around a tapped point,
// the markers, the opening point's chain, pick mode, the place search, the filters and chips,
// and the page's layout offscreen.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <set>

#include "account_fixture.h"
#include "common/widgets/app_text.h"
#include "common/widgets/map/map_view.h"
#include "data/db/filter_item.h"
#include "data/sync/import/record_import.h"
#include "data/sync/repositories.h"
#include "features/map/map_page.h"
#include "features/map/map_view_holder.h"
#include "network/places/place_search.h"
#include "run_task.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::map;

// Coordinates travel as strings, so a test can send text that does not parse as a number. The
// address defaults to an empty object, which is enough where only the point matters.
Json placeJson(const char *lat, const char *lon, Json address = Json::object()) {
    return {{"lat", lat}, {"lon", lon}, {"display_name", "x"}, {"address", std::move(address)}};
}

class MapHolderTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        qputenv("KELVARO_GEOCODER_URL", (serviceBaseUrl(scope) + "geocoder").toUtf8());
    }
    // The environment belongs to the whole process, so the variable is removed to keep later tests
    // from inheriting it.
    void TearDown() override { qunsetenv("KELVARO_GEOCODER_URL"); }

    // Keys of places are the query texts and values are the result arrays. A key has to match what
    // the code sends, including a leading space.
    void seedPlaces(const Json &places) {
        serviceControl(scope, "POST", "/__state", {{"data", {{"places", places}}}});
    }
    // Returns just the search texts, in the order the requests were recorded. An empty array shows
    // that no lookup was made.
    Json geocoderQueries() {
        Json out = Json::array();
        for (const Json &r : requestsTo("/geocoder/search.php")) out.push_back(r["query"]["q"]);
        return out;
    }

    // Builds and stores a fresh account. The location pair is latitude then longitude, and a
    // missing location or city leaves that link unset.
    db::User signIn(std::optional<std::pair<double, double>> location, std::optional<QString> city) {
        db::User u = independentAccount();
        ++accounts;
        // The counter keeps server ids apart when one test signs in several times: the first call
        // gives me1 and city c1, the second me2 and c2.
        u.serverId = QStringLiteral("me%1").arg(accounts);
        if (location) {
            db::Location l(location->first, location->second);
            // The location is stored before it is linked, because the link needs the id that put
            // returns.
            l.id = local.store()->box<db::Location>().put(l);
            u.locationId.setTargetId(l.id);
        }
        if (city) u.cityId.setTargetId(storeCity(QStringLiteral("c%1").arg(accounts), *city).id);
        return storeAccount(u);
    }

    // Stores a file owned by the current account, so me must be assigned before this is called.
    // Without a point the file has no location link, and omitted prices stay empty rather than
    // zero.
    db::Id file(std::int64_t trade, std::optional<std::pair<double, double>> at, std::optional<std::int64_t> price1 = {},
                std::optional<std::int64_t> price2 = {}, std::int64_t property = 50) {
        db::File f;
        f.userId.setTargetId(me.id);
        f.tradeType = trade;
        f.propertyType = property;
        f.price1 = price1;
        f.price2 = price2;
        if (at) {
            db::Location l(at->first, at->second);
            l.id = local.store()->box<db::Location>().put(l);
            f.locationId.setTargetId(l.id);
        }
        return local.store()->box<db::File>().put(f);
    }

    std::unique_ptr<MapViewHolder> holder() {
        MapViewDeps deps = defaultMapViewDeps();
        // With no delay the first camera move needs only a turn of the event loop, which keeps the
        // waits short.
        deps.firstMoveDelayMs = 0;
        auto h = std::make_unique<MapViewHolder>(local, deps);
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        return h;
    }
    // Opening finishes asynchronously, so this runs the event loop until tileReset is set. Tests
    // can read the opening state once it returns.
    void open(MapViewHolder &h, const QString &query) {
        h.add(OpenMapView{query});
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.state().tileReset != nullptr; }, 5000));
    }
    // A set makes comparisons independent of the order in which markers were loaded.
    static std::set<db::Id> ids(const std::vector<MapFileMarker> &markers) {
        std::set<db::Id> out;
        for (const auto &m : markers) out.insert(m.id);
        return out;
    }

    // Owner of the files made by file(); each test replaces it with the result of signIn.
    db::User me;
    int emitted = 0;
    int accounts = 0;
};

TEST(MapGeometry, DestinationPointsMakeATwoKilometreBox) {
    const MapPoint centre = mapPointAt(35.7219, 51.3347);
    const sync::MapBox box = mapBoxAround(centre);
    // 2 km of latitude is about 0.017987°; longitude grows by 1 / cos(latitude).
    EXPECT_NEAR(box.north - centre.lat, 0.0179863, 1e-6);
    EXPECT_NEAR(centre.lat - box.south, 0.0179863, 1e-6);
    // At this latitude the cosine is about 0.812, so the eastward offset is about 0.0222°. The
    // cosine rule only approximates the distance on a sphere, hence a wider tolerance than for
    // latitude.
    EXPECT_NEAR(box.east - centre.lng, 0.0179863 / std::cos(35.7219 * M_PI / 180), 1e-5);
    // West must mirror east, so the tapped point stays in the middle of the box.
    EXPECT_NEAR(centre.lng - box.west, box.east - centre.lng, 1e-9);
    // Not wrapped past the antimeridian.
    EXPECT_GT(destinationPoint(mapPointAt(0, 179.99), 90).lng, 180);
}

TEST(MapMarkers, PaletteAndAmounts) {
    // Trade types 1 to 4 have colours of their own, while 5 and 0 share the same red.
    const std::vector<std::pair<std::int64_t, QColor>> palette = {
        {1, QColor(0x9C, 0x27, 0xB0)}, {2, QColor(0xFF, 0x57, 0x22)}, {3, QColor(0x00, 0xBC, 0xD4)},
        {4, QColor(0xFF, 0xEB, 0x3B)}, {5, QColor(0xF4, 0x43, 0x36)}, {0, QColor(0xF4, 0x43, 0x36)}};
    for (const auto &[trade, colour] : palette) EXPECT_EQ(mapMarkerColour(trade), colour) << trade;
    // A missing and a negative amount both give empty text, but zero is a real amount and prints
    // as "0".
    EXPECT_EQ(mapAmountText(std::nullopt), "");
    EXPECT_EQ(mapAmountText(-1), "");
    EXPECT_EQ(mapAmountText(0), "0");
    EXPECT_EQ(mapAmountText(1234567890), "1,234,567,890");
}

TEST(PlaceTexts, CaptionsAndPoints) {
    struct Case {
        PlaceAddress address;
        QString text;
    };
    PlaceAddress districtVillage;
    districtVillage.district = QStringLiteral("ونک");
    districtVillage.village = QStringLiteral("ده");
    PlaceAddress roadOnly;
    roadOnly.road = QStringLiteral("ولیعصر");
    PlaceAddress full;
    full.neighbourhood = QStringLiteral("یوسف آباد");
    full.district = QStringLiteral("۶");
    full.road = QStringLiteral("فتحی");
    full.hamlet = QStringLiteral("h");
    // The left part prefers neighbourhood to district, and the right part prefers road to hamlet.
    // With a road alone the separator stays, giving " - " and the road; an empty address gives no
    // separator at all.
    const std::vector<Case> cases = {{districtVillage, QStringLiteral("ونک - ده")},
                                     {roadOnly, QStringLiteral(" - ولیعصر")},
                                     {full, QStringLiteral("یوسف آباد - فتحی")},
                                     {PlaceAddress{}, QString()}};
    for (const Case &c : cases) EXPECT_EQ(placeResultText(c.address), c.text);

    PlaceSearchResult r;
    r.lat = QStringLiteral("35.5");
    r.lon = QStringLiteral("51.25");
    // Latitude and longitude arrive as text and are parsed here: "35.5" and "51.25" become the
    // point 35.5, 51.25.
    EXPECT_EQ(placeResultPoint(r), (PlacePoint{35.5, 51.25}));
    r.lon = QStringLiteral("east");
    // One coordinate that does not parse is enough to reject the whole point, even though the
    // latitude is still good.
    EXPECT_FALSE(placeResultPoint(r));
}

TEST(MapPlaceArgument, ReadsAndWritesLongitudeFirst) {
    const MapPlace pick{true, mapPointAt(35.1, 51.2)};
    const QString text = mapPlaceToJson(pick);
    // The text is compared exactly, so key order and number format count as well as the swapped
    // order: latitude 35.1 and longitude 51.2 are written as [51.2,35.1].
    EXPECT_EQ(text, R"({"selectable":true,"place":{"coordinates":[51.2,35.1]}})");
    const auto back = mapPlaceFromJson(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->selectable);
    EXPECT_EQ(back->place, pick.place);
    // Without a place the key is left out rather than written as null.
    EXPECT_EQ(mapPlaceToJson(MapPlace{}), R"({"selectable":false})");
    // Valid JSON that is not an object is refused just like empty or broken text.
    for (const char *bad : {"null", "[1,2]", "", "{"}) EXPECT_FALSE(mapPlaceFromJson(QString::fromUtf8(bad))) << bad;
    // A bad coordinate drops only the place; the argument itself is still accepted.
    EXPECT_FALSE(mapPlaceFromJson(R"({"place":{"coordinates":["a",1]}})")->place);
}

TEST_F(MapHolderTest, GeocodePlaceNameEdges) {
    // The three seeds are a result that does not parse, a result at zero on both axes, and a list
    // whose first result has only one zero.
    seedPlaces({{"بی‌نقطه", Json::array({placeJson("x", "y")})},
                {"صفر", Json::array({placeJson("0", "0.0")})},
                {"نیمه", Json::array({placeJson("0", "51.5"), placeJson("1", "1")})}});
    EXPECT_FALSE(runTask(geocodePlaceName(std::nullopt)));
    EXPECT_FALSE(runTask(geocodePlaceName(QString())));
    // A missing or empty name must return before any request goes out.
    EXPECT_TRUE(geocoderQueries().empty());
    EXPECT_FALSE(runTask(geocodePlaceName(QStringLiteral("بی‌نقطه"))));
    // A result at 0, 0 counts as no point, even when one zero is spelled "0.0".
    EXPECT_FALSE(runTask(geocodePlaceName(QStringLiteral("صفر"))));
    EXPECT_FALSE(runTask(geocodePlaceName(QStringLiteral("ناشناس"))));
    // A single zero coordinate is still valid, and the first result wins over the second at 1, 1.
    EXPECT_EQ(runTask(geocodePlaceName(QStringLiteral("نیمه"))), (PlacePoint{0, 51.5}));
}

TEST_F(MapHolderTest, FilesInTheBoxBoundsIncludedOffersOnlyWithoutTradeType) {
    me = signIn(std::nullopt, std::nullopt);
    const MapPoint centre = mapPointAt(35.7, 51.4);
    // The test computes the same box as the page so that it can put files exactly on the northern
    // edge and just beyond it.
    const sync::MapBox box = mapBoxAround(centre);
    const db::Id inside = file(1, std::make_pair(35.7, 51.4), 100, 2500000);
    const db::Id onNorthEdge = file(2, std::make_pair(box.north, 51.4));
    // This file lies about a hundred metres from the centre, well inside the box, so when it is
    // missing from the markers the cause is its trade type.
    const db::Id applicant = file(5, std::make_pair(35.701, 51.401));
    file(1, std::make_pair(box.north + 0.001, 51.4));  // just outside
    file(1, std::nullopt);                                // no location
    // Trade type 9 sits right at the centre, so it too can only be left out by the trade limit.
    const db::Id archived = file(9, std::make_pair(35.7, 51.4));

    auto h = holder();
    open(*h, "{}");
    EXPECT_TRUE(h->state().markers.empty());

    // Filters before the first tap have no centre to load around.
    h->add(ApplyMapFilters{});
    EXPECT_TRUE(h->state().markers.empty());
    // An empty filter list sets both types to 0, which differs from unset: 0 lifts the offers-only
    // limit, unset keeps it.
    EXPECT_EQ(h->state().tradeType, 0);
    EXPECT_EQ(h->state().propertyType, 0);

    // Clears the zeros left by the empty filters. Otherwise the tap below would load trade types 5
    // and 9 as well.
    h->add(RemoveMapFilterChip{0});
    // The tap sets the query centre and loads the markers within the call, so the checks follow
    // without a wait.
    h->add(MapTapped{centre});
    EXPECT_EQ(h->state().status, MapViewStatus::normal);
    EXPECT_EQ(h->state().queryCentre, centre);
    // The file on the northern edge is found, so the box bounds are inclusive.
    EXPECT_EQ(ids(h->state().markers), (std::set<db::Id>{inside, onNorthEdge}));
    const auto &markers = h->state().markers;
    const auto sale = std::find_if(markers.begin(), markers.end(), [&](auto &m) { return m.id == inside; });
    // Total and rent texts are both formatted from price2, and the mortgage text from price1.
    EXPECT_EQ(sale->totalText, "2,500,000");
    EXPECT_EQ(sale->rentText, "2,500,000");
    EXPECT_EQ(sale->mortgageText, "100");
    EXPECT_EQ(sale->colour, QColor(0x9C, 0x27, 0xB0));
    EXPECT_EQ(sale->point, mapPointAt(35.7, 51.4));

    // Leading elements without a number read as trade and property 0: every stored trade type
    // (the offers-only limit is off), still only inside the box.
    db::FilterItem blank;
    // Only the key is filled in. The value stays empty, which is what makes the element read as 0.
    blank.key = QStringLiteral("trade");
    h->add(ApplyMapFilters{{blank, blank}});
    EXPECT_EQ(ids(h->state().markers), (std::set<db::Id>{inside, onNorthEdge, applicant, archived}));

    // Chip 0 brings the offers-only limit back; a chip past the end changes nothing.
    h->add(RemoveMapFilterChip{7});
    EXPECT_EQ(h->state().tradeType, 0);
    h->add(RemoveMapFilterChip{0});
    // Removing the trade chip clears the property type too, and the markers reload around the
    // earlier tap.
    EXPECT_FALSE(h->state().tradeType);
    EXPECT_FALSE(h->state().propertyType);
    EXPECT_EQ(ids(h->state().markers), (std::set<db::Id>{inside, onNorthEdge}));

    // A trade type from the filter page selects that trade only.
    db::FilterItem rent;
    rent.value.value1 = QStringLiteral("2");
    db::FilterItem apartment;
    apartment.value.value1 = QStringLiteral("50");
    db::FilterItem extra;
    extra.key = QStringLiteral("room");
    extra.title = QStringLiteral("اتاق");
    // Elements are read by position: the first is the trade type, the second the property type,
    // and the rest stay in the filters list. Here only the file with trade type 2 matches.
    h->add(ApplyMapFilters{{rent, apartment, extra}});
    EXPECT_EQ(ids(h->state().markers), (std::set<db::Id>{onNorthEdge}));
    // Chips follow the same order, trade name, property name, then the titles of the remaining
    // filters, so chip 2 is the first entry of the filters list.
    EXPECT_EQ(mapFilterChipNames(h->state()),
              (QStringList{QStringLiteral("اجاره"), QStringLiteral("آپارتمان"), QStringLiteral("اتاق")}));
    h->add(RemoveMapFilterChip{2});
    EXPECT_TRUE(h->state().filters.empty());
    EXPECT_EQ(h->state().tradeType, 2);
    // Removing the property chip leaves the trade type alone, unlike removing chip 0, which clears
    // both.
    h->add(RemoveMapFilterChip{1});
    EXPECT_FALSE(h->state().propertyType);
    EXPECT_EQ(h->state().tradeType, 2);
}

TEST_F(MapHolderTest, ImportedFileWithItsServerLocationIsFound) {
    me = signIn(std::nullopt, std::nullopt);
    const Json record = {{"_id", "p1"},
                         {"type", 50},
                         {"trade_ref", 1},
                         {"code", {{"auto", 5}}},
                         {"price", {{"price_1", 10}, {"price_2", 20}}},
                         {"dates", {{"register", 1}, {"create", 1}}},
                         {"map", {{"lat", 35.69}, {"lng", 51.39}}}};
    auto &files = local.entityBox<sync::FileRepository>();
    db::File f = sync::importFile(files, record);
    // The owner is set on the imported object before it is saved, so the link is stored with the
    // file.
    f.userId.setTargetId(me.id);
    sync::saveImportedFile(files, f);
    // Calls the loader directly, without a holder. The centre is about 0.001° from the record's
    // point on each axis, well within the box.
    const auto markers = loadMapFiles(local, {}, mapPointAt(35.6892, 51.389), std::nullopt, std::nullopt);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].id, f.id);
    // The marker takes the point from the imported record, not the centre that was asked for.
    EXPECT_EQ(markers[0].point, mapPointAt(35.69, 51.39));
}

// The opening point is the place in the argument, else the account's stored location, else its
// geocoded city, else the default. A point at 0, 0 counts as missing at the first two steps.
TEST_F(MapHolderTest, OpeningPointFollowsItsChainAndFailuresFallBack) {
    struct Case {
        const char *name;
        QString query;
        std::optional<std::pair<double, double>> location;
        std::optional<QString> city;
        bool deadGeocoder;
        MapPoint centre;
        bool selectable;
    };
    seedPlaces({{"کاشان", Json::array({placeJson("33.98", "51.43")})}, {"قم", Json::array({placeJson("a", "b")})}});
    // The last case shows that an argument which is not an object skips the chain: the account has
    // a location, yet the map opens at the default.
    const std::vector<Case> cases = {
        {"place", R"({"selectable":true,"place":{"coordinates":[51.2,35.1]}})", std::make_pair(1.0, 2.0), {}, false,
         mapPointAt(35.1, 51.2), true},
        {"zero place, no location or city", R"({"place":{"coordinates":[0,0]}})", {}, {}, false, defaultMapPoint(),
         false},
        {"stored location", "{}", std::make_pair(36.3, 59.6), QStringLiteral("کاشان"), false, mapPointAt(36.3, 59.6),
         false},
        {"city", "{}", std::make_pair(0.0, 0.0), QStringLiteral("کاشان"), false, mapPointAt(33.98, 51.43), false},
        {"city without point", "{}", {}, QStringLiteral("قم"), false, defaultMapPoint(), false},
        {"geocoder down", "{}", {}, QStringLiteral("کاشان"), true, defaultMapPoint(), false},
        {"no place object", "null", std::make_pair(36.3, 59.6), {}, false, defaultMapPoint(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Points at a local port where no service is expected, so the lookup fails instead of
        // finding the seeded city.
        if (c.deadGeocoder) qputenv("KELVARO_GEOCODER_URL", "http://127.0.0.1:1/");
        // Each case gets a new account, so no location or city carries over from the case before.
        me = signIn(c.location, c.city);
        auto h = holder();
        open(*h, c.query);
        EXPECT_EQ(h->state().initialCentre, c.centre);
        EXPECT_EQ(h->state().selectable, c.selectable);
        EXPECT_EQ(h->state().status, MapViewStatus::open);
        // The account's city name is kept even when the opening point came from somewhere else or
        // the geocoder failed.
        EXPECT_EQ(h->state().cityName, c.city);
        ASSERT_TRUE(h->state().mapController);
        // The first camera move is scheduled separately from the opening state, so it needs its
        // own wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().mapController->lastMove().has_value(); }, 5000));
        EXPECT_EQ(h->state().mapController->lastMove()->centre, c.centre);
        EXPECT_EQ(h->state().mapController->lastMove()->zoom, 13);
        qputenv("KELVARO_GEOCODER_URL", (serviceBaseUrl(scope) + "geocoder").toUtf8());
    }
}

TEST_F(MapHolderTest, PickModeHandsTheTapOnOnceAndLoadsNothing) {
    me = signIn(std::nullopt, std::nullopt);
    // The file lies exactly where the tap lands, so an empty marker list proves that pick mode
    // skipped the load.
    file(1, std::make_pair(35.7, 51.4));
    auto h = holder();
    std::vector<MapPoint> picked;
    h->setOnPicked([&](const MapPoint &p) { picked.push_back(p); });
    open(*h, R"({"selectable":true})");
    h->add(MapTapped{mapPointAt(35.7, 51.4)});
    EXPECT_EQ(h->state().status, MapViewStatus::select);
    EXPECT_TRUE(h->state().markers.empty());
    // A second tap elsewhere must neither call the callback again nor replace the first point.
    h->add(MapTapped{mapPointAt(1, 1)});
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], mapPointAt(35.7, 51.4));
}

TEST_F(MapHolderTest, PlaceSearchCityChoiceAndResults) {
    me = signIn(std::nullopt, std::nullopt);
    storeCity(QStringLiteral("kashan"), QStringLiteral("کاشان"));
    // The query is the city name, a space and the typed text. With no city chosen the leading
    // space remains, which is why the first key starts with one.
    seedPlaces({{" ونک", Json::array({placeJson("35.75", "51.41", {{"neighbourhood", "ونک"}})})},
                {"کاشان", Json::array({placeJson("33.98", "51.43")})},
                {"کاشان فین", Json::array({placeJson("33.95", "51.38"), placeJson("?", "51")})}});
    auto h = holder();
    open(*h, "{}");
    h->state().searchController->text = QStringLiteral("ونک");
    h->add(SearchMapPlaces{});
    // The loading status is set before the reply arrives, so it can be checked right after the
    // event.
    EXPECT_EQ(h->state().status, MapViewStatus::searchLoading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == MapViewStatus::searchResult; }, 5000));
    ASSERT_EQ(h->state().searchResults->size(), 1u);

    h->add(LoadMapCities{});
    EXPECT_EQ(h->state().status, MapViewStatus::selectCity);
    EXPECT_EQ(h->state().cities.size(), 1u);
    // Choosing a city changes the name at once, then geocodes it and moves the camera at zoom 12.
    // The opening move used 13, so the wait below can tell the two apart.
    h->add(ChooseMapCity{QStringLiteral("کاشان")});
    EXPECT_EQ(h->state().cityName, QStringLiteral("کاشان"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().mapController->lastMove()->zoom == 12; }, 5000));
    EXPECT_EQ(h->state().mapController->lastMove()->centre, mapPointAt(33.98, 51.43));

    h->state().searchController->text = QStringLiteral("فین");
    h->add(SearchMapPlaces{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == MapViewStatus::searchResult; }, 5000));
    // A result without a usable point stays in the list; it is only rejected when its point is
    // parsed.
    ASSERT_EQ(h->state().searchResults->size(), 2u);
    // The unparsable result closes the list and leaves the map.
    EXPECT_FALSE(placeResultPoint(h->state().searchResults->at(1)));
    // An empty choice still closes the list and returns to the normal status, but makes no camera
    // move, so zoom 12 remains.
    h->add(ChooseSearchResult{std::nullopt});
    EXPECT_EQ(h->state().status, MapViewStatus::normal);
    EXPECT_FALSE(h->state().searchResults);
    EXPECT_EQ(h->state().mapController->lastMove()->zoom, 12);
    // A result with a point moves the camera at zoom 14 and leaves the typed text in the search
    // field.
    h->add(ChooseSearchResult{mapPointAt(33.95, 51.38)});
    EXPECT_EQ(h->state().mapController->lastMove()->zoom, 14);
    EXPECT_EQ(h->state().searchController->text, QStringLiteral("فین"));

    // A city the geocoder cannot place keeps the camera.
    h->add(ChooseMapCity{QStringLiteral("ناشناس")});
    // No camera move is expected, so there is no change to wait for; a short fixed wait gives the
    // reply time to arrive.
    QTest::qWait(50);
    EXPECT_EQ(h->state().cityName, QStringLiteral("ناشناس"));
    EXPECT_EQ(h->state().mapController->lastMove()->zoom, 14);

    // Two searches and two city choices make four lookups, in that order. Choosing a search result
    // adds none, as its point is already known.
    EXPECT_EQ(geocoderQueries(), Json::array({" ونک", "کاشان", "کاشان فین", "ناشناس"}));

    // A failed search returns to rest without a list.
    qputenv("KELVARO_GEOCODER_URL", "http://127.0.0.1:1/");
    // The city and text are still set, so the search does go out and fails at the connection.
    h->add(SearchMapPlaces{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == MapViewStatus::normal; }, 5000));
    EXPECT_FALSE(h->state().searchResults);
}

TEST(MapPageLayout, MarginsCardHeightsAndPreviewPlace) {
    EXPECT_EQ(mapSideMargin(700), 0);
    EXPECT_EQ(mapSideMargin(600), 0);
    // Beyond a width of 700 the rest is split between the sides: (1000 - 700) / 2 = 150.
    EXPECT_EQ(mapSideMargin(1000), 150);
    EXPECT_EQ(mapResultCardHeight(std::nullopt), 0);
    // Three results give a height of 265, since 265 + 135 = 400. With no result list the card
    // takes no height.
    EXPECT_EQ(mapResultCardHeight(3) + 135, 400);
    EXPECT_EQ(mapResultCardHeight(5), 375);
    EXPECT_EQ(mapResultCardHeight(6), 380);
    // Room above: 200 above for rent, 170 for others; near the top it goes below the marker.
    EXPECT_EQ(mapPreviewCardPosition(QRectF(400, 300, 50, 50), true), QPoint(198, 100));
    EXPECT_EQ(mapPreviewCardPosition(QRectF(400, 300, 50, 50), false), QPoint(198, 130));
    // A top of 100 leaves no room for the 170 needed above, so the card goes 5 below the marker:
    // 100 + 50 + 5 = 155.
    EXPECT_EQ(mapPreviewCardPosition(QRectF(400, 100, 50, 50), false), QPoint(198, 155));
    // The usual left edge is 202 left of the marker's, which here would be 20 - 202 = -182, so it
    // is held at 5.
    EXPECT_EQ(mapPreviewCardPosition(QRectF(20, 300, 50, 50), false), QPoint(5, 130));
}

TEST_F(MapHolderTest, PageShowsBarChipsMarkersAndPreviewCard) {
    me = signIn(std::nullopt, std::nullopt);
    file(2, std::make_pair(35.7, 51.4), 50000000, 3000000);
    MapViewDeps deps = defaultMapViewDeps();
    deps.firstMoveDelayMs = 0;
    QWidget window;
    window.resize(1000, 700);
    // The window owns the page and deletes it at the end of the test, before the fixture's store
    // goes away.
    auto *page = new MapPage(local, R"({"place":{"coordinates":[51.4,35.7]}})", deps, &window);
    page->resize(1000, 700);
    window.show();
    // The map view exists only once the page has opened, so later checks that use it depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->mapView() != nullptr; }, 5000));
    EXPECT_EQ(page->searchBar()->geometry().left(), 150);
    EXPECT_EQ(page->searchBar()->width(), 700);
    EXPECT_TRUE(page->filterButton()->isVisibleTo(page));
    EXPECT_EQ(page->mapView()->markers().size(), 1u);  // the place marker only

    // A click on the map itself is the tap.
    QTest::mouseClick(page->mapView(), Qt::LeftButton, {}, page->mapView()->rect().center() + QPoint(3, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->holder().state().status == MapViewStatus::normal; }, 3000));
    // The click's exact coordinates depend on the projection, so a second tap at the file's own
    // point fixes the centre for the marker check.
    page->holder().add(MapTapped{mapPointAt(35.7, 51.4)});
    ASSERT_EQ(page->mapView()->markers().size(), 2u);
    // The place marker comes first in the view and file markers follow, so the file is at index 1
    // here.
    EXPECT_EQ(page->mapView()->markers()[1].box, QSizeF(50, 50));
    // This index counts the loaded files, not the markers in the view, so 0 is the file although
    // the view lists it second.
    page->showMapFilePreview(0);
    ASSERT_TRUE(page->previewLayer());
    QStringList texts;
    for (auto *t : page->previewLayer()->findChildren<AppText *>()) texts << t->fullText();
    EXPECT_TRUE(texts.contains(QStringLiteral("اجاره آپارتمان"))) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("مبلغ رهن : 50,000,000 تومان")));
    EXPECT_TRUE(texts.contains(QStringLiteral("مبلغ اجاره : 3,000,000 تومان")));
    // The owner line is shown even when there is no name to put after it.
    EXPECT_TRUE(texts.contains(QStringLiteral("مالک : ")));
    // For a rental the second price appears as rent only; the total price line must not repeat it.
    EXPECT_FALSE(texts.contains(QStringLiteral("مبلغ کل : 3,000,000 تومان")));
    page->showMapFilePreview(5);  // no such marker: nothing new
}

TEST_F(MapHolderTest, PickModePageHidesFilterAndChips) {
    me = signIn(std::nullopt, std::nullopt);
    MapViewDeps deps = defaultMapViewDeps();
    deps.firstMoveDelayMs = 0;
    QWidget window;
    auto *page = new MapPage(local, R"({"selectable":true})", deps, &window);
    page->resize(600, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->mapView() != nullptr; }, 5000));
    // Visibility is asked relative to the page, so the answer does not depend on whether the
    // window itself is on screen.
    EXPECT_FALSE(page->filterButton()->isVisibleTo(page));
    EXPECT_FALSE(page->chipRow()->isVisibleTo(page));
    // At a width of 600 the side margin is 0, so the search bar spans the whole map.
    EXPECT_EQ(page->searchBar()->width(), page->mapView()->width());
}

}  // namespace
}  // namespace kelvaro::test
