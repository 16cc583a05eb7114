// The service container's callbacks over a real store: tokens, the server time, sign-out
// and the reset of the local data.

#include <gtest/gtest.h>

#include <QDir>

#include "app/app_services.h"
#include "app/app_state.h"
#include "data/sync/store_access.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::app;

namespace {

// Counts what the container asks of the live-update service.
class CountingSocket final : public sync::SocketService {
public:
    // Both counters start at zero for each test, since gtest builds a new fixture every time, so
    // an expected value is the number of calls within that one test.
    int rejoins = 0;
    int forgets = 0;
    void connectSession() override {}
    void rejoin() override { ++rejoins; }
    void disconnectSocket() override {}
    void forgetUser() override { ++forgets; }
    // The socket reports no connection, so what the tests see comes from the local store and the
    // counters.
    bool isConnected() const override { return false; }
    bool isJoined() const override { return false; }
};

// Raised by the lambdas that SetUp hands to the container, so it shows the calls going out to the
// interface, while CountingSocket shows those going to the live-update service.
struct Counts {
    int restarts = 0;
    int signOuts = 0;
};

class Services : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder goes before the container is made. Rows or preferences left by an earlier
        // test would break checks such as the empty user table.
        QDir(Preferences::appSupportFolder()).removeRecursively();
        AppCallbacks callbacks;
        callbacks.restartInterface = [this] { ++counts.restarts; };
        callbacks.signOut = [this] { ++counts.signOuts; };
        // A loopback address keeps requests on this machine.
        services = std::make_unique<AppServices>(callbacks, QStringLiteral("http://127.0.0.1:9/"));
        auto socket = std::make_unique<CountingSocket>();
        // The raw pointer is taken before the move, which leaves the local unique_ptr null. The
        // this-> is needed because the local variable hides the member.
        this->socket = socket.get();
        services->socketHolder.service = std::move(socket);
    }

    // Writes the row straight into the store and leaves localStore.currentUser as it was, so a
    // test calls loadCurrentUser afterwards. Tokens derive from the server id: "u2" gets "a-u2"
    // and "r-u2".
    db::User addUser(const QString &serverId, bool current, bool loggedIn) {
        db::User u;
        u.serverId = serverId;
        u.accountKind = db::AccountKind::user;
        u.current = current;
        u.loggedIn = loggedIn;
        u.accessToken = QStringLiteral("a-") + serverId;
        u.refreshToken = QStringLiteral("r-") + serverId;
        // The tests look rows up by the id of the returned copy, so put has to have set it on u.
        services->localStore.entityBox<sync::UserRepository>().box<db::User>().put(u);
        return u;
    }

    // Reads the row from the store, not the copy in currentUser, so a test can check the two
    // apart. The result is empty when no row has that id.
    std::optional<db::User> stored(db::Id id) {
        return services->localStore.entityBox<sync::UserRepository>().box<db::User>().get(id);
    }

    // Declared before services and so destroyed after it: the callbacks given to the container
    // write here.
    Counts counts;
    // Not owned. The holder inside services owns the object, so the pointer is good only while
    // that container lives.
    CountingSocket *socket = nullptr;
    std::unique_ptr<AppServices> services;
};

}  // namespace

TEST_F(Services, WithoutASignedInUserOnlySignOutActsAndItStillRejoins) {
    sync::openLocalStore(services->localStore);
    ASSERT_FALSE(services->localStore.currentUser);
    // The flag is reached from outside the fixture, so a value set by an earlier test could still
    // stand.
    signedOutFlag().set(false);
    services->hub.saveTokens(QStringLiteral("x"), QStringLiteral("y"));
    services->hub.saveServerTimestamp(1767139200000);
    EXPECT_TRUE(services->localStore.entityBox<sync::UserRepository>().box<db::User>().getAll().empty());
    services->hub.signOut();
    // There is no user to forget, yet the socket still rejoins and the interface still hears of
    // the sign-out.
    EXPECT_EQ(socket->forgets, 0);
    EXPECT_EQ(socket->rejoins, 1);
    EXPECT_EQ(counts.signOuts, 1);
}

TEST_F(Services, TokensAndServerTimeGoToTheSignedInAccount) {
    sync::openLocalStore(services->localStore);
    const db::User me = addUser(QStringLiteral("u1"), true, true);
    // addUser only wrote the row; this makes it the current user that the saves below act on.
    sync::loadCurrentUser(services->localStore);
    ASSERT_TRUE(services->localStore.currentUser);
    services->hub.saveTokens(QStringLiteral("new-a"), QStringLiteral("new-r"));
    services->hub.saveServerTimestamp(1767139200000);
    // An empty time must leave the stored one alone, so updatedDate below is still 1767139200000.
    services->hub.saveServerTimestamp(std::nullopt);
    const auto row = stored(me.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->accessToken, QStringLiteral("new-a"));
    EXPECT_EQ(row->refreshToken, QStringLiteral("new-r"));
    EXPECT_EQ(row->updatedDate, 1767139200000);
    // The copy in memory has to follow the row, or later readers would go on with the old token.
    EXPECT_EQ(services->localStore.currentUser->accessToken, QStringLiteral("new-a"));
}

TEST_F(Services, SignOutHandsTheSessionToTheNextLoggedInAccount) {
    sync::openLocalStore(services->localStore);
    const db::User me = addUser(QStringLiteral("u1"), true, true);
    const db::User other = addUser(QStringLiteral("u2"), false, true);
    sync::loadCurrentUser(services->localStore);
    services->hub.signOut();
    EXPECT_EQ(socket->forgets, 1);
    EXPECT_EQ(socket->rejoins, 1);
    EXPECT_EQ(counts.signOuts, 1);
    EXPECT_FALSE(stored(me.id)->loggedIn);
    EXPECT_FALSE(stored(me.id)->current);
    EXPECT_TRUE(stored(other.id)->current);
    // The account that went keeps no tokens: its next login needs the code again.
    EXPECT_FALSE(stored(me.id)->accessToken.has_value());
    EXPECT_FALSE(stored(me.id)->refreshToken.has_value());
    EXPECT_EQ(stored(other.id)->accessToken, QStringLiteral("a-u2"));
    // The current user in memory has moved on to u2 without another loadCurrentUser.
    ASSERT_TRUE(services->localStore.currentUser);
    EXPECT_EQ(services->localStore.currentUser->id, other.id);
    // The last one out leaves nobody signed in.
    services->hub.signOut();
    // u1 is already logged out and u2 goes now, so no logged-in row is left to take over.
    EXPECT_FALSE(services->localStore.currentUser);
}

TEST_F(Services, ResetRestartsTheInterfaceOnlyAfterTheResetSaidSo) {
    sync::openLocalStore(services->localStore);
    addUser(QStringLiteral("u1"), true, true);
    sync::loadCurrentUser(services->localStore);
    // The 7 is there to be lost: after the reset the same key reads -1.
    services->preferences->writeInt(QStringLiteral("form_version"), 7);
    services->preferences->sync();
    EXPECT_TRUE(test::runTask(services->resetLocalDataAndRestart()));
    EXPECT_EQ(counts.restarts, 1);
    EXPECT_EQ(socket->rejoins, 1);
    EXPECT_TRUE(services->localStore.isOpen());
    EXPECT_FALSE(services->localStore.currentUser);
    EXPECT_EQ(services->preferences->readInt(QStringLiteral("form_version")), -1);
    // An optional holding false differs from an empty one: after the reset the key has a value.
    EXPECT_EQ(services->preferences->readBool(QStringLiteral("night_mode")), std::optional<bool>(false));
}

TEST_F(Services, ACardTemplateChosenBecomesTheAppSettingsAndRebuildsTheViews) {
    int rebuilt = 0;
    AppCallbacks callbacks;
    callbacks.refreshViews = [&] { ++rebuilt; };
    // The fixture's container was built without refreshViews, so this test replaces it with its
    // own. The fixture's socket and counts play no part from here on.
    services = std::make_unique<AppServices>(callbacks, QStringLiteral("http://127.0.0.1:9/"));
    sync::openLocalStore(services->localStore);
    db::FileItemTemplate rows;
    rows.isRow = true;
    services->settingsService().setFileItemTemplate(rows);
    ASSERT_TRUE(appState().appSettings);
    ASSERT_TRUE(appState().appSettings->fileItemTemplateId.target());
    EXPECT_TRUE(appState().appSettings->fileItemTemplateId.target()->isRow);
    EXPECT_EQ(rebuilt, 1);
}
