/*
 * Makes the login and initial synchronisation pages, hands them the callbacks that lead onwards,
 * and performs the step to the home desk. Login leads either to the synchronisation page or to the
 * desk, and the synchronisation leads to the desk; both go through openHomeDesk(), which puts the
 * lock over the window before it changes the route. The callbacks hold the services by pointer, so
 * these must outlive the pages.
 */
#include "app/start_pages.h"

#include <QTimer>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/lock_recovery.h"
#include "app/page_navigation.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "common/widgets/desktop_page_panel.h"
#include "features/initial_sync/initial_sync_page.h"
#include "features/lock/app_lock_dialog.h"
#include "features/login/login_page.h"

namespace kelvaro::app {
namespace {

// Prefers the router above the widget; a null widget, or one outside a router, gets the current
// navigator, which may itself be null.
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
        // Looked up when the timer fires, not when it was set: a `from` destroyed in between reads
        // as null and the current navigator is used.
        Router *router = hostRouter(from.data());
        if (router == nullptr) return;
        // While locking is on, the desk is covered from its first frame (by the lock that may
        // stand already) and its own lock request then adds none.
        lock::AppLockDialog *cover = nullptr;
        if (AppServices *services = appServicesOf(router))
            cover = guardWindowWithLock(*services, router->window());
        router->go(routeLocation(
            router->kind(), QStringLiteral("main"),
            {{QStringLiteral("openDoor"), openDoor ? QStringLiteral("true") : QStringLiteral("false")}}));
        // Must follow go(), because the mark belongs on the desk's page and not on the one it
        // replaced.
        if (cover != nullptr) markCoveredByLock(router->currentPage());
        // Once the desk's first frame is drawn the taskbar slides in.
        if (appState().multiWindowMode) {
            // The router is the timer's context, so the call is dropped if the router goes first.
            // The panel is looked up inside, when it is needed.
            QTimer::singleShot(0, router, [] {
                if (DesktopPagePanel *panel = appState().desktopPanel) panel->showTaskbar();
            });
        }
    });
}

QWidget *makeInitialSyncPage(AppServices &services, const QString &baseAddress, QWidget *parent) {
    AppServices *app = &services;
    initial_sync::SyncScreenServices s;
    s.localStore = &services.localStore;
    s.baseAddress = baseAddress;
    s.settingsReloaded = [app](const db::Settings &row) { publishSettings(*app, row); };
    QPointer<QWidget> host(parent);
    // False here, whereas the login passes true below: only a direct login asks for the door.
    s.openHomeDesk = [host] { openHomeDesk(host, false); };
    return new initial_sync::InitialSyncPage(std::move(s), parent);
}

QWidget *makeLoginPage(AppServices &services, const QString &baseAddress, bool addAccount, QWidget *parent) {
    AppServices *app = &services;
    // A copy, since the hook below runs after the caller's string may have gone.
    const QString base = baseAddress;
    login::LoginContext context =
        login::makeLoginContext(services.hub, services.localStore, services.socketHolder);
    context.loggedIn = [app] { app->myChannel.reset(); };
    login::LoginPageHooks hooks;
    hooks.buildDestination = [app, base](login::LoginDestination destination, QWidget *host) -> QWidget * {
        // Only this destination yields a page for the login to host. Otherwise the desk is
        // scheduled as a route and null is returned, as there is nothing to put in the login's
        // place.
        if (destination == login::LoginDestination::initialSync) return makeInitialSyncPage(*app, base, host);
        openHomeDesk(host, true);
        return nullptr;
    };
    hooks.resetDesktopPages = [] {
        if (DesktopPagePanel *panel = appState().desktopPanel) panel->initDesktopTabs();
    };
    return new login::LoginPage(std::move(context), addAccount, hooks, parent);
}

lock::AppLockDialog *guardWindowWithLock(AppServices &services, QWidget *window) {
    // Null here means that no lock was put up, the same answer as when locking is off.
    if (window == nullptr || !services.localStore.isOpen()) return nullptr;
    AppServices *app = &services;
    lock::AppLockOptions options;
    QPointer<QWidget> host(window);
    options.recovery = [app, host] { return makeLockRecovery(*app, host); };
    options.failuresChanged = [app](int failures) { app->settingsService().setLockFailures(failures); };
    // The settings go in as a function, so the lock reads them when it asks and not from a
    // snapshot taken here.
    lock::AppLockDialog *dialog = lock::lockWindowBeforeDesk(
        window, [app] { return readLockSettings(*app); }, std::move(options));
    // Also brings a lock that was standing already above widgets added since.
    if (dialog != nullptr) dialog->raise();
    return dialog;
}

}  // namespace kelvaro::app
