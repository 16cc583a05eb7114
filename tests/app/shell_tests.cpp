// The desktop shell's tabs, back requests, new pages by name, home-widget links and the
// day/night switch, over a real root view offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "app/shell_actions.h"
#include "app/window_close.h"
#include "app_fixture.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::app;
using kelvaro::test::ConsoleCapture;
using kelvaro::test::ShellFixture;

namespace {
class TestSheet : public ModalRoute {
public:
    explicit TestSheet(QWidget *host) : ModalRoute(host, 10, 10) {}

protected:
    QRect panelRect() const override { return QRect(100, 100, 200, 100); }
    void paintTransition(QPainter &, const QPixmap &, double) override {}
};

const QString kBack = QStringLiteral("⚠️ KBackHandler → Current ID is: ");
}  // namespace

TEST(DesktopTabs, MainTabStartsAtSplashAndIsNotOnItsInitialPage) {
    ShellFixture shell(true);
    DesktopTab *main = shell.tabs->mainTab();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->title, QStringLiteral("دسکتاپ"));
    EXPECT_EQ(main->iconKind, QStringLiteral("Desktop"));
    EXPECT_EQ(main->router->currentLocation(), QStringLiteral("/"));
    EXPECT_FALSE(main->onInitialPage);
    main->router->go(QStringLiteral("/main"));
    EXPECT_TRUE(main->onInitialPage);
    // No front tab before the list is reset or a tab is opened.
    EXPECT_EQ(appState().activeDesktopTab, nullptr);
    EXPECT_EQ(currentPage(), nullptr);
}

TEST(DesktopTabs, OpenNamedPageTwiceGivesTwoTabsByCounter) {
    ShellFixture shell(true);
    int called = 0;
    DesktopTab *first =
        openNamedPage(shell.root, QStringLiteral("فایل"), QStringLiteral("file"), QStringLiteral("icon"),
                      QStringLiteral("oldFiles"),
                      {{QStringLiteral("query"), QStringLiteral("{\"page_type\":0}")}}, [&] { ++called; });
    DesktopTab *second = openNamedPage(shell.root, QStringLiteral("فایل"), QStringLiteral("file"),
                                       QStringLiteral("icon"), QStringLiteral("oldFiles"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->identifier, QStringLiteral("file_1"));
    EXPECT_EQ(second->identifier, QStringLiteral("file_2"));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(first->router->currentPath(), QStringLiteral("/file"));
    EXPECT_EQ(describeArgument(first->router->currentRoute()->state().argument),
              QStringLiteral("{\"page_type\":0}"));
    EXPECT_EQ(appState().activeDesktopTab, second);
    EXPECT_EQ(shell.tabs->activeId, QStringLiteral("file_2"));
    EXPECT_TRUE(first->onInitialPage);
    // The shell shows them: the main tab and the two new ones, the last in front.
    auto *bar = shell.root->findChild<QTabBar *>(QStringLiteral("desktopTabBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->currentIndex(), 2);
    EXPECT_TRUE(second->router->isVisible());
    EXPECT_EQ(currentPage(), second->router->currentPage());
}

TEST(DesktopTabs, BackGoesBackInTheTabThenClosesItAndLetsTheMainTabThrough) {
    ShellFixture shell(true);
    ConsoleCapture console;
    DesktopTab *tab = openNamedPage(shell.root, QStringLiteral("یادداشت"), QStringLiteral("notes"),
                                    QStringLiteral("icon"), QStringLiteral("notes"));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->router->pushNamed(QStringLiteral("note_create")));
    EXPECT_FALSE(tab->onInitialPage);

    EXPECT_FALSE(handleBackPress(shell.root));
    EXPECT_EQ(tab->router->currentPath(), QStringLiteral("/notes"));
    EXPECT_TRUE(tab->onInitialPage);
    ASSERT_NE(shell.tabs->find(QStringLiteral("notes_1")), nullptr);

    EXPECT_FALSE(handleBackPress(shell.root));
    EXPECT_EQ(shell.tabs->find(QStringLiteral("notes_1")), nullptr);
    EXPECT_EQ(shell.tabs->activeId, QStringLiteral("desktop"));
    ASSERT_EQ(appState().activeDesktopTab, shell.tabs->mainTab());

    EXPECT_TRUE(handleBackPress(shell.root));
    EXPECT_EQ(shell.tabs->tabs.size(), 1u);

    const QStringList lines = console.lines();
    const QStringList expected{
        kBack + QStringLiteral("notes_1"),
        QStringLiteral("🟢 KBackHandler → canPop = true → asking for one back step"),
        kBack + QStringLiteral("notes_1"),
        QStringLiteral("🔴 KBackHandler → isOnInitialPage = true → closing window"),
        kBack + QStringLiteral("desktop"),
        QStringLiteral("⚠️ KBackHandler → On desktop, allow system back"),
    };
    QStringList back;
    for (const QString &l : lines)
        if (l.contains(QStringLiteral("KBackHandler"))) back << l;
    EXPECT_EQ(back, expected);
}

TEST(DesktopTabs, TabAwayFromItsInitialPageWithNothingToPopIsUnknown) {
    ShellFixture shell(true);
    DesktopTab *tab =
        openNamedPage(shell.root, QStringLiteral("فایل‌ها"), QStringLiteral("file_list"),
                      QStringLiteral("icon"), QStringLiteral("search"));
    ASSERT_TRUE(tab->router->go(QStringLiteral("/report")));
    ConsoleCapture console;
    EXPECT_TRUE(handleBackPress(shell.root));
    EXPECT_EQ(console.starting(QStringLiteral("⚪ KBackHandler → Unknown state")).size(), 1);
    EXPECT_NE(shell.tabs->find(QStringLiteral("file_list_1")), nullptr);
    // No front tab at all: let through without a line.
    appState().activeDesktopTab = nullptr;
    ConsoleCapture quiet;
    EXPECT_TRUE(handleBackPress(shell.root));
    EXPECT_TRUE(quiet.starting(QStringLiteral("⚠️")).isEmpty());
}

TEST(DesktopTabs, BackRequestClosesAnOpenPopupFirst) {
    ShellFixture shell(true);
    DesktopTab *tab = openNamedPage(shell.root, QStringLiteral("یادداشت"), QStringLiteral("notes"),
                                    QStringLiteral("icon"), QStringLiteral("notes"));
    QPointer<QWidget> popup = new QWidget(tab->router->currentPage());
    popup->show();
    EXPECT_FALSE(closePopupOnBack(popup));
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(closePopupOnBack(popup));

    // A modal pop-up over the window goes first; the next back request reaches the tab.
    auto *sheet = new TestSheet(shell.window.get());
    sheet->open();
    ASSERT_TRUE(sheet->isVisible());
    QApplication::setActiveWindow(shell.window.get());
    auto *field = new QLineEdit(tab->router->currentPage());
    field->show();
    field->setFocus();
    // Alt+Left is the back request.
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(sheet->isClosing());
    EXPECT_NE(shell.tabs->find(QStringLiteral("notes_1")), nullptr);
    EXPECT_TRUE(shell.root->requestBack());
    EXPECT_EQ(shell.tabs->find(QStringLiteral("notes_1")), nullptr);
}

TEST(DesktopTabs, ClosingAndSelectingTabs) {
    ShellFixture shell(true);
    initDesktopTabs(*shell.tabs);
    EXPECT_EQ(appState().activeDesktopTab, shell.tabs->mainTab());
    DesktopTab *a = openDesktopTab(*shell.tabs, QStringLiteral("/hashtag"), QStringLiteral("هشتگ"),
                                   QStringLiteral("hashtag"), QStringLiteral("icon"), QStringLiteral("tag"));
    DesktopTab *b = openDesktopTab(*shell.tabs, QStringLiteral("/district"), QStringLiteral("محله"),
                                   QStringLiteral("district"), QStringLiteral("icon"), QStringLiteral("map"));
    EXPECT_EQ(b->identifier, QStringLiteral("district_2"));
    selectDesktopTab(*shell.tabs, a->identifier);
    EXPECT_EQ(appState().activeDesktopTab, a);
    closeDesktopPage(*shell.tabs, QStringLiteral("district_2"));
    EXPECT_EQ(appState().activeDesktopTab, a) << "closing a tab behind keeps the front one";
    closeDesktopPage(*shell.tabs, QStringLiteral("desktop"));
    closeDesktopPage(*shell.tabs, QStringLiteral("nothing_9"));
    EXPECT_EQ(shell.tabs->tabs.size(), 2u);
}

TEST(DesktopTabs, APageThatRefusesToCloseKeepsItsTabOnEveryWayOut) {
    ShellFixture shell(true);
    initDesktopTabs(*shell.tabs);
    DesktopTab *tab =
        openDesktopTab(*shell.tabs, QStringLiteral("/hashtag"), QStringLiteral("هشتگ"),
                       QStringLiteral("hashtag"), QStringLiteral("icon"), QStringLiteral("tag"));
    int asked = 0;
    bool allow = false;
    tab->router->currentRoute()->mayClose = [&] {
        ++asked;
        return allow;
    };
    auto *bar = shell.root->findChild<QTabBar *>(QStringLiteral("desktopTabBar"));
    ASSERT_NE(bar, nullptr);
    // The tab's close button, and the system back at the tab's first page.
    emit bar->tabCloseRequested(bar->count() - 1);
    shell.root->requestBack();
    EXPECT_EQ(asked, 2);
    EXPECT_NE(shell.tabs->find(QStringLiteral("hashtag_1")), nullptr);
    allow = true;
    closeDesktopPage(*shell.tabs, QStringLiteral("hashtag_1"));
    EXPECT_EQ(shell.tabs->find(QStringLiteral("hashtag_1")), nullptr);
}

TEST(WidgetLinks, WaitingActionAndActionsOverTheCurrentPage) {
    ShellFixture shell(false);
    EXPECT_EQ(parseWidgetLink(QStringLiteral("1#kelvaro://start_search"))->action,
              QStringLiteral("start_search"));
    EXPECT_FALSE(parseWidgetLink(QStringLiteral("x#kelvaro://start_search")));
    EXPECT_FALSE(parseWidgetLink(QStringLiteral("1#start_search")));
    EXPECT_FALSE(parseWidgetLink(QString()));
    EXPECT_EQ(parseWidgetLink(QStringLiteral("2#a://b://c"))->action, QStringLiteral("b"));

    widgetCallback(QStringLiteral("0#kelvaro://start_search"));
    EXPECT_EQ(appState().pendingLaunchAction, QStringLiteral("start_search"));
    Router *router = appState().appRouter;
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->depth(), 1);

    // Nobody signed in: nothing opens.
    widgetCallback(QStringLiteral("1#kelvaro://start_new_file"));
    EXPECT_EQ(router->depth(), 1);

    db::User me;
    me.id = 3;
    shell.services->localStore.currentUser = me;
    widgetCallback(QStringLiteral("1#kelvaro://start_new_request"));
    ASSERT_EQ(router->depth(), 2);
    EXPECT_EQ(router->currentPath(), QStringLiteral("/main/file"));
    EXPECT_EQ(describeArgument(router->currentRoute()->state().argument),
              QStringLiteral("{\"page_type\":1}"));
    widgetCallback(QStringLiteral("1#kelvaro://something_else"));
    EXPECT_EQ(router->depth(), 2);
    int searches = 0;
    appState().openQuickSearch = [&](QWidget *) { ++searches; };
    widgetCallback(QStringLiteral("5#kelvaro://start_search"));
    EXPECT_EQ(searches, 1);
}

TEST(NightMode, SecondPressWhileSwitchingDoesNothingAndTheFlagIsStored) {
    ShellFixture shell(true);
    setNightMode(false);
    NightModeSwitch night(shell.root);
    int rebuilds = 0;
    QObject::connect(&night, &NightModeSwitch::changed, [&] { ++rebuilds; });
    QCoro::Task<> first = night.toggleNightMode();
    EXPECT_TRUE(night.running());
    test::runTask(night.toggleNightMode());
    EXPECT_TRUE(night.running()) << "the second press returned at once";
    ASSERT_TRUE(test::waitUntil([&] { return !night.running(); }));
    EXPECT_TRUE(nightMode());
    EXPECT_FALSE(night.capturedImage().isEmpty());
    EXPECT_EQ(shell.services->preferences->readBool(QStringLiteral("night_mode")), std::optional<bool>(true));
    EXPECT_FALSE(night.toNight() || night.reveal() || night.toDay());
    EXPECT_GE(rebuilds, 3);
    test::runTask(night.toggleNightMode());
    EXPECT_FALSE(nightMode());
    setNightMode(false);
}

TEST(NightMode, ASwitchTornDownMidAnimationStillEndsItsToggle) {
    ShellFixture shell(true);
    setNightMode(false);
    auto *night = new NightModeSwitch(shell.root);
    QCoro::Task<> toggle = night->toggleNightMode();
    ASSERT_TRUE(test::waitUntil([&] { return night->animation().state() == QAbstractAnimation::Running; }));
    delete night;
    EXPECT_NO_THROW(test::runTask(std::move(toggle), std::chrono::seconds(3)));
    setNightMode(false);
}

TEST(RootView, RestartRebuildsTheTreeAndTakesTheModeAgain) {
    ShellFixture shell(true);
    EXPECT_NE(shell.root->findChild<DesktopShellView *>(), nullptr);
    const int key = shell.root->restartKey();
    appState().multiWindowMode = false;
    shell.root->restart();
    EXPECT_EQ(shell.root->restartKey(), key + 1);
    EXPECT_EQ(shell.root->findChild<DesktopShellView *>(), nullptr);
    ASSERT_NE(appState().appRouter, nullptr);
    EXPECT_EQ(appState().appRouter->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(shell.window->windowTitle(), QStringLiteral("کلوارو"));
}
