/*
 * Keeps the list of open desktop tabs and which one is in front. Each tab gets a router of its
 * own, whose location signal keeps the tab's path current until the tab is dropped. The front tab
 * is recorded twice, as activeId in the list and as a pointer in the shared state, so the
 * functions that change it set both before they notify.
 */
#include "app/desktop_tabs.h"

#include <algorithm>

#include "app/app_state.h"

namespace kelvaro::app {

DesktopTabs::DesktopTabs(QObject *parent) : QObject(parent) {}

DesktopTabs::~DesktopTabs() {
    for (auto &tab : tabs) {
        if (appState().activeDesktopTab == tab.get()) appState().activeDesktopTab = nullptr;
        // The listener holds a raw pointer to the tab, so it is cut before the router is deleted.
        QObject::disconnect(tab->locationListener);
        delete tab->router.data();
    }
}

DesktopTab *DesktopTabs::find(const QString &identifier) const {
    for (const auto &tab : tabs)
        if (tab->identifier == identifier) return tab.get();
    return nullptr;
}

void trackTabLocation(DesktopTab &tab) {
    if (!tab.router) return;
    // Stays valid while the vector grows, since the tabs are held by unique_ptr and do not move.
    DesktopTab *t = &tab;
    const auto update = [t] {
        if (t->closed || !t->router) return;
        t->currentPath = t->router->currentPath();
        // For the main tab, the path "/" against the initial "/main" gives false; it turns true
        // once the router reports "/main".
        t->onInitialPage = t->currentPath == pathOfLocation(t->initialLocation);
    };
    tab.locationListener =
        QObject::connect(tab.router.data(), &Router::locationChanged, tab.router.data(), update);
    // The router has already made its first page: the main tab stands at "/" and is not on "/main" yet.
    update();
}

void initDesktopTab(DesktopTab &tab, const QString &currentPath, const QString &iconValue,
                    const QString &identifier, const QString &initialLocation, const QString &title,
                    const QString &iconKind) {
    tab.closed = false;
    tab.onInitialPage = true;
    tab.identifier = identifier;
    tab.title = title;
    tab.iconKind = iconKind;
    tab.iconValue = iconValue;
    tab.initialLocation = initialLocation;
    tab.currentPath = currentPath;
    tab.secondFlag = false;
    tab.router = buildRoutes(initialLocation, identifier);
    // Runs last, since it reads the router and initialLocation, and replaces the path and flag set
    // above with the router's own.
    trackTabLocation(tab);
}

std::unique_ptr<DesktopTab> makeMainDesktopTab() {
    auto tab = std::make_unique<DesktopTab>();
    initDesktopTab(*tab, QStringLiteral("/"), QString(), QString::fromLatin1(kMainTabId),
                   QStringLiteral("/main"), QStringLiteral("دسکتاپ"), QStringLiteral("Desktop"));
    return tab;
}

namespace {
void dropTab(DesktopTab &tab) {
    tab.closed = true;
    QObject::disconnect(tab.locationListener);
    if (appState().activeDesktopTab == &tab) appState().activeDesktopTab = nullptr;
    // Deletion waits for the event loop, so a close asked for from one of the router's pages does
    // not destroy it in the middle of that call. The tab is freed earlier, which is why its
    // listener is cut first.
    if (tab.router) tab.router->deleteLater();
}
}  // namespace

void initDesktopTabs(DesktopTabs &tabs) {
    for (auto &tab : tabs.tabs) dropTab(*tab);
    // The counter is not reset, so identifiers of dropped tabs do not come back.
    tabs.tabs.clear();
    tabs.tabs.push_back(makeMainDesktopTab());
    tabs.activeId = QString::fromLatin1(kMainTabId);
    appState().activeDesktopTab = tabs.mainTab();
    tabs.notify();
}

DesktopTab *openDesktopTab(DesktopTabs &tabs, const QString &location, const QString &title,
                           const QString &routeName, const QString &iconKind, const QString &iconValue,
                           const std::function<void()> &callback) {
    // With route name "orders" and counter 3 this gives "orders_3", and the next tab gets 4, so
    // opening a route twice makes two tabs.
    const QString identifier = routeName + QLatin1Char('_') + QString::number(tabs.counter);
    tabs.counter += 1;
    auto tab = std::make_unique<DesktopTab>();
    initDesktopTab(*tab, pathOfLocation(location), iconValue, identifier, location, title, iconKind);
    DesktopTab *opened = tab.get();
    tabs.tabs.push_back(std::move(tab));
    tabs.activeId = identifier;
    appState().activeDesktopTab = opened;
    tabs.notify();
    if (callback) callback();
    return opened;
}

void selectDesktopTab(DesktopTabs &tabs, const QString &identifier) {
    DesktopTab *tab = tabs.find(identifier);
    if (tab == nullptr) return;
    tab->closed = false;
    tabs.activeId = identifier;
    appState().activeDesktopTab = tab;
    tabs.notify();
}

void closeDesktopPage(DesktopTabs &tabs, const QString &identifier) {
    // The main tab cannot be closed, so there is one to fall back on below.
    if (identifier == QLatin1String(kMainTabId)) return;
    const auto it = std::find_if(tabs.tabs.begin(), tabs.tabs.end(),
                                 [&](const auto &t) { return t->identifier == identifier; });
    if (it == tabs.tabs.end()) return;
    if ((*it)->router) {
        RoutePage *top = (*it)->router->currentRoute();
        // The page on top may refuse, and the tab then stays untouched.
        if (top && top->mayClose && !top->mayClose()) return;
    }
    // Must be worked out before dropTab, which clears the shared pointer when it points at this
    // tab.
    const bool wasFront = tabs.activeId == identifier || appState().activeDesktopTab == it->get();
    dropTab(**it);
    tabs.tabs.erase(it);
    if (wasFront) {
        tabs.activeId = QString::fromLatin1(kMainTabId);
        appState().activeDesktopTab = tabs.mainTab();
    }
    tabs.notify();
}

}  // namespace kelvaro::app
