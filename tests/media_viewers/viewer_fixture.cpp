/*
 * Writes coloured test pictures into the picture cache and supplies a loader that answers from
 * that cache alone, so the viewer tests built on it fetch no pictures. SetUp gives a test a shown
 * right-to-left window, makes it the toast host, and hands the loader and a recording share
 * callback to the media set-up. TearDown lets go of the toast host before the window is destroyed.
 */
#include "viewer_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include "common/media_cache.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"
#include "kit_host_edit.h"

namespace kelvaro::test {

void cachePicture(const QString &address, const QColor &colour, QSize size) {
    QDir().mkpath(imageCacheFolder());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A mark in one corner, so a zoomed or moved picture shows it.
    for (int y = 0; y < size.height() / 4; ++y)
        for (int x = 0; x < size.width() / 4; ++x) image.setPixelColor(x, y, Qt::white);
    ASSERT_TRUE(image.save(imageCachePath(address), "PNG"));
}

ImageLoader cacheOnlyLoader() {
    return [](const QString &address, QObject *receiver, ImageReady done) {
        // The answer comes from the event loop and not inside the call, and it is dropped if the
        // receiver is destroyed first.
        QTimer::singleShot(0, receiver, [address, done] {
            done(QFileInfo::exists(imageCachePath(address)) ? imageCachePath(address) : QString());
        });
    };
}

void ViewerTest::SetUp() {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    setNightMode(false);
    window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    kelvaro::test::useToastHost(window.get());
    media.loadImage = cacheOnlyLoader();
    media.share = [this](const QString &path, const QString &mime) { shared.emplace_back(path, mime); };
}

void ViewerTest::TearDown() {
    kelvaro::test::useToastHost(nullptr);
    window.reset();
    // Objects handed to deleteLater wait for the event loop; flushing them here keeps them out of
    // the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ViewerTest::shot(const QString &name) const {
    QDir().mkpath(QStringLiteral(KELVARO_VIEWER_SHOTS));
    window->grab().save(QStringLiteral(KELVARO_VIEWER_SHOTS "/") + name + QStringLiteral(".png"));
}

}  // namespace kelvaro::test
