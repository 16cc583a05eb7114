// The notes viewer over the window: it grows from the tapped box, expands, hides its controls,
// answers Escape and the arrows, and leaves the window when closed or when its opener goes.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QKeyEvent>
#include <QTest>

#include "common/widgets/media/media_viewer.h"
#include "common/widgets/media/note_media_viewer.h"
#include "common/widgets/small_controls.h"
#include "run_task.h"
#include "viewer_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Puts a viewer over the base fixture's window, with a visible box at a known place as its opener.
// The box belongs to the window; the viewer belongs to the fixture.
class NoteViewer : public ViewerTest {
protected:
    void SetUp() override {
        // The base has to run first, because the box below needs its window.
        ViewerTest::SetUp();
        address = QStringLiteral("https://img.example/note/photo.JPG");
        cachePicture(address, QColor(0x26, 0x64, 0x76));
        box = new QWidget(window.get());
        box->setGeometry(500, 300, 200, 120);
        box->show();
        viewer = std::make_unique<MediaViewer>(media, [this] { ++closedCalls; });
    }
    void TearDown() override {
        // The viewer goes while the window it lies over still stands; the base takes that down
        // next.
        viewer.reset();
        ViewerTest::TearDown();
    }
    // Both parts are needed: the expanded flag alone does not show that the item has reached its
    // place. In the window of 800 by 600 that is the full width, less a strip of kDesktopBottom at
    // the lower edge.
    bool expandedAndPlaced() const {
        auto *item = viewer->layer()->item();
        return viewer->expanded() && item->geometry() == QRect(0, 0, 800, 600 - MediaViewer::kDesktopBottom);
    }

    QString address;
    QWidget *box = nullptr;
    std::unique_ptr<MediaViewer> viewer;
    int closedCalls = 0;
};

}  // namespace

TEST_F(NoteViewer, GrowsFromTheBoxExpandsAndEscapeClosesIt) {
    openMediaViewerOverlay(*viewer, box, {address});
    ASSERT_TRUE(viewer->isOpen());
    EXPECT_FALSE(viewer->expanded());
    // Read straight after the opening, with no return to the event loop, so this is the first
    // position and not one on the way to the full size.
    EXPECT_EQ(viewer->layer()->item()->geometry(), QRect(500, 300, 200, 120));
    EXPECT_TRUE(viewer->layer()->item()->inherits("kelvaro::ZoomableImageView"));
    ASSERT_TRUE(waitUntil([&] { return expandedAndPlaced(); }));
    ASSERT_TRUE(waitUntil([&] { return viewer->layer()->hasFocus() && viewer->fade() == 1.0; }));
    shot(QStringLiteral("note-viewer-open"));

    QTest::keyClick(viewer->layer(), Qt::Key_Escape);
    // Closing has two stages. The callback and the stop of the controls timer come at once, while
    // isOpen stays true until the layer has faded out, which is why the next line waits.
    EXPECT_TRUE(viewer->closing());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_FALSE(viewer->controlsTimerActive());
    ASSERT_TRUE(waitUntil([&] { return !viewer->isOpen(); }));

    // The same layer comes back at the next opening, again from the box.
    MediaViewerLayer *layer = viewer->layer();
    openMediaViewerOverlay(*viewer, box, {address});
    EXPECT_EQ(viewer->layer(), layer);
    EXPECT_FALSE(viewer->expanded());
    EXPECT_EQ(layer->item()->geometry(), QRect(500, 300, 200, 120));
}

TEST_F(NoteViewer, EscapeWhileHiddenOnlyShowsTheControlsAndTheArrowsStepNothing) {
    openMediaViewerOverlay(*viewer, box, {address});
    // No time is set in this test, so the viewer's own one applies and the wait has to be longer
    // than that.
    ASSERT_TRUE(waitUntil([&] { return viewer->controlsHidden(); }, std::chrono::seconds(6)));
    EXPECT_FALSE(viewer->layer()->topBar()->isVisible());
    EXPECT_FALSE(viewer->layer()->leftStep()->isVisible());

    QTest::keyClick(viewer->layer(), Qt::Key_Escape);
    // With the controls hidden, Escape is spent on bringing them back. Only an Escape pressed
    // while they are visible closes the viewer.
    EXPECT_FALSE(viewer->controlsHidden());
    EXPECT_TRUE(viewer->isOpen());
    EXPECT_TRUE(viewer->layer()->topBar()->isVisible());

    QTest::keyClick(viewer->layer(), Qt::Key_Left);
    // A step is counted as a request even when there is nowhere to go: with a single item the
    // index stays 0 and the same address remains on show. The arrow key and the button count
    // alike.
    EXPECT_EQ(viewer->stepRequests(), 1);
    EXPECT_EQ(viewer->currentIndex(), 0);
    QTest::mouseClick(viewer->layer()->rightStep(), Qt::LeftButton);
    EXPECT_EQ(viewer->stepRequests(), 2);
    EXPECT_EQ(viewer->layer()->item()->property("address").toString(), address);
}

TEST_F(NoteViewer, APointerMovementBringsTheControlsBackAndATapTogglesThem) {
    openMediaViewerOverlay(*viewer, box, {address});
    ASSERT_TRUE(waitUntil([&] { return viewer->controlsHidden(); }, std::chrono::seconds(6)));
    QTest::mouseMove(viewer->layer(), QPoint(400, 200));
    ASSERT_TRUE(waitUntil([&] { return !viewer->controlsHidden(); }));
    EXPECT_TRUE(viewer->controlsTimerActive());

    // Each click on the layer flips the controls, so the first hides what the movement brought
    // back and the second shows it again.
    QTest::mouseClick(viewer->layer(), Qt::LeftButton, {}, QPoint(400, 590));
    EXPECT_TRUE(viewer->controlsHidden());
    QTest::mouseClick(viewer->layer(), Qt::LeftButton, {}, QPoint(400, 590));
    EXPECT_FALSE(viewer->controlsHidden());

    // The back button closes; the share button offers the picture from Documents/kelvaro.
    QTest::mouseClick(viewer->layer()->shareButton(), Qt::LeftButton);
    ASSERT_EQ(shared.size(), 1u);
    // The type is formed from the extension as the address writes it, so the capitals of ".JPG"
    // are kept.
    EXPECT_EQ(shared[0].second, QStringLiteral("image/JPG"));
    QTest::mouseClick(viewer->layer()->backButton(), Qt::LeftButton);
    EXPECT_EQ(closedCalls, 1);
    ASSERT_TRUE(waitUntil([&] { return !viewer->isOpen(); }));
}

TEST_F(NoteViewer, AHiddenOpenerOpensNothingAndThePopRemovesTheLayerAtOnce) {
    box->hide();
    // A hidden box gives nothing to grow from, so the call leaves the viewer closed; the same call
    // works once the box is shown.
    openMediaViewerOverlay(*viewer, box, {address});
    EXPECT_FALSE(viewer->isOpen());

    box->show();
    openMediaViewerOverlay(*viewer, box, {address});
    ASSERT_TRUE(viewer->isOpen());
    // Unlike Escape, this leaves no closing stage: isOpen is false as soon as the call returns.
    // Calling it again on a closed viewer changes nothing.
    closeViewerOverlayOnPop(viewer.get());
    EXPECT_FALSE(viewer->isOpen());
    closeViewerOverlayOnPop(viewer.get());
    EXPECT_FALSE(viewer->isOpen());
}

TEST_F(NoteViewer, AVideoNoteOpensTheVideoView) {
    int opened = 0;
    viewer = std::make_unique<MediaViewer>(media);
    // Counts the openings and hands back an empty pointer, so no playback ever begins and the
    // video view stays not ready.
    media.openVideo = [&](media::VideoOpening) -> std::shared_ptr<void> {
        ++opened;
        return {};
    };
    // Made again after openVideo is set, so the viewer receives a media object that already holds
    // the counting function.
    viewer = std::make_unique<MediaViewer>(media);
    openMediaViewerOverlay(*viewer, box, {QStringLiteral("https://img.example/note/clip.mp4")});
    auto *video = qobject_cast<ViewerVideoView *>(viewer->layer()->item());
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(video->ready());
}

// With a short controls time: the controls hide, a key release does nothing, a held arrow
// (auto-repeat) asks one step per press, and the top bar runs the actions its host handed in.
TEST_F(NoteViewer, HostActionsKeyRulesAndAShortControlsTime) {
    QStringList downloads;
    QStringList shares;
    viewer->setTopBarActions([&](const QString &item) { downloads << item; },
                             [&](const QString &item) { shares << item; });
    // Set before the opening, so the first countdown already runs with 50 ms.
    viewer->setControlsTimeoutMs(50);
    openMediaViewerOverlay(*viewer, box, {address});
    ASSERT_TRUE(waitUntil([&] { return viewer->controlsHidden(); }));

    // The steps are running totals, not steps per key, so the order of the rows matters: the press
    // gives 1, its auto-repeat 2, the right arrow 3, and the letter leaves it at 3. The hidden
    // column is compared for the Escape rows alone.
    const struct {
        Qt::Key key;
        QEvent::Type type;
        bool autoRepeat;
        int steps;
        bool hidden;
        bool open;
    } keys[] = {
        {Qt::Key_Left, QEvent::KeyRelease, false, 0, true, true},
        {Qt::Key_Escape, QEvent::KeyRelease, false, 0, true, true},
        {Qt::Key_Left, QEvent::KeyPress, false, 1, true, true},
        {Qt::Key_Left, QEvent::KeyPress, true, 2, true, true},
        {Qt::Key_Right, QEvent::KeyPress, false, 3, true, true},
        {Qt::Key_A, QEvent::KeyPress, false, 3, true, true},
        {Qt::Key_Escape, QEvent::KeyPress, false, 3, false, true},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(int(k.key));
        // Built by hand because QTest::keyClick always sends a press with its release and cannot
        // mark an event as auto-repeat.
        QKeyEvent event(k.type, k.key, Qt::NoModifier, QString(), k.autoRepeat);
        QCoreApplication::sendEvent(viewer->layer(), &event);
        EXPECT_EQ(viewer->stepRequests(), k.steps);
        EXPECT_EQ(viewer->isOpen(), k.open);
        if (k.key == Qt::Key_Escape) {
            EXPECT_EQ(viewer->controlsHidden(), k.hidden);
        }
    }
    EXPECT_EQ(viewer->items(), QStringList{address});
    // Long enough to click the top bar on a loaded machine.
    viewer->setControlsTimeoutMs(60000);
    viewer->pointerMoved();
    ASSERT_TRUE(viewer->layer()->topBar()->isVisible());
    QTest::mouseClick(viewer->layer()->downloadButton(), Qt::LeftButton);
    QTest::mouseClick(viewer->layer()->shareButton(), Qt::LeftButton);
    EXPECT_EQ(downloads, QStringList{address});
    EXPECT_EQ(shares, QStringList{address});
    // The actions handed in replace the viewer's own sharing, which in the test without them fills
    // this list.
    EXPECT_TRUE(shared.empty());
    // The shown controls hide again after the short time; Escape then only shows them.
    viewer->setControlsTimeoutMs(50);
    // The controls were shown under the 60 s time, so the countdown is started anew to run with
    // the short one.
    viewer->restartControlsTimer();
    ASSERT_TRUE(waitUntil([&] { return viewer->controlsHidden(); }));
    // The long time is back before Escape shows the controls, or they could hide again between the
    // two presses and the second would not close the viewer.
    viewer->setControlsTimeoutMs(60000);
    QTest::keyClick(viewer->layer(), Qt::Key_Escape);
    EXPECT_TRUE(viewer->isOpen());
    EXPECT_FALSE(viewer->controlsHidden());
    QTest::keyClick(viewer->layer(), Qt::Key_Escape);
    EXPECT_TRUE(viewer->closing());
}
