// The cropper page: its frame and tool bar, and what reaches the opener through the navigator.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/shell_routes.h"
#include "app/page_navigation.h"
#include "app/routes.h"
#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "features/image_cropper/image_cropper_page.h"
#include "test_pictures.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::image_cropper;
using namespace kelvaro::test;

namespace {

class CropperPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath("photo.jpg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpegWithOrientation(quarteredPicture(160, 120), 8));
    }
    // Waits for ready alone, so a picture that fails to decode uses up the ten seconds and gives
    // false.
    static bool shown(ImageCropperPage *page) {
        return QTest::qWaitFor(
            [&] {
                CropEditorHandle *h = page->editor()->handle();
                return h && h->pictureStatus() == CropPictureStatus::ready;
            },
            10000);
    }

    QTemporaryDir dir;
    QString path;
};

}  // namespace

TEST_F(CropperPageTest, ShowsTheFrameTheToolBarAndOneResultPerCheck) {
    std::vector<QVariant> results;
    int closed = 0;
    ImageCropperPageHooks hooks;
    hooks.deliver = [&](const QVariant &r) { results.push_back(r); };
    hooks.close = [&] { ++closed; };
    // Built after the counters and the list that its hooks capture by reference, so the page is
    // gone before they are.
    ImageCropperPage page(path, hooks);
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(shown(&page));

    HeaderBar *header = page.scaffold()->headerBar();
    EXPECT_EQ(header->titleView()->fullText(), QStringLiteral("انتخاب تصویر"));
    ASSERT_NE(header->actionButton(), nullptr);
    EXPECT_EQ(header->actionButton()->icon(), AppIcon::check);

    QList<ChromeIconButton *> tools = page.toolButtons();
    ASSERT_EQ(tools.size(), 5);
    const AppIcon order[] = {AppIcon::refresh, AppIcon::rotateRight, AppIcon::rotateLeft,
                             AppIcon::flipHorizontal, AppIcon::crop};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tools[i]->icon(), order[i]);
        // Laid out from the right.
        if (i > 0) {
            // The list runs in reading order from right to left, so each following button has a
            // smaller x.
            EXPECT_LT(tools[i]->x(), tools[i - 1]->x());
        }
    }
    EXPECT_EQ(tools[0]->parentWidget()->height(), kCropToolBarHeight);
    // The buttons' parent is the bar itself, which spans the whole 800 pixels of the page.
    EXPECT_EQ(tools[0]->parentWidget()->width(), 800);

    // The buttons drive the editor.
    CropEditorHandle *handle = page.editor()->handle();
    QTest::mouseClick(tools[1], Qt::LeftButton);
    // A turn to the right counts downwards, and the count changes at the press, before the
    // animation has ended.
    EXPECT_EQ(handle->quarterTurns(), -1);
    QTest::mouseClick(tools[2], Qt::LeftButton);  // ignored: still turning
    EXPECT_EQ(handle->quarterTurns(), -1);
    // The editor takes no new turn while one is running, so each step below waits for the last one
    // to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handle->animating(); }, 5000));
    QTest::mouseClick(tools[2], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handle->animating(); }, 5000));
    QTest::mouseClick(tools[3], Qt::LeftButton);
    EXPECT_TRUE(handle->mirrored());
    // Refresh undoes the mirror at once, so no wait is needed before the checks.
    QTest::mouseClick(tools[0], Qt::LeftButton);
    EXPECT_FALSE(handle->mirrored());
    EXPECT_EQ(handle->quarterTurns(), 0);

    // The frame is drawn over the picture: outside it dimmed, inside the picture's own colours.
    const QImage shot = page.editor()->grab().toImage();
    const QRectF frame = handle->frameRect();
    // A point 20 pixels inside the frame's corner lies in the picture's red quarter. The tolerance
    // allows for JPEG and scaling.
    EXPECT_TRUE(nearColour(shot.pixelColor((frame.topLeft() + QPointF(20, 20)).toPoint()), Qt::red, 30));
    EXPECT_FALSE(
        nearColour(shot.pixelColor(QPoint(int(frame.left()) - 25, int(frame.center().y()))), Qt::blue, 60));

    // The header's check and the bar's crop button ask for the same thing. Pressed one after the
    // other, they must still give one result and one close.
    QTest::mouseClick(header->actionButton(), Qt::LeftButton);
    QTest::mouseClick(tools[4], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed > 0; }, 10000));
    // The first close has come. This gives a second one time to show up before the exact counts
    // are compared.
    QTest::qWait(200);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(closed, 1);
    const QImage out = QImage::fromData(results[0].toByteArray());
    EXPECT_EQ(out.size(), QSize(120, 120));
    // The 120 pixel square can start at x 0 to 40 in the 160 pixel wide picture, so its pixel 30
    // comes from x 30 to 70, inside the red quarter that is 80 wide and 60 high.
    EXPECT_TRUE(nearColour(out.pixelColor(30, 30), Qt::red));
}

TEST_F(CropperPageTest, BackClosesWithoutAResult) {
    int delivered = 0, closed = 0;
    ImageCropperPageHooks hooks;
    hooks.deliver = [&](const QVariant &) { ++delivered; };
    hooks.close = [&] { ++closed; };
    ImageCropperPage page(path, hooks);
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(shown(&page));
    // Leaving calls the close hook alone; deliver is kept for the end of a crop.
    QTest::mouseClick(page.scaffold()->headerBar()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed == 1; }, 5000));
    // A check after leaving starts nothing.
    QTest::mouseClick(page.toolButtons()[4], Qt::LeftButton);
    // Long enough for a crop of this small picture to end, had the press started one.
    QTest::qWait(200);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(closed, 1);
}

// Opened by route name over a page, as the profile page opens it.
TEST_F(CropperPageTest, HandsTheBytesToTheOpenerThroughTheRoute) {
    // Navigation and the page builder are shared by the whole process. Both are set here and taken
    // back at the end, so later tests do not inherit them.
    kelvaro::test::useNavigation(&app::shellNavigation());
    app::setRoutePageBuilder(QStringLiteral("image_cropper"), app::buildImageCropperPage);
    app::Router router(app::RouterKind::single, QStringLiteral("/"), QString());
    router.resize(800, 600);
    router.show();
    // Only the opener is on the stack. A return to this depth is how the test sees below that the
    // cropper has closed.
    ASSERT_EQ(router.depth(), 1);
    QWidget *opener = router.currentPage();

    std::vector<QByteArray> received;
    // Gives null when the route refuses to open, when the top page is no cropper, or when the
    // picture does not become ready. The receiver appends to one list for every opening, so the
    // counts below run on.
    auto openAndWait = [&]() -> ImageCropperPage * {
        // The receiver takes plain bytes, while the page itself delivers a variant. The conversion
        // lies on the route between them.
        if (!app::openImageCropper(opener, path, [&](QByteArray bytes) { received.push_back(bytes); }))
            return nullptr;
        auto *page = qobject_cast<ImageCropperPage *>(router.currentPage());
        if (!page || !shown(page)) return nullptr;
        return page;
    };

    ImageCropperPage *page = openAndWait();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->imagePath(), path);
    EXPECT_EQ(router.currentPath(), QStringLiteral("/main/image_cropper"));
    QTest::mouseClick(page->toolButtons()[4], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.depth() == 1; }, 10000));
    // Checked without a further wait: the bytes must have arrived by the time the depth is back at
    // one.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(QImage::fromData(received[0]).size(), QSize(120, 120));

    // Back: the page goes and the opener hears nothing.
    page = openAndWait();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->scaffold()->headerBar()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.depth() == 1; }, 10000));
    // A late delivery would raise the count above the one result of the first opening.
    QTest::qWait(100);
    EXPECT_EQ(received.size(), 1u);

    // An undecodable file: the page closes, and nothing reaches a receiver that wants bytes.
    QFile bad(path);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("no picture");
    // The object lives until the end of the test, so it is closed by hand. Otherwise the text
    // could still sit in its buffer when the page reads the file.
    bad.close();
    // Opened directly, because the helper waits for a ready picture and this one never becomes
    // ready.
    ASSERT_TRUE(app::openImageCropper(opener, path, [&](QByteArray bytes) { received.push_back(bytes); }));
    page = qobject_cast<ImageCropperPage *>(router.currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The handle is tested first, since the editor may not have one yet while the file is
            // loading.
            return page->editor()->handle() &&
                   page->editor()->handle()->pictureStatus() == CropPictureStatus::failed;
        },
        10000));
    // The crop of a failed picture ends with an invalid variant. It closes the page, but the route
    // does not pass it on as empty bytes.
    QTest::mouseClick(page->scaffold()->headerBar()->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.depth() == 1; }, 10000));
    EXPECT_EQ(received.size(), 1u);

    app::setRoutePageBuilder(QStringLiteral("image_cropper"), {});
    kelvaro::test::useNavigation(nullptr);
}
