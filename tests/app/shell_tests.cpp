// The desktop shell over the page panel: pages by name, back requests, the navigation entry
// points, reset and login, the one lock; home-widget links and the day/night switch, over a
// real root view offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "app/bootstrap.h"
#include "app/page_navigation.h"
#include "app/shell_actions.h"
#include "app/window_close.h"
#include "app_fixture.h"
#include "common/preferences.h"
#include "common/widgets/chrome.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "data/sync/local_store.h"
#include "features/desktop/desktop_taskbar.h"
#include "features/desktop/quick_search.h"
#include "features/lock/app_lock_dialog.h"
#include "features/lock/lock_passcode.h"
#include "run_task.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::app;
using kelvaro::sync::Json;
using kelvaro::test::ConsoleCapture;
using kelvaro::test::ShellFixture;

namespace {
// The least a modal route needs: a fixed panel and an empty transition. It gives the back request
// something to close above the page.
class TestSheet : public ModalRoute {
public:
    explicit TestSheet(QWidget *host) : ModalRoute(host, 10, 10) {}

protected:
    QRect panelRect() const override { return QRect(100, 100, 200, 100); }
    void paintTransition(QPainter &, const QPixmap &, double) override {}
};

// Start of the log line that names the page a back request met; the tests append the page id, such
// as notes_1.
const QString kBack = QStringLiteral("⚠️ KBackHandler → Current ID is: ");
}  // namespace

// The host of an open page, its router and the page the router shows.
static DesktopTabHost *hostOf(const QString &id) {
    // Null when no desktop shell stands or, as the tests use it, when the page has no host.
    return appState().desktopShell ? appState().desktopShell->host(id) : nullptr;
}

// Follows pages from opening to switching: the id handed back by openNamedPage is the key to the
// tab, the route, the router and the host of the same page.
TEST(DesktopShellRoot, TheDeskStartsAtTheSplashAndPagesOpenByNameIntoThePanel) {
    ShellFixture shell(true);
    ASSERT_NE(shell.root->findChild<DesktopShell *>(), nullptr);
    EXPECT_EQ(shell.root->findChild<QTabBar *>(), nullptr) << "the tab bar is gone";
    Router *desk = deskRouter();
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(shell.panel->route(QStringLiteral("desktop"))->currentLocation, QStringLiteral("/"));
    // The desk's initial location is /main, not the splash at "/", so the flag stays false until
    // the go below.
    EXPECT_FALSE(shell.panel->route(QStringLiteral("desktop"))->isOnInitialPage);
    desk->go(QStringLiteral("/main"));
    EXPECT_TRUE(shell.panel->route(QStringLiteral("desktop"))->isOnInitialPage);
    // The desk is the current page from the start.
    EXPECT_EQ(currentNavigator(), desk);
    EXPECT_EQ(currentPage(), desk->currentPage());

    int called = 0;
    const QString first =
        openNamedPage(shell.root, QStringLiteral("فایل"), QStringLiteral("file"), QStringLiteral("icon"),
                      QStringLiteral("oldFiles"),
                      {{QStringLiteral("query"), QStringLiteral("{\"page_type\":0,\"a\":\"x&y=1+2#\"}")}},
                      [&] { ++called; });
    const QString second = openNamedPage(shell.root, QStringLiteral("فایل"), QStringLiteral("file"),
                                         QStringLiteral("icon"), QStringLiteral("oldFiles"));
    // The same name opened twice gives two pages, not a return to the first; the id is the name
    // with a running number.
    EXPECT_EQ(first, QStringLiteral("file_1"));
    EXPECT_EQ(second, QStringLiteral("file_2"));
    // The callback went with the first call alone, and the second page must not set it off again.
    EXPECT_EQ(called, 1);
    Router *one = desktopPageRouter(first);
    Router *two = desktopPageRouter(second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->currentPath(), QStringLiteral("/file"));
    // The value holds &, =, + and #, which have a meaning of their own in a location's query. It
    // must come back character for character.
    EXPECT_EQ(describeArgument(one->currentRoute()->state().argument),
              QStringLiteral("{\"page_type\":0,\"a\":\"x&y=1+2#\"}"));
    // The page's start reads back as its initial location, whatever its query holds.
    EXPECT_TRUE(shell.panel->route(first)->isOnInitialPage);
    EXPECT_EQ(shell.panel->tab(first)->title, QStringLiteral("فایل"));
    EXPECT_EQ(shell.panel->route(first)->kind, QStringLiteral("icon"));
    // The page opened last comes to the front, and currentNavigator() follows the active page.
    EXPECT_EQ(shell.panel->activeId(), second);
    EXPECT_EQ(currentNavigator(), two);
    EXPECT_EQ(currentPage(), two->currentPage());
    // The desk stays shown underneath; of the others only the active one.
    EXPECT_TRUE(hostOf(QStringLiteral("desktop"))->isVisible());
    EXPECT_FALSE(hostOf(first)->isVisible());
    EXPECT_TRUE(hostOf(second)->isVisible());

    // Switching keeps each page alive with its stack.
    ASSERT_TRUE(
        one->pushNamed(QStringLiteral("file_note"), {{QStringLiteral("query"), QStringLiteral("{}")}}));
    // The note was pushed while the second page was in front. Coming back must find the same
    // router at depth 2, the first page plus the note, and not a rebuilt one.
    shell.panel->activateDesktopPage(first);
    EXPECT_EQ(desktopPageRouter(first), one);
    EXPECT_EQ(one->depth(), 2);
    EXPECT_TRUE(hostOf(first)->isVisible());
    EXPECT_FALSE(hostOf(second)->isVisible());
    // With the note on top the page is away from its start, so a back request would pop instead of
    // closing the page.
    EXPECT_FALSE(shell.panel->route(first)->isOnInitialPage);

    // Phone build: no panel pages.
    appState().multiWindowMode = false;
    // An empty id is the sign that no panel page was opened, so a caller has to check it before
    // looking up a router.
    EXPECT_TRUE(openNamedPage(shell.root, QStringLiteral("x"), QStringLiteral("notes"),
                              QStringLiteral("icon"), QStringLiteral("notes"))
                    .isEmpty());
}

TEST(DesktopShellRoot, ArgumentsOfAPageTheTaskbarOpensReachItAsTyped) {
    ShellFixture shell(true);
    // Cleared before the store opens, so the searches do not run over data from another test.
    QDir(Preferences::appSupportFolder()).removeRecursively();
    sync::openLocalStore(shell.services->localStore);
    auto *taskbar = shell.root->findChild<desktop::DesktopTaskbar *>();
    ASSERT_NE(taskbar, nullptr);
    taskbar->setSearchMode(desktop::kSearchModeAll);
    // Escapes as typed, the quote that ends a JSON text, and what a query text is made of.
    for (const QString typed : {"%25", "x%22y", "%", "a&b=c#d+e %20", "\\\""}) {
        // Each round reuses the same search field, and Return opens a further page. That page
        // becomes the active one, which is how its id is found.
        taskbar->searchField()->setText(typed);
        QTest::keyClick(taskbar->searchField(), Qt::Key_Return);
        const QString id = shell.panel->activeId();
        Router *page = desktopPageRouter(id);
        ASSERT_NE(page, nullptr) << typed.toStdString();
        // The argument is JSON text, so the typed text has to be escaped on the way in. The last
        // one, a backslash and a quote, would read back as a lone quote if it were pasted in as it
        // is.
        const Json args = Json::parse(describeArgument(page->currentRoute()->state().argument).toStdString());
        EXPECT_EQ(args["page_title"], "نتایج جستجو \"" + typed.toStdString() + '"');
        // One decoding too many would turn %25 into % and x%22y into x"y, so the value is compared
        // with what was typed.
        EXPECT_EQ(args["filters"][0]["value"]["value_1"], typed.toStdString());
        // The page's start reads back as its initial location.
        EXPECT_TRUE(shell.panel->route(id)->isOnInitialPage) << typed.toStdString();
    }
    // This test opened the store itself, so it also closes it.
    shell.services->localStore.close();
}

// Three back requests in a row take the three branches: pop inside the page, close the page, and
// pass the request on at the desk.
TEST(DesktopShellRoot, BackGoesBackInThePageThenClosesItAndLetsTheDeskThrough) {
    ShellFixture shell(true);
    ConsoleCapture console;
    const QString id = openNamedPage(shell.root, QStringLiteral("یادداشت"), QStringLiteral("notes"),
                                     QStringLiteral("icon"), QStringLiteral("notes"));
    Router *router = desktopPageRouter(id);
    ASSERT_NE(router, nullptr);
    ASSERT_TRUE(router->pushNamed(QStringLiteral("note_create")));
    EXPECT_FALSE(shell.panel->route(id)->isOnInitialPage);

    // False means the request was used up inside the app. True, as at the desk further down, lets
    // the system act on it.
    EXPECT_FALSE(handleBackPress(shell.root));
    EXPECT_EQ(router->currentPath(), QStringLiteral("/notes"));
    EXPECT_TRUE(shell.panel->route(id)->isOnInitialPage);
    ASSERT_NE(shell.panel->tab(id), nullptr);

    // The tab goes at once but the host widget is deleted later, from the event loop. The QPointer
    // turns null at that moment, which is what waitUntil looks for.
    QPointer<DesktopTabHost> host = hostOf(id);
    EXPECT_FALSE(handleBackPress(shell.root));
    EXPECT_EQ(shell.panel->tab(id), nullptr);
    EXPECT_EQ(shell.panel->activeId(), QStringLiteral("desktop"));
    EXPECT_EQ(currentNavigator(), deskRouter());
    ASSERT_TRUE(test::waitUntil([&] { return host.isNull(); })) << "the closed page's host stayed";

    EXPECT_TRUE(handleBackPress(shell.root));
    // The one id left is the desk, which a back request does not close.
    EXPECT_EQ(shell.panel->pageIds().size(), 1);

    // Each request logs two lines, the page it met and the branch it took, so three requests make
    // six. The order is part of the check.
    const QStringList expected{
        kBack + QStringLiteral("notes_1"),
        QStringLiteral("🟡 KBackHandler → canPop = true → maybePop()"),
        kBack + QStringLiteral("notes_1"),
        QStringLiteral("🔴 KBackHandler → isOnInitialPage = true → closing window"),
        kBack + QStringLiteral("desktop"),
        QStringLiteral("⚠️ KBackHandler → On desktop, allow system back"),
    };
    QStringList back;
    // Other code may print while the capture is on, so just the lines of the back handler are
    // kept.
    for (const QString &l : console.lines())
        if (l.contains(QStringLiteral("KBackHandler"))) back << l;
    EXPECT_EQ(back, expected);
}

TEST(DesktopShellRoot, PageAwayFromItsInitialLocationWithNothingToPopIsUnknown) {
    ShellFixture shell(true);
    const QString id =
        openNamedPage(shell.root, QStringLiteral("فایل‌ها"), QStringLiteral("file_list"),
                      QStringLiteral("icon"), QStringLiteral("search"));
    // go puts the new location in place of the old one instead of on top of it. Nothing can be
    // popped, and /report is not where the page started, so neither the pop nor the close branch
    // fits.
    ASSERT_TRUE(desktopPageRouter(id)->go(QStringLiteral("/report")));
    ConsoleCapture console;
    // The answer is true, as at the desk, but here the page has to stay open.
    EXPECT_TRUE(handleBackPress(shell.root));
    EXPECT_EQ(console.starting(QStringLiteral("⚪ KBackHandler → Unknown state")).size(), 1);
    EXPECT_NE(shell.panel->tab(id), nullptr);
}

TEST(DesktopShellRoot, BackRequestClosesAnOpenPopupFirst) {
    ShellFixture shell(true);
    const QString id = openNamedPage(shell.root, QStringLiteral("یادداشت"), QStringLiteral("notes"),
                                     QStringLiteral("icon"), QStringLiteral("notes"));
    Router *router = desktopPageRouter(id);
    QPointer<QWidget> popup = new QWidget(router->currentPage());
    popup->show();
    // False means a popup was there and took the request. The pointer is checked with no wait, so
    // the popup must be deleted before the call returns.
    EXPECT_FALSE(closePopupOnBack(popup));
    EXPECT_TRUE(popup.isNull());
    // The QPointer is null by now, and with no popup the request is let through.
    EXPECT_TRUE(closePopupOnBack(popup));

    // A modal pop-up over the window goes first; the next back request reaches the page.
    auto *sheet = new TestSheet(shell.window.get());
    sheet->open();
    ASSERT_TRUE(sheet->isVisible());
    // Qt gives the field keyboard focus only while its window is the active one, and offscreen
    // nothing else sees to that.
    QApplication::setActiveWindow(shell.window.get());
    // The field sits in the page beneath the sheet, so the key arrives below the modal and must
    // still close the sheet first.
    auto *field = new QLineEdit(router->currentPage());
    field->show();
    field->setFocus();
    // Alt+Left is the back request.
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    // The sheet may still be running its closing transition, so the test asks whether it is
    // closing and not whether it is gone.
    EXPECT_TRUE(sheet->isClosing());
    EXPECT_NE(shell.panel->tab(id), nullptr);
    // A sheet that is already closing does not take a second request. The page is at its first
    // location, so it closes; requestBack answers true here, where handleBackPress gives false for
    // the same outcome.
    EXPECT_TRUE(shell.root->requestBack());
    EXPECT_EQ(shell.panel->tab(id), nullptr);
}

TEST(DesktopShellRoot, PagesCloseAndRelabelThroughTheNavigationEntryPoints) {
    ShellFixture shell(true);
    // The navigation entry points go through the object set here. It outlasts the test, so the
    // last line takes it out again.
    kelvaro::test::useNavigation(&shellNavigation());
    ASSERT_TRUE(openDesktopPage(shell.root,
                                DesktopPageRequest{QStringLiteral("کمد"),
                                                   QStringLiteral("kelvaro"),
                                                   QStringLiteral("icon"),
                                                   QStringLiteral("wardrobe"),
                                                   {{QStringLiteral("shelves_id"), QStringLiteral("3")}}}));
    const QString id = QStringLiteral("kelvaro_1");
    Router *router = desktopPageRouter(id);
    ASSERT_NE(router, nullptr);
    // A plain parameter reaches the page as its bare value, "3", without the shelves_id key.
    EXPECT_EQ(describeArgument(router->currentRoute()->state().argument), QStringLiteral("3"));
    QWidget *page = router->currentPage();
    // The page to re-label is found from the widget passed in. Title, icon name and kind change,
    // while the id stays kelvaro_1 and keeps working as the key.
    relabelHostingPage(page, QStringLiteral("کمد یک"), QStringLiteral("4"), QStringLiteral("shelf"));
    EXPECT_EQ(shell.panel->tab(id)->title, QStringLiteral("کمد یک"));
    EXPECT_EQ(shell.panel->tab(id)->iconName, QStringLiteral("4"));
    EXPECT_EQ(shell.panel->route(id)->kind, QStringLiteral("shelf"));
    // The desk is not re-labelled from a page on it.
    relabelHostingPage(deskRouter()->currentPage(), QStringLiteral("x"), QString(), QString());
    EXPECT_EQ(shell.panel->tab(QStringLiteral("desktop"))->title, QStringLiteral("دسکتاپ"));

    // A pushed page closes back into its page; at its first page the page itself closes.
    bool closed = false;
    // The new page goes on the stack of the page that holds the widget, so no further tab appears.
    // The second callback is the one run on closing.
    ASSERT_TRUE(openPage(page, QStringLiteral("file_list"), {}, PageCallbacks{{}, [&] { closed = true; }}));
    EXPECT_TRUE(closeHostingPage(router->currentPage()));
    EXPECT_TRUE(closed);
    EXPECT_NE(shell.panel->tab(id), nullptr);
    // The same call now meets the page's first location, with nothing to pop, and so takes the
    // whole tab away.
    EXPECT_TRUE(closeHostingPage(router->currentPage()));
    EXPECT_EQ(shell.panel->tab(id), nullptr);
    // The desk is no closable page: the call reports false and leaves it standing.
    EXPECT_FALSE(closeHostingPage(deskRouter()->currentPage()));

    // The pane's close button on a page opened over the desk goes back on the desk.
    deskRouter()->go(QStringLiteral("/main"));
    ASSERT_TRUE(deskRouter()->pushNamed(QStringLiteral("profile")));
    closeHostingPane(deskRouter()->currentPage());
    EXPECT_EQ(deskRouter()->depth(), 1);
    // The first close popped the profile and left /main. This one has nothing to pop and must
    // change nothing, so the desk cannot be emptied.
    closeHostingPane(deskRouter()->currentPage());
    EXPECT_EQ(deskRouter()->currentPath(), QStringLiteral("/main"));
    EXPECT_EQ(shell.panel->pageIds(), QStringList{QStringLiteral("desktop")});
    kelvaro::test::useNavigation(nullptr);
}

TEST(DesktopShellRoot, ResetAndLoginLeaveTheDeskAloneWithTheTaskbarHidden) {
    ShellFixture shell(true);
    ConsoleCapture console;
    kelvaro::test::useNavigation(&shellNavigation());
    // This page is hashtag_1 and the next one district_2. One counter serves the different names,
    // so the page opened after the reset is map_3, not map_1.
    openNamedPage(shell.root, QStringLiteral("a"), QStringLiteral("hashtag"), QStringLiteral("icon"),
                  QStringLiteral("hashtags"));
    const QString b = openNamedPage(shell.root, QStringLiteral("b"), QStringLiteral("district"),
                                    QStringLiteral("icon"), QStringLiteral("districts"));
    setTaskbarShown(shell.root, true);
    EXPECT_TRUE(shell.panel->taskbarVisible());

    // Add account from a page: the login opens on the desk, which comes in front.
    goToLoginScreen(desktopPageRouter(b)->currentPage(),
                    {{QStringLiteral("add_account"), QStringLiteral("true")}});
    EXPECT_EQ(deskRouter()->currentPath(), QStringLiteral("/login"));
    // The request came from page b, but the login sits on the desk, so b must give up the front or
    // it would cover the login.
    EXPECT_EQ(shell.panel->activeId(), QStringLiteral("desktop"));
    EXPECT_EQ(shell.panel->pageIds().size(), 3) << "the pages wait for the account choice";

    // Gives the reset something to undo: a second page on the desk's stack, page b in front and
    // the taskbar still shown.
    deskRouter()->go(QStringLiteral("/main"));
    deskRouter()->pushNamed(QStringLiteral("profile"));
    shell.panel->activateDesktopPage(b);
    // The reset is asked for from a page that it closes itself, so it must not depend on that page
    // to finish.
    resetApp(desktopPageRouter(b)->currentPage());
    EXPECT_EQ(console.starting(QStringLiteral("###########RESET")).size(), 1);
    EXPECT_EQ(shell.panel->pageIds(), QStringList{QStringLiteral("desktop")});
    EXPECT_FALSE(shell.panel->taskbarVisible());
    EXPECT_EQ(shell.panel->currentTab(), QStringLiteral("desktop"));
    EXPECT_EQ(deskRouter()->depth(), 1);
    // The desk starts over at the splash, not at /main where it stood before.
    EXPECT_EQ(deskRouter()->currentLocation(), QStringLiteral("/"));
    // The numbering goes on after the reset.
    EXPECT_EQ(openNamedPage(shell.root, QStringLiteral("c"), QStringLiteral("map"), QStringLiteral("icon"),
                            QStringLiteral("map")),
              QStringLiteral("map_3"));
    kelvaro::test::useNavigation(nullptr);
}

TEST(DesktopShellRoot, OneLockAtATimeOverTheWholeWindow) {
    ShellFixture shell(true);
    kelvaro::test::useNavigation(&shellNavigation());
    deskRouter()->go(QStringLiteral("/main"));
    QWidget *desk = deskRouter()->currentPage();
    db::Settings row;
    // Fills in row.lockPassword. Without it the request below would carry an empty passcode, which
    // is the case that raises no lock.
    ASSERT_TRUE(lock::enableAppLock(row, QStringLiteral("1234")));
    const AppLockRequest request{row.lockPassword.value_or(QString()), false, QString()};
    // A passcode that nothing matches would never open: no lock then.
    EXPECT_FALSE(showAppLock(desk, AppLockRequest{}));
    EXPECT_EQ(lock::standingAppLock(shell.window.get()), nullptr);
    EXPECT_TRUE(showAppLock(desk, request));
    lock::AppLockDialog *standing = lock::standingAppLock(shell.window.get());
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->parentWidget(), shell.window.get()) << "the lock covers the taskbar too";
    // A lock already stands, so the second request is refused and not stacked on top.
    EXPECT_FALSE(showAppLock(desk, request));
    // Called directly, the lock hands back the dialog that stands, whatever state is passed in, so
    // the two ways in cannot end with two dialogs.
    EXPECT_EQ(lock::showAppLock(shell.window.get(), lock::initAppLockState(false, QString(), QString())),
              standing);
    EXPECT_EQ(shell.window->findChildren<lock::AppLockDialog *>().size(), 1);
    // Takes the lock away without a passcode, so the checks below start with none standing.
    delete standing;
    // A page the lock covered from its first frame asks for none; its next request is answered.
    markCoveredByLock(desk);
    EXPECT_FALSE(showAppLock(desk, request));
    EXPECT_EQ(lock::standingAppLock(shell.window.get()), nullptr);
    // This lock is left up; as a child of the window it is destroyed together with it.
    EXPECT_TRUE(showAppLock(desk, request));
    kelvaro::test::useNavigation(nullptr);
}

TEST(DesktopShellRoot, APageThatRefusesToCloseStaysOnEveryWayOutButAReset) {
    ShellFixture shell(true);
    const QString id = openNamedPage(shell.root, QStringLiteral("هشتگ"), QStringLiteral("hashtag"),
                                     QStringLiteral("icon"), QStringLiteral("tag"));
    Router *router = desktopPageRouter(id);
    ASSERT_NE(router, nullptr);
    int asked = 0;
    bool allow = false;
    // The lambda holds asked and allow by reference, so the same route can refuse first and agree
    // later in the test.
    router->currentRoute()->mayClose = [&] {
        ++asked;
        return allow;
    };
    // The page header's close, the system back at the page's first location, the panel's close.
    closeHostingPane(router->currentPage());
    // False although the page stays: the refusal uses up the request, and the system must not act
    // on it.
    EXPECT_FALSE(handleBackPress(shell.root));
    EXPECT_FALSE(shell.panel->requestCloseDesktopPage(id));
    // Three ways out, each asking exactly once. A higher count would mean that one of them asks
    // twice.
    EXPECT_EQ(asked, 3);
    EXPECT_NE(shell.panel->tab(id), nullptr);
    allow = true;
    // A refusal is not remembered; the route is asked again and its new answer counts.
    EXPECT_TRUE(shell.panel->requestCloseDesktopPage(id));
    EXPECT_EQ(shell.panel->tab(id), nullptr);

    // A reset closes without asking.
    const QString again = openNamedPage(shell.root, QStringLiteral("هشتگ"), QStringLiteral("hashtag"),
                                        QStringLiteral("icon"), QStringLiteral("tag"));
    desktopPageRouter(again)->currentRoute()->mayClose = [] { return false; };
    // Unlike requestCloseDesktopPage, this call does not consult mayClose, so even a route that
    // refuses for good cannot hold up a reset.
    shell.panel->closeDesktopPage(again);
    EXPECT_EQ(shell.panel->tab(again), nullptr);
}

// Without the desktop shell, pages go on the one appRouter, so its depth tells whether a link
// opened something.
TEST(WidgetLinks, WaitingActionAndActionsOverTheCurrentPage) {
    ShellFixture shell(false);
    // A link is a number, a hash sign, a scheme and then the action after "://". The three refused
    // below have no number in front, no scheme, and no text at all.
    EXPECT_EQ(parseWidgetLink(QStringLiteral("1#kelvaro://start_search"))->action,
              QStringLiteral("start_search"));
    EXPECT_FALSE(parseWidgetLink(QStringLiteral("x#kelvaro://start_search")));
    EXPECT_FALSE(parseWidgetLink(QStringLiteral("1#start_search")));
    EXPECT_FALSE(parseWidgetLink(QString()));
    // The text is cut at each "://" and the second piece is the action, so "b" is taken and "c" is
    // dropped.
    EXPECT_EQ(parseWidgetLink(QStringLiteral("2#a://b://c"))->action, QStringLiteral("b"));

    // With 0 in front, the action is put aside in pendingLaunchAction and not carried out: the
    // depth is still 1.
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
    // The same kind of link works once a user is set. It opens the file page with page_type 1, one
    // level above the main page.
    widgetCallback(QStringLiteral("1#kelvaro://start_new_request"));
    ASSERT_EQ(router->depth(), 2);
    EXPECT_EQ(router->currentPath(), QStringLiteral("/main/file"));
    EXPECT_EQ(describeArgument(router->currentRoute()->state().argument),
              QStringLiteral("{\"page_type\":1}"));
    // An unknown action is passed over, even with a user signed in.
    widgetCallback(QStringLiteral("1#kelvaro://something_else"));
    EXPECT_EQ(router->depth(), 2);
    int searches = 0;
    // Replaces the real quick search with a counter, so the link can be followed without a search
    // view.
    appState().openQuickSearch = [&](QWidget *) { ++searches; };
    widgetCallback(QStringLiteral("5#kelvaro://start_search"));
    EXPECT_EQ(searches, 1);
}

TEST(NightMode, SecondPressWhileSwitchingDoesNothingAndTheFlagIsStored) {
    ShellFixture shell(true);
    // The mode is kept outside the fixture, so the test sets its own starting point and puts it
    // back at the end.
    setNightMode(false);
    NightModeSwitch night(shell.root);
    int rebuilds = 0;
    QObject::connect(&night, &NightModeSwitch::changed, [&] { ++rebuilds; });
    // The task is kept but not awaited. A QCoro coroutine starts running at the call, so the
    // switch is under way when the call returns.
    QCoro::Task<> first = night.toggleNightMode();
    EXPECT_TRUE(night.running());
    // The second toggle runs to its end while the first is still suspended. It has to return
    // early, or the two would flip the mode twice.
    test::runTask(night.toggleNightMode());
    EXPECT_TRUE(night.running()) << "the second press returned at once";
    // The animation needs the event loop, which waitUntil keeps turning until the first toggle is
    // done.
    ASSERT_TRUE(test::waitUntil([&] { return !night.running(); }));
    EXPECT_TRUE(nightMode());
    EXPECT_FALSE(night.capturedImage().isEmpty());
    EXPECT_EQ(shell.services->preferences->readBool(QStringLiteral("night_mode")), std::optional<bool>(true));
    // The flags of the single phases must be down again, or the view would go on drawing a
    // half-finished switch.
    EXPECT_FALSE(night.toNight() || night.reveal() || night.toDay());
    // A lower bound, since the exact number of change signals is not fixed by this test.
    EXPECT_GE(rebuilds, 3);
    test::runTask(night.toggleNightMode());
    EXPECT_FALSE(nightMode());
    setNightMode(false);
}

TEST(NightMode, ASwitchTornDownMidAnimationStillEndsItsToggle) {
    ShellFixture shell(true);
    setNightMode(false);
    // Allocated by hand so that it can be destroyed while its own coroutine is suspended.
    auto *night = new NightModeSwitch(shell.root);
    QCoro::Task<> toggle = night->toggleNightMode();
    // Deleting earlier would miss the case: the coroutine has to be waiting on an animation that
    // is running.
    ASSERT_TRUE(test::waitUntil([&] { return night->animation().state() == QAbstractAnimation::Running; }));
    delete night;
    // The coroutine outlives its switch and must still finish. The limit of three seconds turns a
    // wait that would not end into a failed test.
    EXPECT_NO_THROW(test::runTask(std::move(toggle), std::chrono::seconds(3)));
    setNightMode(false);
}

TEST(RootView, RestartRebuildsTheTreeAndTakesTheModeAgain) {
    ShellFixture shell(true);
    EXPECT_NE(shell.root->findChild<DesktopShell *>(), nullptr);
    const int key = shell.root->restartKey();
    // Changing the mode alone rebuilds nothing; the restart reads it anew.
    appState().multiWindowMode = false;
    shell.root->restart();
    EXPECT_EQ(shell.root->restartKey(), key + 1);
    // Checked with no event loop in between, so the old shell must be out of the tree by the time
    // restart returns.
    EXPECT_EQ(shell.root->findChild<DesktopShell *>(), nullptr);
    ASSERT_NE(appState().appRouter, nullptr);
    EXPECT_EQ(appState().appRouter->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(shell.window->windowTitle(), QStringLiteral("کلوارو"));
}
