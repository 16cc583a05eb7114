#pragma once
// The shell's side of the navigation entry points: the routers and desktop tabs of the app,
// and the kit's page panel (DesktopShell) where a page stands in one.

#include "common/navigation.h"

namespace kelvaro::app {

class Router;
class RoutePage;

class ShellNavigation : public PageNavigation {
public:
    bool desktopMode() const override;
    bool openDesktopPage(QWidget *from, const DesktopPageRequest &request) override;
    bool pushPage(QWidget *from, const QString &routeName, const PageQuery &query,
                  PageCallbacks callbacks) override;
    bool deliverPageResult(QWidget *page, const QVariant &result) override;
    bool closeHostingPage(QWidget *from) override;
    void relabelHostingPage(QWidget *from, const QString &title, const QString &iconValue,
                            const QString &iconKind) override;
    void goToLoginScreen(QWidget *from, const PageQuery &query) override;
    void resetApp(QWidget *from) override;
    void setTaskbarShown(QWidget *from, bool shown) override;
    bool showAppLock(QWidget *from, const AppLockRequest &request) override;
    void closeApplication() override;
};

// Marks the routed page the lock already covered from its first frame: the page's own lock
// request then puts up no second one.
void markCoveredByLock(QWidget *routedPage);

// The one instance the shell hands the kit (KitHost::navigation) at start-up.
ShellNavigation &shellNavigation();

// The router and routed page that host the widget (the front navigator when it is in none).
Router *hostingRouter(QWidget *widget);
RoutePage *hostingRoutePage(QWidget *widget);

}  // namespace kelvaro::app
