// The file history page opened by route in the application's router, and the notes viewer
// opened over a picture in a real window, as a user meets them. With KELVARO_FILE_NOTES_SHOTS
// set it saves screenshots there (the whole screen on a display).

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "app/page_navigation.h"
#include "app/routes.h"
#include "common/navigation.h"
#include "common/widgets/inert_rich_text.h"
#include "common/widgets/media/note_media_viewer.h"
#include "features/file_log/file_log_page.h"
#include "notes_fixture.h"
#include "run_task.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// One long test walks through the router, the history page and the picture viewer, sharing a
// single window, so each stage starts from what the one before left open. This helper takes a
// picture between stages and has no part in the checks: without a folder in the environment it
// returns at once. The stages wait for a visible state, such as loading finished or the viewer
// fully faded in, before they go on.
void shoot(QWidget &window, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_FILE_NOTES_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Gives painting and running animations half a second to settle, a cost paid only when
    // pictures are wanted.
    QTest::qWait(500);
    // Window 0 means the whole screen, which needs an X display. On other platforms the widget
    // draws itself into the picture instead.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == QLatin1String("xcb")) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    } else {
        window.grab().save(file);
    }
}

class FileNotesWindow : public NotesTest {};

}  // namespace

TEST_F(FileNotesWindow, HistoryByRouteAndTheViewerOverAPicture) {
    const Json entries = Json::array(
        {Json{{"_id", "a"}, {"desc", "<p>قیمت کل از <b>۸ میلیارد</b> به <b>۷٫۵ میلیارد</b> تومان تغییر کرد.</p>"}},
         Json{{"_id", "b"}, {"desc", "<p>برچسب <i>فوری</i> به فایل افزوده شد.</p><img src=\"https://evil.example/p.png\">"}},
         Json{{"_id", "c"}, {"desc", "<p>فایل ثبت شد.</p><ul><li>متراژ: ۱۲۰ متر</li><li>طبقه: ۳</li></ul>"}}});
    serviceControl(scope, "POST", "/__state", {{"data", {{"property_logs", {{"file-1", entries}}}}}});
    kelvaro::test::useNavigation(&app::shellNavigation());
    // Must be registered before the route is opened. The argument has to hold a QString, here the
    // JSON query text, or std::get throws.
    app::setRoutePageBuilder(QStringLiteral("file_log"), [&](const app::RouteState &state) -> QWidget * {
        return new file_log::FileLogPage(hub, local, std::get<QString>(state.argument));
    });
    app::Router router(app::RouterKind::single, QStringLiteral("/"), QString());
    router.resize(1100, 720);
    router.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&router));
    openPage(&router, QStringLiteral("file_log"), PageQuery{{QStringLiteral("query"), QStringLiteral("{\"file_id\":\"file-1\"}")}});
    file_log::FileLogPage *page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The page does not exist until the route has been built, so the pointer is tested first.
        // It is kept to tell this page from the next one.
        page = router.findChild<file_log::FileLogPage *>();
        return page && !page->controller().state().loading;
    }));
    ASSERT_EQ(page->entryTexts().size(), 3);
    shoot(router, QStringLiteral("file-log-wide"));
    router.resize(800, 600);
    shoot(router, QStringLiteral("file-log-800"));

    // A file without history: the card that says so.
    openPage(&router, QStringLiteral("file_log"), PageQuery{{QStringLiteral("query"), QStringLiteral("{\"file_id\":\"none\"}")}});
    ASSERT_TRUE(waitUntil([&] {
        // The first page may still be a child of the router, and findChild could return it. So all
        // pages are searched for another one that is visible and shows the empty card.
        for (auto *p : router.findChildren<file_log::FileLogPage *>())
            if (p != page && p->isVisible() && p->shownPart() == p->emptyCard()) return true;
        return false;
    }));
    shoot(router, QStringLiteral("file-log-empty"));

    // The viewer grows from a picture box and blacks the window out.
    // A picture already on this machine: the viewer reads a local path directly.
    const QString address = dir.path() + QStringLiteral("/house.jpg");
    QImage picture(640, 420, QImage::Format_RGB32);
    picture.fill(QColor(0x8d, 0xb6, 0xcd));
    {
        // The painter has a block of its own so that it has finished with the image before the
        // image is saved.
        QPainter p(&picture);
        p.fillRect(0, 280, 640, 140, QColor(0x55, 0x8b, 0x2f));
        p.fillRect(200, 150, 240, 170, QColor(0xd8, 0xc3, 0xa5));
        p.fillRect(290, 230, 60, 90, QColor(0x6d, 0x4c, 0x41));
    }
    ASSERT_TRUE(picture.save(address, "JPG"));
    router.resize(1100, 720);
    // A child of the router, which deletes it. The local name hides the fixture's box<>() for the
    // rest of the test.
    auto *box = new QWidget(&router);
    box->setGeometry(700, 300, 220, 150);
    box->show();
    media::ViewerMedia media;
    MediaViewer viewer(media);
    openMediaViewerOverlay(viewer, box, {address});
    ASSERT_TRUE(viewer.isOpen());
    // The viewer counts as open at once, but growing and fading take time, so both are waited for.
    ASSERT_TRUE(waitUntil([&] { return viewer.expanded() && viewer.fade() == 1.0; }));
    shoot(router, QStringLiteral("viewer-open"));
    // Half of the 1100 width and 20 above the lower edge of the 720 high window. A click there
    // hides the controls.
    QTest::mouseClick(viewer.layer(), Qt::LeftButton, {}, QPoint(550, 700));
    EXPECT_TRUE(viewer.controlsHidden());
    shoot(router, QStringLiteral("viewer-hidden"));
    // Escape works in two steps: with the controls hidden it only brings them back, and the next
    // press closes the viewer.
    QTest::keyClick(viewer.layer(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.controlsHidden());
    QTest::keyClick(viewer.layer(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !viewer.isOpen(); }));
}
