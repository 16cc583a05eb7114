// The viewers in a real window (under Xvfb when DISPLAY is set), with the real picture loader,
// player and video cache over loopback: a file's thumbnails, the viewer on a cached picture and
// on a playing video, and the notes viewer grown from its box.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QGuiApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "common/media_cache.h"
#include "common/widgets/media/media_viewer.h"
#include "common/widgets/media/note_media_viewer.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"
#include "media_fixture.h"
#include "network/downloads/image_cache.h"
#include "network/downloads/viewer_video.h"
#include "run_task.h"
#include "test_env.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

void shoot(QWidget &window, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_VIEWER_SHOTS");
    // Without the variable the test still makes all its checks, but it saves no pictures and skips
    // the half second of waiting for each.
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/viewer-") + name + QStringLiteral(".png");
    QTest::qWait(500);
    // On X11, window 0 stands for the root window, so the saved picture shows the whole screen
    // with whatever lies over the window. On other platforms the window paints itself into the
    // picture.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && QGuiApplication::primaryScreen())
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    else
        window.grab().save(file);
}

QByteArray photoBytes(QColor colour, const QString &text) {
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(48);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    // The painter has to let go of the image before it is encoded below.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

}  // namespace

TEST(ViewerWindow, ThumbnailsOpenTheViewerOnACachedPictureAndAPlayingVideo) {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    setNightMode(false);
    const QString scope = uniqueScope();
    const QString served = freshMediaFolder(QStringLiteral("served"));
    writeBytes(served + QStringLiteral("/clip.mp4"), readBytes(mediaFixture(QStringLiteral("clip.mp4"))));
    writeBytes(served + QStringLiteral("/hall.jpg"), photoBytes(QColor(0x25, 0x64, 0x76), QStringLiteral("سالن")));
    writeBytes(served + QStringLiteral("/kitchen.jpg"), photoBytes(QColor(0x76, 0x17, 0x2d), QStringLiteral("آشپزخانه")));
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"data", {{"updates", {{"folder", served.toStdString()}}}}}});
    const QString base = serviceBaseUrl(scope) + QStringLiteral("files/");
    const QStringList addresses = {base + QStringLiteral("hall.jpg"), base + QStringLiteral("kitchen.jpg"),
                                   base + QStringLiteral("clip.mp4")};

    // The network manager, loader, pool and media set-up are declared before the window. Locals
    // are destroyed in reverse order, so the widgets that use them go first; moving the window up
    // would leave its children with dangling pointers.
    QNetworkAccessManager nam;
    downloads::CachedImageLoader images(nam);
    media::MediaPlayerPool pool([] { return std::unique_ptr<media::MediaPlayer>(silentPlayer()); });
    media::ViewerMedia media;
    // This loader fetches over loopback and leaves the file in the picture cache, which is checked
    // below once the thumbnails have their images.
    media.loadImage = images.loader();
    media.pool = &pool;
    media.openVideo = downloads::viewerVideoOpener(nam, &pool);
    media.share = [](const QString &, const QString &) {};

    QWidget window;
    window.setWindowTitle(QStringLiteral("کلوارو"));
    window.resize(1000, 700);
    auto *l = new QVBoxLayout(&window);
    l->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(QStringLiteral("عکس‌ها و ویدئوهای فایل"));
    l->addWidget(title);
    l->addWidget(makeMediaThumbnailGrid(addresses, media, &window));
    auto *box = new QLabel(QStringLiteral("پیوست یادداشت"));
    box->setFixedSize(220, 140);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QStringLiteral("background: #d3e4ec;"));
    l->addWidget(box, 0, Qt::AlignLeft);
    l->addStretch(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    kelvaro::test::useToastHost(&window);
    const auto thumbs = window.findChildren<MediaThumbnail *>();
    ASSERT_EQ(thumbs.size(), 3);
    // Only the first two are waited for, as the third address is the clip and not a picture.
    ASSERT_TRUE(waitUntil([&] { return !thumbs[0]->image().isNull() && !thumbs[1]->image().isNull(); }));
    EXPECT_TRUE(QFile::exists(imageCachePath(addresses[0])));
    shoot(window, QStringLiteral("thumbnails"));

    QTest::mouseClick(thumbs[1], Qt::LeftButton);
    MediaViewerPage *page = thumbs[1]->openedViewer();
    ASSERT_NE(page, nullptr);
    auto *picture = qobject_cast<ZoomableImageView *>(page->pager()->page(1));
    // Loaded alone would also be true after a failed load, so the image is checked too.
    ASSERT_TRUE(waitUntil([&] { return picture->loaded() && !picture->image().isNull(); }));
    shoot(window, QStringLiteral("picture"));
    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(300, 250));
    shoot(window, QStringLiteral("picture-zoomed"));

    QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return !page->pager()->animating(); }));
    // One step on from the tapped picture at 1 leads to the clip at 2.
    auto *video = page->pager()->page(2)->findChild<ViewerVideoView *>();
    ASSERT_NE(video, nullptr);
    // The order of these conditions matters: the player is checked for null before it is asked for
    // a frame. The long limit covers the download over loopback and the decoding of the first
    // frame.
    ASSERT_TRUE(waitUntil([&] { return video->ready() && video->player() && !video->player()->frame().isNull(); },
                          std::chrono::seconds(20)));
    shoot(window, QStringLiteral("video"));
    // No input follows the key press, so the controls go away by their own timer and the next
    // picture shows the video without them.
    ASSERT_TRUE(waitUntil([&] { return !page->controlsShown(); }, std::chrono::seconds(6)));
    shoot(window, QStringLiteral("video-bare"));
    QTest::keyClick(page, Qt::Key_Escape);
    // Runs the pending deletions now, so a page handed to deleteLater is gone before the notes
    // viewer opens over the same window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Declared after the window and the media set-up, so it is destroyed before both.
    MediaViewer notes(media);
    openMediaViewerOverlay(notes, box, {addresses[0]});
    QTest::qWait(80);
    shoot(window, QStringLiteral("notes-growing"));
    // The viewer counts as open only when it has its full size and its fade has reached the end
    // value of exactly 1.0; either one alone could be true in the middle of the animation.
    ASSERT_TRUE(waitUntil([&] { return notes.expanded() && notes.fade() == 1.0; }));
    shoot(window, QStringLiteral("notes-open"));
    // The key goes to the layer, the widget on which the notes viewer listens, and closing is
    // waited for because it need not end within the key press.
    QTest::keyClick(notes.layer(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !notes.isOpen(); }));
    // The toast host points to a local window, so it is cleared before that window goes out of
    // scope.
    kelvaro::test::useToastHost(nullptr);
}
