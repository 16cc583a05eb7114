// One frame of a 1600 × 1000 map view with every tile loaded and 500 place markers painted:
// upright at a whole zoom (tiles drawn 1:1), between zooms (tiles scaled), turned, and both. A turned or
// scaled view keeps one composed picture of its tiles, so each of these is measured three ways: a still
// frame (the picture is kept), a drag frame (a small pan, kept most of the time) and a frame after a long
// pan (the picture is always put together again). Tiles are PNG files served through file:// addresses,
// so no service is needed. CPU is the work of every thread: the raster engine spreads large fills.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

#include "common/widgets/map/location_preview_map.h"
#include "common/widgets/map/map_view.h"

using namespace kelvaro;

namespace {

QString tileFolder;

// Writes every tile the camera shows, at the double scale the address asks for.
void writeTiles(const MapCamera &camera) {
    MapTileLayer layer;
    for (const TileKey &key : MapTileLayer::visibleTiles(camera)) {
        const QString url = layer.tileAddress(key);
        const QString path = QUrl(url).toLocalFile();
        if (QFile::exists(path)) continue;
        QImage tile(512, 512, QImage::Format_RGB32);
        tile.fill(QColor::fromHsv(int((key.x * 37 + key.y * 11) % 360), 90, 230));
        tile.save(path, "PNG");
    }
}

struct Scene {
    std::unique_ptr<MapView> view;
    QImage frame;
};

// Moves the camera as a drag does, and lets the tiles follow as the view's next turn of the loop would.
void pan(MapView &view, const QPointF &delta) {
    view.controller().mutableCamera().panBy(delta);
    view.controller().notifyCameraChanged();
    view.tileLayer().update(view.camera());
}

void waitForTiles(MapView &view) {
    QElapsedTimer waited;
    waited.start();
    const size_t wanted = MapTileLayer::visibleTiles(view.camera()).size();
    auto loaded = [&] {
        size_t n = 0;
        const std::vector<TileKey> have = view.tileLayer().loadedTiles();
        for (const TileKey &key : MapTileLayer::visibleTiles(view.camera()))
            n += std::find(have.begin(), have.end(), key) != have.end();
        return n;
    };
    while ((loaded() < wanted || !view.tileLayer().idle()) && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (loaded() < wanted) std::abort();
}

// A scene whose tiles are loaded both where it starts and a pan of `away` from there.
Scene makeScene(double zoom, double rotation, QPointF away = {}) {
    MapViewOptions options;
    options.initialZoom = zoom;
    options.initialRotation = rotation;
    Scene scene{std::make_unique<MapView>(options), QImage(1600, 1000, QImage::Format_ARGB32_Premultiplied)};
    MapView &view = *scene.view;
    view.resize(1600, 1000);
    view.show();
    writeTiles(view.camera());
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, 1600), y(0, 1000);
    std::vector<MapMarker> markers;
    for (int i = 0; i < 500; ++i)
        markers.push_back(placeMarker(view.camera().toPoint(QPointF(x(random), y(random)))));
    view.setMarkers(std::move(markers));
    waitForTiles(view);
    if (!away.isNull()) {
        MapCamera there = view.camera();
        there.panBy(away);
        writeTiles(there);
        pan(view, away);
        waitForTiles(view);
        pan(view, -away);
        waitForTiles(view);
    }
    view.render(&scene.frame);
    return scene;
}

void BM_MapFrame(benchmark::State &state) {
    Scene scene = makeScene(double(state.range(0)) / 10, double(state.range(1)));
    for (auto _ : state) {
        scene.view->render(&scene.frame);
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
    state.counters["tiles"] = double(scene.view->tileLayer().loadedTiles().size());
}

// Each frame pans by the step in pixels, back and forth; rebuilds counts the composed pictures put
// together per frame.
void BM_MapPanFrame(benchmark::State &state) {
    const QPointF step(double(state.range(2)), double(state.range(2)) * 0.6);
    Scene scene = makeScene(double(state.range(0)) / 10, double(state.range(1)), step);
    MapView &view = *scene.view;
    const quint64 builds = view.tileLayer().compositeBuilds();
    bool there = false;
    for (auto _ : state) {
        pan(view, there ? -step : step);
        there = !there;
        view.render(&scene.frame);
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
    state.counters["rebuilds"] =
        benchmark::Counter(double(view.tileLayer().compositeBuilds() - builds), benchmark::Counter::kAvgIterations);
}

}  // namespace

// Arguments: zoom × 10, rotation in degrees.
BENCHMARK(BM_MapFrame)
    ->Args({140, 0})
    ->Args({144, 0})
    ->Args({140, 20})
    ->Args({144, 20})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Arguments: zoom × 10, rotation in degrees, pan step in pixels across (and 0.6 of it down).
BENCHMARK(BM_MapPanFrame)
    ->Args({140, 0, 8})
    ->Args({144, 0, 8})
    ->Args({140, 20, 8})
    ->Args({144, 20, 8})
    ->Args({140, 0, 400})
    ->Args({144, 0, 400})
    ->Args({140, 20, 400})
    ->Args({144, 20, 400})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kelvaro-bench-map-XXXXXX"));
    // The tile cache folder lands here, not in the user's home.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    tileFolder = home.path() + QStringLiteral("/tiles/");
    QDir().mkpath(tileFolder + QStringLiteral("vt"));
    qputenv("KELVARO_TILES_URL", QUrl::fromLocalFile(tileFolder).toString().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
