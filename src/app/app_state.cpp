#include "app/app_state.h"

#include <QCoreApplication>

#include "app/routes.h"
#include "common/widgets/desktop_page_panel.h"

namespace kelvaro::app {

AppState &appState() {
    static AppState state = [] {
        AppState s;
        s.exitApplication = [](int code) { QCoreApplication::exit(code); };
        return s;
    }();
    return state;
}

FlagNotifier &signedOutFlag() {
    static FlagNotifier flag;
    return flag;
}

Router *desktopPageRouter(const QString &pageId) {
    AppState &s = appState();
    if (!s.desktopShell) return nullptr;
    DesktopTabHost *host = s.desktopShell->host(pageId);
    return host ? qobject_cast<Router *>(host->body()) : nullptr;
}

Router *deskRouter() {
    return desktopPageRouter(QString::fromLatin1(kDesktopPageName));
}

Router *currentNavigator() {
    AppState &s = appState();
    if (s.multiWindowMode) return s.desktopPanel ? desktopPageRouter(s.desktopPanel->currentTab()) : nullptr;
    return s.appRouter.data();
}

QWidget *currentPage() {
    Router *router = currentNavigator();
    if (router == nullptr) return nullptr;
    QWidget *page = router->currentPage();
    if (page == nullptr || !page->isVisible()) return nullptr;
    return page;
}

}  // namespace kelvaro::app
