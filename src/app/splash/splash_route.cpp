#include "app/splash/splash_route.h"

#include <QPointer>
#include <QTimer>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/desktop_tabs.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "features/initial_sync/initial_sync_page.h"
#include "features/login/login_page.h"
#include "features/splash/splash_page.h"

namespace kelvaro::app {
namespace {

Router *hostRouter(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget())
        if (auto *router = qobject_cast<Router *>(w)) return router;
    return currentNavigator();
}

// The home desk is a route of its own: the router that hosts `from` goes there.
void openHomeDesk(QPointer<QWidget> from, bool openDoor) {
    QTimer::singleShot(0, [from, openDoor] {
        Router *router = hostRouter(from.data());
        if (router == nullptr) return;
        router->go(routeLocation(
            router->kind(), QStringLiteral("main"),
            {{QStringLiteral("openDoor"), openDoor ? QStringLiteral("true") : QStringLiteral("false")}}));
    });
}

void publishSettings(AppServices *app, const db::Settings &row) {
    if (app->settingsChanged)
        app->settingsChanged(row);
    else
        appState().appSettings = row;
}

QWidget *initialSyncPage(AppServices *app, const QString &base, QWidget *parent) {
    initial_sync::SyncScreenServices s;
    s.localStore = &app->localStore;
    s.baseAddress = base;
    s.settingsReloaded = [app](const db::Settings &row) { publishSettings(app, row); };
    QPointer<QWidget> host(parent);
    s.openHomeDesk = [host] { openHomeDesk(host, false); };
    return new initial_sync::InitialSyncPage(std::move(s), parent);
}

QWidget *loginPage(AppServices *app, const QString &base, QWidget *parent) {
    login::LoginContext context = login::makeLoginContext(app->hub, app->localStore, app->socketHolder);
    login::LoginPageHooks hooks;
    hooks.buildDestination = [app, base](login::LoginDestination destination, QWidget *host) -> QWidget * {
        if (destination == login::LoginDestination::initialSync) return initialSyncPage(app, base, host);
        openHomeDesk(host, true);
        return nullptr;
    };
    hooks.resetDesktopPages = [] {
        if (DesktopTabs *tabs = desktopTabsOf(currentNavigator())) initDesktopTabs(*tabs);
    };
    return new login::LoginPage(std::move(context), false, hooks, parent);
}

}  // namespace

void registerSplashPage(AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    const QString base = baseAddress;
    setRoutePageBuilder(QStringLiteral("splash"), [app, base](const RouteState &state) -> QWidget * {
        if (!app->hub.hasApiClient() || !app->localStore.isOpen() || !app->preferences) {
            // Without a client or a store there is nothing to bring up to date.
            return buildPlaceholderPage(state);
        }
        splash::SplashServices s;
        s.apiClient = &app->hub.apiClient();
        s.localStore = &app->localStore;
        s.preferences = app->preferences.get();
        s.network = &app->network;
        s.showUpdatePrompt = [](const QString &url) { splash::showAppUpdatePrompt(currentPage(), url); };
        s.settingsLoaded = [app](const db::Settings &row) { publishSettings(app, row); };
        splash::SplashPageHooks hooks;
        hooks.buildDestination = [app, base](splash::AppUpdateStatus status, QWidget *parent) -> QWidget * {
            switch (status) {
                case splash::AppUpdateStatus::navigateToLogin:
                    return loginPage(app, base, parent);
                case splash::AppUpdateStatus::navigateToCloud:
                    return initialSyncPage(app, base, parent);
                case splash::AppUpdateStatus::navigateToHome:
                    openHomeDesk(parent, true);
                    return nullptr;
                case splash::AppUpdateStatus::open:
                case splash::AppUpdateStatus::error:
                    break;
            }
            return nullptr;
        };
        return new splash::SplashPage(std::move(s), std::move(hooks));
    });
}

}  // namespace kelvaro::app
