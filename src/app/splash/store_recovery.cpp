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

Router *routerOf(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto *router = qobject_cast<Router *>(w)) return router;
    }
    return nullptr;
}

}  // namespace

QCoro::Task<bool> startOverWithNewStore(AppServices *services, QString baseAddress, QPointer<QWidget> page) {
    try {
        sync::moveLocalStoreAside(services->localStore, QDateTime::currentDateTime());
    } catch (const std::exception &e) {
        qWarning().noquote() << "the damaged store was not moved aside:" << e.what();
        co_return false;
    }
    // The same opening as at start-up, so the live-update session is made with the new store.
    const platform::DeviceDescription device = co_await platform::describeDevice();
    const Json description = makeClientDescription(device);
    co_await startSession(*services, description, baseAddress);
    if (!services->localStore.isOpen()) co_return false;
    Router *router = routerOf(page.data());
    if (router == nullptr) co_return false;
    router->go(routeLocation(router->kind(), QStringLiteral("splash")));
    co_return true;
}

QWidget *makeStoreFailurePage(AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    const QString base = baseAddress;
    // The action needs the page it sits on; the page is made with the action.
    auto self = std::make_shared<QPointer<QWidget>>();
    auto *page =
        new splash::StoreFailurePage([app, base, self] { return startOverWithNewStore(app, base, *self); });
    *self = page;
    return page;
}

}  // namespace kelvaro::app
