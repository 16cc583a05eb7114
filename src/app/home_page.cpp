/*
 * Builds the home page: the desk from makeHomePage is wrapped in a view and then in a frame, with
 * callbacks that join them to the shell. State flows from the desk's holder through
 * followHomeState to the view and the frame; user actions go back as events added to the holder or
 * as calls on the night reveal. These callbacks run long after the page is made, so they reach the
 * holder and the widgets through guarded pointers.
 */
#include "app/home_page.h"

#include <QPointer>
#include <QTimer>

#include "app/app_services.h"
#include "app/feature_pages.h"
#include "app/page_navigation.h"
#include "app/routes.h"
#include "app/screen_context.h"
#include "app/shell_actions.h"
#include "common/app_folders.h"
#include "common/widgets/night_mode_reveal.h"
#include "features/home/home_desk_view.h"
#include "features/home/home_page_frame.h"
#include "features/main/home_page.h"

namespace kelvaro::app {

namespace {

// An unknown count stays unknown instead of turning into 0. A known one is held to the range of
// int before the cast: 3000000000 becomes 2147483647.
std::optional<int> countOf(const std::optional<std::int64_t> &value) {
    if (!value) return std::nullopt;
    return int(std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The desk's state on the frame and the view: the door, the header and the drawer's account.
void followHomeState(home::HomePageFrame *frame, home::HomeDeskView *view, main::HomeHolder *holder) {
    const main::HomeState &s = holder->state();
    if (s.account) view->setAccount(*s.account);
    view->setCounts(countOf(s.unreadConversations), countOf(s.rentDueCount), countOf(s.notesAndTasks));
    // Statuses other than open and door move an existing door to opening but make none: a frame
    // whose door() is null is then left as it is.
    if (!s.openDoor) {
        frame->setDoor(home::DoorState::none);
    } else if (s.status == main::HomeStatus::open) {
        frame->setDoor(home::DoorState::closed);
    } else if (s.status == main::HomeStatus::door || frame->door() != nullptr) {
        frame->setDoor(home::DoorState::opening);
    }
}

}  // namespace

QWidget *makeHomeDeskPage(AppServices &services, bool openDoor) {
    // The menu's callback keeps this pointer, so the services have to outlive the page.
    AppServices *app = &services;
    auto *desk = qobject_cast<main::HomePage *>(makeHomePage(services, openDoor));
    if (desk == nullptr) return nullptr;
    QPointer<main::HomeHolder> holder(desk->holder());

    home::AccountMenuServices menu;
    menu.localStore = &services.localStore;
    menu.socketHolder = &services.socketHolder;
    menu.hasChannel = [app] { return app->myChannel.has_value(); };
    menu.assetsRoot = assetsFolder();
    menu.identityCheck = screenContext(services)->dialogs.identityCheck;
    auto *view = new home::HomeDeskView(desk, std::move(menu), home::HomeDeskHooks{});
    auto *frame = new home::HomePageFrame(view);
    // The desk's reveal runs the switch, its circle growing from the drawer's toggle.
    QPointer<NightModeReveal> night(desk->nightReveal());
    home::HomeDeskHooks hooks;
    hooks.toggleNightMode = [night](QWidget *toggle) {
        if (!night) return;
        night->setToggle(toggle);
        night->toggle();
    };
    hooks.switchRunning = [night] { return night && night->busy(); };
    hooks.reload = [holder] {
        if (holder) holder->add(main::HomeReloadRequested{});
    };
    hooks.statusCleared = [holder] {
        if (holder) holder->add(main::HomeStatusCleared{});
    };
    view->setHooks(std::move(hooks));
    QPointer<home::HomePageFrame> f(frame);
    QPointer<home::HomeDeskView> v(view);
    QObject::connect(holder.data(), &StateHolderBase::stateChanged, frame, [f, v, holder] {
        if (f && v && holder) followHomeState(f, v, holder);
    });
    // The signal reports later changes; this call shows the state the holder already has.
    followHomeState(frame, view, holder);
    // The back action at the desk's first page asks whether to leave.
    QTimer::singleShot(0, frame, [f] {
        // Looked up one turn of the event loop later: the frame has no parent while this function
        // runs, and the search for the RoutePage climbs the parents.
        if (RoutePage *route = hostingRoutePage(f))
            route->willPop = [f] {
                if (f) f->confirmExit();
                return false;
            };
    });
    return frame;
}

}  // namespace kelvaro::app
