#include "app/shell_routes.h"

#include <QPointer>
#include <QTimer>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app/shell_actions.h"
#include "app/start_pages.h"
#include "common/app_folders.h"
#include "common/config.h"
#include "common/navigation.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"
#include "data/sync/account_scope.h"
#include "data/sync/repositories.h"
#include "data/sync/socket_holder.h"
#include "data/sync/store_access.h"
#include "features/desktop/quick_search.h"
#include "features/image_cropper/register_routes.h"
#include "features/settings/appearance_page.h"
#include "features/settings/export_dialogs.h"
#include "features/settings/restart_menu.h"
#include "features/settings/settings_page.h"
#include "features/shared/copy_or_share.h"
#include "platform/shell_links.h"

namespace kelvaro::app {

void registerLoginRoutes(RouteTable &routes, AppServices &services, const QString &baseAddress) {
    AppServices *app = &services;
    const QString base = baseAddress;
    routes.add(QStringLiteral("login"), [app, base](const RouteArgument &argument) -> QWidget * {
        const bool addAccount = std::holds_alternative<bool>(argument) && std::get<bool>(argument);
        return makeLoginPage(*app, base, addAccount);
    });
}

namespace {

QWidget *makeSettingsPage(AppServices *app) {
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
    return new settings::SettingsPage([app] { return sync::currentAccount(app->localStore); },
                                      std::move(hooks));
}

QWidget *makeAppearancePage(AppServices *app) {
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
}

}  // namespace

void registerSettingsShellRoutes(RouteTable &routes, AppServices &services) {
    AppServices *app = &services;
    routes.add(QStringLiteral("settings"), [app](const RouteArgument &) { return makeSettingsPage(app); });
    routes.add(QStringLiteral("settings_design"),
               [app](const RouteArgument &) { return makeAppearancePage(app); });
}

main::HomeShellHooks homeShellHooks(AppServices &services) {
    AppServices *app = &services;
    main::HomeShellHooks shell;
    shell.socketHolder = &services.socketHolder;
    shell.takeStartLink = [] { return std::exchange(appState().pendingLaunchAction, std::nullopt); };
    shell.performStartLink = [](QWidget *page, const QString &link) { performLaunchAction(page, link); };
    shell.downloadUpdate = [app](const QString &link) { downloadAppUpdate(*app, link); };
    return shell;
}

void installQuickSearch(AppServices &services) {
    AppServices *app = &services;
    appState().openQuickSearch = [app](QWidget *page) {
        desktop::showQuickSearchDialog(page, new desktop::QuickSearchHolder(app->localStore));
    };
}

QWidget *buildImageCropperPage(const RouteState &state) {
    return image_cropper::buildCropperPage(state.argument);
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

}  // namespace kelvaro::app
