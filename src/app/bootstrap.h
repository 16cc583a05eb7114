#pragma once
// The start of the process in its fixed order: the media library, the early version ping,
// the window, then the second stage that makes the service container, opens the store,
// starts the live-update socket, reads the preferences and shows the root view.

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "app/app_services.h"
#include "app/main_window.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "common/kit_host.h"
#include "common/widgets/desktop_page_panel.h"
#include "network/socketio/live_connection.h"
#include "platform/device_description.h"
#include "platform/window_manager.h"

namespace kelvaro::app {

// F11 asks for full screen, Escape leaves it; the key still reaches the views.
class FullScreenKeyHandler : public QObject {
    Q_OBJECT
public:
    explicit FullScreenKeyHandler(platform::WindowManager &windows, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<platform::WindowManager> windows_;
};

struct StartOptions {
    bool pingVersionCheck = true;
    int pingTimeoutMs = 10000;
    // Empty: the base address setting.
    QString baseAddress;
    // None: the socket options of the base address.
    std::optional<LiveConnectionOptions> liveConnection;
};

// Everything start-up makes, kept for the life of the process.
struct AppInstance {
    AppInstance();
    ~AppInstance();
    AppInstance(const AppInstance &) = delete;
    AppInstance &operator=(const AppInstance &) = delete;

    StartOptions options;
    QPointer<MainWindow> window;
    std::unique_ptr<platform::WindowManager> windows;
    std::unique_ptr<FullScreenKeyHandler> keys;
    std::unique_ptr<AppServices> services;
    Json clientDescription;
    // The one panel of desktop pages, the desk page alone at start.
    std::unique_ptr<DesktopPagePanel> panel;
    std::unique_ptr<AppRefreshNotifier> refresh;
    QPointer<RootView> root;
};

// From the device description: app, model, os, version, platform, deviceId.
Json makeClientDescription(const platform::DeviceDescription &device);

// Steps 2 to 5 of the start (the toolkit is up already). None, or the media library's error:
// the start stops there.
std::optional<QString> startApplication(AppInstance &app);

// Said at the start while the disk of the data folder has no room: the store opened, new
// data cannot be kept.
inline const QString kDiskFullNotice = QStringLiteral(
    "فضای خالی دیسک این دستگاه تمام شده است. اطلاعات موجود نمایش داده می‌شود، اما تا فضا آزاد نشود "
    "اطلاعات تازه ذخیره نمی‌شود.");

// The second stage; nothing needs to await it.
QCoro::Task<> bootstrapMain(AppInstance &app);

// Opens the store, then starts the live-update socket; every failure is swallowed.
QCoro::Task<> startSession(AppServices &services, Json clientDescription, QString baseAddress,
                           std::optional<LiveConnectionOptions> liveConnection = std::nullopt);

// The state holders' error line: "onError(<type>, <error>, <stack>)".
void appErrorObserver(const QString &holderType, const QString &error, const QString &stackTrace);
// What the app hands the kit, toasts over that window: startApplication installs it once.
KitHost appKitHost(QWidget *window);

// Pops every page, puts the panel back to the desk page alone with the taskbar hidden and goes
// to the splash route on the desk.
void resetApp(Router *context);

// The after-sync refresh's console line goes to "kelvaro.refresh" at info level, which is off
// unless asked for (QT_LOGGING_RULES="kelvaro.refresh.info=true"): every sync would print it.
Q_DECLARE_LOGGING_CATEGORY(refreshLog)
// Pops every page of the application's navigator (the desk's in multi-window mode, brought in
// front) and goes to the login route with the query.
void goToLoginScreen(Router *context, const QueryMap &query);

}  // namespace kelvaro::app
