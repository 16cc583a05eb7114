/*
 * Raises toasts and bottom sheets over the 800 × 600 host and checks their place, timing and
 * buttons. showToast finds its host by itself and returns the overlay, or null without a host;
 * showAppSheet is given a widget and returns the route that holds the panel. Both move on the
 * event loop, so the tests wait for the resting place before they measure. Toasts and closed
 * sheets delete themselves, so a test that waits for this holds them in a QPointer.
 */
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QTemporaryDir>

#include "common/widgets/app_sheet.h"
#include "common/widgets/chrome.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/toast.h"
#include "kit_fixture.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::test;

using ToastTest = KitTest;

TEST_F(ToastTest, KindsAndColours) {
    ToastOverlay *plain = showToast(QString::fromUtf8("ذخیره شد"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->kind(), ToastStatus::message);
    EXPECT_EQ(plain->cardColour(), QColor("#5E35B1"));
    ToastOverlay *error = showToast(QString::fromUtf8("خطا"), true);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->kind(), ToastStatus::error);
    EXPECT_EQ(error->cardColour(), QColor("#F4511E"));
    // No toast of this kind is raised here, so its colour is asked for directly.
    EXPECT_EQ(toastColour(ToastStatus::success), QColor("#00897B"));
    EXPECT_EQ(plain->parentWidget(), host.get());
}

TEST_F(ToastTest, SlidesInThenLeavesOnItsTiming) {
    QPointer<ToastOverlay> toast = showToast(QString::fromUtf8("پیام"));
    ASSERT_TRUE(toast);
    // Read before the event loop has run, so these are the starting values: the toast is 90 below
    // the bottom edge and has not begun to count.
    EXPECT_FALSE(toast->started());
    EXPECT_EQ(toast->countdown(), 2);
    EXPECT_EQ(toast->bottomOffset(), -90);
    // Starts, reaches 50 above the bottom edge, 20 from the right.
    ASSERT_TRUE(waitUntil([&] { return toast && toast->bottomOffset() == 50; }));
    EXPECT_TRUE(toast->started());
    // QRect's right and bottom name the last pixel inside, hence the extra 1: 779 across and 549
    // down.
    EXPECT_EQ(toast->geometry().right(), 800 - 20 - 1);
    EXPECT_EQ(toast->geometry().bottom(), 600 - 50 - 1);
    ASSERT_TRUE(waitUntil([&] { return toast && toast->closing(); }));
    EXPECT_EQ(toast->countdown(), 0);
    // The pointer turns null when the toast is deleted, so this proves more than that it is
    // hidden.
    EXPECT_TRUE(waitUntil([&] { return toast.isNull(); }));
}

TEST_F(ToastTest, APageThatKeepsToastsAtTheTopGetsThemThereOnlyWhileShown) {
    auto *page = new QWidget(host.get());
    page->setGeometry(0, 0, 800, 600);
    keepToastsAtTop(page);
    page->show();
    QPointer<ToastOverlay> top = showToast(QString::fromUtf8("پیام"));
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->atTop());
    EXPECT_LT(top->geometry().bottom(), 0);  // out of sight above until it starts
    // The offset counts from the edge in use. At the top, 50 means that the toast's upper edge is
    // at y 50.
    ASSERT_TRUE(waitUntil([&] { return top && top->bottomOffset() == 50; }));
    EXPECT_EQ(top->geometry().top(), 50);
    EXPECT_EQ(top->geometry().right(), 800 - 20 - 1);

    // Hidden (another page in front), or gone: the bottom edge again.
    page->hide();
    QPointer<ToastOverlay> bottom = showToast(QString::fromUtf8("پیام"));
    ASSERT_TRUE(bottom);
    EXPECT_FALSE(bottom->atTop());
    // After this the mark must not lead to the deleted page: the next toast has to go to the
    // bottom as if no page had asked.
    delete page;
    QPointer<ToastOverlay> after = showToast(QString::fromUtf8("پیام"));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->atTop());
    ASSERT_TRUE(waitUntil([&] { return after && after->bottomOffset() == 50; }));
    EXPECT_EQ(after->geometry().bottom(), 600 - 50 - 1);
}

TEST_F(ToastTest, TwoToastsLeaveIndependentlyAndAPersistentOneStays) {
    QPointer<ToastOverlay> persistent =
        showToast(QString::fromUtf8("در حال دریافت نسخه جدید ..."), false, true);
    QPointer<ToastOverlay> first = showToast("1");
    QPointer<ToastOverlay> second = showToast("2");
    ASSERT_TRUE(first && second && persistent);
    EXPECT_NE(first.data(), second.data());
    // The persistent toast was raised before these two, so once both are gone its own time would
    // have run out as well.
    EXPECT_TRUE(waitUntil([&] { return first.isNull() && second.isNull(); }));
    ASSERT_TRUE(persistent);
    EXPECT_FALSE(persistent->closing());
    EXPECT_TRUE(persistent->isVisible());
}

TEST_F(ToastTest, LongTextWrapsWithinHostWidthLess65) {
    QString text;
    // 360 characters, too many for one line of 735 pixels; the height above 70 shows that the text
    // wrapped and was not cut.
    for (int i = 0; i < 40; ++i) text += QString::fromUtf8("متن بلند ");
    ToastOverlay *toast = showToast(text);
    ASSERT_NE(toast, nullptr);
    EXPECT_LE(toast->width(), 800 - 65);
    EXPECT_GT(toast->height(), 2 * 15 + 40);
}

TEST_F(ToastTest, NoHostShowsNothing) {
    kelvaro::test::useToastHost(nullptr);
    // Callers have to expect null, as with no host there is no overlay to return.
    EXPECT_EQ(showToast("x"), nullptr);
}

TEST_F(ToastTest, CopyWithoutContextShowsNoToast) {
    bool copied = false;
    // The null widget suppresses the toast alone: the text is copied and the callback has run by
    // the time the call returns.
    copyTextWithToast(QStringLiteral("09121234567"), kCopiedMessage, nullptr, [&] { copied = true; });
    EXPECT_TRUE(copied);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "09121234567");
    EXPECT_TRUE(live<ToastOverlay>().isEmpty());
    copyTextWithToast(QStringLiteral("https://x/y"), kLinkCopiedMessage, host.get());
    const auto toasts = live<ToastOverlay>();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0]->text(), QString::fromUtf8("لینک با موفقیت کپی شد."));
}

using AppSheetTest = KitTest;

namespace {
// Each test gets a copy to change. No action is set, so the buttons just close, and the second
// button is shown unless a test turns it off.
AppSheet sureSheet() {
    AppSheet s;
    s.title = kSureTitle;
    s.message = QString::fromUtf8("تنظیمات به حالت اولیه برمی‌گردد.");
    s.confirmLabel = kSureConfirm;
    s.secondLabel = kSureCancel;
    return s;
}
}  // namespace

TEST_F(AppSheetTest, AtMost500WideAndFullWidthOnNarrowWindows) {
    SheetRoute *wide = showAppSheet(sureSheet(), host.get());
    ASSERT_TRUE(waitOpen(wide));
    EXPECT_EQ(wide->panel()->width(), 500);
    EXPECT_EQ(wide->panel()->geometry().bottom(), 599);
    // Centred: (800 - 500) / 2 = 150.
    EXPECT_EQ(wide->panel()->x(), 150);
    wide->close();
    // Resized before the next sheet opens; 420 is less than the limit of 500, so the panel takes
    // the whole width.
    host->resize(420, 600);
    SheetRoute *narrow = showAppSheet(sureSheet(), host.get());
    ASSERT_TRUE(waitOpen(narrow));
    EXPECT_EQ(narrow->panel()->width(), 420);
}

TEST_F(AppSheetTest, FirstButtonTakesTheWholeRowAlone) {
    AppSheet s = sureSheet();
    s.showSecond = false;
    SheetRoute *sheet = showAppSheet(s, host.get());
    ASSERT_TRUE(waitOpen(sheet));
    const auto buttons = appSheetButtons(sheet);
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->width(), 500);
    EXPECT_EQ(buttons[0]->height(), 60);
}

TEST_F(AppSheetTest, ThreeButtonsShareTheRow) {
    AppSheet s = sureSheet();
    s.showThird = true;
    s.thirdLabel = QString::fromUtf8("بعدا");
    SheetRoute *sheet = showAppSheet(s, host.get());
    ASSERT_TRUE(waitOpen(sheet));
    const auto buttons = appSheetButtons(sheet);
    ASSERT_EQ(buttons.size(), 3);
    // A third of 500 is 166.67 and widths are whole pixels, so one pixel of difference is allowed.
    EXPECT_NEAR(buttons[0]->width(), 500 / 3.0, 1);
    // Right to left: the first button is at the right.
    EXPECT_GT(buttons[0]->x(), buttons[2]->x());
}

TEST_F(AppSheetTest, NotDismissibleSheetStaysOnOutsideTap) {
    AppSheet s = sureSheet();
    s.dismissible = false;
    SheetRoute *sheet = showAppSheet(s, host.get());
    ASSERT_TRUE(waitOpen(sheet));
    // The panel starts at x 150, so x 10 is beside it, however tall it is.
    clickAt(sheet, QPoint(10, 10));
    EXPECT_FALSE(sheet->isClosing());
    AppSheet d = sureSheet();
    SheetRoute *other = showAppSheet(d, host.get());
    ASSERT_TRUE(waitOpen(other));
    // The same tap on a sheet with the default setting closes it, which shows that the tap reaches
    // the barrier and that the first sheet stayed by choice.
    clickAt(other, QPoint(10, 10));
    EXPECT_TRUE(other->isClosing());
}

TEST_F(AppSheetTest, ButtonClosesTheSheetBeforeItsAction) {
    bool closedFirst = false;
    SheetRoute *sheet = nullptr;
    AppSheet s = sureSheet();
    // Reads the sheet pointer when the button is clicked, by which time the assignment below has
    // filled it; that is why the pointer is declared first and captured by reference.
    s.onSecond = [&] { closedFirst = sheet->isClosing(); };
    sheet = showAppSheet(s, host.get());
    ASSERT_TRUE(waitOpen(sheet));
    QPointer<SheetRoute> guard(sheet);
    clickAt(appSheetButtons(sheet)[1]);
    EXPECT_TRUE(closedFirst);
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
    // A button without an action only closes.
    SheetRoute *plain = showAppSheet(sureSheet(), host.get());
    ASSERT_TRUE(waitOpen(plain));
    clickAt(appSheetButtons(plain)[0]);
    EXPECT_TRUE(plain->isClosing());
}

TEST_F(AppSheetTest, MissingAnimationLeavesTheBoxAndTheSheetWorks) {
    AppSheet s = sureSheet();
    s.animationPath = QStringLiteral("/nowhere/lottie/anim_delete.json");
    SheetRoute *sheet = showAppSheet(s, host.get());
    ASSERT_TRUE(waitOpen(sheet));
    QWidget *anim = sheet->content()->findChild<QWidget *>(QStringLiteral("sheetAnimation"));
    ASSERT_NE(anim, nullptr);
    // The box keeps its height without a file, so the sheet has the same layout with or without
    // the animation.
    EXPECT_EQ(anim->height(), 280);
    EXPECT_EQ(appSheetButtons(sheet).size(), 2);
}

TEST_F(AppSheetTest, PlaysTheAnimationFileAtTheTop) {
    // Deletes the folder when the test ends, so it has to live as long as the sheet may read from
    // it.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("lottie");
    QFile file(dir.filePath("lottie/anim_delete.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 30 frames at 30 a second. An opaque red circle 40 wide stands still at (50, 50) on a 100 ×
    // 100 canvas, so the middle is red in whichever frame is grabbed.
    file.write(R"({"v":"5.5.2","fr":30,"ip":0,"op":30,"w":100,"h":100,"nm":"x","ddd":0,"assets":[],
        "layers":[{"ddd":0,"ind":1,"ty":4,"nm":"s","sr":1,"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},
        "p":{"a":0,"k":[50,50,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"ao":0,
        "shapes":[{"ty":"el","p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[40,40]},"nm":"e"},
        {"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100},"nm":"f"}],"ip":0,"op":30,"st":0,"bm":0}]})");
    // Closing writes out what is still buffered; without it the sheet might find a file that is
    // cut short.
    file.close();
    // The last argument is the folder under which lottie/anim_delete.json is looked for.
    SheetRoute *sheet = showDeleteMessageConfirm(host.get(), {}, dir.path());
    ASSERT_TRUE(waitOpen(sheet));
    auto *anim = sheet->content()->findChild<LottieView *>(QStringLiteral("sheetAnimation"));
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->isLoaded());
    EXPECT_EQ(anim->height(), 280);
    const QImage frame = anim->grab().toImage();
    const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
}

TEST_F(AppSheetTest, OpensOverTheHostingPane) {
    DesktopPages pages;
    auto *pane = new PagePanelScope(&pages, "file_list", host.get());
    pane->setGeometry(100, 0, 450, 600);
    auto *page = new QWidget;
    pane->layout()->addWidget(page);
    pane->show();
    // Given the page, the sheet goes up to the pane around it. At 450 the pane is narrower than
    // the limit, so the panel fills it; on the host it would be 500 wide.
    SheetRoute *sheet = showAppSheet(sureSheet(), page);
    ASSERT_TRUE(waitOpen(sheet));
    EXPECT_EQ(sheet->parentWidget(), pane);
    EXPECT_EQ(sheet->panel()->width(), 450);
}
