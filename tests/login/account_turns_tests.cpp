// Accounts taking turns on one device: each sign-in finds its own desk whole, whatever the
// accounts in between synchronised into the same store.

#include <QDir>

#include "data/sync/initial_sync/initial_sync_worker.h"
#include "data/sync/store_access.h"
#include "login_fixture.h"

namespace kelvaro::test {
namespace {

using login::AccountChosen;
using login::LoginStatus;

const QString kIndependent = QStringLiteral("09120000001");
const QString kManager = QStringLiteral("09120000002");

// Two cabinets with one binder each, under the same server ids for both numbers: the worst a
// service can hand two accounts.
Json desk(const std::string &name) {
    Json binders = Json::array();
    Json shelves = Json::array();
    for (int i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        binders.push_back(
            {{"_id", "kelvaro-" + n}, {"name", name + " " + n}, {"trade_ref", 1}, {"property_ref", 1}, {"color", i},
             {"filter", Json::array()}});
        shelves.push_back({{"_id", "shelf-" + n}, {"name", name + " " + n}, {"type", 1}, {"color", 1},
                           {"kelvaro", Json::array({"kelvaro-" + n})}});
    }
    return {{"kelvaro", binders}, {"shelf", shelves}};
}

class AccountTurnsTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The worker opens the application's own folder: the interface's store stands there too.
        local.close();
        QDir(local.storeFolder()).removeRecursively();
        local.open(local.storeFolder());
        serviceControl(scope, "POST", "/__state",
                       Json{{"data", {{"initial", {{"byMobile", {{kIndependent.toStdString(), desk("سارا")},
                                                                 {kManager.toStdString(), desk("رضا")}}}}}}}});
    }

    LoginStatus signIn(const QString &mobile, const QString &userId) {
        makeController();
        reachAccountChoice(mobile);
        addAndWait(AccountChosen{mobile, QStringLiteral("123456"), userId, {}}, 2);
        return last().status;
    }

    void runSynchronisation() {
        bool ended = false;
        sync::setLocalStoreOpen(local, false);
        {
            sync::InitialSyncWorker worker;
            QObject::connect(&worker, &sync::InitialSyncWorker::runEnded, [&] { ended = true; });
            ASSERT_TRUE(worker.start({local.appSupportFolder(), local.preferencesFile(), serviceBaseUrl(scope)}));
            ASSERT_TRUE(waitUntil([&] { return ended; }, std::chrono::seconds(60)));
        }
        sync::setLocalStoreOpen(local, true);
    }

    // The cabinet names of the signed-in owner, as its desk reads them.
    std::vector<QString> ownCabinets() {
        const auto owner = sync::currentOwnerUser(local);
        std::vector<QString> names;
        if (!owner) return names;
        for (const db::Shelves &s : local.store()->box<db::Shelves>().getAll())
            if (s.userId.targetId() == owner->id) names.push_back(s.title.value_or(QString()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AccountTurnsTest, TheFirstAccountsDeskIsWholeAgainAfterAnotherSynchronisedBetween) {
    const std::vector<QString> sara{QStringLiteral("سارا 1"), QStringLiteral("سارا 2")};
    const std::vector<QString> reza{QStringLiteral("رضا 1"), QStringLiteral("رضا 2")};

    ASSERT_EQ(signIn(kIndependent, QStringLiteral("u-independent")), LoginStatus::navigateToCloud);
    runSynchronisation();
    EXPECT_EQ(ownCabinets(), sara);
    sync::signOutCurrentUser(local);

    ASSERT_EQ(signIn(kManager, QStringLiteral("u-manager")), LoginStatus::navigateToCloud);
    runSynchronisation();
    EXPECT_EQ(ownCabinets(), reza);
    sync::signOutCurrentUser(local);

    // The store now holds the other account's view: the whole synchronisation runs again.
    EXPECT_EQ(signIn(kIndependent, QStringLiteral("u-independent")), LoginStatus::navigateToCloud);
    EXPECT_NE(sync::currentOwnerUser(local)->syncData, std::optional<bool>(true));
    runSynchronisation();
    EXPECT_EQ(ownCabinets(), sara);

    // Signing in again as the account the store holds goes straight to the desk.
    sync::signOutCurrentUser(local);
    EXPECT_EQ(signIn(kIndependent, QStringLiteral("u-independent")), LoginStatus::navigateToHome);
    EXPECT_EQ(ownCabinets(), sara);
}

}  // namespace
}  // namespace kelvaro::test
