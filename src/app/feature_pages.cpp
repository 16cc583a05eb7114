#include "app/feature_pages.h"

#include <QDebug>
#include <QTimer>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/desktop_tabs.h"
#include "app/lock_recovery.h"
#include "app/page_navigation.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app/stand_in_desk.h"
#include "data/sync/store_access.h"
#include "features/desktop/quick_search.h"
#include "features/device_list/device_list_page.h"
#include "features/initial_sync/initial_sync_page.h"
#include "features/kelvaro/kelvaro_page.h"
#include "features/lock/app_lock_dialog.h"
#include "features/login/login_page.h"
#include "features/profile/profile_page.h"

namespace kelvaro::app {
namespace {

Router *hostRouter(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto *router = qobject_cast<Router *>(w)) return router;
    }
    return currentNavigator();
}

}  // namespace

void openHomeDesk(QPointer<QWidget> from, bool openDoor) {
    // The home desk is a route of its own; after this turn, so the caller finishes first.
    QTimer::singleShot(0, [from, openDoor] {
        Router *router = hostRouter(from.data());
        if (router == nullptr) return;
        router->go(routeLocation(
            router->kind(), QStringLiteral("main"),
            {{QStringLiteral("openDoor"), openDoor ? QStringLiteral("true") : QStringLiteral("false")}}));
    });
}

void publishSettings(AppServices &services, const db::Settings &row) {
    if (services.settingsChanged) {
        services.settingsChanged(row);
    } else {
        appState().appSettings = row;
    }
}

QWidget *makeInitialSyncPage(AppServices &services, const QString &baseAddress, QWidget *parent) {
    AppServices *app = &services;
    initial_sync::SyncScreenServices s;
    s.localStore = &services.localStore;
    s.baseAddress = baseAddress;
    s.settingsReloaded = [app](const db::Settings &row) { publishSettings(*app, row); };
    QPointer<QWidget> host(parent);
    s.openHomeDesk = [host] { openHomeDesk(host, false); };
    return new initial_sync::InitialSyncPage(std::move(s), parent);
}

QWidget *makeLoginPage(AppServices &services, const QString &baseAddress, bool addAccount, QWidget *parent) {
    AppServices *app = &services;
    const QString base = baseAddress;
    login::LoginContext context =
        login::makeLoginContext(services.hub, services.localStore, services.socketHolder);
    login::LoginPageHooks hooks;
    hooks.buildDestination = [app, base](login::LoginDestination destination, QWidget *host) -> QWidget * {
        if (destination == login::LoginDestination::initialSync) return makeInitialSyncPage(*app, base, host);
        openHomeDesk(host, true);
        return nullptr;
    };
    hooks.resetDesktopPages = [] {
        if (DesktopTabs *tabs = desktopTabsOf(currentNavigator())) initDesktopTabs(*tabs);
    };
    return new login::LoginPage(std::move(context), addAccount, hooks, parent);
}

QWidget *makeKelvaroPage(AppServices &services, std::optional<qint64> shelvesId) {
    AppServices *app = &services;
    binders::BindersServices s =
        binders::bindersServices(services.localStore, services.hub, services.socketHolder.emitter(),
                                 [app](const db::Settings &row) { publishSettings(*app, row); });
    auto *page = new kelvaro_page::KelvaroPage(std::move(s), shelvesId.value_or(0));
    // The application's refresh signal reads the cabinet again.
    if (RootView *root = rootViewOf(page)) {
        QObject::connect(&root->refreshNotifier(), &AppRefreshNotifier::refreshed, page,
                         &kelvaro_page::KelvaroPage::refreshRequested);
    }
    // A back step of the navigator first ends the colour and reorder modes.
    QPointer<kelvaro_page::KelvaroPage> guard(page);
    QTimer::singleShot(0, page, [guard] {
        if (RoutePage *route = hostingRoutePage(guard))
            route->willPop = [guard] { return !guard || guard->backAction(); };
    });
    return page;
}

void registerFeaturePages(AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    const QString base = baseAddress;
    setPageNavigation(&shellNavigation());
    appState().openQuickSearch = [app](QWidget *page) {
        desktop::showQuickSearchDialog(page, new desktop::QuickSearchHolder(app->localStore));
    };

    // Until the home desk is built.
    setRoutePageBuilder(QStringLiteral("main"),
                        [app](const RouteState &) -> QWidget * { return makeStandInDesk(*app); });

    setRoutePageBuilder(QStringLiteral("kelvaro"), [app](const RouteState &state) -> QWidget * {
        std::optional<qint64> shelvesId;
        if (const auto *n = std::get_if<std::optional<qint64>>(&state.argument)) shelvesId = *n;
        return makeKelvaroPage(*app, shelvesId);
    });

    setRoutePageBuilder(QStringLiteral("login"), [app, base](const RouteState &state) -> QWidget * {
        const bool addAccount =
            std::holds_alternative<bool>(state.argument) && std::get<bool>(state.argument);
        return makeLoginPage(*app, base, addAccount);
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
    lock::AppLockOptions options;
    QPointer<QWidget> host(window);
    options.recovery = [app, host] { return makeLockRecovery(*app, host); };
    lock::AppLockDialog *dialog = lock::lockWindowBeforeDesk(
        window, [app] { return readLockSettings(*app); }, std::move(options));
    if (dialog != nullptr) dialog->raise();
}

}  // namespace kelvaro::app
