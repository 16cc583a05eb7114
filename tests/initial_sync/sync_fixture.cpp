#include "sync_fixture.h"

#include "data/sync/store_access.h"
#include "run_task.h"

namespace kelvaro::test {

void SyncStoreTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    scope = uniqueScope();
    accessToken = QStringLiteral("access-%1").arg(scope);
    refreshToken = QStringLiteral("refresh-%1").arg(scope);
    serviceControl(scope, "POST", "/__state",
                   Json{{"tokens", Json::array({{{"access_token", accessToken.toStdString()},
                                                 {"refresh_token", refreshToken.toStdString()}}})}});

    local = std::make_unique<LocalStore>(dir.path(), dir.path() + QStringLiteral("/preferences.ini"));
    openLocalStore(*local, false);
    User me;
    me.serverId = kOwnerServerId;
    me.mobile = QStringLiteral("09120000000");
    me.accountKind = AccountKind::user;
    me.current = true;
    me.loggedIn = true;
    me.syncData = false;
    me.accessToken = accessToken;
    me.refreshToken = refreshToken;
    box<User>().put(me);
    loadCurrentUser(*local);
}

void SyncStoreTest::TearDown() {
    local.reset();
}

User SyncStoreTest::owner() const {
    auto me = queryCurrentUser(local->entityBox<UserRepository>());
    EXPECT_TRUE(me.has_value());
    return me.value_or(User{});
}

void SyncStoreTest::configure(const Json &initial) const {
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"initial", initial}}}});
}

std::vector<Json> SyncStoreTest::runWorker() {
    std::vector<Json> messages;
    bool ended = false;
    setLocalStoreOpen(*local, false);
    {
        InitialSyncWorker worker;
        QObject::connect(&worker, &InitialSyncWorker::messageReceived,
                         [&](const QString &text) { messages.push_back(Json::parse(text.toStdString())); });
        QObject::connect(&worker, &InitialSyncWorker::runEnded, [&] { ended = true; });
        EXPECT_TRUE(
            worker.start({local->appSupportFolder(), local->preferencesFile(), serviceBaseUrl(scope)}));
        EXPECT_TRUE(waitUntil([&] { return ended; }, std::chrono::seconds(60)));
    }
    setLocalStoreOpen(*local, true);
    return messages;
}

std::vector<Json> SyncStoreTest::requestsTo(const QString &path) const {
    std::vector<Json> out;
    for (const Json &r : serviceRequests(scope)) {
        if (r.at("path").get<std::string>() == path.toStdString()) out.push_back(r);
    }
    return out;
}

std::vector<QString> SyncStoreTest::requestPaths() const {
    std::vector<QString> out;
    for (const Json &r : serviceRequests(scope))
        out.push_back(QString::fromStdString(r.at("path").get<std::string>()));
    return out;
}

}  // namespace kelvaro::test
