// The tile address of every tile, the Web Mercator camera and its controller.

#include <gtest/gtest.h>

#include <cmath>

#include "common/widgets/map/map_controller.h"
#include "common/widgets/map/map_settings.h"
#include "scoped_setting.h"

using namespace kelvaro;
using kelvaro::test::ScopedSetting;

namespace {

TEST(MapTileUrl, LayerRowMarkerAndPrefixPerTile) {
    ScopedSetting base("KELVARO_TILES_URL", "http://tiles.test/");
    struct Case {
        MapType type;
        qint64 x, y;
        const char *expected;
    };
    const Case cases[] = {
        {MapType::normal, 0, 0, "http://tiles.test/vt/lyrs=m&hl=fa&x={x}&&y={y}&z={z}&s=&scale=2"},
        {MapType::normal, 1, 0, "http://tiles.test/vt/lyrs=m&hl=fa&x={x}&&y={y}&z={z}&s=Gal&scale=2"},
        {MapType::normal, 2, 1, "http://tiles.test/vt/lyrs=m&hl=fa&x={x}&&y={y}&z={z}&s=Galileo&scale=2"},
        {MapType::normal, 2, 2, "http://tiles.test/vt/lyrs=m&hl=fa&x={x}&&y={y}&z={z}&s=&scale=2"},
        {MapType::normal, 5, 3, "http://tiles.test/vt/lyrs=m&hl=fa&x={x}&&y={y}&z={z}&s=Ga&scale=2"},
        {MapType::satellite, 0, 9999,
         "http://tiles.test/vt/lyrs=s&hl=fa&x={x}&&y={y}&z={z}&s=Galileo&scale=2"},
        {MapType::normal, 0, 10000, "http://tiles.test/vt/lyrs=m&hl=fa&x={x}&&s=&y={y}&z={z}&s=&scale=2"},
        {MapType::normal, 0, 99999,
         "http://tiles.test/vt/lyrs=m&hl=fa&x={x}&&s=&y={y}&z={z}&s=Galileo&scale=2"},
        {MapType::normal, 0, 100000, "http://tiles.test/vt/lyrs=m&hl=fa&x={x}&&y={y}&z={z}&s=&scale=2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.x).arg(c.y).toStdString());
        EXPECT_EQ(mapTileUrl(c.type, QStringLiteral("fa"), c.x, c.y), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(fillTileUrl(mapTileUrl(MapType::normal, QStringLiteral("fa"), 41935, 25813), 41935, 25813, 16),
              QStringLiteral("http://tiles.test/vt/lyrs=m&hl=fa&x=41935&&s=&y=25813&z=16&s=Ga&scale=2"));
}

TEST(MapTileUrl, BaseAddressSettingGainsItsSlash) {
    EXPECT_EQ(tilesBaseUrl(), QStringLiteral("https://mt0.google.com/"));
    ScopedSetting base("KELVARO_TILES_URL", "http://127.0.0.1:9/t/x");
    EXPECT_TRUE(mapTileUrl(MapType::normal, QStringLiteral("fa"), 0, 0)
                    .startsWith(QStringLiteral("http://127.0.0.1:9/t/x/vt/")));
}

TEST(MapCamera, ProjectsWebMercator) {
    // Whole-world figures at zoom 0 (256 px across) and 1 (512 px).
    EXPECT_NEAR(MapCamera::project(mapPointAt(0, 0), 0).x(), 128, 1e-9);
    EXPECT_NEAR(MapCamera::project(mapPointAt(0, 0), 0).y(), 128, 1e-9);
    EXPECT_NEAR(MapCamera::project(mapPointAt(0, 90), 1).x(), 384, 1e-9);
    EXPECT_NEAR(MapCamera::project(mapPointAt(map_settings::kMaxLatitude, -180), 0).y(), 0, 1e-6);
    EXPECT_NEAR(MapCamera::project(mapPointAt(map_settings::kMaxLatitude, -180), 0).x(), 0, 1e-9);
    // Tehran's default point lies in tile 10528, 6449 at zoom 14.
    const QPointF tehran = MapCamera::project(defaultMapPoint(), 14) / map_settings::kTileSize;
    EXPECT_EQ(int(tehran.x()), 10528);
    EXPECT_EQ(int(tehran.y()), 6449);
}

TEST(MapCamera, PointScreenPointRoundTripAtZoomsAndRotations) {
    const MapPoint points[] = {defaultMapPoint(), mapPointAt(-33.9, 18.4), mapPointAt(60, -150)};
    const QPointF screens[] = {{0, 0}, {123.4, 456.7}, {800, 600}};
    for (double zoom : {4.0, 9.5, 14.0, 17.25, 20.0}) {
        for (double rotation : {0.0, 33.0, 90.0, 210.0}) {
            for (const MapPoint &centre : points) {
                SCOPED_TRACE(QStringLiteral("zoom %1 rotation %2 centre %3,%4")
                                 .arg(zoom)
                                 .arg(rotation)
                                 .arg(centre.lat)
                                 .arg(centre.lng)
                                 .toStdString());
                MapCamera camera;
                camera.setSize(QSizeF(800, 600));
                camera.setCentre(centre);
                camera.setZoom(zoom);
                camera.setRotation(rotation);
                EXPECT_NEAR(camera.toScreen(centre).x(), 400, 1e-6);
                EXPECT_NEAR(camera.toScreen(centre).y(), 300, 1e-6);
                for (const QPointF &s : screens) {
                    const MapPoint p = camera.toPoint(s);
                    const QPointF back = camera.toScreen(p);
                    EXPECT_NEAR(back.x(), s.x(), 1e-5);
                    EXPECT_NEAR(back.y(), s.y(), 1e-5);
                }
                const MapPoint near = mapPointAt(centre.lat + 0.0001, centre.lng - 0.0002);
                const MapPoint again = camera.toPoint(camera.toScreen(near));
                EXPECT_NEAR(again.lat, near.lat, 1e-9);
                EXPECT_NEAR(again.lng, near.lng, 1e-9);
            }
        }
    }
}

TEST(MapCamera, RotationIsClockwise) {
    MapCamera camera;
    camera.setSize(QSizeF(400, 400));
    camera.setRotation(90);
    // East of the centre turns to below it.
    const QPointF east = camera.toScreen(mapPointAt(camera.centre().lat, camera.centre().lng + 0.01));
    EXPECT_NEAR(east.x(), 200, 1e-6);
    EXPECT_GT(east.y(), 200);
}

TEST(MapCamera, ZoomAndLatitudeAreClampedAndNonsenseRefused) {
    MapController controller;
    struct Case {
        double zoom, expected;
    };
    for (const Case &c :
         {Case{2, 4}, Case{3.99, 4}, Case{4, 4}, Case{12.5, 12.5}, Case{20, 20}, Case{25, 20}}) {
        moveMapTo(controller, defaultMapPoint(), c.zoom);
        EXPECT_DOUBLE_EQ(controller.camera().zoom(), c.expected) << c.zoom;
    }
    moveMapTo(controller, mapPointAt(89, 10), 14);
    EXPECT_DOUBLE_EQ(controller.camera().centre().lat, map_settings::kMaxLatitude);
    moveMapTo(controller, mapPointAt(-120, 10), 14);
    EXPECT_DOUBLE_EQ(controller.camera().centre().lat, -map_settings::kMaxLatitude);
    EXPECT_EQ(MapCamera::project(mapPointAt(89, 0), 3),
              MapCamera::project(mapPointAt(map_settings::kMaxLatitude, 0), 3));
    // Longitudes wrap round the world.
    moveMapTo(controller, mapPointAt(10, 190), 14);
    EXPECT_NEAR(controller.camera().centre().lng, -170, 1e-9);

    moveMapTo(controller, mapPointAt(35, 51), 10);
    moveMapTo(controller, mapPointAt(std::nan(""), 51), std::nan(""));
    EXPECT_DOUBLE_EQ(controller.camera().centre().lat, 35);
    EXPECT_DOUBLE_EQ(controller.camera().zoom(), 10);
}

TEST(MapCamera, ZoomAndRotationKeepTheAnchorInPlace) {
    MapCamera camera;
    camera.setSize(QSizeF(640, 480));
    const QPointF anchor(100, 380);
    const MapPoint under = camera.toPoint(anchor);
    camera.zoomAbout(16.3, anchor);
    EXPECT_DOUBLE_EQ(camera.zoom(), 16.3);
    camera.rotateAbout(47, anchor);
    const QPointF now = camera.toScreen(under);
    EXPECT_NEAR(now.x(), anchor.x(), 1e-6);
    EXPECT_NEAR(now.y(), anchor.y(), 1e-6);
    camera.zoomAbout(40, anchor);  // clamped, anchor still held
    EXPECT_DOUBLE_EQ(camera.zoom(), 20);
    EXPECT_NEAR(camera.toScreen(under).x(), anchor.x(), 1e-5);
}

TEST(MapController, RemembersMovesButNotGestures) {
    MapController controller;
    EXPECT_FALSE(controller.lastMove());
    int changes = 0;
    QObject::connect(&controller, &MapController::cameraChanged, [&] { ++changes; });
    moveMapTo(controller, mapPointAt(36.3, 59.6), 14);
    ASSERT_TRUE(controller.lastMove());
    EXPECT_DOUBLE_EQ(controller.lastMove()->centre.lat, 36.3);
    EXPECT_DOUBLE_EQ(controller.lastMove()->zoom, 14);
    controller.mutableCamera().panBy(QPointF(50, 0));
    controller.notifyCameraChanged();
    EXPECT_DOUBLE_EQ(controller.lastMove()->centre.lng, 59.6);
    EXPECT_EQ(changes, 2);
}

}  // namespace
