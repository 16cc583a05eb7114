/*
 * Brings the application up in two stages and holds the flows that restart it. startApplication
 * makes the window and its manager; bootstrapMain then needs both, builds the service container
 * with callbacks into the shell, runs startSession, publishes preferences and settings, and
 * finally puts the root view in the window. The callbacks look up the navigator when they are
 * called, not when they are made, so they follow whichever page is in front. Login and reset
 * requests end in goToLoginScreen and resetApp, which run on the desk's router in multi-window
 * mode.
 */
#include "app/bootstrap.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <exception>

#include "app/app_state.h"
#include "app/page_navigation.h"
#include "app/shell_actions.h"
#include "app/window_close.h"
#include "common/app_folders.h"
#include "common/app_preferences.h"
#include "common/config.h"
#include "common/state_holder.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"
#include "data/sync/initial_sync/initial_sync_service.h"
#include "data/sync/socket/realtime_socket_service.h"
#include "data/sync/store_access.h"
#include "app/feature_pages.h"
#include "app/start_pages.h"
#include "app/splash/splash_route.h"
#include "common/stack_trace.h"
#include "network/socketio/live_connection.h"
#include "platform/media_library.h"
#include "platform/power_shell.h"
#include "platform/shell_links.h"

namespace kelvaro::app {

namespace {


// The handler in place before errorHook, which passes every message on to it; while it is null
// messages are dropped.
QtMessageHandler previousHandler = nullptr;

void errorHook(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if ((type == QtCriticalMsg || type == QtFatalMsg) && previousHandler)
        previousHandler(type, context, message + QLatin1Char('\n') + currentStackTrace());
    else if (previousHandler)
        previousHandler(type, context, message);
}

void installErrorHooks() {
    // A second installation would get errorHook back as the previous handler, and the hook would
    // then call itself without end.
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousHandler = qInstallMessageHandler(errorHook);
    std::set_terminate([] {
        QString what = QStringLiteral("unknown error");
        // Rethrowing is the way to get at the text of the exception in flight. One not derived
        // from std::exception, or a terminate without an exception, keeps "unknown error".
        if (auto current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception &e) {
                what = QString::fromUtf8(e.what());
            } catch (...) {
            }
        }
        // Critical level, so the line passes through errorHook and gets the stack trace before the
        // process aborts.
        qCritical().noquote() << what;
        std::abort();
    });
}

// A coroutine of its own rather than a capturing coroutine lambda.
QCoro::Task<> runSyncCheckOnce(AppServices *services) {
    // The pointer parameter is copied into the coroutine's frame and so outlasts the callback that
    // started it; the container itself must live until the check is done.
    const sync::SyncCheckOutcome outcome = co_await sync::runSyncCheck(services->hub, services->localStore);
    (void)outcome;
}

}  // namespace

FullScreenKeyHandler::FullScreenKeyHandler(platform::WindowManager &windows, QObject *parent)
    : QObject(parent), windows_(&windows) {}

bool FullScreenKeyHandler::eventFilter(QObject *watched, QEvent *event) {
    // An application-wide filter also sees events sent to objects that are not widgets, such as
    // windows; those are passed over here.
    if (event->type() == QEvent::KeyPress && windows_ && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Seen once per widget the key travels through; the calls are idempotent.
        if (key->key() == Qt::Key_F11) windows_->setFullScreen(true);
        if (key->key() == Qt::Key_Escape) windows_->setFullScreen(false);
    }
    // False lets the key travel on to its receiver.
    return false;
}

AppInstance::AppInstance() = default;

AppInstance::~AppInstance() {
    // The window goes first and takes its central widget, the root view, with it, because that
    // view was handed references to the services, the panel and the refresh notifier. The services
    // are released only after the panel, and the window manager last. The key filter is taken off
    // the application before it is deleted.
    delete window.data();
    root.clear();
    panel.reset();
    if (keys) qApp->removeEventFilter(keys.get());
    keys.reset();
    services.reset();
    windows.reset();
}

Json makeClientDescription(const platform::DeviceDescription &device) {
    return buildClientDescription(device.model, device.os, device.deviceId);
}

std::optional<QString> startApplication(AppInstance &app) {
    // Comes before any window is made, so a failure leaves nothing on screen to take down.
    if (const auto error = platform::initMediaLibrary()) {
        qCritical().noquote() << *error;
        return error;
    }
    if (app.options.pingVersionCheck) platform::pingVersionCheck(app.options.pingTimeoutMs);
    // A window already set in the instance is kept.
    if (!app.window) app.window = new MainWindow;
    installKitHost(appKitHost(app.window));
    app.windows = std::make_unique<platform::WindowManager>(app.window.data());
    app.windows->ensureInitialized();
    app.windows->setMinimumSize(app.windows->screenDevicePixelRatio(), 800.0, 600.0);
    app.windows->setPreventClose(true);
    app.windows->maximize(false);
    return std::nullopt;
}

void appErrorObserver(const QString &holderType, const QString &error, const QString &trace) {
    qWarning().noquote() << QStringLiteral("onError(") + holderType + QStringLiteral(", ") + error +
                                QStringLiteral(", ") + trace + QStringLiteral(")");
}

KitHost appKitHost(QWidget *window) {
    KitHost host;
    host.navigation = &shellNavigation();
    host.toastHost = window;
    host.openLink = [](LinkKind kind, const QString &text) { platform::openLinkText(kind, text); };
    host.stateErrors = appErrorObserver;
    host.nightSwitch = nightSwitchFactory();
    return host;
}

void goToLoginScreen(Router *context, const QueryMap &query) {
    // When the desk has no router yet, the router passed in is used instead. The location is built
    // after this choice, so it follows the kind of the router that really navigates.
    if (appState().multiWindowMode) {
        // The application's own flow runs on the desk, whichever page asked.
        if (Router *desk = deskRouter()) {
            context = desk;
            if (DesktopPagePanel *panel = appState().desktopPanel)
                panel->activateDesktopPage(QString::fromLatin1(kDesktopPageName));
        }
    }
    if (context == nullptr) return;
    context->popAll();
    context->go(routeLocation(context->kind(), QStringLiteral("login"), query));
}

Q_LOGGING_CATEGORY(refreshLog, "kelvaro.refresh", QtWarningMsg)

void resetApp(Router *context) {
    if (context == nullptr) return;
    context->popAll();
    qInfo().noquote() << "###########RESET";
    if (appState().multiWindowMode) {
        const auto restartDesk = [] {
            if (Router *desk = deskRouter()) {
                desk->popAll();
                desk->go(QStringLiteral("/"));
            }
        };
        // The desk's pages go, and are deleted, before the panel redraws: they may hold records
        // of a store that has just been closed (a reset to defaults).
        restartDesk();
        // Deferred deletions normally wait for control to return to the event loop; this carries
        // them out now. The null receiver means those of every object in this thread, not just the
        // desk's pages.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (DesktopPagePanel *panel = desktopPanelOf(context)) {
            panel->initDesktopTabs();
            panel->hideTaskbar();
        }
        // The other pages went with the reset; the desk starts over.
        restartDesk();
        return;
    }
    if (appState().appRouter) appState().appRouter->go(QStringLiteral("/"));
}

QCoro::Task<> startSession(AppServices &services, Json clientDescription, QString baseAddress,
                           std::optional<LiveConnectionOptions> liveConnection) {
    try {
        sync::openLocalStore(services.localStore);
        // Without an open store no socket session is started. There is no co_await in this body,
        // so the store and the session setup are dealt with before the caller goes on.
        if (!services.localStore.isOpen()) co_return;
        // The callbacks below keep this raw pointer, so the container must outlive the socket
        // session.
        AppServices *s = &services;
        sync::RealtimeSocketCallbacks callbacks;
        callbacks.sync = [s] { return runSyncCheckOnce(s); };
        callbacks.login = [s] {
            // The hub's slot is read at the time of the call: one filled later still works, and an
            // empty one does nothing.
            if (s->hub.requestLogin) s->hub.requestLogin();
        };
        callbacks.signOut = [s] {
            if (s->hub.signOut) s->hub.signOut();
        };
        callbacks.refreshTokens = sync::sessionTokenRefresh(services.hub, services.localStore);
        sync::ensureSocketSession(services.socketHolder, clientDescription, std::move(callbacks),
                                  services.localStore, baseAddress, std::move(liveConnection));
    } catch (const std::exception &e) {
        qWarning().noquote() << "start of the session failed:" << e.what();
    }
}

QCoro::Task<> bootstrapMain(AppInstance &app) {
    installErrorHooks();
    // The phone build's system overlay calls after the first frame have no desktop meaning.
    app.keys = std::make_unique<FullScreenKeyHandler>(*app.windows);
    qApp->installEventFilter(app.keys.get());

    AppCallbacks callbacks;
    // Captured by refreshViews, so the instance must stay at its address; its deleted copy
    // operations help to keep it there.
    AppInstance *a = &app;
    callbacks.requestLogin = [] {
        Router *context = currentNavigator();
        if (context == nullptr) {
            qWarning().noquote() << "login requested with no page on screen";
            return;
        }
        goToLoginScreen(context, {{QStringLiteral("add_account"), QStringLiteral("true")}});
    };
    callbacks.restartInterface = [] {
        Router *context = currentNavigator();
        if (context == nullptr) return;
        // Night mode is switched off and the colours applied before the reset, so the pages it
        // builds start with the day colours.
        setNightMode(false);
        applyThemeColors();
        resetApp(context);
    };
    callbacks.refreshViews = [a] {
        // The notifier is made near the end of start-up, so a refresh that a sync asks for earlier
        // is dropped.
        if (currentNavigator() != nullptr && a->refresh) a->refresh->notify();
    };
    // Takes its own copy of refreshViews, because callbacks is moved into the container below.
    callbacks.refreshInterface = [refreshViews = callbacks.refreshViews] {
        qCInfo(refreshLog).noquote() << "REFRESH UIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII";
        refreshViews();
    };
    // Only raises the flag. The notifier signals changes alone, so a second sign-out while it is
    // still up emits nothing.
    callbacks.signOut = [] { signedOutFlag().set(true); };
    // One address for the container, the session and the registered pages, so that they all talk
    // to the same service.
    const QString base =
        app.options.baseAddress.isEmpty() ? config::serviceBaseUrl() : app.options.baseAddress;
    app.services = std::make_unique<AppServices>(std::move(callbacks), base);

    // The event loop may run during this wait, so window events can arrive while the services
    // exist but the panel and root view do not.
    const platform::DeviceDescription device = co_await platform::describeDevice();
    app.clientDescription = makeClientDescription(device);

    Json description = app.clientDescription;
    std::optional<LiveConnectionOptions> connection = app.options.liveConnection;
    co_await startSession(*app.services, description, base, std::move(connection));

    app.services->hub.showMessage = [](const QString &text) { showToast(text, true); };

    Preferences &prefs = *app.services->preferences;
    const bool night = prefs.readBool(QStringLiteral("night_mode")).value_or(false);
    // Decides which router currentNavigator picks; until here the default, multi-window, applies.
    appState().multiWindowMode = isMultiWindowModeEnabled(prefs);
    // Negative values become 0: a stored -1 gives index 0, while 3 stays 3.
    const int taskbar = prefs.readInt(QStringLiteral("taskbarColor"));
    appState().taskbarColorIndex = taskbar < 0 ? 0 : taskbar;
    setNightMode(night);

    try {
        setAppSettings(sync::getSettings(app.services->localStore.entityBox<sync::SettingsRepository>()));
    } catch (const std::exception &e) {
        // With no store the screens meet the missing store on their own.
        qWarning().noquote() << "settings not loaded:" << e.what();
        // A default row keeps appSettings filled, so its readers find a value even after a failed
        // load.
        setAppSettings(db::Settings{});
    }

    registerFeaturePages(*app.services, base);
    registerSplashPage(*app.services, base);

    app.panel = std::make_unique<DesktopPagePanel>();
    // Published before the root view is made. The state only watches the panel; the instance owns
    // it.
    appState().desktopPanel = app.panel.get();
    app.refresh = std::make_unique<AppRefreshNotifier>();

    // The pointer is guarded and turns null if the window was deleted during the waits above;
    // there is then nothing to show.
    if (!app.window) co_return;
    auto *root = new RootView(*app.services, *app.panel, *app.refresh, app.windows.get(), app.window.data());
    // The window takes ownership of the root view, so the instance keeps only a guarded pointer to
    // it.
    app.window->setCentralWidget(root);
    app.root = root;
    // The root view attaches to the window once it is in it.
    root->show();
    // In the same turn of the event loop, so no frame of the desk is drawn uncovered.
    guardWindowWithLock(*app.services, app.window.data());
    // What is stored can be read; what comes next would fail to be written.
    if (app.services->localStore.isOpen() && diskNearlyFull(app.services->localStore.appSupportFolder()))
        showToast(kDiskFullNotice, true, true);
}

}  // namespace kelvaro::app
