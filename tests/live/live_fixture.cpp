#include "live_fixture.h"

#include <QUrl>

#include "data/sync/store_access.h"

namespace kelvaro::test {

namespace {

const char *const kKeys[] = {notify::kTask,    notify::kNote,    notify::kActivity, notify::kProperty,
                             notify::kShelf,   notify::kKelvaro, notify::kDistrict, notify::kHashtag,
                             notify::kAccount, notify::kPayment};

const Json kDescription = {{"app", "Kelvaro Windows 7.2.7"},
                           {"model", "test-box"},
                           {"os", "Linux 6.1"},
                           {"version", 230},
                           {"platform", 64},
                           {"deviceId", "device-1"}};

QCoro::Task<> countSync(int *count) {
    ++*count;
    co_return;
}

}  // namespace

void LiveTest::SetUp() {
    scope = uniqueScope();
    ASSERT_TRUE(dir.isValid());
    local.open(dir.path() + QStringLiteral("/obx"));
    serviceControl(
        scope, QStringLiteral("POST"), QStringLiteral("/__state"),
        Json{{"tokens",
              Json::array({Json{{"access_token", "live-access"}, {"refresh_token", "live-refresh"}}})}});
    for (const char *key : kKeys) {
        notices[key];
        holder.emitter().on(
            QString::fromLatin1(key),
            [this, key](const std::optional<Json> &value) { notices[key].push_back(value.value_or(Json())); },
            QStringLiteral("test"));
    }
}

void LiveTest::TearDown() {
    holder.service.reset();
}

db::User LiveTest::addOwner(const QString &access, const QString &refresh) {
    db::User u;
    u.serverId = QStringLiteral("owner-1");
    u.accountKind = db::AccountKind::user;
    u.fullName = QStringLiteral("مالک");
    u.current = true;
    u.loggedIn = true;
    u.syncData = true;
    u.accessToken = access;
    u.refreshToken = refresh;
    ownerId = box<db::User>().put(u);
    sync::loadCurrentUser(local);
    return u;
}

db::User LiveTest::addAgent(const QString &serverId, const QString &name) {
    db::User u;
    u.serverId = serverId;
    u.accountKind = db::AccountKind::agent;
    u.agencyUserType = db::AgencyUserType::agent;
    u.fullName = name.isEmpty() ? serverId : name;
    u.parentId.setTargetId(ownerId);
    box<db::User>().put(u);
    return u;
}

void LiveTest::start(bool waitJoined) {
    initApiClient(
        hub, {}, {}, {}, {},
        [this](const QString &access, const QString &refresh) {
            if (!local.currentUser) return;
            auto me = box<db::User>().get(local.currentUser->id);
            me->accessToken = access;
            me->refreshToken = refresh;
            box<db::User>().put(*me);
            sync::loadCurrentUser(local);
        },
        [this] { return holder.service && holder.service->isJoined(); }, {}, serviceBaseUrl(scope));
    sync::RealtimeSocketCallbacks callbacks;
    callbacks.sync = [this] { return countSync(&syncChecks); };
    callbacks.signOut = [this] { ++signOuts; };
    callbacks.login = [this] { ++loginPrompts; };
    callbacks.refreshTokens = sync::sessionTokenRefresh(hub, local);
    LiveConnectionOptions options;
    options.socket = liveSocketOptions(QUrl(serviceOrigin() + QStringLiteral("/")));
    options.socket.query = {{QStringLiteral("scope"), scope}};
    options.socket.reconnectionDelay = std::chrono::milliseconds(30);
    options.socket.reconnectionDelayMax = std::chrono::milliseconds(100);
    options.refusalBackoff = std::chrono::milliseconds(20);
    sync::ensureSocketSession(holder, kDescription, std::move(callbacks), local, serviceBaseUrl(scope),
                              options);
    if (waitJoined) {
        ASSERT_TRUE(waitUntil([&] { return holder.service->isJoined(); }));
    }
}

void LiveTest::pushMessage(const std::string &event, const Json &message) {
    const Json answer = serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__socket/emit"),
                                       Json{{"event", event}, {"message", message}});
    ASSERT_EQ(answer.value("count", 0), 1) << event;
}

void LiveTest::push(const std::string &event, const std::string &type, const Json &data, qint64 stamp) {
    pushMessage(event, Json{{"content", {{"type", type}, {"data", data}}},
                            {"timestamp", stamp ? stamp : ++nextStamp}});
}

void LiveTest::flush() {
    const qint64 stamp = ++nextStamp;
    push("chat", "message", Json::object(), stamp);
    ASSERT_TRUE(waitUntil([&] { return storedSyncPoint() == stamp; }));
}

qint64 LiveTest::storedSyncPoint() {
    auto owner = box<db::User>().get(ownerId);
    return owner ? owner->updatedDate : 0;
}

int LiveTest::heardCount() const {
    int n = 0;
    for (const auto &[key, values] : notices) n += static_cast<int>(values.size());
    return n;
}

}  // namespace kelvaro::test
