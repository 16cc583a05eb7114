// The splash route "/" in the application's own router over the real service container: a
// first start ends on the login page shown in the splash's place, and the location stays "/";
// a signed-in account that never synchronised runs the initial synchronisation against the
// service and its start button leads to the home desk route.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_services.h"
#include "app/routes.h"
#include "app/splash/splash_route.h"
#include "common/archive.h"
#include "common/widgets/small_controls.h"
#include "data/sync/store_access.h"
#include "features/initial_sync/initial_sync_page.h"
#include "features/login/login_page.h"
#include "features/splash/splash_page.h"
#include "../updates/zip_fixture.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;

TEST(SplashRoute, FirstStartShowsTheLoginPageInTheSplashPlace) {
    const QString scope = uniqueScope();
    QTemporaryDir served;
    offerStructurePack(scope, served.path());

    // The services are declared before the router and so are destroyed after it, which keeps them
    // valid for the pages the router holds.
    app::AppServices services(app::AppCallbacks{}, serviceBaseUrl(scope));
    sync::openLocalStore(services.localStore);
    ASSERT_TRUE(services.localStore.isOpen());
    // The splash builder has to be registered before the router is made, because the page is read
    // from the router right after it is shown.
    app::registerSplashPage(services, serviceBaseUrl(scope));

    app::Router router(app::RouterKind::single, QString(), QString());
    router.resize(1000, 700);
    router.show();
    auto *page = qobject_cast<splash::SplashPage *>(router.currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->destination() != nullptr; }, std::chrono::seconds(30)));
    EXPECT_NE(qobject_cast<login::LoginPage *>(page->destination()), nullptr);
    // The login page sits inside the splash page, so the router has not navigated and its location
    // is unchanged.
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/"));
    // The builder was registered with this test's own services, which end with the function. An
    // empty builder takes its place so that no later router in the same process calls it.
    app::setRoutePageBuilder(QStringLiteral("splash"), {});
    services.localStore.close();
}

TEST(SplashRoute, UnsynchronisedAccountSynchronisesThenStartsTheHomeDesk) {
    const QString scope = uniqueScope();
    QTemporaryDir served;
    offerStructurePack(scope, served.path());
    // The service is given the token pair that the account below carries, and three contacts to
    // hand out. Both sides must agree: the tokens for the requests to be accepted, the 3 for the
    // count at the end.
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"tokens", {{{"access_token", "a-sync"}, {"refresh_token", "r-sync"}}}},
                        {"data", {{"initial", {{"counts", {{"contact", 3}}}}}}}});

    app::AppServices services(app::AppCallbacks{}, serviceBaseUrl(scope));
    sync::openLocalStore(services.localStore);
    ASSERT_TRUE(services.localStore.isOpen());
    db::User user;
    user.serverId = QStringLiteral("owner-1");
    user.accountKind = db::AccountKind::user;
    user.current = true;
    user.loggedIn = true;
    // This flag sends the start to the initial synchronisation instead of the home desk.
    user.syncData = false;
    user.accessToken = QStringLiteral("a-sync");
    user.refreshToken = QStringLiteral("r-sync");
    sync::saveEntityWithRelations(services.localStore.entityBox<sync::UserRepository>(), user);
    // The account has to be saved first, since the current user is loaded from the store.
    sync::loadCurrentUser(services.localStore);
    app::registerSplashPage(services, serviceBaseUrl(scope));

    app::Router router(app::RouterKind::single, QString(), QString());
    router.resize(1000, 700);
    router.show();
    auto *page = qobject_cast<splash::SplashPage *>(router.currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->destination() != nullptr; }, std::chrono::seconds(30)));
    auto *syncPage = qobject_cast<initial_sync::InitialSyncPage *>(page->destination());
    ASSERT_NE(syncPage, nullptr);
    ASSERT_TRUE(waitUntil([&] { return syncPage->controller().state().stage == initial_sync::SyncStage::end; },
                          std::chrono::seconds(60)));
    // The button's visibility is awaited separately from the end stage, because a click needs the
    // widget on screen.
    ASSERT_TRUE(waitUntil([&] { return syncPage->startButton()->isVisible(); }));
    QTest::mouseClick(syncPage->startButton(), Qt::LeftButton);
    // Unlike the login page, the home desk is a route of its own, so here the location does
    // change.
    ASSERT_TRUE(waitUntil([&] { return router.currentLocation() == QStringLiteral("/main?openDoor=false"); }));

    // The run filled the store and marked the account synchronised.
    EXPECT_TRUE(services.localStore.isOpen());
    // The owner is read again from the store, since the local user object still holds the old
    // flag.
    const auto owner = sync::currentOwnerUser(services.localStore);
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(owner->syncData, std::optional<bool>(true));
    EXPECT_EQ(services.localStore.store()->box<db::Contact>().count(), 3u);
    app::setRoutePageBuilder(QStringLiteral("splash"), {});
    services.localStore.close();
}
