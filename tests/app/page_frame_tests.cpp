// Every routed page stands in the page shell, whose badge follows "online_changed" of the app's
// emitter: in the single router and in a desktop page alike.

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/shell_actions.h"
#include "app_fixture.h"
#include "common/event_emitter.h"
#include "common/widgets/page_shell_view.h"
#include "common/widgets/small_views.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::app;
using kelvaro::sync::Json;
using kelvaro::test::ShellFixture;

namespace {

struct FrameCase {
    const char *label;
    bool multiWindow;
};

class RoutedPageFrame : public ::testing::TestWithParam<FrameCase> {};

// The page the case opens: a desktop page of its own, else a page pushed on the single router.
RoutePage *openPage(ShellFixture &shell, bool multiWindow) {
    const QString route = QStringLiteral("hashtag");
    if (!multiWindow) {
        Router *router = currentNavigator();
        return router && router->pushNamed(route) ? router->currentRoute() : nullptr;
    }
    Router *router = desktopPageRouter(openNamedPage(shell.root, QStringLiteral("هشتگ"), route,
                                                     QStringLiteral("icon"), QStringLiteral("tag")));
    return router ? router->currentRoute() : nullptr;
}

}  // namespace

TEST_P(RoutedPageFrame, BadgeFollowsTheLiveConnection) {
    ShellFixture shell(GetParam().multiWindow);
    shell.window->resize(1000, 700);
    shell.window->show();
    RoutePage *route = openPage(shell, GetParam().multiWindow);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->state().name, QStringLiteral("hashtag"));
    PageShellView *frame = route->shell();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->body(), route->page());
    EXPECT_EQ(route->page()->parentWidget(), frame);

    EventEmitter &emitter = shell.services->socketHolder.emitter();
    const QString event = QString::fromLatin1(notify::kOnlineChanged);
    // No socket yet: the page starts offline, and a connection hides the badge at once.
    EXPECT_TRUE(frame->offlineShown());
    emitter.emitEvent(event, Json(true));
    EXPECT_TRUE(frame->online());
    EXPECT_FALSE(frame->offlineShown());
    EXPECT_EQ(frame->badge()->key().toString(), QStringLiteral("offline_empty"));

    emitter.emitEvent(event, Json(false));
    EXPECT_FALSE(frame->online());
    ASSERT_TRUE(test::waitUntil([&] { return frame->offlineShown(); }));
    EXPECT_EQ(frame->badge()->key().toString(), QStringLiteral("offline"));
    EXPECT_TRUE(frame->badge()->isVisibleTo(shell.window.get()));
    // The badge sits at the frame's lower left, over the page.
    const QRect badge = frame->badge()->geometry();
    EXPECT_LT(badge.left(), frame->width() / 2);
    EXPECT_GT(badge.top(), frame->height() / 2);
    EXPECT_LE(badge.bottom(), frame->height());

    emitter.emitEvent(event, Json(true));
    EXPECT_FALSE(frame->offlineShown());
    EXPECT_EQ(frame->badge()->key().toString(), QStringLiteral("offline_empty"));
}

INSTANTIATE_TEST_SUITE_P(Routers, RoutedPageFrame,
                         ::testing::Values(FrameCase{"single", false}, FrameCase{"desktop", true}),
                         [](const auto &info) { return std::string(info.param.label); });

// Before a sign-in nobody is connected, by design: the login page is not told the connection is down.
TEST(RoutedPageFrameBeforeSignIn, TheLoginPageShowsNoBadge) {
    ShellFixture shell(false);
    shell.window->resize(1000, 700);
    shell.window->show();
    Router *router = currentNavigator();
    ASSERT_TRUE(router && router->pushNamed(QStringLiteral("login")));
    RoutePage *route = router->currentRoute();
    ASSERT_NE(route, nullptr);
    EventEmitter &emitter = shell.services->socketHolder.emitter();
    EXPECT_FALSE(route->shell()->offlineShown());
    emitter.emitEvent(QString::fromLatin1(notify::kOnlineChanged), Json(false));
    // A page that follows the connection takes the news at once (its badge after a delay).
    EXPECT_TRUE(route->shell()->online());
    EXPECT_FALSE(route->shell()->offlineShown());
}
