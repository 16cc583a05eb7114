#include "app/app_state.h"

#include <QCoreApplication>

#include "app/desktop_tabs.h"
#include "app/routes.h"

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

Router *currentNavigator() {
    AppState &s = appState();
    if (s.multiWindowMode) return s.activeDesktopTab ? s.activeDesktopTab->router.data() : nullptr;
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
