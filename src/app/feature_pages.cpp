#include "app/feature_pages.h"

#include <QDebug>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/home_page.h"
#include "app/lock_recovery.h"
#include "app/page_navigation.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app/screen_context.h"
#include "app/shell_actions.h"
#include "app/viewer_wiring.h"
#include "common/widgets/desktop_page_panel.h"
#include "data/sync/account_scope.h"
#include "data/sync/channel_service.h"
#include "data/sync/contact_service.h"
#include "common/config.h"
#include "common/widgets/identity_sheet.h"
#include "common/widgets/toast.h"
#include "data/sync/store_access.h"
#include "data/sync/vocabulary_services.h"
#include "common/app_folders.h"
#include "features/colleagues/register_routes.h"
#include "features/chat_list/register_routes.h"
#include "features/contact_list/register_routes.h"
#include "features/desktop/quick_search.h"
#include "features/device_list/register_routes.h"
#include "features/file/register_routes.h"
#include "features/file/file_editor_state.h"
#include "features/filter/register_routes.h"
#include "features/file_details/register_routes.h"
#include "features/file_list/register_routes.h"
#include "features/file_log/register_routes.h"
#include "features/file_note/register_routes.h"
#include "features/message_list/register_routes.h"
#include "features/match_filter/register_routes.h"
#include "features/district/register_routes.h"
#include "features/hashtag/register_routes.h"
#include "features/agent/register_routes.h"
#include "features/my_agency/register_routes.h"
#include "features/friend/register_routes.h"
#include "features/image_cropper/image_cropper_page.h"
#include "features/instagram/register_routes.h"
#include "features/initial_sync/initial_sync_page.h"
#include "features/kelvaro/kelvaro_page.h"
#include "features/kelvaro_create/register_routes.h"
#include "features/kelvaro_select/register_routes.h"
#include "features/lock/app_lock_dialog.h"
#include "features/lock/register_routes.h"
#include "features/sms_provider/register_routes.h"
#include "features/settings/appearance_page.h"
#include "features/settings/form_customization_page.h"
#include "features/settings/export_dialogs.h"
#include "features/settings/restart_menu.h"
#include "data/sync/repositories.h"
#include "data/sync/socket_holder.h"
#include "features/settings/register_routes.h"
#include "features/settings/settings_page.h"
#include "features/shared/copy_or_share.h"
#include "platform/shell_links.h"
#include "common/widgets/palette.h"
#include "features/login/login_page.h"
#include "features/main/home_page.h"
#include "features/note_create/register_routes.h"
#include "features/notes/register_routes.h"
#include "features/print/register_routes.h"
#include "features/channel/register_routes.h"
#include "features/map/register_routes.h"
#include "features/profile/register_routes.h"
#include "data/sync/account_service.h"
#include "features/shared/chat_voice.h"
#include "features/shared/identity_check.h"
#include "features/shared/listing/public_link_sheet.h"
#include "features/report/register_routes.h"
#include "features/shelves/register_routes.h"
#include "features/task_create/register_routes.h"
#include "network/downloads/item_download.h"
#include "network/media_upload.h"

namespace kelvaro::app {
namespace {

Router *hostRouter(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto *router = qobject_cast<Router *>(w)) return router;
    }
    return currentNavigator();
}

}  // namespace

void openHomeDesk(QPointer<QWidget> from, bool openDoor) {
    // The home desk is a route of its own; after this turn, so the caller finishes first.
    QTimer::singleShot(0, [from, openDoor] {
        Router *router = hostRouter(from.data());
        if (router == nullptr) return;
        // While locking is on, the desk is covered from its first frame (by the lock that may
        // stand already) and its own lock request then adds none.
        lock::AppLockDialog *cover = nullptr;
        if (AppServices *services = appServicesOf(router))
            cover = guardWindowWithLock(*services, router->window());
        router->go(routeLocation(
            router->kind(), QStringLiteral("main"),
            {{QStringLiteral("openDoor"), openDoor ? QStringLiteral("true") : QStringLiteral("false")}}));
        if (cover != nullptr) markCoveredByLock(router->currentPage());
        // Once the desk's first frame is drawn the taskbar slides in.
        if (appState().multiWindowMode) {
            QTimer::singleShot(0, router, [] {
                if (DesktopPagePanel *panel = appState().desktopPanel) panel->showTaskbar();
            });
        }
    });
}

void publishSettings(AppServices &services, const db::Settings &row) {
    if (services.settingsChanged) {
        services.settingsChanged(row);
    } else {
        setAppSettings(row);
    }
}

QWidget *makeInitialSyncPage(AppServices &services, const QString &baseAddress, QWidget *parent) {
    AppServices *app = &services;
    initial_sync::SyncScreenServices s;
    s.localStore = &services.localStore;
    s.baseAddress = baseAddress;
    s.settingsReloaded = [app](const db::Settings &row) { publishSettings(*app, row); };
    QPointer<QWidget> host(parent);
    s.openHomeDesk = [host] { openHomeDesk(host, false); };
    return new initial_sync::InitialSyncPage(std::move(s), parent);
}

QWidget *makeLoginPage(AppServices &services, const QString &baseAddress, bool addAccount, QWidget *parent) {
    AppServices *app = &services;
    const QString base = baseAddress;
    login::LoginContext context =
        login::makeLoginContext(services.hub, services.localStore, services.socketHolder);
    context.loggedIn = [app] { app->myChannel.reset(); };
    login::LoginPageHooks hooks;
    hooks.buildDestination = [app, base](login::LoginDestination destination, QWidget *host) -> QWidget * {
        if (destination == login::LoginDestination::initialSync) return makeInitialSyncPage(*app, base, host);
        openHomeDesk(host, true);
        return nullptr;
    };
    hooks.resetDesktopPages = [] {
        if (DesktopPagePanel *panel = appState().desktopPanel) panel->initDesktopTabs();
    };
    return new login::LoginPage(std::move(context), addAccount, hooks, parent);
}

QWidget *makeKelvaroPage(AppServices &services, std::optional<qint64> shelvesId) {
    AppServices *app = &services;
    binders::BindersServices s =
        binders::bindersServices(services.localStore, services.hub, services.socketHolder.emitter(),
                                 [app](const db::Settings &row) { publishSettings(*app, row); });
    auto *page = new kelvaro_page::KelvaroPage(std::move(s), shelvesId.value_or(0));
    // The application's refresh signal reads the cabinet again.
    if (RootView *root = rootViewOf(page)) {
        QObject::connect(&root->refreshNotifier(), &AppRefreshNotifier::refreshed, page,
                         &kelvaro_page::KelvaroPage::refreshRequested);
    }
    // A back step of the navigator first ends the colour and reorder modes.
    QPointer<kelvaro_page::KelvaroPage> guard(page);
    QTimer::singleShot(0, page, [guard] {
        if (RoutePage *route = hostingRoutePage(guard))
            route->willPop = [guard] { return !guard || guard->backAction(); };
    });
    return page;
}

namespace {

// Opens the route over the page and waits until it has closed; false when it could not open.
QCoro::Task<bool> openAndWaitFrom(QPointer<QWidget> page, QString route, PageQuery query) {
    if (!page) co_return false;
    auto closed = std::make_shared<bool>(false);
    PageCallbacks callbacks;
    callbacks.onClosed = [closed] { *closed = true; };
    if (!openPage(page, route, query, std::move(callbacks))) co_return false;
    while (!*closed && page) co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    co_return true;
}

QCoro::Task<> fetchChannelInto(AppServices *app) {
    sync::ChannelService channel(app->hub, app->localStore, &app->myChannel);
    try {
        auto fetch = channel.fetchMyChannel();
        co_await std::move(fetch);
    } catch (const std::exception &e) {
        qWarning().noquote() << "channel: the record did not read:" << e.what();
    }
}

}  // namespace

QWidget *makeHomePage(AppServices &services, bool openDoor) {
    AppServices *app = &services;
    auto settingsChanged = [app](const db::Settings &row) { publishSettings(*app, row); };
    main::HomeServices s = main::homeServices(services.localStore, services.hub, services.socketHolder.emitter());
    s.settingsChanged = settingsChanged;
    s.fetchMyChannel = [app] { fetchChannelInto(app); };
    s.takeStartLink = [] { return std::exchange(appState().pendingLaunchAction, std::nullopt); };
    binders::BindersServices b =
        binders::bindersServices(services.localStore, services.hub, services.socketHolder.emitter(), settingsChanged);
    main::HomePageHooks hooks;
    hooks.wall.downloadUpdate = [app](const QString &link) { downloadAppUpdate(*app, link); };
    hooks.wall.loadFile = services.images.loader();
    // Through the shell: one lock at a time, and none again on a desk covered from its first frame.
    hooks.showLock = [](QWidget *page, const db::Settings &settings) {
        QString picture;
        if (auto *home = qobject_cast<main::HomePage *>(page); home && home->holder()->state().account)
            picture = home->holder()->state().account->account.image.value_or(QString());
        ::kelvaro::showAppLock(page, AppLockRequest{settings.lockPassword.value_or(QString()),
                                                    settings.canUnlockUsingFingerprint, picture});
    };
    // The page is made first: the navigation hooks open routes over it.
    auto page = std::make_shared<QPointer<QWidget>>();
    s.openAndWait = [page](QString route, PageQuery query) { return openAndWaitFrom(*page, route, query); };
    s.performStartLink = [page](const QString &link) {
        if (*page) performLaunchAction(*page, link);
    };
    auto *home = new main::HomePage(std::move(s), std::move(b), std::move(hooks), openDoor);
    *page = home;
    if (RootView *root = rootViewOf(home)) {
        QPointer<main::HomePage> guard(home);
        QObject::connect(&root->refreshNotifier(), &AppRefreshNotifier::refreshed, home, [guard] {
            if (guard) guard->holder()->add(main::HomeReloadRequested{});
        });
    }
    return home;
}

namespace {

// The features' routes go to the shell's router table; a builder gets the argument the router read.
class ShellRouteTable : public RouteTable {
public:
    void add(const QString &name, RoutePageBuilder builder) override {
        setRoutePageBuilder(name, [builder = std::move(builder)](const RouteState &state) -> QWidget * {
            return builder(state.argument);
        });
    }
};
static_assert(std::is_same_v<RouteArgument, ::kelvaro::RouteArgument>);

// The home desk of the route `main`.
void registerHomeRoutes(AppServices &services) {
    AppServices *app = &services;
    setRoutePageBuilder(QStringLiteral("main"), [app](const RouteState &state) -> QWidget * {
        const bool openDoor = std::holds_alternative<bool>(state.argument) && std::get<bool>(state.argument);
        return makeHomeDeskPage(*app, openDoor);
    });
}

// The cabinet `kelvaro`.
void registerCabinetRoutes(AppServices &services) {
    AppServices *app = &services;
    setRoutePageBuilder(QStringLiteral("kelvaro"), [app](const RouteState &state) -> QWidget * {
        std::optional<qint64> shelvesId;
        if (const auto *n = std::get_if<std::optional<qint64>>(&state.argument)) shelvesId = *n;
        return makeKelvaroPage(*app, shelvesId);
    });
}

// The login, over the service at that base address.
void registerLoginRoutes(AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    const QString base = baseAddress;
    setRoutePageBuilder(QStringLiteral("login"), [app, base](const RouteState &state) -> QWidget * {
        const bool addAccount =
            std::holds_alternative<bool>(state.argument) && std::get<bool>(state.argument);
        return makeLoginPage(*app, base, addAccount);
    });
}

// The image cropper.
void registerImageCropperRoutes() {
    setRoutePageBuilder(QStringLiteral("image_cropper"), buildImageCropperPage);
}

// The settings and the appearance settings: they restart the shell and switch its window mode.
void registerSettingsShellRoutes(AppServices &services) {
    AppServices *app = &services;
    setRoutePageBuilder(QStringLiteral("settings"), [app](const RouteState &) -> QWidget * {
        settings::SettingsPageHooks hooks;
        hooks.openRoute = [](QWidget *from, const QString &route, const PageQuery &query) {
            return openPage(from, route, query);
        };
        hooks.openUrl = [](const QString &text) { return platform::openUrlText(text); };
        hooks.openMail = [](const QString &address) { return platform::openMailText(address); };
        hooks.shareText = [](const QString &text) { copyOrShareText(text); };
        hooks.siteAddress = config::siteAddress();
        hooks.supportChatUrl = config::supportChatUrl();
        hooks.channelUrl = config::channelUrl();
        hooks.supportEmail = config::supportEmail();
        hooks.showRestartMenu = [app](QWidget *from) {
            settings::RestartServices restart;
            restart.local = &app->localStore;
            restart.reconnectSocket = [app] { sync::reconnectSocketIfPresent(app->socketHolder); };
            restart.restartInterface = [from = QPointer<QWidget>(from)] {
                if (!from) return;
                // The pages go first: they hold records of the store that has just been closed.
                resetApp(from);
                setNightMode(false);
                applyThemeColors();
            };
            restart.toast = [](const QString &text, bool error) { showToast(text, error); };
            restart.assetsFolder = assetsFolder();
            settings::showRestartMenu(from, std::move(restart));
        };
        auto exportServices = [app] {
            const sync::AccountScope scope = sync::currentAccount(app->localStore);
            const bool phoneBook =
                sync::isManagerLevel(scope) ||
                sync::canUsePhoneBook(app->localStore.entityBox<sync::UserRepository>(), scope.account);
            return settings::defaultExportServices(app->localStore, assetsFolder(), phoneBook);
        };
        hooks.showSpreadsheetExport = [exportServices](QWidget *from) {
            settings::showSpreadsheetExportDialog(from, exportServices());
        };
        hooks.showVcardExport = [exportServices](QWidget *from) {
            settings::showVcardExportDialog(from, exportServices());
        };
        return new settings::SettingsPage([app] { return sync::currentAccount(app->localStore); }, std::move(hooks));
    });
    setRoutePageBuilder(QStringLiteral("settings_design"), [app](const RouteState &) -> QWidget * {
        auto page = std::make_shared<QPointer<QWidget>>();
        settings::AppearancePageHooks hooks;
        hooks.currentSettings = [] { return appState().appSettings; };
        hooks.multiWindowMode = [] { return appState().multiWindowMode; };
        hooks.setMultiWindowMode = [](bool on) { appState().multiWindowMode = on; };
        hooks.preferences = app->preferences.get();
        hooks.rebuildAppRoot = [page] {
            // After the dialog's own step has ended: the page goes with the tree.
            RootView *root = rootViewOf(page->data());
            QPointer<RootView> guard(root);
            QTimer::singleShot(0, [guard] {
                if (guard) guard->restart();
            });
        };
        auto *view = new settings::AppearanceSettingsPage(app->settingsService(), std::move(hooks));
        *page = view;
        return view;
    });
}

// The file details' editor entry: the editor route's query text for a stored file and page type.
QString fileEditorQuery(db::Id id, std::int64_t pageType) {
    file_editor::FileEditorArgs args;
    args.fileId = id;
    args.pageType = pageType;
    return file_editor::fileEditorArgsToJson(args);
}

}  // namespace

void registerFeaturePages(AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    appState().openQuickSearch = [app](QWidget *page) {
        desktop::showQuickSearchDialog(page, new desktop::QuickSearchHolder(app->localStore));
    };
    const ScreenContextRef context = screenContext(services);
    ShellRouteTable routes;
    registerHomeRoutes(services);
    registerCabinetRoutes(services);
    kelvaro_create::registerRoutes(routes, context);
    shelves::registerRoutes(routes, context);
    kelvaro_select::registerRoutes(routes, context);
    registerLoginRoutes(services, baseAddress);
    profile::registerRoutes(routes, context);
    registerImageCropperRoutes();
    channel::registerRoutes(routes, context);
    registerSettingsShellRoutes(services);
    settings::registerRoutes(routes, context);
    sms::registerRoutes(routes, context);
    lock::registerRoutes(routes, context);
    contacts::registerRoutes(routes, context);
    chat_list::registerRoutes(routes, context);
    district::registerRoutes(routes, context);
    hashtag::registerRoutes(routes, context);
    colleagues::registerRoutes(routes, context);
    notes::registerRoutes(routes, context);
    note_create::registerRoutes(routes, context);
    task_create::registerRoutes(routes, context);
    file_editor::registerRoutes(routes, context);
    print::registerRoutes(routes, context);
    friends::registerRoutes(routes, context);
    my_agency::registerRoutes(routes, context);
    agent::registerRoutes(routes, context);
    instagram::registerRoutes(routes, context);
    file_log::registerRoutes(routes, context);
    file_note::registerRoutes(routes, context);
    message_list::registerRoutes(routes, context);
    report::registerRoutes(routes, context);
    file_list::registerRoutes(routes, context);
    map::registerRoutes(routes, context);
    file_details::registerRoutes(routes, context, fileEditorQuery);
    match_filter::registerRoutes(routes, context);
    filter::registerRoutes(routes, context);
    device_list::registerRoutes(routes, context);
}

QWidget *buildImageCropperPage(const RouteState &state) {
    QString path;
    if (const auto *text = std::get_if<QString>(&state.argument)) path = *text;
    return new image_cropper::ImageCropperPage(path);
}

bool openImageCropper(QWidget *from, const QString &path, std::function<void(QByteArray)> onCropped) {
    PageCallbacks callbacks;
    // Only image bytes are a result; an undecodable picture hands over nothing.
    callbacks.onResult = [onCropped = std::move(onCropped)](const QVariant &result) {
        if (result.typeId() == QMetaType::QByteArray && onCropped) onCropped(result.toByteArray());
    };
    return openPage(from, QStringLiteral("image_cropper"), {{QStringLiteral("image_path"), path}},
                    std::move(callbacks));
}

lock::AppLockDialog *guardWindowWithLock(AppServices &services, QWidget *window) {
    if (window == nullptr || !services.localStore.isOpen()) return nullptr;
    AppServices *app = &services;
    lock::AppLockOptions options;
    QPointer<QWidget> host(window);
    options.recovery = [app, host] { return makeLockRecovery(*app, host); };
    options.failuresChanged = [app](int failures) { app->settingsService().setLockFailures(failures); };
    lock::AppLockDialog *dialog = lock::lockWindowBeforeDesk(
        window, [app] { return readLockSettings(*app); }, std::move(options));
    if (dialog != nullptr) dialog->raise();
    return dialog;
}

}  // namespace kelvaro::app
