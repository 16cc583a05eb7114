/*
 * Carries out the kit's navigation requests on routers and desktop tabs. A request names the
 * widget it came from, and climbing that widget's parents finds the router, routed page or panel
 * page to act on. A page opened through pushPage answers through its result slot, which
 * deliverPageResult fills. The lock request reads a mark that markCoveredByLock leaves on the
 * routed page, so that one page is not covered twice at its start.
 */
#include "app/page_navigation.h"

#include <QApplication>

#include "app/app_state.h"
#include "app/bootstrap.h"
#include "app/lock_recovery.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app/shell_actions.h"
#include "common/widgets/desktop_page_panel.h"
#include "features/lock/app_lock_dialog.h"
#include "features/lock/lock_passcode.h"
#include "platform/window_manager.h"

namespace kelvaro::app {

namespace {

template <class T>
T *ancestorOf(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto *found = qobject_cast<T *>(w)) return found;
    }
    return nullptr;
}

// The panel page that hosts the widget; none outside the panel.
PagePanelScope *hostingPanelPage(QWidget *widget) {
    // A scope outside a DesktopShell is treated as none, so closing and relabelling touch the
    // shell's pages alone.
    PagePanelScope *scope = panelScopeOf(widget);
    return scope != nullptr && ancestorOf<DesktopShell>(scope) != nullptr ? scope : nullptr;
}

}  // namespace

// The front navigator stands in for a null widget alone; a widget outside any router gives null.
// pushPage, goToLoginScreen and resetApp then fall back themselves, while closeHostingPage gives
// up.
Router *hostingRouter(QWidget *widget) {
    if (Router *router = ancestorOf<Router>(widget)) return router;
    return widget == nullptr ? currentNavigator() : nullptr;
}

RoutePage *hostingRoutePage(QWidget *widget) {
    return ancestorOf<RoutePage>(widget);
}

bool ShellNavigation::desktopMode() const {
    return appState().multiWindowMode;
}

bool ShellNavigation::openDesktopPage(QWidget *from, const DesktopPageRequest &request) {
    return !openNamedPage(from, request.title, request.routeName, request.iconKind, request.iconValue,
                          request.query)
                .isEmpty();
}

bool ShellNavigation::pushPage(QWidget *from, const QString &routeName, const PageQuery &query,
                               PageCallbacks callbacks) {
    // The control that had the keyboard leaves it behind with its page.
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    Router *router = hostingRouter(from);
    if (router == nullptr) router = currentNavigator();
    RoutePage *ownerPage = hostingRoutePage(from);
    if (router == nullptr || !router->pushNamed(routeName, query)) return false;
    // The push has made the new page the router's current one; the callbacks are hung on it here.
    RoutePage *opened = router->currentRoute();
    if (opened == nullptr) return false;
    opened->resultSlot.set(std::move(callbacks.onResult), from);
    opened->onClosed = std::move(callbacks.onClosed);
    // A page that opened another and closes first takes its wait along.
    if (ownerPage != nullptr && ownerPage != opened) {
        // Without the drop, the opened page could still answer a page that has closed.
        QPointer<RoutePage> guard(opened);
        QObject::connect(ownerPage, &RoutePage::closed, opened, [guard] {
            if (guard) guard->resultSlot.drop();
        });
    }
    return true;
}

bool ShellNavigation::deliverPageResult(QWidget *page, const QVariant &result) {
    RoutePage *route = hostingRoutePage(page);
    return route != nullptr && route->resultSlot.deliver(result);
}

bool ShellNavigation::closeHostingPage(QWidget *from) {
    Router *router = hostingRouter(from);
    if (router == nullptr) return false;
    // Inner pages go first: with two pages on a panel page's router, this call pops one, and the
    // next, at the first page, closes the panel page. The desk itself is never closed this way.
    if (router->canPop()) return router->pop();
    PagePanelScope *scope = hostingPanelPage(from);
    DesktopPagePanel *panel = desktopPanelOf(from);
    if (scope == nullptr || panel == nullptr || scope->name() == QLatin1String(kDesktopPageName))
        return false;
    panel->closeDesktopPage(scope->name());
    return true;
}

void ShellNavigation::relabelHostingPage(QWidget *from, const QString &title, const QString &iconValue,
                                         const QString &iconKind) {
    PagePanelScope *scope = hostingPanelPage(from);
    DesktopPagePanel *panel = desktopPanelOf(from);
    // The desk keeps its own caption.
    if (scope == nullptr || panel == nullptr || scope->name() == QLatin1String(kDesktopPageName)) return;
    panel->updateDesktopPage(scope->name(), title, iconValue, iconKind);
}

// The member hides the free function of the same name, so the call spells out its namespace; a
// plain call would look up this method instead. resetApp below does the same.
void ShellNavigation::goToLoginScreen(QWidget *from, const PageQuery &query) {
    Router *router = hostingRouter(from);
    ::kelvaro::app::goToLoginScreen(router ? router : currentNavigator(), query);
}

void ShellNavigation::resetApp(QWidget *from) {
    Router *router = hostingRouter(from);
    ::kelvaro::app::resetApp(router ? router : currentNavigator());
}

void ShellNavigation::setTaskbarShown(QWidget *from, bool shown) {
    // RootView builds the taskbar in multi-window mode alone.
    if (!appState().multiWindowMode) return;
    DesktopPagePanel *panel = desktopPanelOf(from);
    if (panel == nullptr) return;
    if (shown) {
        panel->showTaskbar();
    } else {
        panel->hideTaskbar();
    }
}

namespace {
const char *const kCoveredByLock = "coveredByLock";
}

void markCoveredByLock(QWidget *routedPage) {
    if (RoutePage *page = hostingRoutePage(routedPage)) page->setProperty(kCoveredByLock, true);
}

bool ShellNavigation::showAppLock(QWidget *from, const AppLockRequest &request) {
    QWidget *window = from ? from->window() : nullptr;
    if (window == nullptr) return false;
    // The page was covered from its first frame: that lock was this request's.
    if (RoutePage *page = hostingRoutePage(from); page && page->property(kCoveredByLock).toBool()) {
        // The mark is good for one request: this one is turned down, and the next is judged by the
        // checks below.
        page->setProperty(kCoveredByLock, false);
        return false;
    }
    // One lock at a time over the window.
    if (lock::standingAppLock(window) != nullptr) return false;
    // A passcode nothing can match would lock the user out for good; start-up locks nothing then either.
    if (!lock::isUsableLockDigest(request.passcode)) return false;
    // The forgotten-passcode path: a login with a code (or, with no account kept, erasing the data).
    lock::AppLockOptions options;
    // Without services the lock still goes up, but with no recovery attached.
    if (AppServices *services = appServicesOf(window)) {
        QPointer<QWidget> host(window);
        // The account is looked up when this callback runs, not when the lock goes up, and the
        // window may be gone by then, hence the guarded pointer.
        options.recovery = [services, host] { return makeLockRecovery(*services, host); };
    }
    lock::showAppLock(window, lock::initAppLockState(request.biometricsAllowed, request.passcode, request.picture),
                      std::move(options));
    return true;
}

void ShellNavigation::closeApplication() {
    RootView *root = rootViewOf(nullptr);
    if (root != nullptr && root->windowManager() != nullptr) root->windowManager()->destroy();
}

// Constructed at the first call and kept until the process ends.
ShellNavigation &shellNavigation() {
    static ShellNavigation navigation;
    return navigation;
}

}  // namespace kelvaro::app
