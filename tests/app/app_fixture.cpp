#include "app_fixture.h"

#include <QMutex>
#include <QUuid>

#include "test_env.h"

namespace kelvaro::test {

namespace {
QMutex linesLock;
// Every capture alive sees every line; the handler is installed while any is alive.
std::vector<QStringList *> captures;
QtMessageHandler previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    QtMessageHandler next = nullptr;
    {
        QMutexLocker lock(&linesLock);
        for (QStringList *lines : captures) lines->push_back(message);
        next = previous;
    }
    if (next) next(type, context, message);
}
}  // namespace

ConsoleCapture::ConsoleCapture() : lines_(std::make_unique<QStringList>()) {
    QMutexLocker lock(&linesLock);
    if (captures.empty()) previous = qInstallMessageHandler(collect);
    captures.push_back(lines_.get());
}

ConsoleCapture::~ConsoleCapture() {
    QMutexLocker lock(&linesLock);
    std::erase(captures, lines_.get());
    if (captures.empty()) {
        qInstallMessageHandler(previous);
        previous = nullptr;
    }
}

QStringList ConsoleCapture::lines() const {
    QMutexLocker lock(&linesLock);
    return *lines_;
}

QStringList ConsoleCapture::starting(const QString &prefix) const {
    QStringList out;
    for (const QString &line : lines())
        if (line.startsWith(prefix)) out << line;
    return out;
}

void resetAppState(bool multiWindowMode) {
    app::AppState &s = app::appState();
    s.multiWindowMode = multiWindowMode;
    s.activeDesktopTab = nullptr;
    s.pendingLaunchAction.reset();
    s.appRouter = nullptr;
    s.rootNavigator = nullptr;
    s.openQuickSearch = {};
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
    tabs = std::make_unique<app::DesktopTabs>();
    tabs->tabs.push_back(app::makeMainDesktopTab());
    refresh = std::make_unique<app::AppRefreshNotifier>();
    root = new app::RootView(*services, *tabs, *refresh, windows.get(), window.get());
    window->setCentralWidget(root);
    window->resize(800, 600);
    window->show();
}

ShellFixture::~ShellFixture() {
    // A destroyed window has deleted itself already.
    if (destroyed) (void)window.release();
    window.reset();
    tabs.reset();
    windows.reset();
    services.reset();
    resetAppState(true);
}

}  // namespace kelvaro::test
