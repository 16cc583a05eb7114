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
#include "features/colleagues/colleagues_page.h"
#include "features/chat_list/chat_list_page.h"
#include "features/contact_list/contact_list_page.h"
#include "features/desktop/quick_search.h"
#include "features/device_list/device_list_page.h"
#include "features/file/file_editor_page.h"
#include "features/file/file_editor_state.h"
#include "features/filter/file_filter_page.h"
#include "features/file/file_media_section.h"
#include "features/file_details/file_details_page.h"
#include "features/file_details/file_share_menu.h"
#include "features/file_list/file_list_page.h"
#include "features/file_log/file_log_page.h"
#include "features/file_note/file_notes_page.h"
#include "features/message_list/message_list_page.h"
#include "features/match_filter/match_filter_page.h"
#include "features/district/district_list_page.h"
#include "features/hashtag/hashtag_list_page.h"
#include "features/agent/agency_user_editor_page.h"
#include "features/my_agency/my_agency_page.h"
#include "features/friend/send_to_colleagues_page.h"
#include "features/image_cropper/image_cropper_page.h"
#include "features/instagram/instagram_template_page.h"
#include "features/initial_sync/initial_sync_page.h"
#include "features/kelvaro/kelvaro_page.h"
#include "features/kelvaro_create/binder_editor_page.h"
#include "features/kelvaro_select/binder_picker_page.h"
#include "features/lock/app_lock_dialog.h"
#include "features/lock/lock_settings_page.h"
#include "features/sms_provider/sms_panel_page.h"
#include "features/settings/appearance_page.h"
#include "features/settings/form_customization_page.h"
#include "features/settings/export_dialogs.h"
#include "features/settings/restart_menu.h"
#include "data/sync/repositories.h"
#include "data/sync/socket_holder.h"
#include "features/settings/settings_page.h"
#include "features/shared/copy_or_share.h"
#include "platform/shell_links.h"
#include "common/widgets/palette.h"
#include "features/login/login_page.h"
#include "features/main/home_page.h"
#include "features/note_create/note_editor_page.h"
#include "features/notes/notes_page.h"
#include "features/print/file_print_page.h"
#include "features/channel/channel_pages.h"
#include "features/map/map_page.h"
#include "features/profile/profile_page.h"
#include "data/sync/account_service.h"
#include "features/shared/chat_voice.h"
#include "features/shared/identity_check.h"
#include "features/shared/public_link_sheet.h"
#include "features/file_list/file_card_actions.h"
#include "features/report/activity_report_page.h"
#include "features/shelves/cabinet_editor_page.h"
#include "features/task_create/task_editor_page.h"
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

QWidget *makeFileListPage(AppServices &services, const QString &query) {
    AppServices *app = &services;
    file_list::FileListServices s;
    s.local = &services.localStore;
    s.hub = &services.hub;
    s.emitter = &services.socketHolder.emitter();
    s.myChannel = &services.myChannel;
    s.settingsChanged = [app](const db::Settings &row) { publishSettings(*app, row); };
    file_list::FileListPageHooks hooks;
    // The user's own channel as the shell last fetched it.
    hooks.channel = [app]() -> std::pair<QString, QString> {
        if (!app->myChannel) return {};
        return {app->myChannel->title, app->myChannel->image};
    };
    hooks.loadPicture = app->images.loader();
    auto *page = new file_list::FileListPage(std::move(s), query, std::move(hooks));
    // A back step first hides a card's pop-up.
    QPointer<file_list::FileListPage> guard(page);
    QTimer::singleShot(0, page, [guard] {
        if (RoutePage *route = hostingRoutePage(guard))
            route->willPop = [guard] { return !guard || file_list::closeCardPopupOnBack(guard); };
    });
    return page;
}

QWidget *makeBinderEditorPage(AppServices &services, const QString &shelvesId) {
    kelvaro_create::BinderEditorServices s =
        kelvaro_create::binderEditorServices(services.localStore, services.hub, {});
    auto *page = new kelvaro_create::BinderEditorPage(std::move(s), shelvesId);
    // A back step of the navigator first leaves the colour wall for the details.
    QPointer<kelvaro_create::BinderEditorPage> guard(page);
    QTimer::singleShot(0, page, [guard] {
        if (RoutePage *route = hostingRoutePage(guard))
            route->willPop = [guard] { return !guard || guard->closeRequested() || guard->backAction(); };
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

ListingSheetServices listingSheetServices(AppServices &app) {
    ListingSheetServices s;
    s.hub = &app.hub;
    s.local = &app.localStore;
    s.myChannel = &app.myChannel;
    return s;
}

// The channel pages' services over the container; the page's result slot is read when asked.
channel::ChannelServices channelServices(AppServices &app, std::shared_ptr<QPointer<QWidget>> page) {
    AppServices *a = &app;
    channel::ChannelServices s;
    s.hub = &app.hub;
    s.local = &app.localStore;
    s.myChannel = &app.myChannel;
    s.media = std::make_shared<MediaService>(app.hub, [a]() -> std::optional<SessionTokens> {
        if (!a->localStore.currentUser) return std::nullopt;
        return sync::signedInTokens(a->localStore);
    });
    s.showToast = [](const QString &text, bool error) { showToast(text, error); };
    s.takePendingResult = [page]() -> PageResultCallback {
        RoutePage *route = *page ? hostingRoutePage(*page) : nullptr;
        return route ? route->resultSlot.take() : PageResultCallback{};
    };
    return s;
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

QWidget *makeCabinetEditorPage(AppServices &services, const QString &query) {
    auto page = std::make_shared<QPointer<QWidget>>();
    shelves::CabinetEditorServices s;
    s.local = &services.localStore;
    s.hub = &services.hub;
    s.showMessage = [](const QString &text, bool error) { showToast(text, error); };
    s.deliverResult = [page](const sync::CabinetSlot &slot) {
        if (*page) deliverPageResult(*page, QVariant::fromValue(slot));
    };
    auto *editor = new shelves::CabinetEditorPage(std::move(s), query);
    *page = editor;
    // Every way out asks the editor first: a back step of the navigator, and closing its page.
    QPointer<shelves::CabinetEditorPage> guard(editor);
    QTimer::singleShot(0, editor, [guard] {
        if (RoutePage *route = hostingRoutePage(guard)) {
            route->willPop = [guard] { return !guard || guard->backAction(); };
            route->mayClose = [guard] { return !guard || guard->mayClose(); };
        }
    });
    return editor;
}

QWidget *makeNoteEditorPage(AppServices &services, const QString &query) {
    auto page = std::make_shared<QPointer<QWidget>>();
    note_create::NoteEditorServices s;
    s.local = &services.localStore;
    s.hub = &services.hub;
    s.deliverResult = [page](const QVariant &note) {
        if (*page) deliverPageResult(*page, note);
    };
    auto *editor = new note_create::NoteEditorPage(std::move(s), query);
    *page = editor;
    return editor;
}

QWidget *makeTaskEditorPage(AppServices &services, const QString &query) {
    auto page = std::make_shared<QPointer<QWidget>>();
    task_create::TaskEditorServices s;
    s.local = &services.localStore;
    s.hub = &services.hub;
    s.deliverResult = [page](const QVariant &task) {
        if (*page) deliverPageResult(*page, task);
    };
    auto *editor = new task_create::TaskEditorPage(std::move(s), query);
    *page = editor;
    return editor;
}

QWidget *makeFileEditorPage(AppServices &services, const QString &query) {
    auto page = std::make_shared<QPointer<QWidget>>();
    file_editor::FileEditorServices s =
        file_editor::fileEditorServices(services.localStore, services.hub, [page](const db::FileItem &item) {
            return *page && deliverPageResult(*page, QVariant::fromValue(item.file.id));
        });
    AppServices *app = &services;
    file_editor::FileEditorPageHooks hooks;
    hooks.socketConnected = [app] { return sync::isSocketConnected(app->socketHolder); };
    hooks.createDistrict = [app](QString title) -> QCoro::Task<std::optional<db::District>> {
        sync::DistrictService districts(app->hub, app->localStore);
        auto made = districts.saveDistrict(std::move(title));
        co_return co_await std::move(made);
    };
    hooks.createHashtag = [app](QString title) -> QCoro::Task<std::optional<db::Hashtag>> {
        sync::HashtagService hashtags(app->hub, app->localStore);
        auto made = hashtags.saveHashtag(std::move(title));
        co_return co_await std::move(made);
    };
    hooks.assetsFolder = assetsFolder();
    auto *editor = new file_editor::FileEditorPage(
        std::make_unique<file_editor::FileEditorStateHolder>(std::move(s), query), std::move(hooks));
    *page = editor;
    // The photos and videos: uploads with the signed-in user's tokens, stored pictures through the cache.
    auto uploads = std::make_shared<MediaService>(app->hub, [app]() -> std::optional<SessionTokens> {
        if (!app->localStore.currentUser) return std::nullopt;
        return sync::signedInTokens(app->localStore);
    });
    editor->setMediaSection(
        file_editor::makeEditorMediaSection(*editor->holder(), std::move(uploads), app->images.loader()));
    // Every way out asks the editor first: a back step of the navigator, and closing its page.
    QPointer<file_editor::FileEditorPage> guard(editor);
    QTimer::singleShot(0, editor, [guard] {
        if (RoutePage *route = hostingRoutePage(guard)) {
            route->willPop = [guard] { return !guard || guard->backAction(); };
            route->mayClose = [guard] { return !guard || guard->backAction(); };
        }
    });
    return editor;
}

void registerFeaturePages(AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    const QString base = baseAddress;
    setPageNavigation(&shellNavigation());
    installNightSwitch();
    appState().openQuickSearch = [app](QWidget *page) {
        desktop::showQuickSearchDialog(page, new desktop::QuickSearchHolder(app->localStore));
    };

    setRoutePageBuilder(QStringLiteral("main"), [app](const RouteState &state) -> QWidget * {
        const bool openDoor = std::holds_alternative<bool>(state.argument) && std::get<bool>(state.argument);
        return makeHomeDeskPage(*app, openDoor);
    });

    setRoutePageBuilder(QStringLiteral("kelvaro"), [app](const RouteState &state) -> QWidget * {
        std::optional<qint64> shelvesId;
        if (const auto *n = std::get_if<std::optional<qint64>>(&state.argument)) shelvesId = *n;
        return makeKelvaroPage(*app, shelvesId);
    });

    setRoutePageBuilder(QStringLiteral("kelvaro_create"), [app](const RouteState &state) -> QWidget * {
        QString shelvesId;
        if (const auto *text = std::get_if<QString>(&state.argument)) shelvesId = *text;
        return makeBinderEditorPage(*app, shelvesId);
    });

    setRoutePageBuilder(QStringLiteral("shelves"), [app](const RouteState &state) -> QWidget * {
        QString query = QStringLiteral("null");
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        return makeCabinetEditorPage(*app, query);
    });

    setRoutePageBuilder(QStringLiteral("kelvaro_select"), [app](const RouteState &state) -> QWidget * {
        QString shelfId;
        if (const auto *text = std::get_if<QString>(&state.argument)) shelfId = *text;
        return new kelvaro_select::BinderPickerPage(app->localStore, app->hub, shelfId);
    });

    setRoutePageBuilder(QStringLiteral("login"), [app, base](const RouteState &state) -> QWidget * {
        const bool addAccount =
            std::holds_alternative<bool>(state.argument) && std::get<bool>(state.argument);
        return makeLoginPage(*app, base, addAccount);
    });

    setRoutePageBuilder(QStringLiteral("profile"), [app](const RouteState &) -> QWidget * {
        profile::ProfilePageHooks hooks;
        // Pushed over the desk (the registration check) it leaves by the hosting navigator; the
        // cropper and the map picker open over it in the same navigator.
        auto page = std::make_shared<QPointer<QWidget>>();
        hooks.openMap = [page](const QString &queryJson, std::function<void(profile::MapPoint)> onPoint) {
            PageCallbacks callbacks;
            callbacks.onResult = [onPoint](const QVariant &result) {
                if (!onPoint || !result.canConvert<MapPoint>()) return;
                const MapPoint point = result.value<MapPoint>();
                onPoint(profile::MapPoint{point.lat, point.lng});
            };
            openPage(page->data(), QStringLiteral("map"), {{QStringLiteral("query"), queryJson}},
                     std::move(callbacks));
        };
        hooks.closePage = [page] {
            if (*page) closeHostingPage(*page);
        };
        hooks.openCropper = [page](const QString &path, std::function<void(QByteArray)> onCropped) {
            openImageCropper(page->data(), path, std::move(onCropped));
        };
        QWidget *profile = profile::createProfilePage(app->hub, app->localStore, hooks);
        *page = profile;
        return profile;
    });

    setRoutePageBuilder(QStringLiteral("image_cropper"), buildImageCropperPage);

    setRoutePageBuilder(QStringLiteral("channel"), [app](const RouteState &) -> QWidget * {
        auto page = std::make_shared<QPointer<QWidget>>();
        channel::ChannelPageHooks hooks;
        hooks.openCropper = [page](const QString &path, std::function<void(QByteArray)> onCropped) {
            openImageCropper(page->data(), path, std::move(onCropped));
        };
        hooks.loadImage = app->images.loader();
        hooks.siteAddress = config::siteAddress();
        auto *editor = new channel::ChannelEditorPage(channelServices(*app, page), std::move(hooks));
        *page = editor;
        return editor;
    });
    setRoutePageBuilder(QStringLiteral("channel_settings"), [app](const RouteState &) -> QWidget * {
        auto page = std::make_shared<QPointer<QWidget>>();
        auto *settings = new channel::ChannelSettingsPage(channelServices(*app, page));
        *page = settings;
        return settings;
    });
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
    setRoutePageBuilder(QStringLiteral("customize_form"), [app](const RouteState &) -> QWidget * {
        settings::FormCustomizationServices services;
        services.local = &app->localStore;
        auto accounts = std::make_shared<sync::AccountService>(app->hub.apiClient(), app->localStore);
        services.saveFormSettings = [accounts](QString value,
                                               std::vector<std::shared_ptr<db::FormToggle>> toggles) -> QCoro::Task<bool> {
            auto save = accounts->saveFormSettings(std::move(value), std::move(toggles));
            const bool saved = co_await std::move(save);
            co_return saved;
        };
        return new settings::FormCustomizationPage(std::move(services));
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
    setRoutePageBuilder(QStringLiteral("sms_provider"), [app](const RouteState &) -> QWidget * {
        sms::SmsPanelPageServices services;
        services.local = &app->localStore;
        services.hub = &app->hub;
        return new sms::SmsPanelPage(std::move(services));
    });
    setRoutePageBuilder(QStringLiteral("lock"), [app](const RouteState &) -> QWidget * {
        lock::LockPageHooks hooks;
        hooks.currentSettings = [] { return appState().appSettings; };
        hooks.picture = [app] {
            return app->localStore.currentUser ? app->localStore.currentUser->image.value_or(QString()) : QString();
        };
        hooks.biometrics = std::shared_ptr<platform::BiometricService>(platform::createBiometricService());
        return new lock::AppLockSettingsPage(app->settingsService(), std::move(hooks),
                                             [](const QString &text) { showToast(text, true); });
    });
    setIdentityCheckDialog([app](QWidget *from, const db::User &account, std::function<void()> onVerified) {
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
    });

    // The file card's send-to-channel action.
    file_list::setFileCardChannelPostDialog([app](QWidget *from, const db::FileItem &item,
                                                  const sync::AccountScope &scope, std::function<void()> done) {
        postFileToChannel(from, item, scope, listingSheetServices(*app), std::move(done));
    });

    // The file detail's "اشتراک لینک عمومی".
    file_details::setFilePublicLinkPanelHook(
        [app](QWidget *from, const db::FileItem &item, const sync::AccountScope &scope) {
            openPublicLinkPanel(from, item, scope, listingSheetServices(*app), config::siteAddress());
        });
    // The file detail's "اشتراک لینک اختصاصی".
    file_details::setFilePrivateLinkDialogHook(
        [app](QWidget *from, const db::FileItem &item, const sync::AccountScope &scope) {
            openPrivateLinkDialog(from, item, scope, listingSheetServices(*app), config::siteAddress());
        });
    // The public-ad editor: from the file card's "مشخصات آگهی" and from the public link sheet of a
    // file already on the channel; neither waits for it to finish.
    auto editListing = [app](QWidget *from, const db::FileItem &item, const sync::AccountScope &scope) {
        openAdEditor(makeAdEditorSheet(scope, item), from, listingSheetServices(*app));
    };
    file_list::setFileCardAdEditor(editListing);
    setPublishedListingEditor(editListing);

    setRoutePageBuilder(QStringLiteral("contact_list"), [app](const RouteState &) -> QWidget * {
        auto service = std::make_shared<sync::ContactService>(app->hub, app->localStore);
        auto holder = std::make_unique<contacts::ContactListHolder>(
            app->localStore, std::move(service), [](const QString &text, bool error) { showToast(text, error); });
        return new contacts::ContactListPage(std::move(holder));
    });
    setRoutePageBuilder(QStringLiteral("chat_list"), [app](const RouteState &) -> QWidget * {
        sync::LocalStore *local = &app->localStore;
        auto service = std::make_shared<ChatService>(app->hub, [local]() -> std::optional<SessionTokens> {
            if (!sync::currentUser(*local)) return std::nullopt;
            return sync::signedInTokens(*local);
        });
        return new chat_list::ChatListPage(std::make_unique<chat_list::ChatListHolder>(std::move(service)));
    });
    setRoutePageBuilder(QStringLiteral("district"), [app](const RouteState &) -> QWidget * {
        auto holder = std::make_unique<district::DistrictListHolder>(
            app->localStore, std::make_shared<sync::DistrictService>(app->hub, app->localStore),
            app->socketHolder.emitter(), [](const QString &text, bool error) { showToast(text, error); });
        return new district::DistrictListPage(app->localStore, std::move(holder));
    });
    setRoutePageBuilder(QStringLiteral("hashtag"), [app](const RouteState &) -> QWidget * {
        auto holder = std::make_unique<hashtag::HashtagListHolder>(
            std::make_shared<sync::HashtagService>(app->hub, app->localStore), app->socketHolder.emitter(),
            [](const QString &text, bool error) { showToast(text, error); });
        return new hashtag::HashtagListPage(app->localStore, std::move(holder));
    });
    setRoutePageBuilder(QStringLiteral("colleagues"), [app](const RouteState &) -> QWidget * {
        return colleagues::createColleaguesPage(app->hub, app->localStore);
    });
    setRoutePageBuilder(QStringLiteral("notes"), [app](const RouteState &) -> QWidget * {
        return new notes::NotesPage({&app->localStore, &app->hub, &app->socketHolder.emitter(), {}});
    });
    setRoutePageBuilder(QStringLiteral("note_create"), [app](const RouteState &state) -> QWidget * {
        const auto *text = std::get_if<QString>(&state.argument);
        return makeNoteEditorPage(*app, text ? *text : QString());
    });
    setRoutePageBuilder(QStringLiteral("task_create"), [app](const RouteState &state) -> QWidget * {
        const auto *text = std::get_if<QString>(&state.argument);
        return makeTaskEditorPage(*app, text ? *text : QString());
    });
    setRoutePageBuilder(QStringLiteral("file"), [app](const RouteState &state) -> QWidget * {
        const auto *text = std::get_if<QString>(&state.argument);
        return makeFileEditorPage(*app, text ? *text : QStringLiteral("{}"));
    });
    setRoutePageBuilder(QStringLiteral("print"), [app](const RouteState &state) -> QWidget * {
        QString fileId;
        if (const auto *text = std::get_if<QString>(&state.argument)) fileId = *text;
        return new print::FilePrintPage(app->localStore, fileId);
    });

    setRoutePageBuilder(QStringLiteral("friend"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        return new friends::SendToColleaguesPage(app->hub, app->localStore, query);
    });

    setRoutePageBuilder(QStringLiteral("my_agency"), [app](const RouteState &) -> QWidget * {
        return new my_agency::MyAgencyPage(app->hub, app->localStore, app->socketHolder.emitter());
    });
    setRoutePageBuilder(QStringLiteral("agent"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<std::optional<QString>>(&state.argument)) query = text->value_or(QString());
        return new agent::AgencyUserEditorPage(app->hub, app->localStore, query);
    });
    setRoutePageBuilder(QStringLiteral("instagram"), [app](const RouteState &state) -> QWidget * {
        // The text rule gives the word null when no query came: the screen stays at its loading view.
        QString query = QStringLiteral("null");
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        instagram::PosterDesignerServices services;
        services.images = app->images.loader();
        return new instagram::InstagramTemplatePage(app->localStore, query, std::move(services));
    });

    setRoutePageBuilder(QStringLiteral("file_log"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        // Opened without arguments: the history of no file.
        if (query.isEmpty()) query = QStringLiteral("{}");
        return new file_log::FileLogPage(app->hub, app->localStore, query);
    });

    setRoutePageBuilder(QStringLiteral("file_note"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        file_note::FileNotesServices s;
        s.local = &app->localStore;
        s.hub = &app->hub;
        s.emitter = &app->socketHolder.emitter();
        s.settingsChanged = [app](const db::Settings &row) { publishSettings(*app, row); };
        file_note::FileNotesPageHooks hooks;
        hooks.media = viewerMediaFor(*app);
        hooks.recorder = app->recorder.get();
        QNetworkAccessManager *network = &app->network;
        hooks.fetchVoice = [network](const QString &address, QObject *receiver,
                                     std::function<void(qint64, qint64)> progress,
                                     std::function<void(const QString &)> done) {
            downloads::fetchVoiceNote(*network, address, receiver, std::move(progress), std::move(done));
        };
        return new file_note::FileNotesPage(std::move(s), query, std::move(hooks));
    });

    setRoutePageBuilder(QStringLiteral("message_list"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        message_list::MessageListServices s;
        s.local = &app->localStore;
        s.hub = &app->hub;
        message_list::MessageListPageHooks hooks;
        hooks.media = viewerMediaFor(*app);
        hooks.recorder = app->recorder.get();
        hooks.fetchVoice = chatVoiceFetcher(app->network);
        auto *page = new message_list::MessageListPage(std::move(s), query, std::move(hooks));
        // Back first closes a viewer a bubble opened.
        QPointer<message_list::MessageListPage> guard(page);
        QTimer::singleShot(0, page, [guard] {
            if (RoutePage *route = hostingRoutePage(guard))
                route->willPop = [guard] {
                    return !guard || !guard->threadView() || !guard->threadView()->closeOverlay();
                };
        });
        return page;
    });

    setRoutePageBuilder(QStringLiteral("report"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        return new report::ActivityReportPage(app->localStore, query);
    });

    setRoutePageBuilder(QStringLiteral("file_list"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        return makeFileListPage(*app, query);
    });

    setRoutePageBuilder(QStringLiteral("map"), [app](const RouteState &state) -> QWidget * {
        // The text rule gives the word null when no query came; the page reads it as no place.
        QString query = QStringLiteral("null");
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        return new map::MapPage(app->localStore, query);
    });

    setRoutePageBuilder(QStringLiteral("file_details"), [app](const RouteState &state) -> QWidget * {
        QString params;
        if (const auto *text = std::get_if<QString>(&state.argument)) params = *text;
        file_details::FileDetailsServices s;
        s.local = &app->localStore;
        s.hub = &app->hub;
        file_details::FileDetailsPageHooks hooks;
        hooks.media = viewerMediaFor(*app);
        hooks.editorQuery = [](db::Id id, std::int64_t pageType) {
            file_editor::FileEditorArgs args;
            args.fileId = id;
            args.pageType = pageType;
            return file_editor::fileEditorArgsToJson(args);
        };
        return new file_details::FileDetailsPage(std::move(s), params, std::move(hooks));
    });

    setRoutePageBuilder(QStringLiteral("match_filter"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        return new match_filter::MatchFilterPage(app->localStore, app->hub, query);
    });

    setRoutePageBuilder(QStringLiteral("filter"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<std::optional<QString>>(&state.argument)) query = text->value_or(QString());
        return new filter::FileFilterPage(app->hub, app->localStore, query);
    });

    setRoutePageBuilder(QStringLiteral("device_list"), [app](const RouteState &state) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&state.argument)) query = *text;
        // The route's text rule reads an absent query as the word null.
        if (query.isEmpty() || query == QStringLiteral("null")) query = QStringLiteral("{}");
        return device_list::createDeviceListPage(app->hub.apiClient(), app->localStore, query);
    });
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
