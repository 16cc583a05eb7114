/*
 * Builds a working shell for one test and takes it down again. The constructor resets the app
 * state, then creates the window, its manager, the services and the panel before the root view,
 * which refers to all of them. The window owns the root view, so the destructor deletes it first.
 * Services use a fresh preferences file per fixture.
 */
#include "app_fixture.h"

#include <QUuid>

#include "test_env.h"

namespace kelvaro::test {

void resetAppState(bool multiWindowMode) {
    app::AppState &s = app::appState();
    s.multiWindowMode = multiWindowMode;
    s.desktopPanel = nullptr;
    s.desktopShell = nullptr;
    s.pendingLaunchAction.reset();
    s.appRouter = nullptr;
    s.rootNavigator = nullptr;
    s.openQuickSearch = {};
    // Does nothing, so an exit requested by the code under test can't end the test process.
    s.exitApplication = [](int) {};
}

ShellFixture::ShellFixture(bool multiWindowMode) {
    resetAppState(multiWindowMode);
    window = std::make_unique<MainWindow>();
    windows = std::make_unique<platform::WindowManager>(window.get());
    windows->onDestroyed = [this] { destroyed = true; };
    windows->ensureInitialized();
    windows->setPreventClose(true);
    const QString prefs = sandboxRoot() + QStringLiteral("/prefs-") +
                          QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".ini");
    services =
        std::make_unique<app::AppServices>(app::AppCallbacks{}, QStringLiteral("http://127.0.0.1:9/"), prefs);
    panel = std::make_unique<DesktopPagePanel>();
    refresh = std::make_unique<app::AppRefreshNotifier>();
    root = new app::RootView(*services, *panel, *refresh, windows.get(), window.get());
    window->setCentralWidget(root);
    window->resize(800, 600);
    window->show();
}

ShellFixture::~ShellFixture() {
    // A destroyed window has deleted itself already.
    if (destroyed) (void)window.release();
    window.reset();
    panel.reset();
    windows.reset();
    services.reset();
    resetAppState(true);
}

}  // namespace kelvaro::test
