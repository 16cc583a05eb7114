/*
 * Builds the widget for the route `main` and ties its pieces together with callbacks. The desk
 * goes into a view and the view into a frame, which is what the route gets. State flows outwards:
 * a stateChanged of the holder copies the account, the counts and the door onto view and frame.
 * Requests flow back as events added to the holder. Callbacks that may outlive a widget hold it
 * through a QPointer and do nothing, or answer false, once it has gone.
 */
#include "features/main/home_desk_page.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "common/app_folders.h"
#include "common/navigation.h"
#include "common/widgets/night_mode_reveal.h"
#include "data/sync/channel_service.h"
#include "features/main/home_desk_view.h"
#include "features/main/home_page.h"
#include "features/main/home_page_frame.h"

namespace kelvaro::main {

namespace {

// Clamps instead of wrapping: 3000000000 becomes 2147483647, where a bare cast would give a
// negative count. An absent count stays absent.
std::optional<int> countOf(const std::optional<std::int64_t> &value) {
    if (!value) return std::nullopt;
    return int(
        std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The desk's state on the frame and the view: the door, the header and the drawer's account.
void followHomeState(HomePageFrame *frame, HomeDeskView *view, HomeHolder *holder) {
    const HomeState &s = holder->state();
    // Until there is an account the view keeps the one it has, while absent counts are passed on
    // and clear theirs.
    if (s.account) view->setAccount(*s.account);
    view->setCounts(countOf(s.unreadConversations), countOf(s.rentDueCount), countOf(s.notesAndTasks));
    if (!s.openDoor) {
        frame->setDoor(DoorState::none);
    } else if (s.status == HomeStatus::open) {
        frame->setDoor(DoorState::closed);
    } else if (s.status == HomeStatus::door || frame->door() != nullptr) {
        // A door already on the frame goes to opening on any status but open. With no door there,
        // the status has to be door itself, so a later status does not bring one up over an
        // uncovered desk.
        frame->setDoor(DoorState::opening);
    }
}

// Opens the route over the page and waits until it has closed; false when it could not open.
QCoro::Task<bool> openAndWaitFrom(QPointer<QWidget> page, QString route, PageQuery query) {
    // The page may have gone before the call. The arguments are taken by value because the
    // coroutine outlives its caller's references once it first waits.
    if (!page) co_return false;
    // Shared with the callback, which may still run after this coroutine has ended because the
    // page went away.
    auto closed = std::make_shared<bool>(false);
    PageCallbacks callbacks;
    callbacks.onClosed = [closed] { *closed = true; };
    if (!openPage(page, route, query, std::move(callbacks))) co_return false;
    while (!*closed && page) co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    // Also reached when the page vanished during the wait, so true means that the route was
    // opened. The flag is read every 100 ms, so the answer can lag the closing by about that much.
    co_return true;
}

QCoro::Task<> fetchChannelInto(ScreenContextRef context) {
    // A local of the coroutine, so the service lives until the fetch has ended. The caller drops
    // the task, so a failed read has to be caught and logged here; no one awaits it.
    sync::ChannelService channel(*context->hub, *context->local, context->myChannel);
    try {
        auto fetch = channel.fetchMyChannel();
        co_await std::move(fetch);
    } catch (const std::exception &e) {
        qWarning().noquote() << "channel: the record did not read:" << e.what();
    }
}

// The desk over its own holder.
HomePage *makeHomePage(const ScreenContextRef &context, const HomeShellHooks &shell, bool openDoor) {
    HomeServices s = homeServices(*context->local, *context->hub, *context->emitter);
    s.settingsChanged = context->settingsChanged;
    s.fetchMyChannel = [context] { fetchChannelInto(context); };
    s.takeStartLink = shell.takeStartLink;
    binders::BindersServices b =
        binders::bindersServices(*context->local, *context->hub, *context->emitter, context->settingsChanged);
    HomePageHooks hooks;
    hooks.wall.downloadUpdate = shell.downloadUpdate;
    hooks.wall.loadFile = context->images;
    // Through the shell: one lock at a time, and none again on a desk covered from its first frame.
    hooks.showLock = [](QWidget *page, const db::Settings &settings) {
        // Stays empty when the page is no HomePage, when no account is loaded yet or when the
        // account has no image.
        QString picture;
        if (auto *home = qobject_cast<HomePage *>(page); home && home->holder()->state().account)
            picture = home->holder()->state().account->account.image.value_or(QString());
        ::kelvaro::showAppLock(page, AppLockRequest{settings.lockPassword.value_or(QString()),
                                                    settings.canUnlockUsingFingerprint, picture});
    };
    // The page is made first: the navigation hooks open routes over it.
    auto page = std::make_shared<QPointer<QWidget>>();
    // The services must be complete before HomePage takes them, yet this one and the next need the
    // page. Both capture a shared pointer that is still empty here and is filled right after
    // construction; a call before that opens nothing and gives false.
    s.openAndWait = [page](QString route, PageQuery query) { return openAndWaitFrom(*page, route, query); };
    s.performStartLink = [page, perform = shell.performStartLink](const QString &link) {
        if (*page && perform) perform(*page, link);
    };
    auto *home = new HomePage(std::move(s), std::move(b), std::move(hooks), openDoor);
    *page = home;
    QPointer<HomePage> guard(home);
    if (context->followRefresh)
        context->followRefresh(home, [guard] {
            if (guard) guard->holder()->add(HomeReloadRequested{});
        });
    return home;
}

}  // namespace

QWidget *makeHomeDeskPage(const ScreenContextRef &context, const HomeShellHooks &shell, bool openDoor) {
    HomePage *desk = makeHomePage(context, shell, openDoor);
    QPointer<HomeHolder> holder(desk->holder());

    AccountMenuServices menu;
    menu.localStore = context->local;
    menu.socketHolder = shell.socketHolder;
    // Asked anew at each call, so a channel that is fetched after the menu services were made
    // still counts.
    menu.hasChannel = [context] { return context->myChannel != nullptr && context->myChannel->has_value(); };
    menu.assetsRoot = assetsFolder();
    menu.identityCheck = context->dialogs.identityCheck;
    auto *view = new HomeDeskView(desk, std::move(menu), HomeDeskHooks{});
    auto *frame = new HomePageFrame(view);
    // The desk's reveal runs the switch, its circle growing from the drawer's toggle.
    QPointer<NightModeReveal> night(desk->nightReveal());
    HomeDeskHooks hooks;
    hooks.toggleNightMode = [night](QWidget *toggle) {
        if (!night) return;
        // Set before the switch starts, so that the circle grows from the toggle tapped this time.
        night->setToggle(toggle);
        night->toggle();
    };
    hooks.switchRunning = [night] { return night && night->busy(); };
    hooks.reload = [holder] {
        if (holder) holder->add(HomeReloadRequested{});
    };
    hooks.statusCleared = [holder] {
        if (holder) holder->add(HomeStatusCleared{});
    };
    view->setHooks(std::move(hooks));
    QPointer<HomePageFrame> f(frame);
    QPointer<HomeDeskView> v(view);
    QObject::connect(holder.data(), &StateHolderBase::stateChanged, frame, [f, v, holder] {
        if (f && v && holder) followHomeState(f, v, holder);
    });
    // Connecting does not replay a state the holder already has, so the first one is applied by
    // hand.
    followHomeState(frame, view, holder);
    // The back action at the desk's first page asks whether to leave.
    if (context->guardExits) {
        context->guardExits(frame,
                            [f] {
                                if (f) f->confirmExit();
                                return false;
                            },
                            {});
    }
    return frame;
}

void registerRoutes(RouteTable &routes, const ScreenContextRef &context, HomeShellHooks shell) {
    routes.add(QStringLiteral("main"), [context, shell](const RouteArgument &argument) -> QWidget * {
        // An argument that is absent or not a bool opens the desk without a door; std::get alone
        // would throw on another type.
        const bool openDoor = std::holds_alternative<bool>(argument) && std::get<bool>(argument);
        return makeHomeDeskPage(context, shell, openDoor);
    });
}

}  // namespace kelvaro::main
