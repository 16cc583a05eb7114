#include "app/feature_pages.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/desktop_tabs.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "data/sync/store_access.h"
#include "features/device_list/device_list_page.h"
#include "features/initial_sync/initial_sync_page.h"
#include "features/lock/app_lock_dialog.h"
#include "features/login/login_page.h"
#include "features/profile/profile_page.h"

namespace kelvaro::app {
namespace {

// The router that hosts the widget, else the one in front.
Router *routerOf(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto *router = qobject_cast<Router *>(w)) return router;
    }
    return currentNavigator();
}

// Replaces the pages of the router that hosts `from` by the home desk.
void goToHomeDesk(QPointer<QWidget> from, bool openDoor) {
    QTimer::singleShot(0, [from, openDoor] {
        Router *router = routerOf(from.data());
        if (router == nullptr) return;
        router->go(routeLocation(
            router->kind(), QStringLiteral("main"),
            {{QStringLiteral("openDoor"), openDoor ? QStringLiteral("true") : QStringLiteral("false")}}));
    });
}

initial_sync::SyncScreenServices syncScreenServices(AppServices &services, const QString &baseAddress,
                                                    QPointer<QWidget> host) {
    initial_sync::SyncScreenServices s;
    s.localStore = &services.localStore;
    s.baseAddress = baseAddress;
    AppServices *app = &services;
    s.settingsReloaded = [app](const db::Settings &row) {
        if (app->settingsChanged) {
            app->settingsChanged(row);
        } else {
            appState().appSettings = row;
        }
    };
    s.openHomeDesk = [host] { goToHomeDesk(host, false); };
    return s;
}

}  // namespace

void registerFeaturePages(AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    const QString base = baseAddress;

    setRoutePageBuilder(QStringLiteral("login"), [app, base](const RouteState &state) -> QWidget * {
        login::LoginContext context = login::makeLoginContext(app->hub, app->localStore, app->socketHolder);
        login::LoginPageHooks hooks;
        hooks.buildDestination = [app, base](login::LoginDestination destination,
                                             QWidget *parent) -> QWidget * {
            if (destination == login::LoginDestination::initialSync) {
                return new initial_sync::InitialSyncPage(syncScreenServices(*app, base, parent), parent);
            }
            goToHomeDesk(parent, true);
            return nullptr;
        };
        hooks.resetDesktopPages = [] {
            if (DesktopTabs *tabs = desktopTabsOf(currentNavigator())) initDesktopTabs(*tabs);
        };
        const bool addAccount =
            std::holds_alternative<bool>(state.argument) && std::get<bool>(state.argument);
        return new login::LoginPage(std::move(context), addAccount, hooks);
    });

    setRoutePageBuilder(QStringLiteral("profile"), [app](const RouteState &) -> QWidget * {
        profile::ProfilePageHooks hooks;
        hooks.openMap = [](const QString &queryJson, std::function<void(profile::MapPoint)>) {
            if (Router *router = currentNavigator()) {
                router->pushNamed(QStringLiteral("map"), {{QStringLiteral("query"), queryJson}});
            }
        };
        return profile::createProfilePage(app->hub, app->localStore, hooks);
    });

    setRoutePageBuilder(QStringLiteral("device_list"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        // The route's text rule reads an absent query as the word null.
        if (query.isEmpty() || query == QStringLiteral("null")) query = QStringLiteral("{}");
        return device_list::createDeviceListPage(app->hub.apiClient(), app->localStore, query);
    });
}

void guardWindowWithLock(AppServices &services, QWidget *window) {
    if (window == nullptr || !services.localStore.isOpen()) return;
    AppServices *app = &services;
    lock::AppLockDialog *dialog = lock::lockWindowBeforeDesk(window, [app] {
        return lock::lockSettingsOf(sync::getSettings(app->localStore.entityBox<sync::SettingsRepository>()),
                                    app->localStore.currentUser);
    });
    if (dialog != nullptr) dialog->raise();
}

}  // namespace kelvaro::app
