// The store-bound live-update service against the stand-in: joining for the store's current
// user, the refresh after a refused join, the sync check after a join, the time stamps.

#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <stdexcept>

#include "data/sync/store_access.h"
#include "live_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

std::vector<std::string> joinTokens(const QString &scope) {
    std::vector<std::string> out;
    for (const Json &e : serviceControl(scope, QStringLiteral("GET"), QStringLiteral("/__socket/log"))) {
        if (e["event"] == "join")
            out.push_back(e["payload"]["token"].is_string() ? e["payload"]["token"].get<std::string>()
                                                            : "null");
    }
    return out;
}

// Searches the whole dumped request rather than one field, so a request counts once wherever the
// path stands in it.
int refreshRequests(const QString &scope) {
    int n = 0;
    for (const Json &r : serviceRequests(scope)) {
        if (r.dump().find("auth/refresh") != std::string::npos) ++n;
    }
    return n;
}

// The co_return after the throw is never reached but makes this a coroutine. The exception is
// therefore kept in the task and comes out where the service awaits it; without that line the call
// itself would throw.
QCoro::Task<bool> failingRefresh() {
    throw std::runtime_error("the refresh answer lacks a token text");
    co_return false;
}

}  // namespace

// The whole path of a refused join: join with the stored token, refusal, one refresh, a second
// join with the new token. The log must read "stale-access" first and the token now in the store
// second.
TEST_F(LiveTest, ARefusedJoinRefreshesOnceAndRejoinsWithTheStoredTokens) {
    addOwner(QStringLiteral("stale-access"), QStringLiteral("live-refresh"));
    start();
    const auto me = box<db::User>().get(ownerId);
    ASSERT_TRUE(me && me->accessToken);
    EXPECT_NE(*me->accessToken, QStringLiteral("stale-access"));
    EXPECT_EQ(joinTokens(scope), (std::vector<std::string>{"stale-access", me->accessToken->toStdString()}));
    EXPECT_EQ(refreshRequests(scope), 1);
    // The user held in memory must carry the refreshed token too, not just the stored row.
    EXPECT_EQ(local.currentUser->accessToken, me->accessToken);
}

TEST_F(LiveTest, ARefreshThatThrowsLeavesTheServiceConnectedAndNotJoined) {
    addOwner(QStringLiteral("stale-access"));
    // No waiting for a join here: this service is replaced at once, and the count at the end
    // covers the whole scope, so it also shows that this first service logged no join of its own.
    start(false);
    // Swap the token callback of the made service for one that fails.
    holder.service.reset();
    sync::RealtimeSocketConfig config;
    config.baseAddress = serviceBaseUrl(scope);
    // The one callback set here, and the one the refused join leads to. It fails at every call, so
    // no new token can come from it.
    config.callbacks.refreshTokens = [] { return failingRefresh(); };
    LiveConnectionOptions options;
    options.socket = liveSocketOptions(QUrl(serviceOrigin() + QStringLiteral("/")));
    options.socket.query = {{QStringLiteral("scope"), scope}};
    config.connection = options;
    holder.service = sync::initRealtimeSocketService(std::move(config), holder.emitter(), local);
    sync::connectSocketSession(*holder.service);
    // Waits for the refused join to be logged, which is the moment the refresh can begin.
    ASSERT_TRUE(waitUntil([&] { return joinTokens(scope).size() >= 1 && holder.service->isConnected(); }));
    // A second join that must not happen cannot be waited for, so the event loop runs for 150 ms
    // to give one time to show up before the checks.
    QEventLoop loop;
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(holder.service->isConnected());
    EXPECT_FALSE(holder.service->isJoined());
    EXPECT_EQ(joinTokens(scope).size(), 1u);
}

// The check depends on the owner's syncData, whoever is signed in: a member with syncData false
// under a synchronised owner gets one check, a member with syncData true under an owner without it
// gets none.
TEST_F(LiveTest, AnAcceptedJoinRunsTheSyncCheckWhenTheOwnerIsSynchronised) {
    struct Case {
        const char *name;
        bool member;
        bool ownerSynced;
        bool memberSynced;
        int checks;
    };
    for (const Case c :
         {Case{"owner synced", false, true, false, 1}, Case{"owner not synced", false, false, false, 0},
          Case{"member of a synced owner", true, true, false, 1},
          Case{"synced member of an owner not synced", true, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp and TearDown once around the whole body, so each round clears up
        // after the one before by hand. TearDown must therefore bear being called before any start
        // and several times over.
        TearDown();
        box<db::User>().removeAll();
        syncChecks = 0;
        // A fresh scope starts each round apart from the former one's log and state. The token
        // pair registered below is the one addOwner uses by default.
        scope = uniqueScope();
        serviceControl(
            scope, QStringLiteral("POST"), QStringLiteral("/__state"),
            Json{{"tokens",
                  Json::array({Json{{"access_token", "live-access"}, {"refresh_token", "live-refresh"}}})}});
        db::User owner = addOwner();
        // Reads the row back so that the put further down writes over it with what the store
        // holds.
        owner = *box<db::User>().get(ownerId);
        owner.syncData = c.ownerSynced;
        if (c.member) {
            // The owner gives up the current mark before the member takes it, so that one row at
            // most is the current user.
            owner.current = false;
            box<db::User>().put(owner);
            db::User member = addAgent(QStringLiteral("member-1"));
            member.current = true;
            member.loggedIn = true;
            member.syncData = c.memberSynced;
            member.accessToken = QStringLiteral("live-access");
            box<db::User>().put(member);
        } else {
            box<db::User>().put(owner);
        }
        // The rows were changed directly through the box, so the user held in memory has to be
        // loaded again before the service starts.
        sync::loadCurrentUser(local);
        start();
        // Two of the cases expect no check. Sending a message through after the join gives a wrong
        // one the time to be counted.
        flush();
        EXPECT_EQ(syncChecks, c.checks);
    }
}

TEST_F(LiveTest, AMemberAccountKeepsTheSynchronisationPointOnItsOwner) {
    addOwner();
    auto owner = *box<db::User>().get(ownerId);
    owner.current = false;
    box<db::User>().put(owner);
    db::User member = addAgent(QStringLiteral("member-1"));
    member.current = true;
    member.loggedIn = true;
    member.accessToken = QStringLiteral("live-access");
    const db::Id memberId = box<db::User>().put(member);
    sync::loadCurrentUser(local);
    start();
    push("channel", "message", Json::object(), 777);
    flush();
    // The member's own row keeps its 0 although the member is the one signed in.
    EXPECT_EQ(box<db::User>().get(memberId)->updatedDate, 0);
    // Greater than rather than equal to 777, because the message sent by flush moves the point on
    // to its own stamp.
    EXPECT_GT(storedSyncPoint(), 777);
}

TEST_F(LiveTest, NoticesAndFailedMessagesSaveNoTimeStampChatDoes) {
    addOwner();
    start();
    push("refresh_event", "x", Json::object(), 5000);
    flush();
    const qint64 afterNotice = storedSyncPoint();
    // The point now stands at the stamp of the flush; 5000 could only have come from the notice.
    EXPECT_NE(afterNotice, 5000);
    push("chat", "message", Json::object(), 6000);
    // A message whose applier fails leaves the point where it was.
    push("task", "create", Json{{"_id", "t1"}, {"create", "not a number"}, {"assignedTo", Json::array()}},
         7000);
    ASSERT_TRUE(waitUntil([&] { return storedSyncPoint() == 6000; }));
    // The wait above can end before the task message arrives, so this second flush is what makes
    // the two empty checks below meaningful.
    flush();
    EXPECT_TRUE(heard(notify::kTask).empty());
    EXPECT_TRUE(all<db::Task>().empty());
}

TEST_F(LiveTest, ReconnectingThroughTheHolderJoinsAgainForTheStoredUser) {
    addOwner();
    start();
    sync::reconnectSocketIfPresent(holder);
    // isJoined could still be true from the first join, so the second entry in the log is awaited
    // as well.
    ASSERT_TRUE(waitUntil([&] { return joinTokens(scope).size() == 2 && holder.service->isJoined(); }));
    const Json log = serviceControl(scope, QStringLiteral("GET"), QStringLiteral("/__socket/log"));
    int leaves = 0;
    for (const Json &e : log) leaves += e["event"] == "leave" ? 1 : 0;
    // One leave belongs to the reconnect; the first start sends none.
    EXPECT_EQ(leaves, 1);
}

TEST_F(LiveTest, AMemberIsSignedOutOnlyWhenTheMessageNamesItUnderItsOwner) {
    addOwner();
    auto owner = *box<db::User>().get(ownerId);
    owner.current = false;
    box<db::User>().put(owner);
    db::User member = addAgent(QStringLiteral("member-1"));
    member.current = true;
    member.loggedIn = true;
    member.accessToken = QStringLiteral("live-access");
    box<db::User>().put(member);
    sync::loadCurrentUser(local);
    start();
    // Neither kick signs the member out: the first names the owner alone, the second gives the
    // member's id as user_id with no agent_id beside it.
    push("account", "kick", Json{{"platform", 64}, {"user_id", "owner-1"}});
    push("account", "kick", Json{{"platform", 64}, {"user_id", "member-1"}});
    flush();
    EXPECT_EQ(signOuts, 0);
    // Here the owner is in user_id and the member in agent_id, the pair that does sign the member
    // out.
    push("account", "login", Json{{"platform", 64}, {"user_id", "owner-1"}, {"agent_id", "member-1"}});
    flush();
    EXPECT_EQ(signOuts, 1);
    // The member's own row goes with it, so no synchronisation point follows this one.
    push("account", "agent_remove", Json{{"remove", {{"agent_ref", "member-1"}, {"_id", "rel"}}}});
    // All four account messages are announced, including the two kicks that signed nobody out.
    ASSERT_TRUE(waitUntil([&] { return heard(notify::kAccount).size() == 4u; }));
    EXPECT_EQ(signOuts, 2);
    EXPECT_FALSE(local.currentUser);
}
