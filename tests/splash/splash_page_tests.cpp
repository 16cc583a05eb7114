// The splash page offscreen: its layers by state, the status panel's place, the percentage bar,
// the error panel after failed downloads, and the page that takes the splash's place.

#include <QDir>
#include <QLabel>
#include <QCoro/QCoroTimer>
#include <QTest>

#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "features/splash/splash_page.h"
#include "features/splash/store_failure_holder.h"
#include "run_task.h"
#include "splash_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;
using namespace kelvaro::splash;

namespace {

// The grab renders the widget into a pixmap, so it works without a screen. mkpath creates missing
// parent folders and accepts a folder that is already there, so tests can save in any order.
// Neither result is checked, so a picture that cannot be written does not fail a test.
void saveShot(QWidget &widget, const QString &name) {
    QDir().mkpath(QStringLiteral(KELVARO_SPLASH_SHOTS));
    widget.grab().save(QStringLiteral(KELVARO_SPLASH_SHOTS "/") + name + QStringLiteral(".png"));
}

}  // namespace

TEST(SplashPanel, KeepsTenOnEachSideUpTo700AndIsCentredBeyond) {
    struct Case {
        int width;
        int x;
        int w;
    };
    // Up to 700 the width is the window less 20, so 700 gives 680. From 701 on it stays at 700 and
    // x is half of what is left, in whole pixels: (701 - 700) / 2 = 0 and (1000 - 700) / 2 = 150.
    // The pair 700 and 701 pins the switch, where the panel grows from 680 to 700.
    for (const Case c : {Case{600, 10, 580}, Case{700, 10, 680}, Case{701, 0, 700}, Case{1000, 150, 700}}) {
        SCOPED_TRACE(c.width);
        const QRect r = SplashStatusPanel::placeIn(QSize(c.width, 800));
        EXPECT_EQ(r.x(), c.x);
        EXPECT_EQ(r.width(), c.w);
        EXPECT_EQ(r.height(), 120);
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
        // With a height of 800 the edge lies at 750 and the panel starts at 630.
        EXPECT_EQ(r.bottom() + 1, 800 - 50);
    }
}

TEST(SplashPanel, PercentRoundsHalvesUpAndTurnsWhiteOnlyPastHalf) {
    applyThemeColors();
    struct Case {
        int received;
        int total;
        const char *text;
        bool white;
    };
    // 1 of 200 is 0.5 percent and reads "1 %". 501 of 1000 still reads "50 %" but is white
    // already, so the colour follows the exact share and not the rounded text, while exactly half
    // stays unlit. A total of 0 gives "0 %" instead of a division by zero, and 12 of 10 is held at
    // 100.
    const Case cases[] = {
        {0, 1, "0 %", false}, {1, 200, "1 %", false},  {1, 2, "50 %", false}, {501, 1000, "50 %", true},
        {3, 4, "75 %", true}, {10, 10, "100 %", true}, {5, 0, "0 %", false},  {12, 10, "100 %", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(percentText(c.received, c.total), QString::fromLatin1(c.text));
        EXPECT_EQ(percentTextColour(c.received, c.total) == QColor(Qt::white), c.white);
    }
}

TEST(SplashViewLayers, ShowWhatTheStateSays) {
    applyThemeColors();
    SplashView view;
    view.resize(1000, 700);
    AppUpdateState state;
    view.render(state, QStringLiteral("/nowhere"));
    view.show();
    // A child widget reports itself visible only while its parents are shown, so these checks have
    // to come after show().
    EXPECT_FALSE(view.logoLayer()->isVisible());
    EXPECT_TRUE(view.lineLayer()->isVisible());
    EXPECT_EQ(view.rollDown(), nullptr);
    EXPECT_FALSE(view.statusPanel()->isVisible());

    state.showProgress = true;
    state.total = 1000;
    state.received = 640;
    view.render(state, QStringLiteral("/nowhere"));
    EXPECT_TRUE(view.statusPanel()->isVisible());
    EXPECT_TRUE(view.statusPanel()->busyIndicator()->isVisible());
    EXPECT_TRUE(view.statusPanel()->bar()->isVisible());
    EXPECT_EQ(view.statusPanel()->textLabel()->fullText(), kFetchingText);
    // The panel is placed in the 1000 by 700 view by the rule of the first test: x is (1000 - 700)
    // / 2 = 150 and y is 700 - 50 - 120 = 530.
    EXPECT_EQ(view.statusPanel()->geometry(), QRect(150, 700 - 50 - 120, 700, 120));
    saveShot(view, QStringLiteral("splash_progress"));

    state.showProgress = false;
    state.received = 0;
    state.showAnimation = true;
    state.animate = true;
    view.render(state, QStringLiteral("/nowhere"));
    // The two rolling layers exist only while an animation is asked for: null before this render,
    // and null again after the last one. The asserts stop the test before the order below is read
    // from null pointers.
    ASSERT_NE(view.rollDown(), nullptr);
    ASSERT_NE(view.roll(), nullptr);
    // Bottom to top: logo, falling logo, line pattern, rolling logo, panel.
    const QObjectList order = view.children();
    // Qt keeps sibling widgets in stacking order, the topmost last, so a smaller index in
    // children() means further down.
    auto at = [&](QObject *o) { return order.indexOf(o); };
    EXPECT_LT(at(view.logoLayer()), at(view.rollDown()));
    EXPECT_LT(at(view.rollDown()), at(view.lineLayer()));
    EXPECT_LT(at(view.lineLayer()), at(view.roll()));
    EXPECT_LT(at(view.roll()), at(view.statusPanel()));
    EXPECT_FALSE(view.statusPanel()->isVisible());

    state.showAnimation = false;
    state.animate = false;
    state.showLogo = true;
    view.render(state, QStringLiteral("/nowhere"));
    EXPECT_TRUE(view.logoLayer()->isVisible());
    saveShot(view, QStringLiteral("splash_logo"));
    // The same view is rendered throughout, so this shows that a later state takes away the layers
    // an earlier one created.
    EXPECT_EQ(view.rollDown(), nullptr);
    EXPECT_EQ(view.roll(), nullptr);
}

TEST_F(SplashTest, PageShowsTheErrorPanelAfterThreeFailedDownloads) {
    applyThemeColors();
    // Nothing is put into the served folder under this name, so the link in the version answer
    // leads to no file.
    answerVersions(pack(fileUrl(QStringLiteral("missing.zip")), 2));
    SplashPage page(services());
    page.resize(900, 640);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.controller().state().status == AppUpdateStatus::error; },
                          std::chrono::seconds(15)));
    SplashStatusPanel *panel = page.splashView()->statusPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->showsError());
    EXPECT_TRUE(panel->errorIcon()->isVisible());
    // The error icon replaces the spinner and the bar; all of them belong to the one panel, so a
    // change to its layout must keep them exclusive.
    EXPECT_FALSE(panel->busyIndicator()->isVisible());
    EXPECT_FALSE(panel->bar()->isVisible());
    EXPECT_EQ(panel->textLabel()->fullText(), kErrorText);
    // The error status is final for the controller but leads to no other page, so the splash stays
    // in place.
    EXPECT_EQ(page.destination(), nullptr);
    saveShot(page, QStringLiteral("splash_error"));
}

TEST_F(SplashTest, PageGivesItsPlaceToTheChosenPage) {
    answerVersions(pack(makeStructurePack(QStringLiteral("structure.zip")), 1));
    std::vector<AppUpdateStatus> asked;
    SplashPageHooks hooks;
    // The hook writes to a local by reference; the vector is declared before the page and so
    // outlives it. The label is given the parent it is handed, which then owns it.
    hooks.buildDestination = [&](AppUpdateStatus status, QWidget *parent) -> QWidget * {
        asked.push_back(status);
        auto *label = new QLabel(QStringLiteral("login"), parent);
        label->setObjectName(QStringLiteral("destination"));
        return label;
    };
    SplashPage page(services(), hooks);
    page.resize(900, 640);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.destination() != nullptr; }, std::chrono::seconds(15)));
    // Comparing the whole list also proves that the hook ran just once.
    EXPECT_EQ(asked, std::vector<AppUpdateStatus>{AppUpdateStatus::navigateToLogin});
    EXPECT_TRUE(page.destination()->isVisible());
    EXPECT_FALSE(page.splashView()->isVisible());
}

// The count goes up as soon as the function is called, since the task runs at once to its first
// co_await. The sleep of zero then gives way to the event loop, which lets the test see the holder
// running. The answer is passed by value, so a later change of the test's variable does not reach
// a run already under way.
QCoro::Task<bool> startOverAfterATurn(int *calls, bool answer) {
    ++*calls;
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return answer;
}

// The damaged store is moved aside once at a time; a failure says so and may be tried again, a
// success leaves the page busy until the router drops it.
TEST(StoreFailureHolderTest, StartsOverOnceAtATimeAndSaysWhenItFailed) {
    int calls = 0;
    bool answer = false;
    // The lambda reads the answer anew at each call, so setting it to true below affects the next
    // attempt.
    StoreFailureHolder holder([&] { return startOverAfterATurn(&calls, answer); });
    holder.add(StartOverAsked{});
    EXPECT_TRUE(holder.state().running);
    EXPECT_FALSE(holder.state().failed);
    // This second request arrives while the first is suspended and must be dropped; the count of 1
    // below proves it.
    holder.add(StartOverAsked{});
    ASSERT_TRUE(waitUntil([&] { return !holder.state().running; }));
    EXPECT_TRUE(holder.state().failed);
    EXPECT_EQ(calls, 1);

    answer = true;
    holder.add(StartOverAsked{});
    // The old failure is cleared when the new attempt begins, not when it ends.
    EXPECT_FALSE(holder.state().failed);
    // The wait is far longer than the zero sleep, so the successful call has returned by now and
    // running is still true on purpose.
    QTest::qWait(20);
    EXPECT_TRUE(holder.state().running);
    EXPECT_FALSE(holder.state().failed);
    EXPECT_EQ(calls, 2);

    // With no function to call, the event must not leave the holder running, as nothing would ever
    // end that state.
    StoreFailureHolder none({});
    none.add(StartOverAsked{});
    EXPECT_FALSE(none.state().running);
}

TEST(SplashUpdatePrompt, OneDownloadActionUnderTheFixedTitle) {
    applyThemeColors();
    // Without a parent widget there is nowhere to show the sheet, and the caller gets null back.
    EXPECT_EQ(showAppUpdatePrompt(nullptr, QStringLiteral("https://kelvaro.ir/app.zip")), nullptr);

    QWidget page;
    page.resize(900, 640);
    page.show();
    SheetRoute *route = showAppUpdatePrompt(&page, QStringLiteral("https://kelvaro.ir/app.zip"));
    ASSERT_NE(route, nullptr);
    // The sheet cannot be dismissed, so the test closes the route itself at the end.
    EXPECT_FALSE(route->options().dismissible);
    const QList<QWidget *> buttons = appSheetButtons(route);
    EXPECT_EQ(buttons.size(), 1);
    QStringList texts;
    for (const AppText *text : route->findChildren<AppText *>()) texts << text->fullText();
    EXPECT_TRUE(texts.contains(kUpdateTitle));
    EXPECT_TRUE(texts.contains(kUpdateMessage));
    route->close();
}

// The error panel's retry button runs the update step again.
TEST_F(SplashTest, ErrorPanelRetryButtonRunsTheUpdateAgain) {
    applyThemeColors();
    // The link is announced before its file exists, which brings the page to the error panel
    // first.
    answerVersions(pack(fileUrl(QStringLiteral("late.zip")), 2));
    SplashPage page(services());
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.controller().state().status == AppUpdateStatus::error; },
                          std::chrono::seconds(15)));
    SplashStatusPanel *panel = page.splashView()->statusPanel();
    ASSERT_TRUE(panel->retryButton());
    EXPECT_TRUE(panel->retryButton()->isVisible());
    EXPECT_FALSE(panel->continueButton()->isVisible());  // no assets from before
    EXPECT_TRUE(page.rect().contains(panel->geometry()));
    saveShot(page, QStringLiteral("splash_error_retry"));

    // The pack is written under the name already announced, so the retry succeeds without a new
    // version answer.
    makeStructurePack(QStringLiteral("late.zip"));
    QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
    // This page was given no hooks, so the login status counts as success even if no destination
    // is built.
    ASSERT_TRUE(waitUntil([&] { return page.destination() != nullptr ||
                                       page.controller().state().status == AppUpdateStatus::navigateToLogin; },
                          std::chrono::seconds(20)));
}
