#include "app/home_page.h"

#include <QPointer>
#include <QTimer>

#include "app/app_services.h"
#include "app/page_navigation.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app/shell_actions.h"
#include "app/stand_in_desk.h"
#include "common/app_folders.h"
#include "data/sync/account_scope.h"
#include "features/home/home_desk_view.h"
#include "features/home/home_page_frame.h"

namespace kelvaro::app {

QWidget *makeHomePage(AppServices &services, bool openDoor) {
    AppServices *app = &services;
    home::AccountMenuServices menu;
    menu.localStore = &services.localStore;
    menu.socketHolder = &services.socketHolder;
    menu.hasChannel = [app] { return app->channel.has_value(); };
    menu.assetsRoot = assetsFolder();

    QWidget *wall = makeStandInDesk(services);
    auto *view = new home::HomeDeskView(wall, std::move(menu), home::HomeDeskHooks{});
    auto *frame = new home::HomePageFrame(view);
    auto *night = new NightModeSwitch(view, frame);
    QPointer<home::HomeDeskView> v(view);
    home::HomeDeskHooks hooks;
    hooks.toggleNightMode = [night](QWidget *) { night->toggleNightMode(); };
    hooks.switchRunning = [night] { return night->running(); };
    hooks.reload = [v, app] {
        if (v) v->setAccount(sync::currentAccountScope(app->localStore));
    };
    view->setHooks(std::move(hooks));
    view->setAccount(sync::currentAccountScope(services.localStore));
    (void)openDoor;
    // The back action at the desk's first page asks whether to leave.
    QPointer<home::HomePageFrame> f(frame);
    QTimer::singleShot(0, frame, [f] {
        if (RoutePage *route = hostingRoutePage(f))
            route->willPop = [f] {
                if (f) f->confirmExit();
                return false;
            };
    });
    return frame;
}

}  // namespace kelvaro::app
