// The whole start against the stand-in service: the second stage reaches the root view with
// no PowerShell on the machine and with a store that cannot be opened; the client
// description; F11 and Escape; the application update handing over to the updater; the
// feature pages behind their routes and the lock over a locked desk; the refresh line; a
// sign-out pushed by the service while a page is open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTest>
#include <QUuid>

#include "../updates/zip_fixture.h"
#include "app/bootstrap.h"
#include "app/start_pages.h"
#include "app/page_navigation.h"
#include "app/shell_actions.h"
#include "app_fixture.h"
#include "common/archive.h"
#include "common/navigation.h"
#include "common/widgets/toast.h"
#include "data/sync/store_access.h"
#include "features/lock/app_lock_dialog.h"
#include "features/lock/lock_passcode.h"
#include "features/login/login_page.h"
#include "network/socketio/live_connection.h"
#include "platform/power_shell.h"
#include "run_task.h"
#include "test_env.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::app;
using namespace kelvaro::test;

namespace {

class Start : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState(true);
        scope = uniqueScope();
        // A fresh application-support folder per test.
        QDir(Preferences::appSupportFolder()).removeRecursively();
        app = std::make_unique<AppInstance>();
        app->options.pingTimeoutMs = 3000;
        app->options.baseAddress = serviceBaseUrl(scope);
    }
    void TearDown() override {
        app.reset();
        resetAppState(true);
    }

    void start() {
        ASSERT_FALSE(startApplication(*app).has_value());
        app->windows->onDestroyed = [] {};
        runTask(bootstrapMain(*app));
    }

    QString scope;
    std::unique_ptr<AppInstance> app;
};

}  // namespace

TEST_F(Start, ReachesTheRootViewWithoutPowerShell) {
    ASSERT_FALSE(platform::runPowerShell({QStringLiteral("-c"), QStringLiteral("exit")}, 2000))
        << "this test expects a machine without PowerShell";
    start();
    ASSERT_NE(app->root, nullptr);
    EXPECT_TRUE(app->root->isVisible());
    EXPECT_TRUE(app->window->isMaximized());
    EXPECT_EQ(app->window->minimumSize(), QSize(800, 600));
    EXPECT_TRUE(app->windows->isPreventClose());
    EXPECT_TRUE(app->services->localStore.isOpen());
    ASSERT_NE(app->services->socketHolder.service, nullptr);
    EXPECT_TRUE(waitUntil([&] { return app->services->socketHolder.service->isConnected(); }));
    // Never stored: multi-window mode, with the desk page alone at the splash route.
    EXPECT_TRUE(appState().multiWindowMode);
    EXPECT_EQ(app->panel->pageIds(), QStringList{QStringLiteral("desktop")});
    ASSERT_NE(deskRouter(), nullptr);
    EXPECT_EQ(deskRouter()->currentLocation(), QStringLiteral("/"));
    EXPECT_FALSE(app->panel->taskbarVisible());
    EXPECT_TRUE(appState().appSettings.has_value());
    // The error toast is the REST client's message output from now on.
    EXPECT_TRUE(static_cast<bool>(app->services->hub.showMessage));
    // The store's schema is recorded on the first run.
    EXPECT_EQ(app->services->preferences->readInt(QStringLiteral("db_version")), 4);
}

TEST_F(Start, StoreThatCannotBeOpenedStillShowsTheRootView) {
    Preferences prefs;
    prefs.writeInt(QStringLiteral("db_version"), 4);
    prefs.writeBool(QStringLiteral("multiWindowMode"), false);
    prefs.sync();
    // A plain file where the store's folder should be.
    QFile blocker(Preferences::appSupportFolder() + QStringLiteral("/obx"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a store");
    blocker.close();
    ConsoleCapture console;
    start();
    ASSERT_NE(app->root, nullptr);
    EXPECT_TRUE(app->root->isVisible());
    EXPECT_FALSE(app->services->localStore.isOpen());
    EXPECT_FALSE(console.starting(QStringLiteral("❌ Error initializing ObjectBox: ")).isEmpty());
    EXPECT_FALSE(appState().multiWindowMode);
    ASSERT_NE(appState().appRouter, nullptr);
    EXPECT_EQ(appState().appRouter->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(app->services->socketHolder.service, nullptr);
}

TEST_F(Start, ClientDescriptionCarriesTheBuildAsNumbers) {
    start();
    const Json &d = app->clientDescription;
    ASSERT_TRUE(d.is_object());
    std::vector<std::string> keys;
    for (const auto &item : d.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"app", "model", "os", "version", "platform", "deviceId"}));
    EXPECT_EQ(d["app"], "Kelvaro Windows 7.2.7");
    ASSERT_TRUE(d["version"].is_number_integer());
    EXPECT_EQ(d["version"].get<int>(), 230);
    ASSERT_TRUE(d["platform"].is_number_integer());
    EXPECT_EQ(d["platform"].get<int>(), 64);
    EXPECT_FALSE(d["os"].get<std::string>().empty());
    EXPECT_NE(d["os"].get<std::string>().find('('), std::string::npos);
    const platform::DeviceDescription device = platform::readDeviceDescription();
    EXPECT_TRUE(device.memory.endsWith(QStringLiteral(" MB")));
    EXPECT_TRUE(device.cores.endsWith(QStringLiteral(" Cores")));
    EXPECT_TRUE(device.display.isEmpty());
}

namespace {
class KeyRecorder : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        keys.push_back(event->key());
        QLineEdit::keyPressEvent(event);
    }
};
}  // namespace

TEST_F(Start, F11AndEscapeSwitchFullScreenAndStillReachTheFocusedView) {
    start();
    auto *field = new KeyRecorder(app->root);
    field->show();
    field->setFocus();
    app->window->activateWindow();
    QTest::keyClick(field, Qt::Key_F11);
    EXPECT_TRUE(app->windows->isFullScreen());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(app->windows->isFullScreen());
    EXPECT_EQ(field->keys, (std::vector<int>{Qt::Key_F11, Qt::Key_Escape}));
}

namespace {
// An updater that writes its arguments beside itself.
QString installUpdater(const QString &programFolder) {
    QDir().mkpath(programFolder + QStringLiteral("/updater"));
    const QString path = programFolder + QStringLiteral("/updater/kelvaro_updater.exe");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
        "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return programFolder + QStringLiteral("/updater/args.txt");
}
}  // namespace

TEST_F(Start, UpdateHandsOverToTheUpdaterWithP1AndThenExits) {
    start();
    const QString served = sandboxRoot() + QStringLiteral("/served-") + scope;
    QDir().mkpath(served);
    {
        QFile zip(served + QStringLiteral("/kelvaro_7.3.0.zip"));
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
        zip.write(test::zipBytes({{QStringLiteral("kelvaro"), QByteArray(4000, 'k')}}));
    }
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"data", {{"updates", {{"folder", served.toStdString()}}}}}});
    std::vector<int> exits;
    appState().exitApplication = [&](int code) { exits.push_back(code); };
    const QString link = serviceBaseUrl(scope) + QStringLiteral("files/kelvaro_7.3.0.zip");
    const QUrl origin(serviceOrigin());
    const downloads::UpdateLinkAllowance loopback{{QStringLiteral("http")}, origin.host(), origin.port()};

    // No page on screen (the window hidden): nothing is fetched.
    app->window->hide();
    EXPECT_FALSE(runTask(downloadAppUpdate(*app->services, link, nullptr, loopback)));
    app->window->show();
    ASSERT_NE(currentPage(), nullptr);

    // No updater beside the program: an error toast, and the application keeps running.
    const QString bare = sandboxRoot() + QStringLiteral("/bare-") + scope;
    platform::DetachedUpdaterLauncher nowhere(bare);
    EXPECT_FALSE(runTask(downloadAppUpdate(*app->services, link, &nowhere, loopback)));
    EXPECT_TRUE(exits.empty());
    bool toasted = false;
    for (ToastOverlay *toast : app->window->findChildren<ToastOverlay *>())
        toasted = toasted || (toast->kind() == ToastStatus::error && !toast->text().isEmpty());
    EXPECT_TRUE(toasted);

    const QString program = sandboxRoot() + QStringLiteral("/program-") + scope;
    const QString args = installUpdater(program);
    platform::DetachedUpdaterLauncher launcher(program);
    EXPECT_TRUE(runTask(downloadAppUpdate(*app->services, link, &launcher, loopback)));
    EXPECT_EQ(exits, std::vector<int>{0});
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(args); }));
    QFile got(args);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), QByteArray("p1\n"));

    // A link that is not on the service's https address is not fetched at all.
    EXPECT_FALSE(runTask(downloadAppUpdate(*app->services, link, &launcher)));
    EXPECT_EQ(exits.size(), 1u);
}

namespace {

// The refresh line is off by default (it would print on every sync); these tests ask for it.
struct RefreshLineAskedFor {
    RefreshLineAskedFor() { QLoggingCategory::setFilterRules(QStringLiteral("kelvaro.refresh.info=true")); }
    ~RefreshLineAskedFor() { QLoggingCategory::setFilterRules(QString()); }
};

}  // namespace

TEST_F(Start, TheRefreshLineIsNotPrintedUnlessAskedFor) {
    start();
    ConsoleCapture console;
    app->services->hub.refreshInterface();
    EXPECT_TRUE(console.starting(QStringLiteral("REFRESH UI")).isEmpty());
}

TEST_F(Start, ApplicationCallbacksActOnTheFrontPage) {
    start();
    const RefreshLineAskedFor asked;
    ConsoleCapture console;
    int refreshed = 0;
    QObject::connect(app->refresh.get(), &AppRefreshNotifier::refreshed, [&] { ++refreshed; });
    // The desk page is the current one from the start.
    Router *main = deskRouter();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(currentNavigator(), main);
    app->services->hub.refreshInterface();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(console.starting(QStringLiteral("REFRESH UIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII")).size(), 1);

    // A login asked for from another page runs on the desk, which comes in front.
    openNamedPage(app->root, QStringLiteral("یادداشت"), QStringLiteral("notes"), QStringLiteral("icon"),
                  QStringLiteral("notes"));
    ASSERT_EQ(currentNavigator(), desktopPageRouter(QStringLiteral("notes_1")));
    app->services->hub.requestLogin();
    EXPECT_EQ(main->currentPath(), QStringLiteral("/login"));
    EXPECT_EQ(describeArgument(main->currentRoute()->state().argument), QStringLiteral("true"));
    EXPECT_EQ(app->panel->activeId(), QStringLiteral("desktop"));
    EXPECT_EQ(currentNavigator(), main);

    // A reset of the local data restarts at the splash route with the panel reset.
    app->panel->showTaskbar();
    ASSERT_EQ(app->panel->pageIds().size(), 2);
    EXPECT_TRUE(runTask(app->services->resetLocalDataAndRestart()));
    EXPECT_EQ(console.starting(QStringLiteral("###########RESET")).size(), 1);
    EXPECT_EQ(app->panel->pageIds(), QStringList{QStringLiteral("desktop")});
    EXPECT_FALSE(app->panel->taskbarVisible());
    EXPECT_EQ(app->panel->currentTab(), QStringLiteral("desktop"));
    EXPECT_EQ(deskRouter()->currentLocation(), QStringLiteral("/"));
    EXPECT_TRUE(app->services->localStore.isOpen());
}

namespace {
// The shell's navigation, counting the lock requests that do not come from the test itself.
struct LockRequestsSeen : ShellNavigation {
    LockRequestsSeen() { kelvaro::test::useNavigation(this); }
    ~LockRequestsSeen() override { kelvaro::test::useNavigation(&shellNavigation()); }
    bool showAppLock(QWidget *from, const AppLockRequest &request) override {
        if (!byTest) ++byDesk;
        return ShellNavigation::showAppLock(from, request);
    }
    bool byTest = false;
    int byDesk = 0;
};
}  // namespace

TEST_F(Start, FeatureRoutesOpenTheirPagesAndALockedDeskStartsCovered) {
    {
        // A store whose settings have locking on, as a previous run left it.
        sync::LocalStore local;
        sync::openLocalStore(local);
        ASSERT_TRUE(local.isOpen());
        auto &settings = local.entityBox<sync::SettingsRepository>();
        db::Settings row = sync::getSettings(settings);
        ASSERT_TRUE(lock::enableAppLock(row, QStringLiteral("1234")));
        settings.box<db::Settings>().put(row);
        // Signed in with tokens the service knows, with a profile and a cabinet: the desk's
        // requests are answered, and nothing signs out or opens another page meanwhile.
        db::User me;
        me.serverId = QStringLiteral("desk-owner");
        me.accountKind = db::AccountKind::user;
        me.fullName = QStringLiteral("مالک");
        me.cityId.setTargetId(1);
        me.current = true;
        me.loggedIn = true;
        me.syncData = true;
        me.accessToken = QStringLiteral("desk-access");
        me.refreshToken = QStringLiteral("desk-refresh");
        const auto ownerId = local.entityBox<sync::UserRepository>().box<db::User>().put(me);
        db::Shelves cabinet;
        cabinet.serverId = QStringLiteral("desk-cabinet");
        cabinet.title = QStringLiteral("کمد");
        cabinet.userId.setTargetId(ownerId);
        local.store()->box<db::Shelves>().put(cabinet);
        local.close();
    }
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"tokens", Json::array({Json{{"access_token", "desk-access"},
                                                     {"refresh_token", "desk-refresh"}}})}});
    LiveConnectionOptions live;
    live.socket = liveSocketOptions(QUrl(serviceOrigin() + QStringLiteral("/")));
    live.socket.query = {{QStringLiteral("scope"), scope}};
    app->options.liveConnection = live;
    start();
    ASSERT_NE(app->root, nullptr);
    auto *cover = app->window->findChild<lock::AppLockDialog *>();
    ASSERT_NE(cover, nullptr) << "the desk must start under the lock";
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(cover->geometry(), app->window->rect());
    ASSERT_NE(app->services->socketHolder.service, nullptr);
    ASSERT_TRUE(waitUntil([&] { return app->services->socketHolder.service->isJoined(); }));
    // The desks' own lock requests are counted apart from the test's.
    LockRequestsSeen seen;
    const auto ask = [&](QWidget *from, const AppLockRequest &request) {
        seen.byTest = true;
        const bool shown = showAppLock(from, request);
        seen.byTest = false;
        return shown;
    };

    // The desk reached meanwhile stacks no second lock on the one start-up shows, and its own
    // lock request (its activation) adds none either.
    Router *router = deskRouter();
    ASSERT_NE(router, nullptr);
    openHomeDesk(router, false);
    ASSERT_TRUE(waitUntil([&] { return router->currentPath() == QStringLiteral("/main"); }));
    EXPECT_EQ(app->window->findChildren<lock::AppLockDialog *>().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return seen.byDesk == 1; }, std::chrono::seconds(30)));
    EXPECT_FALSE(ask(router->currentPage(), AppLockRequest{}));
    EXPECT_FALSE(ask(router->currentPage(), AppLockRequest{}));
    EXPECT_EQ(app->window->findChildren<lock::AppLockDialog *>().size(), 1);

    // With the lock gone, a desk reached after a login is covered before its first frame.
    delete cover;
    openHomeDesk(router, true);
    lock::AppLockDialog *again = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        again = lock::standingAppLock(app->window);
        return again != nullptr;
    }));
    EXPECT_EQ(router->currentPath(), QStringLiteral("/main"));
    EXPECT_TRUE(app->panel->taskbarVisible() || waitUntil([&] { return app->panel->taskbarVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return seen.byDesk == 2; }, std::chrono::seconds(30)));
    EXPECT_EQ(router->currentPath(), QStringLiteral("/main"));
    EXPECT_FALSE(ask(router->currentPage(), AppLockRequest{}));
    EXPECT_EQ(app->window->findChildren<lock::AppLockDialog *>().size(), 1);
    delete again;
    // A later activation of that desk is asked again.
    const db::Settings locked =
        sync::getSettings(app->services->localStore.entityBox<sync::SettingsRepository>());
    EXPECT_TRUE(ask(router->currentPage(), AppLockRequest{locked.lockPassword.value_or(QString()), false, QString()}));
    EXPECT_EQ(app->window->findChildren<lock::AppLockDialog *>().size(), 1);

    ASSERT_TRUE(router->go(routeLocation(router->kind(), QStringLiteral("login"))));
    ASSERT_NE(router->currentRoute(), nullptr);
    EXPECT_NE(qobject_cast<login::LoginPage *>(router->currentRoute()->page()), nullptr);
}

namespace {
// While alive the splash goes all the way: its reachability look-up stays on this machine
// and the version check offers a form structure for the import.
struct ServedSplash {
    explicit ServedSplash(const QString &scope) {
        const QString folder = sandboxRoot() + QStringLiteral("/served-") + scope;
        QDir().mkpath(folder);
        offerStructurePack(scope, folder);
    }
    ~ServedSplash() { qunsetenv("KELVARO_SERVICE_DOMAIN_NAME"); }
};

bool loginShown(QWidget *window) {
    for (login::LoginPage *page : window->findChildren<login::LoginPage *>())
        if (page->isVisible()) return true;
    return false;
}
}  // namespace

TEST_F(Start, TheRefreshLineComesFromTheAfterSyncRefreshOnly) {
    const ServedSplash splash(scope);
    const RefreshLineAskedFor asked;
    ConsoleCapture console;
    start();
    // The splash has read the settings and published them by the time it shows the login.
    ASSERT_TRUE(waitUntil([&] { return loginShown(app->window); }))
        << console.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(appState().appSettings.has_value());
    const QString line = QStringLiteral("REFRESH UIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII");
    EXPECT_TRUE(console.starting(line).isEmpty()) << "a settings change wrote the refresh line";
    app->services->hub.refreshInterface();
    EXPECT_EQ(console.starting(line).size(), 1);

    // A settings change with a page in front still has the views rebuild, without the line.
    int refreshed = 0;
    QObject::connect(app->refresh.get(), &AppRefreshNotifier::refreshed, [&] { ++refreshed; });
    app->services->settingsChanged(*appState().appSettings);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(console.starting(line).size(), 1);
}

TEST_F(Start, AKickFromTheServiceLeavesTheOpenPageForTheLogin) {
    const ServedSplash splash(scope);
    {
        sync::LocalStore local;
        sync::openLocalStore(local);
        ASSERT_TRUE(local.isOpen());
        db::User me;
        me.serverId = QStringLiteral("owner-1");
        me.accountKind = db::AccountKind::user;
        me.fullName = QStringLiteral("مالک");
        me.current = true;
        me.loggedIn = true;
        me.syncData = true;
        me.accessToken = QStringLiteral("kick-access");
        me.refreshToken = QStringLiteral("kick-refresh");
        local.entityBox<sync::UserRepository>().box<db::User>().put(me);
        local.close();
    }
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"tokens", Json::array({Json{{"access_token", "kick-access"},
                                                     {"refresh_token", "kick-refresh"}}})}});
    LiveConnectionOptions live;
    live.socket = liveSocketOptions(QUrl(serviceOrigin() + QStringLiteral("/")));
    live.socket.query = {{QStringLiteral("scope"), scope}};
    app->options.liveConnection = live;
    signedOutFlag().set(false);
    start();
    ASSERT_NE(app->services->socketHolder.service, nullptr);
    ASSERT_TRUE(waitUntil([&] { return app->services->socketHolder.service->isJoined(); }));

    openNamedPage(app->root, QStringLiteral("یادداشت"), QStringLiteral("notes"), QStringLiteral("icon"),
                  QStringLiteral("notes"));
    ASSERT_EQ(app->panel->pageIds().size(), 2);
    QPointer<QWidget> open = currentPage();
    ASSERT_FALSE(open.isNull());

    const Json kick = {{"content", {{"type", "kick"}, {"data", {{"platform", 64}, {"user_id", "owner-1"}}}}},
                       {"timestamp", 1000}};
    const Json sent = serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__socket/emit"),
                                     Json{{"event", "account"}, {"message", kick}});
    ASSERT_EQ(sent.value("count", 0), 1);

    ASSERT_TRUE(waitUntil([&] { return open.isNull() && app->panel->pageIds().size() == 1; }))
        << "the page stayed open after the sign-out";
    EXPECT_FALSE(signedOutFlag().value());
    EXPECT_FALSE(app->services->localStore.currentUser);
    EXPECT_EQ(app->panel->currentTab(), QStringLiteral("desktop"));
    // Nobody else is signed in: the start over ends at the login.
    EXPECT_TRUE(waitUntil([&] { return loginShown(app->window); }));
}
