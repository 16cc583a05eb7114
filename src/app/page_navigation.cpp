#include "app/page_navigation.h"

#include <QApplication>

#include "app/app_state.h"
#include "app/desktop_tabs.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app/shell_actions.h"
#include "common/widgets/desktop_page_panel.h"

namespace kelvaro::app {

namespace {

template <class T>
T *ancestorOf(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto *found = qobject_cast<T *>(w)) return found;
    }
    return nullptr;
}

DesktopTab *tabOfRouter(DesktopTabs *tabs, Router *router) {
    if (tabs == nullptr || router == nullptr) return nullptr;
    for (const auto &tab : tabs->tabs)
        if (tab->router.data() == router) return tab.get();
    return nullptr;
}

}  // namespace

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
    // A page in the kit's panel opens its sibling there.
    if (auto *shell = ancestorOf<DesktopShell>(from)) {
        if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
        shell->panel().addDesktopPage(QLatin1Char('/') + request.routeName, request.query, request.iconValue,
                                      request.iconKind, request.title, request.routeName);
        return true;
    }
    return openNamedPage(from, request.title, request.routeName, request.iconKind, request.iconValue,
                         request.query) != nullptr;
}

bool ShellNavigation::pushPage(QWidget *from, const QString &routeName, const PageQuery &query,
                               PageCallbacks callbacks) {
    Router *router = hostingRouter(from);
    if (router == nullptr || !router->pushNamed(routeName, query)) return false;
    RoutePage *opened = router->currentRoute();
    if (opened == nullptr) return false;
    opened->resultSlot.set(std::move(callbacks.onResult));
    opened->onClosed = std::move(callbacks.onClosed);
    return true;
}

bool ShellNavigation::deliverPageResult(QWidget *page, const QVariant &result) {
    RoutePage *route = hostingRoutePage(page);
    return route != nullptr && route->resultSlot.deliver(result);
}

bool ShellNavigation::closeHostingPage(QWidget *from) {
    Router *router = hostingRouter(from);
    if (router == nullptr) return false;
    if (router->canPop()) return router->pop();
    if (auto *scope = panelScopeOf(from); scope != nullptr && ancestorOf<DesktopShell>(from) != nullptr) {
        ancestorOf<DesktopShell>(from)->panel().closeDesktopPage(scope->name());
        return true;
    }
    DesktopTabs *tabs = desktopTabsOf(from);
    DesktopTab *tab = tabOfRouter(tabs, router);
    if (tab == nullptr || tab->identifier == QLatin1String(kMainTabId)) return false;
    closeDesktopPage(*tabs, tab->identifier);
    return true;
}

void ShellNavigation::relabelHostingPage(QWidget *from, const QString &title, const QString &iconValue,
                                         const QString &iconKind) {
    if (auto *shell = ancestorOf<DesktopShell>(from)) {
        if (PagePanelScope *scope = panelScopeOf(from))
            shell->panel().updateDesktopPage(scope->name(), title, iconValue, iconKind);
        return;
    }
    DesktopTabs *tabs = desktopTabsOf(from);
    DesktopTab *tab = tabOfRouter(tabs, hostingRouter(from));
    if (tab == nullptr || tab->identifier == QLatin1String(kMainTabId)) return;
    tab->title = title;
    tab->iconValue = iconValue;
    tab->iconKind = iconKind;
    tabs->notify();
}

ShellNavigation &shellNavigation() {
    static ShellNavigation navigation;
    return navigation;
}

}  // namespace kelvaro::app
