#include "app/screen_context.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/page_navigation.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app/shell_routes.h"
#include "app/viewer_wiring.h"
#include "common/config.h"
#include "common/kit_host.h"
#include "common/widgets/identity_sheet.h"
#include "common/widgets/toast.h"
#include "data/sync/account_service.h"
#include "features/shared/listing/public_link_sheet.h"

namespace kelvaro::app {
namespace {

// The dialogs capture the container, never the context: the context is the container's.
ScreenDialogs makeDialogs(AppServices &services) {
    AppServices *app = &services;
    ScreenDialogs d;
    d.identityCheck = [app](QWidget *from, const db::User &account, std::function<void()> onVerified) {
        auto sheet = std::make_shared<IdentityVerificationSheet>();
        initVerifyIdentityDialog(*sheet, std::move(onVerified), account.mobile.value_or(QString()));
        auto accounts = std::make_shared<sync::AccountService>(app->hub.apiClient(), app->localStore);
        sheet->verify = [accounts](QString mobile, QString code) -> QCoro::Task<int> {
            auto check = accounts->verifyNationalCode(mobile, code);
            const int result = co_await std::move(check);
            co_return result;
        };
        sheet->showToast = [](const QString &text, bool error) { showToast(text, error); };
        showIdentityVerificationSheet(from, std::move(sheet));
    };
    d.channelPost = [app](QWidget *from, const db::FileItem &item, const sync::AccountScope &scope,
                          std::function<void()> done) {
        postFileToChannel(from, item, scope, listingSheetServices(*app), std::move(done));
    };
    d.publicLinkPanel = [app](QWidget *from, const db::FileItem &item, const sync::AccountScope &scope) {
        openPublicLinkPanel(from, item, scope, listingSheetServices(*app), config::siteAddress());
    };
    d.privateLinkDialog = [app](QWidget *from, const db::FileItem &item, const sync::AccountScope &scope) {
        openPrivateLinkDialog(from, item, scope, listingSheetServices(*app), config::siteAddress());
    };
    // From the file card's "مشخصات آگهی" and from the public link sheet of a file already on the
    // channel; neither waits for it to finish.
    d.adEditor = [app](QWidget *from, const db::FileItem &item, const sync::AccountScope &scope) {
        openAdEditor(makeAdEditorSheet(scope, item), from, listingSheetServices(*app));
    };
    return d;
}

}  // namespace

ScreenContextRef screenContext(AppServices &services) {
    if (services.screenContext) return services.screenContext;
    auto context = std::make_shared<ScreenContext>();
    context->local = &services.localStore;
    context->hub = &services.hub;
    context->emitter = &services.socketHolder.emitter();
    context->players = services.players.get();
    context->recorder = services.recorder.get();
    context->images = services.images.loader();
    context->viewerMedia = viewerMediaFor(services);
    context->network = &services.network;
    context->myChannel = &services.myChannel;
    AppServices *app = &services;
    context->settingsChanged = [app](const db::Settings &row) { publishSettings(*app, row); };
    context->navigation = kitHost().navigation;
    context->share = kitHost().share;
    context->toast = [](const QString &text, bool error) { showToast(text, error); };
    context->dialogs = makeDialogs(services);
    context->currentSettings = [] { return appState().appSettings; };
    context->settingsService = [app] { return app->settingsService(); };
    context->socketConnected = [app] { return sync::isSocketConnected(app->socketHolder); };
    context->takeResultSlot = [](QWidget *page) -> PageResultCallback {
        RoutePage *route = page != nullptr ? hostingRoutePage(page) : nullptr;
        return route ? route->resultSlot.take() : PageResultCallback{};
    };
    context->openCropper = openImageCropper;
    context->followRefresh = [](QWidget *page, std::function<void()> refreshed) {
        if (RootView *root = rootViewOf(page))
            QObject::connect(&root->refreshNotifier(), &AppRefreshNotifier::refreshed, page,
                             std::move(refreshed));
    };
    context->guardExits = [](QWidget *page, std::function<bool()> willPop, std::function<bool()> mayClose) {
        // After this turn: the page is placed in its route only once its builder returned.
        QPointer<QWidget> guard(page);
        QTimer::singleShot(0, page, [guard, willPop = std::move(willPop), mayClose = std::move(mayClose)] {
            if (RoutePage *route = hostingRoutePage(guard)) {
                if (willPop) route->willPop = willPop;
                if (mayClose) route->mayClose = mayClose;
            }
        });
    };
    services.screenContext = context;
    return context;
}

ListingSheetServices listingSheetServices(AppServices &services) {
    ListingSheetServices s;
    s.hub = &services.hub;
    s.local = &services.localStore;
    s.myChannel = &services.myChannel;
    s.dialogs = screenContext(services)->dialogs;
    return s;
}

}  // namespace kelvaro::app
