// The whole start over damaged local data against the stand-in service: a settings row that
// cannot be read keeps the lock closed until the account's one-time code signs in again, and
// a store that cannot be opened is moved aside (kept) and the start goes on to the login.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "../updates/zip_fixture.h"
#include "app/bootstrap.h"
#include "app/start_pages.h"
#include "app_fixture.h"
#include "common/archive.h"
#include "common/widgets/app_text.h"
#include "common/widgets/digit_code_boxes.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "data/sync/store_access.h"
#include "features/lock/app_lock_dialog.h"
#include "features/lock/lock_passcode.h"
#include "features/login/login_page.h"
#include "features/splash/splash_page.h"
#include "file_size_limit.h"
#include "run_task.h"
#include "store_damage.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::app;
using namespace kelvaro::test;

namespace {

// Each test gets its own scope at the service and an emptied support folder. A test first prepares
// the files on disk, then calls start() to run the real start over them, and reads the outcome
// from the window, the store and the requests the service recorded.
class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState(true);
        // The scope goes into the service address and selects the recorded requests, so a count
        // such as exactly one login is not disturbed by other tests.
        scope = uniqueScope();
        // Done before the app exists, while this fixture has no store open in that folder.
        QDir(Preferences::appSupportFolder()).removeRecursively();
        // Needs the scope from above, and has to come before start() because the splash asks the
        // service for the version.
        offerStructure();
        app = std::make_unique<AppInstance>();
        app->options.pingTimeoutMs = 3000;
        app->options.baseAddress = serviceBaseUrl(scope);
    }
    void TearDown() override {
        // The app goes first, so its window and services are gone before the shared state they use
        // is reset.
        app.reset();
        resetAppState(true);
        // Page builders are registered for the whole process, so the splash one is taken out
        // before the next test.
        setRoutePageBuilder(QStringLiteral("splash"), {});
    }

    void start() {
        ASSERT_FALSE(startApplication(*app).has_value());
        // The handler is replaced before the bootstrap runs, so a window being destroyed sets off
        // nothing further inside the test process.
        app->windows->onDestroyed = [] {};
        runTask(bootstrapMain(*app));
    }

    // The splash can run to its end here: the reachability look-up stays on this machine and
    // the version check offers a structure pack.
    void offerStructure() { offerStructurePack(scope, served.path()); }

    // Gives copies of the requests whose path matches exactly, in the order the service lists
    // them. An empty result means no such request has been recorded yet, so callers poll this
    // after a click.
    std::vector<Json> requestsTo(const std::string &path) {
        std::vector<Json> out;
        for (const Json &r : serviceRequests(scope))
            if (r["path"] == path) out.push_back(r);
        return out;
    }

    // A store as an earlier run left it: the independent account of the service signed in
    // and synchronised, and the lock switched on.
    static void storeSignedInAccountWithLock(sync::LocalStore &local,
                                             const std::function<void(db::Settings &)> &more = {}) {
        db::User user;
        user.serverId = QStringLiteral("u-independent");
        user.mobile = QStringLiteral("09120000001");
        user.accountKind = db::AccountKind::user;
        user.loggedIn = true;
        user.syncData = true;
        auto &users = local.entityBox<sync::UserRepository>();
        // The account becomes the current user first and is then saved with its relations; tests
        // read local.currentUser after this helper returns.
        sync::setCurrentUser(users, user);
        sync::saveEntityWithRelations(users, user);
        auto &settings = local.entityBox<sync::SettingsRepository>();
        // The row is a copy: the lock and the caller's changes reach the disk only with
        // storeEntity at the end. The caller's function runs after the lock is on, so it has the
        // last word on the row.
        db::Settings row = sync::getSettings(settings);
        ASSERT_TRUE(lock::enableAppLock(row, QStringLiteral("1234")));
        if (more) more(row);
        sync::storeEntity(settings, row);
    }

    // Gives 0 when there is no row. It reads whole rows, so it has to run before the record is
    // cut; afterwards getAll throws.
    static db::Id settingsRowId(sync::LocalStore &local) {
        const auto rows = local.store()->box<db::Settings>().getAll();
        return rows.empty() ? 0 : rows.front().id;
    }

    // A missing widget and an empty text both give an empty string, so comparing with QString()
    // means that nothing is said there.
    static QString textOf(QWidget *root, const char *name) {
        auto *text = root->findChild<AppText *>(QString::fromLatin1(name));
        return text ? text->fullText() : QString();
    }

    // Members are destroyed in reverse order, so even without TearDown the app would go before the
    // served folder and the scope it was started with.
    QString scope;
    QTemporaryDir served;
    std::unique_ptr<AppInstance> app;
};

}  // namespace

TEST_F(Recovery, UnreadableSettingsKeepTheLockUntilTheAccountsCodeSignsInAgain) {
    {
        // The store is closed at the end of this block because the start opens the same folder
        // itself.
        sync::LocalStore local;
        sync::openLocalStore(local);
        ASSERT_TRUE(local.isOpen());
        storeSignedInAccountWithLock(local);
        // Only the settings record is cut. The account record stays readable, which is how the
        // lock can still show the mobile number to send a code to.
        ASSERT_TRUE(cutStoredRecord(*local.store(), "Settings", settingsRowId(local)));
        // Proves that the damage took effect; otherwise the rest would run over a healthy row.
        EXPECT_ANY_THROW(local.store()->box<db::Settings>().getAll());
        local.close();
    }
    start();
    // A QPointer turns null when the dialog is deleted, so cover.isNull() further down is how the
    // test sees the lock go away.
    QPointer<lock::AppLockDialog> cover = app->window->findChild<lock::AppLockDialog *>();
    ASSERT_TRUE(cover) << "an unreadable settings row must keep the desk covered";
    // The cover's geometry is in its parent's coordinates, so equality with rect() means no strip
    // of the window stays uncovered.
    EXPECT_EQ(cover->geometry(), app->window->rect());
    // No passcode can be checked, so none is asked for; the way back in is offered instead.
    EXPECT_TRUE(cover->boxes().isEmpty());
    ASSERT_NE(cover->recoveryPanel(), nullptr);
    EXPECT_EQ(textOf(cover, "lockRecoveryProblem"), lock::kSettingsUnreadableText);
    EXPECT_EQ(textOf(cover, "lockRecoveryMobile"), lock::recoveryMobileLine(QStringLiteral("09120000001")));
    ASSERT_NE(cover->requestCodeButton(), nullptr);

    QTest::mouseClick(cover->requestCodeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return cover->recoveryCodeBoxes()->isVisible(); }));
    const auto codeRequests = requestsTo("/v1/auth/request-code");
    // One click sends one request, and comparing the whole body shows that the number is all it
    // carries.
    ASSERT_EQ(codeRequests.size(), 1u);
    EXPECT_EQ(codeRequests[0]["body"], (Json{{"mobile", "09120000001"}}));

    // A wrong code: the service's message shows over the lock, and the lock stays.
    cover->recoveryCodeBoxes()->fillCodeBoxes(QStringLiteral("654321"));
    QTest::mouseClick(cover->signInButton(), Qt::LeftButton);
    // The request is awaited before the button, since an enabled button alone could still be the
    // state from before the answer.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/auth/verify-code").size() == 1u; }));
    ASSERT_TRUE(waitUntil([&] { return cover->signInButton()->isButtonEnabled(); }));
    EXPECT_FALSE(cover.isNull());
    // A refused code stops at the verification, so no login request may follow it.
    EXPECT_TRUE(requestsTo("/v1/auth/login").empty());
    ToastOverlay *toast = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (ToastOverlay *t : app->window->findChildren<ToastOverlay *>())
            if (t->isVisible() && t->text() == QStringLiteral("کد تایید وارد شده صحیح نمی باشد")) toast = t;
        return toast != nullptr;
    }));
    // Above the cover: the later sibling is drawn on top.
    const QObjectList &layers = app->window->children();
    // indexOf looks at direct children only and gives -1 for others, so this also requires the
    // toast to be a child of the window itself and not of something inside it.
    EXPECT_GT(layers.indexOf(toast), layers.indexOf(cover.data()));

    // Filling the boxes again replaces the wrong code; this is the one the service accepts.
    cover->recoveryCodeBoxes()->fillCodeBoxes(QStringLiteral("123456"));
    QTest::mouseClick(cover->signInButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return cover.isNull(); }));
    const auto logins = requestsTo("/v1/auth/login");
    // Exactly one login in the whole test: the wrong code added none and the right one was not
    // sent twice.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["body"]["user_id"], "u-independent");
    EXPECT_EQ(logins[0]["body"]["mobile"], "09120000001");
    EXPECT_EQ(logins[0]["body"]["code"], "123456");
    // The key has to be absent altogether; a null value would fail this as well.
    EXPECT_FALSE(logins[0]["body"].contains("agent_id"));

    // The login cleared the lock settings: a readable row, lock off, no passcode kept.
    sync::LocalStore &local = app->services->localStore;
    // Reading every row would throw if the cut record were still there, and the count of one shows
    // that the new row took its place instead of standing beside it.
    const auto rows = local.store()->box<db::Settings>().getAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].locked);
    EXPECT_FALSE(rows[0].lockPassword.has_value());
    ASSERT_TRUE(local.currentUser.has_value());
    EXPECT_EQ(local.currentUser->serverId, QStringLiteral("u-independent"));
    // The stored account was written without setting an access token, so this one came from the
    // login.
    EXPECT_TRUE(local.currentUser->accessToken.has_value());

    // The start runs again from the splash and opens the desk.
    ASSERT_TRUE(waitUntil(
        [&] {
            // The whole splash runs again before the desk opens, hence the wait of up to a minute.
            // deskRouter() may give null until then, so it is checked on each poll.
            Router *desk = deskRouter();
            return desk && desk->currentPath() == QStringLiteral("/main");
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(app->window->findChild<lock::AppLockDialog *>(), nullptr);
}

TEST_F(Recovery, UnreadableSettingsWithNoAccountStoredAreMadeAnewWithoutALock) {
    // Services are built directly and the fixture's app is never started, so only the guard's own
    // decision is tested.
    AppServices services(AppCallbacks{}, serviceBaseUrl(scope));
    sync::openLocalStore(services.localStore);
    ASSERT_TRUE(services.localStore.isOpen());
    // Opening a new store has to leave a settings row behind; without one the id would be 0 and
    // there would be no record to cut.
    ASSERT_TRUE(
        cutStoredRecord(*services.localStore.store(), "Settings", settingsRowId(services.localStore)));
    // As the next start finds it.
    services.localStore.close();
    sync::openLocalStore(services.localStore);
    ASSERT_TRUE(services.localStore.isOpen());
    QWidget window;
    window.resize(900, 640);
    // The guard finds the settings unreadable and no account in the store. It writes a new row
    // instead of covering the window, because there is nobody a code could be sent to.
    guardWindowWithLock(services, &window);
    // Nothing is stored that a login would not have to reach first.
    EXPECT_EQ(window.findChild<lock::AppLockDialog *>(), nullptr);
    const auto rows = services.localStore.store()->box<db::Settings>().getAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].locked);
    // The new row has its file template linked, so it is a usable default row and not just a blank
    // one.
    EXPECT_TRUE(rows[0].fileItemTemplateId.hasTarget());
    services.localStore.close();
}

// A readable row with the lock on and its passcode forgotten: the lock's own way out is a login
// with the account's code, which switches the lock off and keeps the rest of the row.
TEST_F(Recovery, AForgottenPasscodeLeadsToACodeLoginThatSwitchesTheLockOff) {
    {
        sync::LocalStore local;
        sync::openLocalStore(local);
        ASSERT_TRUE(local.isOpen());
        storeSignedInAccountWithLock(local, [](db::Settings &row) { row.canUnlockUsingFingerprint = true; });
        local.close();
    }
    start();
    QPointer<lock::AppLockDialog> cover = app->window->findChild<lock::AppLockDialog *>();
    ASSERT_TRUE(cover);
    // One box for each digit of the stored passcode 1234. With unreadable settings there are none.
    EXPECT_EQ(cover->boxes().size(), 4);
    // The panel is made by the click on the link: it is null here and exists right after.
    EXPECT_EQ(cover->recoveryPanel(), nullptr);
    ASSERT_NE(cover->forgotLink(), nullptr) << "a forgotten passcode must lead somewhere";
    QTest::mouseClick(cover->forgotLink(), Qt::LeftButton);
    ASSERT_NE(cover->recoveryPanel(), nullptr);
    EXPECT_FALSE(cover->passcodeRow()->isVisible());
    // The way back in is the same panel as for unreadable settings, but without the line that
    // reports a problem.
    EXPECT_EQ(textOf(cover, "lockRecoveryProblem"), QString()) << "the settings were readable";
    EXPECT_EQ(textOf(cover, "lockRecoveryMobile"), lock::recoveryMobileLine(QStringLiteral("09120000001")));

    QTest::mouseClick(cover->requestCodeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return cover->recoveryCodeBoxes()->isVisible(); }));
    cover->recoveryCodeBoxes()->fillCodeBoxes(QStringLiteral("123456"));
    QTest::mouseClick(cover->signInButton(), Qt::LeftButton);
    // The cover goes only after the service has accepted the code and the login is through, so the
    // requests can be counted without a further wait.
    ASSERT_TRUE(waitUntil([&] { return cover.isNull(); }));
    ASSERT_EQ(requestsTo("/v1/auth/login").size(), 1u);

    const auto rows = app->services->localStore.store()->box<db::Settings>().getAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].locked);
    EXPECT_FALSE(rows[0].lockPassword.has_value());
    ASSERT_TRUE(waitUntil(
        [&] {
            Router *desk = deskRouter();
            return desk && desk->currentPath() == QStringLiteral("/main");
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(app->window->findChild<lock::AppLockDialog *>(), nullptr);
}

// No account kept that a code could reach: the way out erases the local data; none of it shows.
TEST_F(Recovery, AForgottenPasscodeWithNoAccountToReachErasesTheLocalData) {
    {
        sync::LocalStore local;
        sync::openLocalStore(local);
        ASSERT_TRUE(local.isOpen());
        storeSignedInAccountWithLock(local);
        auto &users = local.entityBox<sync::UserRepository>();
        // A copy of the account that the helper made current; the change counts only once it is
        // set and saved again below.
        db::User user = *local.currentUser;
        // Without a mobile number there is nowhere to send a code, which is what makes the lock
        // offer the erasing of the data.
        user.mobile.reset();
        // Both the current user and the stored record are replaced, since the start reads the
        // account from the disk.
        sync::setCurrentUser(users, user);
        sync::saveEntityWithRelations(users, user);
        local.close();
    }
    start();
    QPointer<lock::AppLockDialog> cover = app->window->findChild<lock::AppLockDialog *>();
    ASSERT_TRUE(cover);
    ASSERT_NE(cover->forgotLink(), nullptr);
    QTest::mouseClick(cover->forgotLink(), Qt::LeftButton);
    // The two ways out exclude each other: with no number to reach, the button for a code is not
    // even created.
    EXPECT_EQ(cover->requestCodeButton(), nullptr);
    EXPECT_EQ(textOf(cover, "lockEraseHint"), lock::kEraseDataHintText);
    ASSERT_NE(cover->eraseDataButton(), nullptr);
    QTest::mouseClick(cover->eraseDataButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return cover.isNull(); }));
    sync::LocalStore &local = app->services->localStore;
    // Erasing leaves an open, empty store behind, so the app can go on in the same process.
    ASSERT_TRUE(local.isOpen());
    EXPECT_TRUE(local.store()->box<db::User>().getAll().empty());
    EXPECT_FALSE(local.currentUser.has_value());
    // Passes with no rows too; what matters is that a settings row found after the erasing has no
    // lock on.
    for (const db::Settings &row : local.store()->box<db::Settings>().getAll()) EXPECT_FALSE(lock::isAppLockOn(row));
}

namespace {

// The page of the splash route in the single router.
template <class Page>
Page *splashRoutePage() {
    // Gives null when there is no router or when another type of page stands there, so it can be
    // polled while one page replaces the other.
    Router *router = appState().appRouter;
    return router ? qobject_cast<Page *>(router->currentPage()) : nullptr;
}

}  // namespace

// Runs the start in the single router with a store that fails to open. Each test damages the store
// its own way and then hands over to the shared walk from the failure page to the login.
class StoreStartOver : public Recovery {
protected:
    void SetUp() override {
        // The base has to come first: it empties the support folder and resets the state, and the
        // preferences below are written on top of that.
        Recovery::SetUp();
        Preferences prefs;
        prefs.writeInt(QStringLiteral("db_version"), 4);
        // splashRoutePage() looks in the single router, so the start must not open the desktop
        // tabs.
        prefs.writeBool(QStringLiteral("multiWindowMode"), false);
        // Written out now, because the app reads the preferences through an object of its own.
        prefs.sync();
    }

    // From the start on a store that cannot be opened to the login page of a new start.
    void startOverReachesTheLogin(const QByteArray &damagedFile,
                                  const QString &explanation = splash::kStoreFailureText) {
        start();
        // A store that fails to open must not end the start: the app keeps running with the store
        // closed and shows a page about it.
        ASSERT_FALSE(app->services->localStore.isOpen());
        auto *failure = splashRoutePage<splash::StoreFailurePage>();
        ASSERT_NE(failure, nullptr) << "the splash route must say the store could not be opened";
        EXPECT_EQ(textOf(failure, "storeFailureTitle"), splash::kStoreFailureTitle);
        EXPECT_EQ(textOf(failure, "storeFailureText"), explanation);
        ASSERT_TRUE(failure->actionButton()->isVisible());
        // The line about a failed attempt stays hidden until the button has been tried without
        // success.
        EXPECT_FALSE(failure->failureLine()->isVisible());

        QTest::mouseClick(failure->actionButton(), Qt::LeftButton);
        // The click replaces the failure page by a new splash, so the failure pointer is not used
        // after this point.
        ASSERT_TRUE(waitUntil([&] { return splashRoutePage<splash::SplashPage>() != nullptr; }));
        EXPECT_TRUE(app->services->localStore.isOpen());
        EXPECT_NE(app->services->socketHolder.service, nullptr);

        // Kept under its date, never deleted.
        const QDir support(Preferences::appSupportFolder());
        const QStringList aside = support.entryList({QStringLiteral("obx-damaged-*")}, QDir::Dirs);
        ASSERT_EQ(aside.size(), 1u);
        // The name carries the date and the time joined by an underscore, with hyphens inside the
        // time because Windows allows no colon in a file name.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^obx-damaged-\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}$"))
                .match(aside[0])
                .hasMatch())
            << aside[0].toStdString();
        QFile kept(support.filePath(aside[0] + QStringLiteral("/data.mdb")));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // An empty argument means the caller has no bytes to compare; then it is enough that the
        // file is kept and can be opened.
        if (!damagedFile.isEmpty()) {
            EXPECT_EQ(kept.readAll(), damagedFile);
        }
        // The new store stands under the usual name beside the one moved aside.
        EXPECT_TRUE(QFile::exists(support.filePath(QStringLiteral("obx"))));

        auto *page = splashRoutePage<splash::SplashPage>();
        ASSERT_NE(page, nullptr);
        // The destination stays null until the splash has finished its work. The new store holds
        // no account, so it has to be the login page.
        ASSERT_TRUE(waitUntil([&] { return page->destination() != nullptr; }, std::chrono::seconds(60)));
        EXPECT_NE(qobject_cast<login::LoginPage *>(page->destination()), nullptr);
    }
};

TEST_F(StoreStartOver, CorruptDataFileIsMovedAsideAndTheStartGoesOnToTheLogin) {
    const QByteArray junk = writeJunkStoreFile(Preferences::appSupportFolder() + QStringLiteral("/obx"));
    // An empty result would also switch off the byte comparison in the shared walk, so a failed
    // write has to stop the test here.
    ASSERT_FALSE(junk.isEmpty());
    startOverReachesTheLogin(junk);
}

TEST_F(StoreStartOver, DamagedUserRecordIsMovedAsideAndTheStartGoesOnToTheLogin) {
    {
        sync::LocalStore local;
        sync::openLocalStore(local);
        ASSERT_TRUE(local.isOpen());
        storeSignedInAccountWithLock(local);
        ASSERT_TRUE(local.currentUser.has_value());
        // The file itself stays well formed and only the account's record is cut, so the failure
        // comes from reading the account and not from opening the file.
        ASSERT_TRUE(cutStoredRecord(*local.store(), "User", local.currentUser->id));
        local.close();
    }
    startOverReachesTheLogin({});
}

TEST_F(StoreStartOver, DataFileCutShortIsMovedAsideAndTheStartGoesOnToTheLogin) {
    const QString folder = Preferences::appSupportFolder() + QStringLiteral("/obx");
    // The returned bytes are the file as it was left on disk, and the copy moved aside has to
    // match them exactly.
    const QByteArray cut = writeCutShortStoreFile(folder);
    ASSERT_FALSE(cut.isEmpty());
    startOverReachesTheLogin(cut);
}

TEST_F(StoreStartOver, UnreadableSchemaVersionKeepsTheStoreUntilItIsMovedAside) {
    {
        sync::LocalStore local;
        sync::openLocalStore(local);
        ASSERT_TRUE(local.isOpen());
        storeSignedInAccountWithLock(local);
        // Closed before the file is read, so the bytes below are the finished state on disk.
        local.close();
    }
    QFile data(Preferences::appSupportFolder() + QStringLiteral("/obx/data.mdb"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray stored = data.readAll();
    data.close();
    {
        Preferences prefs;
        // Text where a number belongs, so the version of the store cannot be told although the
        // store itself is intact.
        prefs.writeString(QStringLiteral("db_version"), QStringLiteral("4\u00ff?"));
        prefs.sync();
    }
    // The kept file has to equal the bytes read before the start, which shows that the start wrote
    // nothing to a store whose version it could not read.
    startOverReachesTheLogin(stored, splash::kStoreVersionUnreadableText);
    // The new start has replaced the unreadable value by a number again.
    EXPECT_EQ(Preferences().readInt(QStringLiteral("db_version")), 4);
}

TEST_F(StoreStartOver, FullDiskSaysSoAndOpensTheSameStoreOnceThereIsRoom) {
    // No file may grow past 4096 bytes while this holds, so creating the store fails for lack of
    // room. Where the limit cannot be set, the test stops at the next line.
    FileSizeLimit full(4096);
    ASSERT_TRUE(full.active());
    start();
    ASSERT_FALSE(app->services->localStore.isOpen());
    auto *failure = splashRoutePage<splash::StoreFailurePage>();
    ASSERT_NE(failure, nullptr);
    // Lack of room has its own title and text, because the advice for a damaged store would be
    // wrong here.
    EXPECT_EQ(textOf(failure, "storeFailureTitle"), splash::kStoreNoRoomTitle);
    EXPECT_EQ(textOf(failure, "storeFailureText"), splash::kStoreNoRoomText);
    // While there is still no room, the page stays and says so.
    QTest::mouseClick(failure->actionButton(), Qt::LeftButton);
    // The button tries to open the store again. The page stays in place, so the same pointer
    // serves for the second click.
    ASSERT_TRUE(waitUntil([&] { return failure->failureLine()->isVisible(); }));
    EXPECT_EQ(textOf(failure, "storeFailureMoveFailed"), splash::kStoreStillNoRoomText);

    // Lifted before the second click, so the only thing that changed between the two attempts is
    // the room on the disk.
    full.lift();
    QTest::mouseClick(failure->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return splashRoutePage<splash::SplashPage>() != nullptr; }));
    EXPECT_TRUE(app->services->localStore.isOpen());
    // Nothing was moved aside: nothing was damaged.
    const QDir support(Preferences::appSupportFolder());
    EXPECT_TRUE(support.entryList({QStringLiteral("obx-damaged-*")}, QDir::Dirs).isEmpty());
}
