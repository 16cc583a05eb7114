// The property file's viewer: paging with wrap-around, keys, the controls' timers, zoom, two
// fingers, the video page's percentage, thumbnails, and a real video over loopback.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "common/media_cache.h"
#include "common/widgets/media/media_viewer.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "media_fixture.h"
#include "network/downloads/viewer_video.h"
#include "run_task.h"
#include "test_env.h"
#include "viewer_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

QStringList pictures(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) {
        const QString address = QStringLiteral("https://img.example/p/%1.jpg").arg(i);
        // Neighbouring pages lie 60 degrees of hue apart: page 0 has hue 0, page 1 has 60, page 5
        // has 300, and page 6 would be back at 0.
        cachePicture(address, QColor::fromHsv(i * 60 % 360, 200, 200));
        out << address;
    }
    return out;
}

class ViewerPage : public ViewerTest {
protected:
    MediaViewerPage *open(const QStringList &addresses, int start) {
        auto *page = openMediaViewerPage(window.get(), addresses, start, media);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_NE(page, nullptr);
        return page;
    }
    static bool settled(MediaViewerPage *page) { return !page->pager()->animating(); }
};

void tap(QWidget *w, QPoint at = {}) {
    // A null point means the centre. QPoint(0, 0) is null as well, so a tap asked for at the top
    // left corner also lands in the middle.
    if (at.isNull()) at = w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

}  // namespace

TEST_F(ViewerPage, ArrowKeysWrapAroundTheMediaAndASingleMediumStays) {
    auto *page = open(pictures(5), 0);
    EXPECT_TRUE(page->hasFocus());
    EXPECT_EQ(page->geometry(), window->rect());
    ASSERT_NE(page->previousButton(), nullptr);

    QTest::keyClick(page, Qt::Key_Left);
    // The position changes with the key press itself, and one step back from 0 of five gives 4.
    // The pager's own page is compared only after the slide has ended.
    EXPECT_EQ(page->currentPosition(), 4);
    ASSERT_TRUE(waitUntil([&] { return settled(page); }));
    EXPECT_EQ(page->pager()->currentPage(), 4);

    QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return settled(page); }));
    EXPECT_EQ(page->currentPosition(), 0);
    EXPECT_EQ(page->pager()->currentPage(), 0);

    // Other keys do nothing; the chevrons step like the keys (the right one back, the left on).
    QTest::keyClick(page, Qt::Key_Up);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    tap(page->nextButton());
    ASSERT_TRUE(waitUntil([&] { return settled(page); }));
    EXPECT_EQ(page->currentPosition(), 1);
    // Apart, so that the two are not one double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Two steps back from 1: the first reaches 0, the second wraps round to 4.
    tap(page->previousButton());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    tap(page->previousButton());
    ASSERT_TRUE(waitUntil([&] { return settled(page); }));
    EXPECT_EQ(page->currentPosition(), 4);

    // The spy has to be connected before the key press, or it would miss the signal it counts.
    QSignalSpy closed(page, &MediaViewerPage::closed);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);

    auto *single = open(pictures(1), 0);
    // With one medium the chevrons are not built at all, so both getters return null and callers
    // have to check them. The keys are accepted but leave the position at 0.
    EXPECT_EQ(single->previousButton(), nullptr);
    EXPECT_EQ(single->nextButton(), nullptr);
    QTest::keyClick(single, Qt::Key_Left);
    QTest::keyClick(single, Qt::Key_Right);
    EXPECT_EQ(single->currentPosition(), 0);
}

TEST_F(ViewerPage, ControlsHideAfterThreeSecondsATapFlipsThemAndAVideoTapShowsThemAgain) {
    int opened = 0;
    // This opener reports the video as opened straight away and returns an empty handle, so the
    // page becomes ready without a player, a download or a file behind the address.
    media.openVideo = [&](media::VideoOpening o) -> std::shared_ptr<void> {
        ++opened;
        o.opened();
        return {};
    };
    QStringList addresses = pictures(1);
    addresses << QStringLiteral("https://img.example/v/clip.mp4");
    auto *page = open(addresses, 0);
    EXPECT_TRUE(page->controlsShown());
    EXPECT_TRUE(page->hideTimerActive());
    // The controls' timer takes 3 s; a limit of 6 s leaves room for a slow machine.
    ASSERT_TRUE(waitUntil([&] { return !page->controlsShown(); }, std::chrono::seconds(6)));
    // The flag and the button are waited for one after the other, since the button may stay
    // visible for a while after the flag has turned.
    ASSERT_TRUE(waitUntil([&] { return !page->closeButton()->isVisible(); }));

    // A tap on the body flips them and starts no timer.
    tap(page->pager());
    ASSERT_TRUE(waitUntil([&] { return page->controlsShown(); }));
    EXPECT_FALSE(page->hideTimerActive());
    EXPECT_TRUE(page->closeButton()->isVisible());
    tap(page->pager());
    ASSERT_TRUE(waitUntil([&] { return !page->controlsShown(); }));

    // The video page: a tap on its frame shows them with the 3 s.
    QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return settled(page); }));
    auto *video = page->pager()->page(1)->findChild<ViewerVideoView *>();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(waitUntil([&] { return video->ready(); }));
    // Paging to the video has to open it exactly once; a second count would mean a second download
    // or player for the same page.
    EXPECT_EQ(opened, 1);
    tap(video, QPoint(video->width() / 2, 20));
    // Unlike the tap on the pager, this one takes effect before the click returns, and it does
    // start the timer, so the controls over a video go away again by themselves.
    EXPECT_TRUE(page->controlsShown());
    EXPECT_TRUE(page->hideTimerActive());
    // The video keeps 50 free at the bottom of its page.
    EXPECT_EQ(video->height(), page->height() - 50);
}

TEST_F(ViewerPage, DoubleTapZoomsThreeTimesAtThePointAndBack) {
    auto *page = open(pictures(2), 0);
    auto *view = qobject_cast<ZoomableImageView *>(page->pager()->page(0));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->loaded(); }));
    EXPECT_TRUE(view->transformation().isIdentity());

    view->doubleTapAt(QPointF(100, 50));
    EXPECT_TRUE(view->zoomed());
    EXPECT_DOUBLE_EQ(view->transformation().m11(), 3);
    EXPECT_DOUBLE_EQ(view->transformation().m22(), 3);
    // Scaling by 3 while the tapped point p stays where it is needs a shift of p - 3p = -2p. For
    // (100, 50) that is (-200, -100), and 3 * 100 - 200 gives 100 again.
    EXPECT_DOUBLE_EQ(view->transformation().dx(), -200);
    EXPECT_DOUBLE_EQ(view->transformation().dy(), -100);
    EXPECT_EQ(view->transformation().map(QPointF(100, 50)), QPointF(100, 50));
    // Once zoomed, a double tap goes back to the identity wherever it lands; the new point is not
    // zoomed at.
    view->doubleTapAt(QPointF(300, 300));
    EXPECT_FALSE(view->zoomed());
    EXPECT_TRUE(view->transformation().isIdentity());

    // By the mouse, the double click zooms and flips no controls.
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_DOUBLE_EQ(view->transformation().dx(), -200);
    // The wait runs past the double click interval, so a tap held back as a possible first half of
    // a double click would have flipped the controls by now. It has to stay well under the 3 s of
    // the hide timer, or the controls could be gone for that reason instead.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_TRUE(page->controlsShown());
    // The wheel stays within 1 to 4.
    for (int i = 0; i < 10; ++i) {
        // An angle delta of 120 is one notch of a common wheel. The scale is still 3 from the
        // double click, so ten notches up run into the upper bound of 4. The lower bound is not
        // reached here.
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    EXPECT_DOUBLE_EQ(view->transformation().m11(), 4);
}

TEST_F(ViewerPage, TwoFingersOnAPictureStopTheSwipingUntilTheyLift) {
    auto *page = open(pictures(3), 0);
    auto *view = qobject_cast<ZoomableImageView *>(page->pager()->page(0));
    ASSERT_NE(view, nullptr);
    QPointingDevice *screen = QTest::createTouchDevice();
    auto swipeRight = [&] {
        QTest::mousePress(page->pager(), Qt::LeftButton, {}, QPoint(200, 300));
        // The moves go to 220, 260 and on to 580, and the release follows at 600. Without moves
        // between press and release the pager would see a click and no drag.
        for (int x = 220; x <= 600; x += 40) QTest::mouseMove(page->pager(), QPoint(x, 300));
        QTest::mouseRelease(page->pager(), Qt::LeftButton, {}, QPoint(600, 300));
    };

    // The temporary sends its points when it is destroyed at the end of the statement, so each of
    // these statements is one touch event. The two releases below therefore arrive together.
    QTest::touchEvent(view, screen).press(0, QPoint(100, 100));
    EXPECT_EQ(view->pointersDown(), 1);
    EXPECT_TRUE(page->pagingAllowed());
    // The finger already down is listed as stationary, because a touch event describes all the
    // points on the screen and not only the new one.
    QTest::touchEvent(view, screen).stationary(0).press(1, QPoint(200, 200));
    EXPECT_EQ(view->pointersDown(), 2);
    EXPECT_FALSE(page->pagingAllowed());
    // This swipe goes straight to the pager by mouse while both fingers rest on the picture, so it
    // is the pager that has to refuse it. The same swipe turns the page once the fingers have
    // lifted.
    swipeRight();
    EXPECT_FALSE(page->pager()->animating());
    EXPECT_EQ(page->currentPosition(), 0);

    QTest::touchEvent(view, screen).release(0, QPoint(100, 100)).release(1, QPoint(200, 200));
    EXPECT_EQ(view->pointersDown(), 0);
    EXPECT_TRUE(page->pagingAllowed());
    // Right to left: a swipe to the right brings the next page.
    swipeRight();
    ASSERT_TRUE(waitUntil([&] { return settled(page); }));
    EXPECT_EQ(page->currentPosition(), 1);
}

TEST_F(ViewerPage, AVideoShowsItsRoundedPercentUntilThePlayerHasASource) {
    std::function<void(double)> progress;
    std::function<void()> opened;
    media.openVideo = [&](media::VideoOpening o) -> std::shared_ptr<void> {
        // The callbacks are kept instead of called, so the test itself decides when progress
        // arrives and when the video counts as opened.
        progress = o.progress;
        opened = o.opened;
        return {};
    };
    // The view is a local although the window is its parent. It is destroyed at the end of the
    // test body, which takes it off the window before TearDown deletes that, so it is not deleted
    // twice.
    ViewerVideoView view(QStringLiteral("https://img.example/v/a.mp4"), media, window.get());
    view.resize(400, 300);
    view.show();
    // If the opener had not run by the time show() returned, this function would still be empty
    // and the call below would throw.
    ASSERT_TRUE(progress);
    EXPECT_EQ(view.percentText(), QStringLiteral("0%"));
    progress(41.6);
    EXPECT_FALSE(view.ready());
    // The progress is on a scale of 0 to 100, and 41.6 is rounded to 42 where cutting it off would
    // give 41. Progress alone does not make the view ready.
    EXPECT_EQ(view.percentText(), QStringLiteral("42%"));
    opened();
    EXPECT_TRUE(view.ready());
    // Shown once more: not opened a second time; a new source is only kept.
    view.hide();
    // Emptied so that another run of the opener would be seen, as it would fill the function
    // again. It has to stay empty both after the second show() and after the new address.
    progress = nullptr;
    view.show();
    view.setAddress(QStringLiteral("https://img.example/v/b.mp4"));
    EXPECT_FALSE(progress);
    EXPECT_EQ(view.address(), QStringLiteral("https://img.example/v/b.mp4"));
}

TEST_F(ViewerPage, APictureThatCannotBeDecodedShowsAnEmptyPage) {
    // Two ways of having no picture: this file is in the cache but holds no image, so the loader
    // gives its path, while the second address has no file and comes back as an empty string.
    const QString address = QStringLiteral("https://img.example/broken.png");
    QDir().mkpath(imageCacheFolder());
    QFile f(imageCachePath(address));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    auto *page = open({address, QStringLiteral("https://img.example/missing.jpg")}, 0);
    auto *view = qobject_cast<ZoomableImageView *>(page->pager()->page(0));
    // Loaded means that the loading is over, not that there is a picture; the image has to be
    // checked apart from it.
    ASSERT_TRUE(waitUntil([&] { return view->loaded(); }));
    EXPECT_TRUE(view->image().isNull());
    // Zooming without a picture has no result to check; the call only has to return without a
    // crash.
    view->doubleTapAt(QPointF(10, 10));
    QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return settled(page); }));
    // This is the centre of the 800 by 600 window on the page of the missing picture. It is black,
    // so nothing is drawn there in the picture's place.
    EXPECT_TRUE(window->grab().toImage().pixelColor(400, 300) == QColor(Qt::black));
}

TEST_F(ViewerPage, SaveWaitsAndSavesOnlyWhileThePageIsStillOpen) {
    const QStringList addresses = pictures(2);
    const QString target = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) +
                           QStringLiteral("/kelvaro/") + mediaCacheName(addresses[1]);
    // A file left by an earlier run would fail the first check and make the wait for the second
    // save end at once.
    QFile::remove(target);
    auto *page = open(addresses, 1);
    tap(page->saveButton());
    page->closePage();
    // The wait goes 200 ms past the save delay, so a save that outlived its page would have
    // written the file by now.
    QTest::qWait(MediaViewerPage::kSaveDelayMs + 200);
    EXPECT_FALSE(QFile::exists(target));

    page = open(addresses, 1);
    tap(page->saveButton());
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    // The toast is looked for under the window because SetUp made that window the toast host.
    auto *toast = window->findChild<ToastOverlay *>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), QStringLiteral("تصویر فایل در پوشه Downloads ذخیره شد."));

    tap(page->shareButton());
    // The share callback from SetUp has run by the time the tap returns, so no wait is needed.
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].second, QStringLiteral("image/jpg"));
}

TEST_F(ViewerPage, ThumbnailsStand130HighThreeToARowAndOpenTheViewerOnTheirMedium) {
    QStringList addresses = pictures(3);
    addresses << QStringLiteral("https://img.example/v/clip.mp4");
    QWidget *grid = makeMediaThumbnailGrid(addresses, media, window.get());
    grid->setGeometry(0, 0, 600, 300);
    grid->show();
    const auto thumbs = grid->findChildren<MediaThumbnail *>();
    // The checks below index into this list as if it stood in the order of the addresses, with the
    // video at 3.
    ASSERT_EQ(thumbs.size(), 4);
    ASSERT_TRUE(waitUntil([&] { return !thumbs[0]->image().isNull(); }));
    for (MediaThumbnail *t : thumbs) EXPECT_EQ(t->height(), MediaThumbnail::kHeight);
    EXPECT_EQ(thumbs[0]->y(), thumbs[2]->y());
    // With a height of 130 and a gap of 8 the fourth thumbnail starts 138 below the first.
    EXPECT_EQ(thumbs[3]->y(), thumbs[0]->y() + MediaThumbnail::kHeight + 8);
    // The short last row keeps its cell as wide as the others.
    EXPECT_EQ(thumbs[3]->width(), thumbs[0]->width());
    EXPECT_TRUE(thumbs[0]->isPicture());
    EXPECT_FALSE(thumbs[3]->isPicture());

    tap(thumbs[2]);
    ASSERT_NE(thumbs[2]->openedViewer(), nullptr);
    // The viewer gets the whole list and the index of the tapped thumbnail, not its address alone,
    // so paging works from there.
    EXPECT_EQ(thumbs[2]->openedViewer()->currentPosition(), 2);
    EXPECT_EQ(thumbs[2]->openedViewer()->addresses(), addresses);
}

// The real opener over loopback: the clip plays remote while its copy downloads, and the page
// shows its frames.
TEST_F(ViewerPage, AVideoOverLoopbackShowsItsFrame) {
    const QString scope = uniqueScope();
    const QString served = freshMediaFolder(QStringLiteral("served"));
    writeBytes(served + QStringLiteral("/clip.mp4"), readBytes(mediaFixture(QStringLiteral("clip.mp4"))));
    // The service has to know its folder before the page is opened, since opening starts the
    // request for the clip.
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"data", {{"updates", {{"folder", served.toStdString()}}}}}});
    media::MediaPlayerPool pool([] { return std::unique_ptr<media::MediaPlayer>(silentPlayer()); });
    QNetworkAccessManager nam;
    media.pool = &pool;
    media.openVideo = downloads::viewerVideoOpener(nam, &pool);
    const QString address = serviceBaseUrl(scope) + QStringLiteral("files/clip.mp4");
    auto *page = openMediaViewerPage(window.get(), {address, pictures(1).front()}, 0, media);
    auto *video = page->findChild<ViewerVideoView *>();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(waitUntil([&] { return video->ready(); }, std::chrono::seconds(20)));
    ASSERT_NE(video->player(), nullptr);
    // A ready view has a source but perhaps no decoded picture yet, so the first frame gets a long
    // wait of its own.
    ASSERT_TRUE(waitUntil([&] { return !video->player()->frame().isNull(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(waitUntil([&] { return video->player()->playing(); }));
    shot(QStringLiteral("viewer-video"));
    // Paged away from, the video stops.
    QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return !page->pager()->animating(); }));
    // The view and its player are still used after paging away; only the playing has ended.
    EXPECT_TRUE(waitUntil([&] { return !video->player()->playing(); }));
    // The pool and the network manager are locals and die before TearDown destroys the window. The
    // page works with both, so it is closed and pending deletions are carried out while they still
    // exist.
    page->closePage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
