// Tiles against the stand-in's tile route on loopback: which addresses are asked for, what is
// drawn where, the disk cache, failures, dropped requests, the parent stretch and the reset.

#include <QDir>
#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPainter>
#include <set>

#include "common/app_folders.h"
#include "common/widgets/map/location_preview_map.h"
#include "map_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

class MapTileTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        scope = uniqueScope();
        tiles = std::make_unique<ScopedSetting>("KELVARO_TILES_URL", serviceBaseUrl(scope).toUtf8());
    }

    // The path of tile (x, y, z) as the tile service reads it, written out by hand.
    static QString pathOf(qint64 x, qint64 y, int z, const char *layer = "m") {
        static const QString galileo = QStringLiteral("Galileo");
        const QString marker = y >= 10000 && y <= 99999 ? QStringLiteral("s=&") : QString();
        return QStringLiteral("/vt/lyrs=%1&hl=fa&x=%2&&%3y=%4&z=%5&s=%6&scale=2")
            .arg(QLatin1String(layer))
            .arg(x)
            .arg(marker)
            .arg(y)
            .arg(z)
            .arg(galileo.left(int((3 * x + y) % 8)));
    }

    // The tiles a view of the size centred on the point at a whole zoom covers, worked out by hand.
    static std::set<std::pair<qint64, qint64>> coveredTiles(const MapPoint &centre, int zoom, QSize size) {
        const QPointF c = MapCamera::project(centre, zoom);
        std::set<std::pair<qint64, qint64>> out;
        const qint64 x0 = qint64(std::floor((c.x() - size.width() / 2.0) / 256));
        const qint64 x1 = qint64(std::ceil((c.x() + size.width() / 2.0) / 256)) - 1;
        const qint64 y0 = qint64(std::floor((c.y() - size.height() / 2.0) / 256));
        const qint64 y1 = qint64(std::ceil((c.y() + size.height() / 2.0) / 256)) - 1;
        for (qint64 x = x0; x <= x1; ++x) {
            for (qint64 y = y0; y <= y1; ++y) out.insert({x, y});
        }
        return out;
    }

    // Lets the camera's last change reach the tiles, then waits for them.
    static bool settled(MapView *view) {
        QCoreApplication::processEvents();
        return waitUntil([view] { return view->tileLayer().idle(); }, std::chrono::seconds(15));
    }

    // Where tile (x, y) shows in an upright view at the camera's whole zoom, cut to the view.
    static QRectF shownPart(MapView *view, qint64 x, qint64 y) {
        const int z = int(std::round(view->camera().zoom()));
        const QPointF c = MapCamera::project(view->camera().centre(), z);
        const QRectF tile(x * 256.0 - c.x() + view->width() / 2.0, y * 256.0 - c.y() + view->height() / 2.0,
                          256, 256);
        return tile.intersected(QRectF(view->rect()));
    }

    // The colour in the middle of the part of tile (x, y) that shows.
    static QColor drawnAt(MapView *view, qint64 x, qint64 y) {
        const QRectF part = shownPart(view, x, y);
        if (part.width() < 12 || part.height() < 12) return QColor();
        return view->grab().toImage().pixelColor(part.center().toPoint());
    }

    QString scope;
    std::unique_ptr<ScopedSetting> tiles;
};

TEST_F(MapTileTest, PreviewAsksOnlyForTheTilesItCoversAndDrawsEachInItsPlace) {
    const QSize size(600, 300);
    LocationPreviewOptions o;
    o.point = defaultMapPoint();
    auto *view = place<LocationPreviewMap>(o, size);
    ASSERT_TRUE(settled(view));
    const auto covered = coveredTiles(defaultMapPoint(), 14, size);
    QStringList expected;
    for (const auto &[x, y] : covered) expected << pathOf(x, y, 14);
    QStringList asked = tilePaths(scope);
    asked.sort();
    expected.sort();
    EXPECT_EQ(asked, expected);  // each once, nothing beyond the view
    EXPECT_EQ(view->tileLayer().loadedTiles().size(), covered.size());
    EXPECT_TRUE(view->tileLayer().failedTiles().empty());

    // Each tile's colour shows where that tile lies; the place marker sits red on the centre.
    int looked = 0;
    for (const auto &[x, y] : covered) {
        const QRectF part = shownPart(view, x, y);
        if (part.width() < 12 || part.height() < 12) continue;
        EXPECT_EQ(drawnAt(view, x, y), tileColour(x, y, 14)) << x << "," << y;
        ++looked;
    }
    EXPECT_GE(looked, 4);
    const QImage shot = view->grab().toImage();
    EXPECT_EQ(shot.pixelColor(300, 150 - 12), QColor(0xF4, 0x43, 0x36));
}

TEST_F(MapTileTest, DiskCacheServesASecondViewWithoutTheNetwork) {
    const MapPoint spot = mapPointAt(38.0800, 46.2919);
    MapViewOptions o;
    o.initialCentre = spot;
    o.initialZoom = 13;
    auto *first = place(o);
    ASSERT_TRUE(settled(first));
    const int asked = int(tilePaths(scope).size());
    ASSERT_GT(asked, 0);
    auto *cache = qobject_cast<QNetworkDiskCache *>(first->tileLayer().network().cache());
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(cache->cacheDirectory().startsWith(cacheFolder()));
    EXPECT_GT(cache->cacheSize(), 0);
    delete first;

    // A new view has a network manager of its own; the tiles come from the folder.
    auto *second = place(o);
    ASSERT_TRUE(settled(second));
    EXPECT_EQ(int(tilePaths(scope).size()), asked);
    EXPECT_EQ(int(second->tileLayer().loadedTiles().size()), asked);
    const QPointF c = MapCamera::project(spot, 13) / 256;
    EXPECT_EQ(drawnAt(second, qint64(c.x()), qint64(c.y())), tileColour(qint64(c.x()), qint64(c.y()), 13));
}

TEST_F(MapTileTest, BrokenSlowOrFailingTilesLeaveTheBackgroundAndComeBackOnlyWithTheView) {
    ScopedSetting timeout("KELVARO_REQUEST_TIMEOUT", "1");
    const MapPoint spot = mapPointAt(29.61, 52.53);
    const QSize size(520, 300);
    const auto covered = coveredTiles(spot, 15, size);
    // Three tiles that show well in the view.
    std::vector<std::pair<qint64, qint64>> picked;
    {
        const QPointF c = MapCamera::project(spot, 15);
        for (const auto &[x, y] : covered) {
            const QRectF part = QRectF(x * 256.0 - c.x() + size.width() / 2.0,
                                       y * 256.0 - c.y() + size.height() / 2.0, 256, 256)
                                    .intersected(QRectF(QPointF(), QSizeF(size)));
            if (part.width() >= 40 && part.height() >= 40) picked.push_back({x, y});
        }
    }
    ASSERT_GE(picked.size(), 4u);
    const auto broken = picked[0];
    const auto failing = picked[1];
    const auto slow = picked[2];
    serviceControl(
        scope, QStringLiteral("POST"), QStringLiteral("/__state"),
        Json{{"data", {{"broken_tiles", {{pathOf(broken.first, broken.second, 15).toStdString(), 1}}}}}});
    serviceOverride(scope, pathOf(failing.first, failing.second, 15), 503, Json::object());
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__control"),
                   Json{{"path", pathOf(slow.first, slow.second, 15).toStdString()}, {"delayMs", 3000}});

    MapViewOptions o;
    o.initialCentre = spot;
    o.initialZoom = 15;
    auto *view = place(o, size);
    ASSERT_TRUE(settled(view));
    EXPECT_EQ(view->tileLayer().failedTiles().size(), 3u);
    EXPECT_EQ(view->tileLayer().loadedTiles().size(), covered.size() - 3);
    for (const auto &[x, y] : {broken, failing, slow}) {
        EXPECT_EQ(drawnAt(view, x, y), QColor(0xE0, 0xE0, 0xE0)) << x << "," << y;
    }
    EXPECT_EQ(drawnAt(view, picked[3].first, picked[3].second),
              tileColour(picked[3].first, picked[3].second, 15));

    // Small moves that keep them in view do not ask again.
    const int before = int(tilePaths(scope).size());
    for (int i = 0; i < 3; ++i) {
        view->controller().mutableCamera().panBy(QPointF(1, 0));
        view->controller().notifyCameraChanged();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(settled(view));
    EXPECT_EQ(int(tilePaths(scope).size()), before);

    // Away and back: asked again, now answered, and the broken body did not stay in the disk cache.
    moveMapTo(view->controller(), mapPointAt(-20, -60), 15);
    ASSERT_TRUE(settled(view));
    moveMapTo(view->controller(), spot, 15);
    ASSERT_TRUE(settled(view));
    EXPECT_TRUE(view->tileLayer().failedTiles().empty());
    const QStringList paths = tilePaths(scope);
    for (const auto &[x, y] : {broken, failing, slow}) {
        EXPECT_EQ(paths.count(pathOf(x, y, 15)), 2) << x << "," << y;
    }
    EXPECT_EQ(drawnAt(view, broken.first, broken.second), tileColour(broken.first, broken.second, 15));
}

TEST_F(MapTileTest, RequestsOfTilesThatLeftTheViewAreDropped) {
    const MapPoint spot = mapPointAt(34.64, 50.88);
    const QSize size(400, 300);
    const auto covered = coveredTiles(spot, 16, size);
    for (const auto &[x, y] : covered) {
        serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__control"),
                       Json{{"path", pathOf(x, y, 16).toStdString()}, {"delayMs", 800}});
    }
    MapViewOptions o;
    o.initialCentre = spot;
    o.initialZoom = 16;
    auto *view = place(o, size);
    ASSERT_TRUE(waitUntil([&] { return view->tileLayer().pendingTiles().size() == covered.size(); }));
    const MapPoint elsewhere = mapPointAt(31.32, 48.67);
    moveMapTo(view->controller(), elsewhere, 16);
    QCoreApplication::processEvents();
    std::set<std::pair<qint64, qint64>> pending;
    for (const TileKey &k : view->tileLayer().pendingTiles()) pending.insert({k.x, k.y});
    for (const auto &tile : covered) EXPECT_FALSE(pending.count(tile)) << tile.first << "," << tile.second;
    ASSERT_TRUE(settled(view));
    QTest::qWait(1000);  // the first answers would have come by now
    std::set<std::pair<qint64, qint64>> loaded;
    for (const TileKey &k : view->tileLayer().loadedTiles()) loaded.insert({k.x, k.y});
    EXPECT_EQ(loaded, coveredTiles(elsewhere, 16, size));
}

TEST_F(MapTileTest, ParentTileIsStretchedUntilTheTileArrives) {
    const MapPoint spot = mapPointAt(36.56, 53.06);
    MapViewOptions o;
    o.initialCentre = spot;
    o.initialZoom = 12;
    auto *view = place(o);
    ASSERT_TRUE(settled(view));
    const QPointF at13 = MapCamera::project(spot, 13) / 256;
    const qint64 x = qint64(at13.x()), y = qint64(at13.y());
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__control"),
                   Json{{"path", pathOf(x, y, 13).toStdString()}, {"delayMs", 1500}});
    moveMapTo(view->controller(), spot, 13);
    ASSERT_TRUE(waitUntil([&] {
        const auto p = view->tileLayer().pendingTiles();
        return p.size() == 1 && p[0] == TileKey{13, x, y};
    }));
    EXPECT_EQ(drawnAt(view, x, y), tileColour(x / 2, y / 2, 12));
    ASSERT_TRUE(settled(view));
    EXPECT_EQ(drawnAt(view, x, y), tileColour(x, y, 13));
}

TEST_F(MapTileTest, ResetDropsLoadedTilesAndSatelliteAsksForItsLayer) {
    MapViewOptions o;
    o.initialCentre = defaultMapPoint();
    auto *view = place(o, QSize(300, 200));
    MapTileReset reset;
    view->setTileReset(&reset);
    ASSERT_TRUE(settled(view));
    const size_t shown = view->tileLayer().loadedTiles().size();
    ASSERT_GT(shown, 0u);
    reset.fire();
    EXPECT_TRUE(view->tileLayer().loadedTiles().empty());
    EXPECT_EQ(view->tileLayer().pendingTiles().size(), shown);
    ASSERT_TRUE(settled(view));
    EXPECT_EQ(view->tileLayer().loadedTiles().size(), shown);

    view->setMapType(MapType::satellite);
    ASSERT_TRUE(settled(view));
    const QStringList paths = tilePaths(scope);
    EXPECT_EQ(paths.filter(QStringLiteral("/vt/lyrs=s&")).size(), qsizetype(shown));
    const QPointF c = MapCamera::project(defaultMapPoint(), 14) / 256;
    EXPECT_EQ(drawnAt(view, qint64(c.x()), qint64(c.y())),
              tileColour(qint64(c.x()), qint64(c.y()), 14, true));
}

TEST_F(MapTileTest, TilesMeetWithoutGapsAtFractionalScreenScales) {
    struct Case {
        double zoom;
        double rotation;
    };
    // Upright at a whole zoom tiles are drawn one by one; scaled or turned, as one composed picture.
    for (const Case view : {Case{14, 0}, Case{14.4, 0}, Case{13.6, 0}, Case{14, 20}, Case{14.4, -35}}) {
        for (double ratio : {1.25, 1.5, 1.75}) {
            SCOPED_TRACE(testing::Message() << view.zoom << " " << view.rotation << " " << ratio);
            MapCamera camera;
            camera.setSize(QSizeF(301, 203));
            camera.setCentre(mapPointAt(35.7, 51.4));
            camera.setZoom(view.zoom);
            camera.setRotation(view.rotation);
            MapTileLayer layer;
            layer.setDevicePixelRatio(ratio);
            layer.update(camera);
            const size_t wanted = MapTileLayer::visibleTiles(camera).size();
            ASSERT_TRUE(waitUntil([&] { return layer.loadedTiles().size() == wanted && layer.idle(); }));
            QImage frame(QSize(int(301 * ratio), int(203 * ratio)), QImage::Format_RGB32);
            frame.setDevicePixelRatio(ratio);
            const QColor background(0xE0, 0xE0, 0xE0);
            frame.fill(background);
            {
                QPainter p(&frame);
                layer.paint(p, camera);
            }
            int gaps = 0;
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) gaps += frame.pixelColor(x, y) == background;
            }
            EXPECT_EQ(gaps, 0);
        }
    }
}

// Over a grid of points of the view: how many show a colour other than that of the tile under them
// at the view's level, out of how many were looked at (points near a tile's rim are left out).
std::pair<int, int> misdrawnPoints(MapView *view) {
    const QImage shot = view->grab().toImage();
    const MapCamera &camera = view->camera();
    const int z = MapTileLayer::tileZoomFor(camera);
    int wrong = 0, looked = 0;
    for (int sy = 5; sy < view->height(); sy += 17) {
        for (int sx = 5; sx < view->width(); sx += 17) {
            const QPointF world = MapCamera::project(camera.toPoint(QPointF(sx + 0.5, sy + 0.5)), z);
            const double ox = world.x() - 256 * std::floor(world.x() / 256);
            const double oy = world.y() - 256 * std::floor(world.y() / 256);
            if (ox < 8 || ox > 248 || oy < 8 || oy > 248) continue;
            ++looked;
            const QColor want = tileColour(qint64(world.x() / 256), qint64(world.y() / 256), z);
            const QColor got = shot.pixelColor(sx, sy);
            const int off = std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()),
                                      std::abs(got.blue() - want.blue())});
            wrong += off > 2;
        }
    }
    return {wrong, looked};
}

TEST_F(MapTileTest, TurnedAndScaledViewsFollowPansAndArrivingTiles) {
    const MapPoint first = mapPointAt(32.65, 51.67);
    const MapPoint second = mapPointAt(31.32, 48.67);
    MapViewOptions o;
    o.initialCentre = first;
    o.initialZoom = 14.4;
    o.initialRotation = 20;
    auto *view = place(o);
    ASSERT_TRUE(settled(view));
    auto [wrong, looked] = misdrawnPoints(view);
    EXPECT_EQ(wrong, 0);
    ASSERT_GE(looked, 150);

    // A small pan keeps the composed picture, drawn where the map now is.
    const quint64 builds = view->tileLayer().compositeBuilds();
    view->controller().mutableCamera().panBy(QPointF(9, -6));
    view->controller().notifyCameraChanged();
    ASSERT_TRUE(settled(view));
    std::tie(wrong, looked) = misdrawnPoints(view);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(view->tileLayer().compositeBuilds(), builds);

    // Far away nothing is loaded yet; the tiles that arrive replace the empty picture.
    moveMapTo(view->controller(), second, 14.4);
    std::tie(wrong, looked) = misdrawnPoints(view);
    EXPECT_EQ(wrong, looked);
    ASSERT_TRUE(settled(view));
    std::tie(wrong, looked) = misdrawnPoints(view);
    EXPECT_EQ(wrong, 0);

    // Back where the tiles are still loaded: nothing arrives, the picture is made for this place.
    moveMapTo(view->controller(), first, 14.4);
    std::tie(wrong, looked) = misdrawnPoints(view);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(view->tileLayer().pendingTiles().empty());
}

}  // namespace
