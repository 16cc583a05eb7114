#include "app/splash/splash_route.h"

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/start_pages.h"
#include "app/routes.h"
#include "app/splash/store_recovery.h"
#include "features/splash/splash_page.h"

namespace kelvaro::app {

void registerSplashPage(AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    const QString base = baseAddress;
    setRoutePageBuilder(QStringLiteral("splash"), [app, base](const RouteState &state) -> QWidget * {
        if (!app->hub.hasApiClient() || !app->preferences) {
            // Without a client there is nothing to bring up to date.
            return buildPlaceholderPage(state);
        }
        if (!app->localStore.isOpen()) return makeStoreFailurePage(*app, base);
        splash::SplashServices s;
        s.apiClient = &app->hub.apiClient();
        s.localStore = &app->localStore;
        s.preferences = app->preferences.get();
        s.network = &app->network;
        s.showUpdatePrompt = [](const QString &url) { splash::showAppUpdatePrompt(currentPage(), url); };
        s.settingsLoaded = [app](const db::Settings &row) { publishSettings(*app, row); };
        splash::SplashPageHooks hooks;
        hooks.buildDestination = [app, base](splash::AppUpdateStatus status, QWidget *parent) -> QWidget * {
            switch (status) {
                case splash::AppUpdateStatus::navigateToLogin:
                    return makeLoginPage(*app, base, false, parent);
                case splash::AppUpdateStatus::navigateToCloud:
                    return makeInitialSyncPage(*app, base, parent);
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
