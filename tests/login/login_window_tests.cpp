/*
 * Runs the login inside the application's router, twice over one store: the first time it ends in
 * the initial synchronisation within the login page, the second time at the desk's own route. The
 * route builder creates a login page whenever the router opens the login, and its hook decides
 * what follows. The walk lambda does the typing and clicking for both rounds. It returns right
 * after the account is clicked, so the code after it waits for the outcome.
 */
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "app/routes.h"
#include "common/widgets/digit_code_boxes.h"
#include "features/login/login_page.h"
#include "login_fixture.h"

namespace kelvaro::test {
namespace {

// On a real display the whole screen is taken with xwd, else the window is grabbed.
void shoot(QWidget &window, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_LOGIN_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/window-") + name + QStringLiteral(".png");
    // Gives the display a moment to draw the last change before the screen is read.
    QTest::qWait(50);
    // xwd reads from an X server, so both a display and Qt's xcb platform are needed; grab() works
    // without them.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == QLatin1String("xcb")) {
        QProcess::execute(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > '%1'").arg(file)});
    } else {
        window.grab().save(file);
    }
}

bool slidIn(const login::LoginPanel *panel) {
    return panel->isVisible() && panel->y() + panel->height() == panel->parentWidget()->height() + 10;
}

login::LoginPage *loginPageOf(app::Router &router) {
    // Null when the current page is of another kind, which callers have to check, since the login
    // may replace its own page.
    return qobject_cast<login::LoginPage *>(router.currentPage());
}

TEST_F(LoginTest, WholeLoginInTheApplicationRouter) {
    app::Router router(app::RouterKind::single, QString(), QString());
    int syncPages = 0;
    app::setRoutePageBuilder(QStringLiteral("login"), [&](const app::RouteState &state) -> QWidget * {
        login::LoginContext context = login::makeLoginContext(hub, local, socket);
        context.clientDescription = []() -> QCoro::Task<Json> { co_return kTestDevice; };
        login::LoginPageHooks hooks;
        hooks.buildDestination = [&](login::LoginDestination d, QWidget *parent) -> QWidget * {
            // The synchronisation is a widget inside the login page, so the route stays at the
            // login.
            if (d == login::LoginDestination::initialSync) {
                ++syncPages;
                auto *sync = new QLabel(QStringLiteral("همگام سازی اولیه"), parent);
                sync->setObjectName(QStringLiteral("initialSync"));
                return sync;
            }
            // The desk is a route of its own: the router replaces the login page.
            QTimer::singleShot(0, &router, [&router] {
                // Runs from the event loop, after the hook has returned. Called directly, it would
                // replace the login page while that page is still running the hook.
                router.go(app::routeLocation(app::RouterKind::single, QStringLiteral("main"),
                                             {{QStringLiteral("openDoor"), QStringLiteral("true")}}));
            });
            // No widget to show here: the change of route takes over.
            return nullptr;
        };
        // std::get throws if the argument is not a bool, so the login route must carry one.
        const bool addAccount = std::get<bool>(state.argument);
        return new login::LoginPage(std::move(context), addAccount, hooks);
    });
    router.resize(1100, 800);
    router.setWindowTitle(QStringLiteral("کلوارو"));
    router.show();

    auto walk = [&](const QString &mobileTail, const QString &shotPrefix) {
        ASSERT_TRUE(router.go(QStringLiteral("/login")));
        login::LoginPage *page = loginPageOf(router);
        ASSERT_TRUE(page);
        auto *view = page->loginView();
        ASSERT_TRUE(waitUntil([&] { return slidIn(view->mobilePanel()); }));
        if (!shotPrefix.isEmpty()) shoot(router, shotPrefix + QStringLiteral("1-mobile"));
        // The boxes already begin with 09, so the tail 120000001 fills boxes 2 to 10.
        for (int i = 0; i < mobileTail.size(); ++i) {
            QTest::keyClick(view->mobileBoxes()->box(2 + i), mobileTail.at(i).toLatin1());
        }
        QTest::mouseClick(view->mobileButton(), Qt::LeftButton);
        ASSERT_TRUE(
            waitUntil([&] { return slidIn(view->codePanel()) && !view->mobilePanel()->isVisible(); }));
        if (!shotPrefix.isEmpty()) shoot(router, shotPrefix + QStringLiteral("2-code"));
        const QString code = QStringLiteral("123456");
        // There is no click after this: the last digit submits the code.
        for (int i = 0; i < code.size(); ++i)
            QTest::keyClick(view->codeBoxes()->box(i), code.at(i).toLatin1());
        ASSERT_TRUE(
            waitUntil([&] { return slidIn(view->choicePanel()) && !view->codePanel()->isVisible(); }));
        if (!shotPrefix.isEmpty()) shoot(router, shotPrefix + QStringLiteral("3-choice"));
        ASSERT_FALSE(view->choiceRows().isEmpty());
        QTest::mouseClick(view->choiceRows().at(0), Qt::LeftButton);
    };

    // First login on this device: the initial synchronisation takes the page.
    walk(QStringLiteral("120000001"), QStringLiteral("a"));
    // The page is looked up anew at each check, and a null page just means waiting on.
    ASSERT_TRUE(waitUntil([&] { return loginPageOf(router) && loginPageOf(router)->destination(); }));
    EXPECT_EQ(syncPages, 1);
    EXPECT_EQ(loginPageOf(router)->destination()->objectName(), QStringLiteral("initialSync"));
    shoot(router, QStringLiteral("a4-sync"));
    EXPECT_EQ(recorder->rejoins, 1);

    // Synchronised: the next login goes to the home desk route.
    markOwnerSynchronised();
    // The empty prefix turns the pictures inside the walk off.
    walk(QStringLiteral("120000001"), QString());
    ASSERT_TRUE(waitUntil([&] { return router.currentLocation() == QStringLiteral("/main?openDoor=true"); }));
    shoot(router, QStringLiteral("b4-home"));
    // Still 1: the second login built no synchronisation page.
    EXPECT_EQ(syncPages, 1);
    // The recorder counts over both rounds, one rejoin for each login.
    EXPECT_EQ(recorder->rejoins, 2);
    // The builder refers to local variables of this test, so it is removed before they go.
    app::setRoutePageBuilder(QStringLiteral("login"), {});
}

}  // namespace
}  // namespace kelvaro::test
