// The map view's gestures offscreen, driven with QTest as a user would, and the read-only
// location preview that ignores them.

#include <QPointingDevice>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <cmath>

#include "common/widgets/map/location_preview_map.h"
#include "map_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// No tile service answers here: these tests are about the camera.
class MapGestureTest : public MapTest {
protected:
    ScopedSetting tiles{"KELVARO_TILES_URL", "http://127.0.0.1:1/"};
};

// Counts the wheel and mouse presses that reach it past the map.
class Catcher : public QWidget {
public:
    using QWidget::QWidget;
    int wheels = 0;
    int presses = 0;

protected:
    void wheelEvent(QWheelEvent *) override { ++wheels; }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

void wheel(QWidget *w, QPointF at, int angle) {
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // As from the window system, so an ignored wheel goes on to the parent.
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}

// A left-button drag through the steps, `pause` ms between the last move and the release.
void drag(QWidget *w, QPoint from, QPoint to, int steps, int stepDelay, int pause) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(w, from + (to - from) * i / steps, stepDelay);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to, pause);
}

void expectAt(const MapCamera &camera, const MapPoint &point, QPointF screen, double tolerance = 1e-6) {
    const QPointF at = camera.toScreen(point);
    EXPECT_NEAR(at.x(), screen.x(), tolerance);
    EXPECT_NEAR(at.y(), screen.y(), tolerance);
}

TEST_F(MapGestureTest, DragMovesTheMapWithThePointerAndFlingsOnlyWhenQuick) {
    auto *view = place(MapViewOptions{});
    const MapPoint start = view->camera().centre();
    // Slow: the pointer rests before it lets go, so the map stops where it was let go.
    drag(view, QPoint(200, 150), QPoint(300, 200), 5, 10, 400);
    EXPECT_FALSE(view->flinging());
    expectAt(view->camera(), start, QPointF(300, 200));

    // Quick: the map goes on in the same direction and comes to rest.
    const MapPoint before = view->camera().centre();
    drag(view, QPoint(100, 150), QPoint(300, 150), 10, 5, 0);
    EXPECT_TRUE(view->flinging());
    ASSERT_TRUE(waitUntil([&] { return !view->flinging(); }, std::chrono::seconds(5)));
    const QPointF moved = view->camera().toScreen(before) - QPointF(200, 150);
    EXPECT_GT(moved.x(), 250);
    EXPECT_NEAR(moved.y(), 0, 1e-6);

    // Fling switched off: a quick drag stops where it is let go.
    MapGestures noFling;
    noFling.fling = false;
    view->setGestures(noFling);
    const MapPoint third = view->camera().centre();
    drag(view, QPoint(100, 150), QPoint(300, 150), 10, 5, 0);
    EXPECT_FALSE(view->flinging());
    expectAt(view->camera(), third, QPointF(400, 150));
}

TEST_F(MapGestureTest, WheelAndDoubleClickZoomAboutThePointer) {
    auto *view = place(MapViewOptions{});
    const QPointF pointer(90, 70);
    const MapPoint under = view->camera().toPoint(pointer);
    wheel(view, pointer, 120);
    EXPECT_DOUBLE_EQ(view->camera().zoom(), 14.5);
    expectAt(view->camera(), under, pointer);
    wheel(view, pointer, -240);
    EXPECT_DOUBLE_EQ(view->camera().zoom(), 13.5);
    expectAt(view->camera(), under, pointer);

    const QPoint click(320, 40);
    const MapPoint clicked = view->camera().toPoint(click);
    QTest::mouseDClick(view, Qt::LeftButton, {}, click);
    EXPECT_DOUBLE_EQ(view->camera().zoom(), 14.5);
    expectAt(view->camera(), clicked, click);

    // Limits hold whatever the wheel says.
    for (int i = 0; i < 30; ++i) wheel(view, pointer, 120);
    EXPECT_DOUBLE_EQ(view->camera().zoom(), 20);
    for (int i = 0; i < 60; ++i) wheel(view, pointer, -120);
    EXPECT_DOUBLE_EQ(view->camera().zoom(), 4);
}

TEST_F(MapGestureTest, TwoFingerPinchZoomsMovesAndRotates) {
    QPointingDevice *touch = QTest::createTouchDevice();
    struct Case {
        const char *name;
        MapGestures gestures;
        double zoom, rotation;
        bool follows;  // the point under the fingers follows their midpoint
    };
    MapGestures noZoom, noMove, noRotate;
    noZoom.pinchZoom = false;
    noMove.pinchMove = false;
    noRotate.rotate = false;
    const Case cases[] = {
        {"all on", MapGestures{}, 15, 30, true},
        {"no zoom", noZoom, 14, 30, true},
        {"no move", noMove, 15, 30, false},
        {"no rotation", noRotate, 15, 0, true},
        {"all off", MapGestures::none(), 14, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MapViewOptions o;
        o.gestures = c.gestures;
        auto *view = place(o);
        // Fingers 100 apart around (200, 150); they end 200 apart, turned 30° clockwise, around (240, 170).
        const QPointF mid(200, 150);
        const MapPoint under = view->camera().toPoint(mid);
        const double turn = 30 * M_PI / 180;
        QTest::touchEvent(view, touch).press(0, QPoint(150, 150)).press(1, QPoint(250, 150));
        for (int step = 1; step <= 4; ++step) {
            const double f = step / 4.0;
            const double half = 50 + 50 * f;
            const QPointF centre = mid + QPointF(40, 20) * f;
            const QPointF arm(half * std::cos(turn * f), half * std::sin(turn * f));
            QTest::touchEvent(view, touch)
                .move(0, (centre - arm).toPoint())
                .move(1, (centre + arm).toPoint());
        }
        const QPointF endMid = mid + QPointF(40, 20);
        const QPointF arm(100 * std::cos(turn), 100 * std::sin(turn));
        QTest::touchEvent(view, touch)
            .release(0, (endMid - arm).toPoint())
            .release(1, (endMid + arm).toPoint());
        // Finger positions are whole pixels, so the figures are near, not exact.
        EXPECT_NEAR(view->camera().zoom(), c.zoom, 0.02);
        EXPECT_NEAR(std::remainder(view->camera().rotation(), 360), c.rotation, 0.6);
        expectAt(view->camera(), under, c.follows ? endMid : mid, 1.0);
        delete view;
    }
}

TEST_F(MapGestureTest, ATapThatIsNotADragReportsItsPoint) {
    std::vector<MapPoint> taps;
    MapViewOptions o;
    o.onTap = [&](const MapPoint &p) { taps.push_back(p); };
    o.gestures.doubleClickZoom = false;
    auto *view = place(o);
    const MapPoint expected = view->camera().toPoint(QPointF(120, 80));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(120, 80));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_DOUBLE_EQ(taps[0].lat, expected.lat);
    EXPECT_DOUBLE_EQ(taps[0].lng, expected.lng);
    // The tapped point is where the camera puts that spot: north-west of the centre.
    EXPECT_GT(taps[0].lat, view->camera().centre().lat);
    EXPECT_LT(taps[0].lng, view->camera().centre().lng);

    drag(view, QPoint(100, 100), QPoint(160, 100), 3, 10, 300);
    EXPECT_EQ(taps.size(), 1u);

    // With double-click zoom on, a single tap waits out the double-click time; a double click is no tap.
    view->setGestures(MapGestures{});
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return taps.size() == 2; }));
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(taps.size(), 2u);
    // ... and leaves the next tap alone.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(60, 60), 1000);
    EXPECT_TRUE(waitUntil([&] { return taps.size() == 3; }));
}

TEST_F(MapGestureTest, MarkersHaveBoxesAndTakeTheirTaps) {
    int mapTaps = 0;
    int markerTaps = 0;
    MapViewOptions o;
    o.gestures.doubleClickZoom = false;
    o.onTap = [&](const MapPoint &) { ++mapTaps; };
    auto *view = place(o);
    const MapPoint spot = view->camera().toPoint(QPointF(100, 100));
    MapMarker plain = placeMarker(view->camera().toPoint(QPointF(300, 200)));
    MapMarker tappable;
    tappable.point = spot;
    tappable.box = QSizeF(50, 50);
    tappable.icon = AppIcon::fileMarker;
    tappable.iconSize = 45;
    tappable.colour = Qt::blue;
    tappable.onTap = [&] { ++markerTaps; };
    view->setMarkers({plain, tappable});
    const QRectF box = view->markerBox(1);
    EXPECT_NEAR(box.left(), 75, 1e-6);
    EXPECT_NEAR(box.top(), 75, 1e-6);
    EXPECT_EQ(box.size(), QSizeF(50, 50));
    EXPECT_EQ(view->markerAt(QPointF(80, 120)), 1);
    EXPECT_EQ(view->markerAt(QPointF(300, 215)), 0);
    EXPECT_EQ(view->markerAt(QPointF(200, 150)), -1);
    EXPECT_TRUE(view->markerBox(2).isEmpty());

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(110, 90));
    EXPECT_EQ(markerTaps, 1);
    EXPECT_EQ(mapTaps, 0);
    // A marker without a tap of its own lets the tap through to the map.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(mapTaps, 1);
    // Boxes follow the camera.
    view->controller().move(spot, 15);
    EXPECT_NEAR(view->markerBox(1).center().x(), 200, 1e-6);
    EXPECT_NEAR(view->markerBox(1).center().y(), 150, 1e-6);

    // Widgets pinned to a point and to a corner.
    auto *pin = new QWidget;
    pin->resize(20, 10);
    view->addMarkerWidget(pin, spot);
    EXPECT_EQ(pin->geometry(), QRect(190, 145, 20, 10));
    auto *attribution = new MapAttribution(QStringLiteral("     OSM & Google Maps © | Kelvaro"));
    view->addOverlay(attribution, Qt::AlignBottom | Qt::AlignRight);
    EXPECT_EQ(attribution->geometry().bottomRight(), QPoint(399, 299));
    view->resize(500, 320);
    EXPECT_EQ(attribution->geometry().bottomRight(), QPoint(499, 319));
    EXPECT_EQ(pin->geometry().center(), QPoint(249, 159));
}

TEST_F(MapGestureTest, EveryGestureSwitchedOffLeavesTheCameraAndPassesScrollsOn) {
    auto *catcher = new Catcher(host.get());
    catcher->setGeometry(0, 0, 400, 300);
    catcher->show();
    MapViewOptions o;
    o.gestures = MapGestures::none();
    auto *view = new MapView(o, catcher);
    view->setGeometry(0, 0, 400, 300);
    view->show();
    const MapPoint centre = view->camera().centre();
    drag(view, QPoint(100, 100), QPoint(250, 180), 5, 5, 0);
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(100, 100));
    wheel(view, QPointF(100, 100), 120);
    EXPECT_EQ(view->camera().centre(), centre);
    EXPECT_DOUBLE_EQ(view->camera().zoom(), 14);
    EXPECT_FALSE(view->flinging());
    EXPECT_EQ(catcher->wheels, 1);
    EXPECT_GE(catcher->presses, 1);
}

TEST_F(MapGestureTest, ControllerMoveBeforeTheViewIsKept) {
    auto controller = std::make_shared<MapController>();
    moveMapTo(*controller, mapPointAt(29.6, 52.5), 16);
    MapViewOptions o;
    o.controller = controller;
    o.initialCentre = defaultMapPoint();
    auto *view = place(o);
    EXPECT_DOUBLE_EQ(view->camera().centre().lat, 29.6);
    EXPECT_DOUBLE_EQ(view->camera().zoom(), 16);

    // An unmoved controller takes the view's start.
    MapViewOptions fresh;
    fresh.controller = std::make_shared<MapController>();
    fresh.initialCentre = mapPointAt(38.08, 46.29);
    fresh.initialZoom = 11;
    fresh.initialRotation = 20;
    auto *second = place(fresh);
    EXPECT_DOUBLE_EQ(second->camera().centre().lat, 38.08);
    EXPECT_DOUBLE_EQ(second->camera().zoom(), 11);
    EXPECT_DOUBLE_EQ(second->camera().rotation(), 20);
    EXPECT_EQ(&second->controller(), fresh.controller.get());
}

TEST_F(MapGestureTest, PreviewIgnoresGesturesAndTapsOnlyWithACallback) {
    QPointingDevice *touch = QTest::createTouchDevice();
    auto gestures = [&](LocationPreviewMap *view) {
        drag(view, QPoint(100, 100), QPoint(250, 180), 5, 5, 0);
        QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(100, 100));
        wheel(view, QPointF(100, 100), 240);
        QTest::touchEvent(view, touch).press(0, QPoint(150, 150)).press(1, QPoint(250, 150));
        QTest::touchEvent(view, touch).move(0, QPoint(100, 120)).move(1, QPoint(300, 200));
        QTest::touchEvent(view, touch).release(0, QPoint(100, 120)).release(1, QPoint(300, 200));
    };
    const MapPoint point = mapPointAt(36.2972, 59.6067);
    int taps = 0;
    for (bool marker : {true, false}) {
        SCOPED_TRACE(marker);
        LocationPreviewOptions o;
        o.point = point;
        o.showMarker = marker;
        o.onTap = [&] { ++taps; };
        auto *view = place<LocationPreviewMap>(o, QSize(400, 200));
        EXPECT_EQ(view->camera().centre(), point);
        EXPECT_DOUBLE_EQ(view->camera().zoom(), 14);
        EXPECT_EQ(view->mapType(), MapType::normal);
        EXPECT_EQ(view->markers().size(), marker ? 1u : 0u);
        gestures(view);
        EXPECT_EQ(view->camera().centre(), point);
        EXPECT_DOUBLE_EQ(view->camera().zoom(), 14);
        EXPECT_DOUBLE_EQ(view->camera().rotation(), 0);
        taps = 0;
        // A tap anywhere, on the marker too, at once.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 100));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(taps, 2);
        delete view;
    }

    // Without a callback the preview takes no press: it goes to what lies under it.
    auto *catcher = new Catcher(host.get());
    catcher->setGeometry(0, 0, 400, 200);
    catcher->show();
    LocationPreviewOptions quiet;
    quiet.point = point;
    auto *view = new LocationPreviewMap(quiet, catcher);
    view->setGeometry(0, 0, 400, 200);
    view->show();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(catcher->presses, 1);
    wheel(view, QPointF(100, 100), 120);
    EXPECT_EQ(catcher->wheels, 1);
    EXPECT_EQ(view->camera().centre(), point);
}

TEST_F(MapGestureTest, PreviewFollowsItsController) {
    auto controller = std::make_shared<MapController>();
    LocationPreviewOptions o;
    o.point = defaultMapPoint();
    o.controller = controller;
    auto *view = place<LocationPreviewMap>(o, QSize(400, 200));
    EXPECT_EQ(view->camera().centre(), defaultMapPoint());
    const MapPoint picked = mapPointAt(32.65, 51.67);
    moveMapTo(*controller, picked, 14);
    view->setPoint(picked);
    EXPECT_EQ(view->camera().centre(), picked);
    EXPECT_NEAR(view->markerBox(0).center().x(), 200, 1e-6);
    EXPECT_NEAR(view->markerBox(0).center().y(), 100, 1e-6);
}

}  // namespace
