/*
 * Builds the page shown while the local store is not open and carries out its one action. The
 * failure recorded on the store picks the page's kind, and the kind picks the action: open the
 * same store again, or move it aside first and then take the same opening path. Either way a
 * successful run ends with the router that hosts the page going to the splash route.
 */
#include "app/splash/store_recovery.h"

#include <QDateTime>
#include <QDebug>
#include <exception>
#include <memory>

#include "app/app_services.h"
#include "app/bootstrap.h"
#include "app/routes.h"
#include "features/splash/splash_page.h"
#include "platform/device_description.h"

namespace kelvaro::app {

namespace {

// Starts at the widget itself and climbs its parents; a null widget or a tree without a router
// gives null, with no fallback to another router.
Router *routerOf(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto *router = qobject_cast<Router *>(w)) return router;
    }
    return nullptr;
}

}  // namespace

// The address and the page pointer are taken by value because the coroutine still uses them after
// it has been suspended.
QCoro::Task<bool> startOverWithNewStore(AppServices *services, QString baseAddress, QPointer<QWidget> page) {
    try {
        sync::moveLocalStoreAside(services->localStore, QDateTime::currentDateTime());
    } catch (const std::exception &e) {
        qWarning().noquote() << "the damaged store was not moved aside:" << e.what();
        // Stops before the opening, so a store that could not be moved is not opened by this
        // action.
        co_return false;
    }
    // The same opening as at start-up, so the live-update session is made with the new store.
    co_return co_await openStoreAgain(services, std::move(baseAddress), std::move(page));
}

QCoro::Task<bool> openStoreAgain(AppServices *services, QString baseAddress, QPointer<QWidget> page) {
    const platform::DeviceDescription device = co_await platform::describeDevice();
    const Json description = makeClientDescription(device);
    co_await startSession(*services, description, baseAddress);
    // Success is read from the store itself, since the session start hands back nothing here.
    if (!services->localStore.isOpen()) co_return false;
    // The page may have been destroyed during the waits above; the pointer is then null, no router
    // is found and the answer is false although the store is open.
    Router *router = routerOf(page.data());
    if (router == nullptr) co_return false;
    router->go(routeLocation(router->kind(), QStringLiteral("splash")));
    co_return true;
}

QWidget *makeStoreFailurePage(AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    const QString base = baseAddress;
    splash::StoreFailureKind kind = splash::StoreFailureKind::damaged;
    switch (services.localStore.openFailure) {
        case sync::StoreOpenFailure::noRoomOnDisk:
            kind = splash::StoreFailureKind::noRoomOnDisk;
            break;
        case sync::StoreOpenFailure::unreadableVersion:
            kind = splash::StoreFailureKind::versionUnreadable;
            break;
        // Both keep the preset `damaged` kind, so the page offers to start over with a new store.
        case sync::StoreOpenFailure::none:
        case sync::StoreOpenFailure::damaged:
            break;
    }
    // The action needs the page it sits on; the page is made with the action.
    auto self = std::make_shared<QPointer<QWidget>>();
    std::function<QCoro::Task<bool>()> action;
    if (kind == splash::StoreFailureKind::noRoomOnDisk) {
        // Nothing is damaged: once there is room, the same store opens.
        action = [app, base, self] { return openStoreAgain(app, base, *self); };
    } else {
        action = [app, base, self] { return startOverWithNewStore(app, base, *self); };
    }
    // The holder is filled only once the constructor has returned; the action reads it when it
    // runs, not when it is made.
    auto *page = new splash::StoreFailurePage(std::move(action), kind);
    *self = page;
    return page;
}

}  // namespace kelvaro::app
