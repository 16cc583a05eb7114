// The splash route "/" in the application's own router over the real service container: a
// first start ends on the login page shown in the splash's place, and the location stays "/".

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/app_services.h"
#include "app/routes.h"
#include "app/splash/splash_route.h"
#include "common/archive.h"
#include "features/login/login_page.h"
#include "features/splash/splash_page.h"
#include "pack_maker.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;

TEST(SplashRoute, FirstStartShowsTheLoginPageInTheSplashPlace) {
    // The lookup of the reachability test stays on this machine.
    qputenv("KELVARO_SERVICE_DOMAIN_NAME", "localhost");
    const QString scope = uniqueScope();
    QTemporaryDir served;
    writePack(served.path() + QStringLiteral("/structure.zip"),
              {{QStringLiteral("db_structure/"), {}, true},
               {QStringLiteral("db_structure/database.json"), QByteArray("[]")}},
              PackCipher::aes256, archive::archivePassword());
    const std::string url = (serviceBaseUrl(scope) + QStringLiteral("files/structure.zip")).toStdString();
    const Json version = {
        {"structure_version", {{"update", true}, {"data", {{"_id", "s"}, {"url", url}, {"version", 1}}}}},
        {"assets_version", {{"update", false}}},
        {"wallpapers_version", {{"update", false}}},
        {"app_version", {{"update", false}}}};
    serviceControl(
        scope, QStringLiteral("POST"), QStringLiteral("/__state"),
        Json{{"data", {{"version", version}, {"updates", {{"folder", served.path().toStdString()}}}}}});

    app::AppServices services(app::AppCallbacks{}, serviceBaseUrl(scope));
    sync::openLocalStore(services.localStore);
    ASSERT_TRUE(services.localStore.isOpen());
    app::registerSplashPage(services, serviceBaseUrl(scope));

    app::Router router(app::RouterKind::single, QString(), QString());
    router.resize(1000, 700);
    router.show();
    auto *page = qobject_cast<splash::SplashPage *>(router.currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->destination() != nullptr; }, std::chrono::seconds(30)));
    EXPECT_NE(qobject_cast<login::LoginPage *>(page->destination()), nullptr);
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/"));
    app::setRoutePageBuilder(QStringLiteral("splash"), {});
    services.localStore.close();
}
