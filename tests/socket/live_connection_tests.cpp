// The live-update connection against the stand-in's socket.io server: join and leave,
// refusals, the online state and the hand-over of decoded messages.

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/event_emitter.h"
#include "network/socketio/live_connection.h"
#include "socket_test_support.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Runs a LiveConnection against a socket server and watches it from both ends. The connection
// reads its account and asks for new tokens through TestSession, hands decoded messages to
// TestSink, and reports online changes through the emitter; the server's log shows which joins and
// leaves arrived. A unique scope ties each connection to its own server state and log. Since the
// work is asynchronous, tests wait for a condition, and use a round trip or a settling time before
// checking that something did not happen.
const Json kDescription = {{"app", "Kelvaro Windows 7.2.7"},
                           {"model", "test-box"},
                           {"os", "Linux 6.1"},
                           {"version", 230},
                           {"platform", 64},
                           {"deviceId", "device-1"}};

// A scripted account source. Tests change the account between calls, and the connection sees the
// change the next time it asks. The counters show how many refreshes began and how many joins were
// accepted.
class TestSession : public LiveSession {
public:
    std::optional<LiveAccount> account;
    // By default a refresh yields no new tokens, so a refused join stays refused unless a test
    // replaces this.
    std::function<bool()> refresh = [] { return false; };
    int refreshes = 0;
    int accepted = 0;
    // When set, a refresh waits until it turns true.
    std::shared_ptr<bool> hold;

    std::optional<LiveAccount> currentAccount() override { return account; }
    QCoro::Task<bool> refreshTokens() override {
        // Counted before any waiting, so a test can see that a refresh has begun while it is still
        // held open.
        ++refreshes;
        // The coroutine keeps its own share of the flag, so the flag stays valid across
        // suspensions even if the test replaces the member. With no flag set, the loop is skipped.
        const auto gate = hold;
        while (gate && !*gate) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        // Runs after the gate opens, so the account changes at that moment and not when the
        // refresh began. An exception thrown here reaches whoever awaits the task.
        co_return refresh();
    }
    void joinAccepted() override { ++accepted; }
};

struct Applied {
    SocketEventKind kind;
    Json content;
    Json data;
};

// Records messages before deciding their outcome, so even a message whose applier fails or throws
// appears in the applied list. Time stamps are kept separately, which lets tests tell "handed
// over" from "completed".
class TestSink : public LiveMessageSink {
public:
    std::vector<Applied> applied;
    std::vector<qint64> stamps;
    std::function<bool(SocketEventKind)> result = [](SocketEventKind) { return true; };

    QCoro::Task<bool> applyMessage(SocketEventKind kind, Json content) override {
        // The data is read before content is moved into the record; afterwards content could no
        // longer be relied on.
        Json data = liveMessageData(content);
        applied.push_back(Applied{kind, std::move(content), std::move(data)});
        co_return result(kind);
    }
    void saveSyncTimestamp(qint64 timestamp) override { stamps.push_back(timestamp); }

    // Tests push a last message with a stamp of its own and wait for it here, which shows that the
    // messages before it have been dealt with.
    bool heard(qint64 stamp) const { return std::find(stamps.begin(), stamps.end(), stamp) != stamps.end(); }
};

class LiveConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scope = uniqueScope();
        // Seeds the scope with the token pair that the server accepts. A join with "live-access"
        // succeeds, while "stale" is refused.
        serviceControl(
            scope, QStringLiteral("POST"), QStringLiteral("/__state"),
            Json{{"tokens",
                  Json::array({Json{{"access_token", "live-access"}, {"refresh_token", "live-refresh"}}})}});
        emitter.on(
            QString::fromLatin1(notify::kOnlineChanged),
            [this](const std::optional<Json> &v) {
                // A value that is absent or not a boolean is recorded as false, so a malformed
                // notice shows up as an unexpected entry instead of being skipped.
                online.push_back(v && v->is_boolean() && v->get<bool>());
            },
            QStringLiteral("test"));
    }

    // Builds a connection for the current scope, so a test that changes the scope must do so
    // first. The returned reference is valid until the next call, which replaces the connection.
    // The new one is constructed before the old one is destroyed, so both exist for a moment.
    LiveConnection &make() {
        LiveConnectionOptions options;
        options.socket = liveSocketOptions(QUrl(serviceOrigin() + QStringLiteral("/t/ignored/")));
        options.socket.query = {{QStringLiteral("scope"), scope}};
        // Short delays let reconnections and join retries finish within the settling times of 200
        // to 300 ms used below.
        options.socket.reconnectionDelay = std::chrono::milliseconds(30);
        options.socket.reconnectionDelayMax = std::chrono::milliseconds(100);
        options.refusalBackoff = std::chrono::milliseconds(20);
        connection = std::make_unique<LiveConnection>(options, kDescription, emitter, session, sink);
        return *connection;
    }

    // Queues replies that joins consume in order, whatever token they carry. With an empty list
    // the token decides again.
    void scriptJoinReplies(const Json &replies) {
        serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                       Json{{"data", {{"socketJoinReplies", replies}}}});
    }

    std::vector<std::string> logEvents() {
        std::vector<std::string> out;
        for (const Json &e : socketLog(scope)) {
            const std::string name = e["event"].get<std::string>();
            // The token is dumped as JSON, so a string keeps its quotes: a join with stale is
            // listed as join:"stale".
            out.push_back(name == "join" ? "join:" + e["payload"]["token"].dump() : name);
        }
        return out;
    }

    // Waits until everything sent before has reached the server.
    void roundTrip() { ASSERT_TRUE(request(connection->socket(), QStringLiteral("echo")).has_value()); }

    void push(const Json &body) {
        Json answer = serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__socket/emit"), body);
        // A count of 1 means exactly one link in this scope received the message, so the
        // connection must be up before a push. A failed ASSERT leaves this helper but not the
        // calling test.
        ASSERT_EQ(answer.value("count", 0), 1) << body.dump();
    }

    static Json message(const std::string &type, Json data, std::optional<qint64> stamp) {
        Json m{{"content", {{"type", type}, {"data", std::move(data)}}}};
        // Without a stamp the field is left out altogether, which is different from sending null.
        if (stamp) m["timestamp"] = *stamp;
        return m;
    }

    QString scope;
    EventEmitter emitter;
    std::vector<bool> online;
    TestSession session;
    TestSink sink;
    // Declared last so that it is destroyed first, while the emitter, session and sink that it was
    // given are still alive.
    std::unique_ptr<LiveConnection> connection;
};

const LiveAccount kLive{QStringLiteral("live-access"), true};

}  // namespace

TEST(LiveClientDescription, NamesTheDesktopBuildWithNumbersAsNumbers) {
    const Json d = buildClientDescription(QStringLiteral("ThinkCentre"), QStringLiteral("ویندوز ۱۱"),
                                          QStringLiteral("dev-9"));
    // Comparing the text pins the order of the keys as well as the values, and shows 230 and 64
    // written as numbers, not strings.
    EXPECT_EQ(d.dump(),
              R"({"app":"Kelvaro Windows 7.2.7","model":"ThinkCentre","os":"ویندوز ۱۱","version":230,)"
              R"("platform":64,"deviceId":"dev-9"})");
    EXPECT_EQ(platformCode(), 64);
    EXPECT_EQ(platformName(), QStringLiteral("Windows"));
}

TEST_F(LiveConnectionTest, JoinsWithTheTokenAndTheWholeClientDescription) {
    session.account = kLive;
    LiveConnection &live = make();
    EXPECT_FALSE(live.joined());
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
    EXPECT_EQ(online, std::vector<bool>{true});
    EXPECT_EQ(session.accepted, 1);
    const Json joins = socketLogOf(scope, "join");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0]["payload"], (Json{{"token", "live-access"}, {"device", kDescription}}));
    // The text comparison checks the key order that actually reached the server.
    EXPECT_EQ(joins[0]["payload"].dump(), (Json{{"token", "live-access"}, {"device", kDescription}}).dump());
    EXPECT_EQ(socketLogOf(scope, "connect")[0]["version"], "1");
}

TEST_F(LiveConnectionTest, AReplyWithoutCodeOrWithCodeZeroIsAJoin) {
    session.account = LiveAccount{QStringLiteral("any"), true};
    // One reply for each of three joins: no code at all, code 0, and code null. The token "any" is
    // not the seeded one, so these replies are what lets it in.
    scriptJoinReplies(Json::array({Json::object(), Json{{"code", 0}}, Json{{"code", nullptr}}}));
    LiveConnection &live = make();
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
    // Starts at 2 because connectSession made the first join. Waiting on the accepted count
    // separates the rounds, since joined alone could still describe an earlier one.
    for (int round = 2; round <= 3; ++round) {
        live.rejoin();
        ASSERT_TRUE(waitUntil([&] { return session.accepted == round; })) << round;
        EXPECT_TRUE(live.joined());
    }
    EXPECT_EQ(session.refreshes, 0);
}

TEST_F(LiveConnectionTest, WithoutAnAccountOrATokenItConnectsButDoesNotJoin) {
    for (const std::optional<LiveAccount> &account :
         {std::optional<LiveAccount>(), std::optional<LiveAccount>(LiveAccount{QString(), true})}) {
        scope = uniqueScope();
        session.account = account;
        online.clear();
        // The list was cleared before this call destroys the previous round's connection, so the
        // expected single true also requires that this destruction reports no offline change.
        LiveConnection &live = make();
        live.connectSession();
        ASSERT_TRUE(waitUntil([&] { return live.connected(); }));
        // A join sent on connecting would have been logged before this round trip finished, so the
        // empty log below means that none was sent.
        roundTrip();
        EXPECT_EQ(online, std::vector<bool>{true});
        EXPECT_EQ(socketLogOf(scope, "join").size(), 0u);
        EXPECT_FALSE(live.joined());
    }
}

TEST_F(LiveConnectionTest, ARefusedJoinRefreshesTheTokensOnceAndJoinsAgain) {
    session.account = LiveAccount{QStringLiteral("stale"), true};
    session.refresh = [&] {
        // The new token is written to the account and not returned, so the second join succeeds
        // just because the connection reads the account again.
        session.account->accessToken = QStringLiteral("live-access");
        return true;
    };
    LiveConnection &live = make();
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
    EXPECT_EQ(session.refreshes, 1);
    EXPECT_EQ(logEvents(),
              (std::vector<std::string>{"connect", "join:\"stale\"", "leave", "join:\"live-access\""}));
}

TEST_F(LiveConnectionTest, RefusalsArrivingDuringARefreshDoNotStartAnother) {
    session.account = LiveAccount{QStringLiteral("stale"), true};
    // Keeps the first refresh pending while two more refusals arrive from the server.
    session.hold = std::make_shared<bool>(false);
    session.refresh = [&] {
        session.account->accessToken = QStringLiteral("live-access");
        return true;
    };
    LiveConnection &live = make();
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return session.refreshes == 1; }));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(
            live.socket().emitEvent(QStringLiteral("push"), Json::array({"join_result", {{"code", 401}}})));
    }
    // Makes sure that the server has handled both pushes before the settling time starts.
    roundTrip();
    // Longer than any back-off, so a second recovery would have reached its refresh by now.
    settle(200);
    *session.hold = true;
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
    EXPECT_EQ(session.refreshes, 1);
    EXPECT_EQ(logEvents(),
              (std::vector<std::string>{"connect", "join:\"stale\"", "leave", "join:\"live-access\""}));
}

TEST_F(LiveConnectionTest, AJoinRefusedAgainAndAgainStopsAfterABoundedNumberOfRefreshes) {
    session.account = kLive;
    session.refresh = [] { return true; };
    // Seven refusals are queued but four joins are expected: the first attempt plus one after each
    // of three refreshes. The surplus shows that the bound ended the attempts, not a lack of
    // refusals.
    scriptJoinReplies(
        Json::array({Json{{"code", 401}}, Json{{"code", 401}}, Json{{"code", 401}}, Json{{"code", 401}},
                     Json{{"code", 401}}, Json{{"code", 401}}, Json{{"code", 401}}}));
    LiveConnection &live = make();
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return socketLogOf(scope, "join").size() == 4u; }));
    // Leaves time for a fifth join to show up if the attempts had not ended.
    settle(300);
    EXPECT_EQ(socketLogOf(scope, "join").size(), 4u);
    EXPECT_EQ(session.refreshes, 3);
    EXPECT_TRUE(live.connected());
    EXPECT_FALSE(live.joined());

    // A rejoin asked for from outside (after a login, say) starts afresh.
    scriptJoinReplies(Json::array());
    live.rejoin();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
}

TEST_F(LiveConnectionTest, ARefusedJoinWithoutNewTokensStaysConnectedAndUnjoined) {
    // A refresh may report failure or throw, and both must end the same way. The explicit bool
    // return type is needed because a lambda that just throws would deduce void, which does not
    // fit the function type.
    const std::vector<std::function<bool()>> refreshes = {
        [] { return false; },
        []() -> bool { throw std::runtime_error("the refresh answer had no tokens"); },
    };
    for (const auto &refresh : refreshes) {
        scope = uniqueScope();
        session.account = LiveAccount{QStringLiteral("stale"), true};
        session.refresh = refresh;
        session.refreshes = 0;
        LiveConnection &live = make();
        live.connectSession();
        ASSERT_TRUE(waitUntil([&] { return session.refreshes == 1; }));
        settle(200);
        roundTrip();
        // There is no leave in the log: without new tokens the connection neither leaves nor joins
        // again.
        EXPECT_EQ(logEvents(), (std::vector<std::string>{"connect", "join:\"stale\""}));
        EXPECT_TRUE(live.connected());
        EXPECT_FALSE(live.joined());
    }
}

TEST_F(LiveConnectionTest, RejoiningWhileConnectedLeavesAndJoinsWithOneHandlerPerEvent) {
    session.account = kLive;
    LiveConnection &live = make();
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
    for (int round = 2; round <= 4; ++round) {
        live.rejoin();
        // The joined state is cleared within the call itself, before the server can answer.
        EXPECT_FALSE(live.joined());
        ASSERT_TRUE(waitUntil([&] { return session.accepted == round; }));
    }
    EXPECT_TRUE(live.joined());
    EXPECT_EQ(socketLogOf(scope, "join").size(), 4u);
    // Four joins but three leaves, because the first join had nothing to leave.
    EXPECT_EQ(socketLogOf(scope, "leave").size(), 3u);
    EXPECT_EQ(socketLogOf(scope, "leave")[0]["payload"], Json::object());
    QStringList names{QStringLiteral("connect"), QStringLiteral("disconnect"), QStringLiteral("join_result"),
                      QStringLiteral("leave_result")};
    for (SocketEventKind kind : allSocketEventKinds()) names << socketEventName(kind);
    // Handlers added again at each rejoin would pile up, and one message would then be applied
    // several times.
    for (const QString &name : names) EXPECT_EQ(live.socket().handlerCount(name), 1) << name.toStdString();
    // A rejoin works over the existing link, so no offline change is reported.
    EXPECT_EQ(online, std::vector<bool>{true});
}

TEST_F(LiveConnectionTest, RejoiningAfterSignOutDisconnectsAndAfterLoginConnectsAgain) {
    session.account = kLive;
    LiveConnection &live = make();
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));

    session.account.reset();
    live.rejoin();
    ASSERT_TRUE(waitUntil([&] { return !live.connected(); }));
    EXPECT_FALSE(live.joined());
    EXPECT_EQ(online, (std::vector<bool>{true, false}));
    // Longer than the 100 ms maximum reconnection delay, so an automatic reconnection after
    // signing out would be visible by now.
    settle(300);
    EXPECT_FALSE(live.connected());

    session.account = kLive;
    live.rejoin();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
    EXPECT_EQ(online, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(socketLogOf(scope, "join").size(), 2u);
}

TEST_F(LiveConnectionTest, ALostLinkGoesOfflineAndJoinsAgainOnItsOwnReconnection) {
    session.account = kLive;
    LiveConnection &live = make();
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
    // Asks the server to cut the link. The client did not choose to disconnect, so unlike after a
    // sign-out it must come back without a further call.
    ASSERT_TRUE(live.socket().emitEvent(QStringLiteral("drop")));
    // Three entries are the first connect, the loss and the reconnection. The new join completes
    // separately, hence the second wait.
    ASSERT_TRUE(waitUntil([&] { return online.size() == 3; }));
    EXPECT_EQ(online, (std::vector<bool>{true, false, true}));
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
    EXPECT_EQ(session.accepted, 2);

    // connectSession on a live link drops it and starts a new one.
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return session.accepted == 3; }));
    EXPECT_EQ(online, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(LiveConnectionTest, MessagesAreInflatedAndHandedOverOnlyWhenWellFormed) {
    session.account = kLive;
    LiveConnection &live = make();
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));

    const Json task = message("edit", Json{{"_id", "t1"}, {"title", "بازدید"}, {"create", 1}}, 100);
    // The same message goes out in both framings. Both copies are applied and stamp 100 is saved
    // twice, so equal messages are not merged.
    push({{"event", "task"}, {"message", task}, {"framing", "zlib"}});
    push({{"event", "task"}, {"message", task}, {"framing", "gzip"}});
    push({{"event", "note"}, {"message", message("create", Json{{"_id", "n1"}}, 101)}, {"as", "array"}});
    // Not applied: wrong framing, not compressed, cut short, too large, not bytes, no content.
    for (const char *framing : {"raw", "none", "truncated", "bomb"}) {
        push({{"event", "task"},
              {"message", message("edit", Json{{"_id", framing}}, 1)},
              {"framing", framing}});
    }
    push({{"event", "task"}, {"args", Json::array({"not a list of bytes"})}});
    push({{"event", "task"}, {"message", Json{{"timestamp", 1}}}});
    // The connection's own notices are read and otherwise ignored.
    for (const char *notice :
         {"offline_event", "online_event", "refresh_event", "token_expired_event", "kick_user"}) {
        push({{"event", notice}, {"message", message("x", Json::object(), 1)}});
    }
    // Chat and channel messages count as applied without an applier.
    push({{"event", "chat"}, {"message", message("new", Json::object(), 102)}});
    push({{"event", "channel"}, {"message", message("new", Json::object(), 103)}});
    push({{"event", "file_note"}, {"message", message("delete", Json::array({Json{{"_id", "fn1"}}}), 104)}});
    push({{"event", "upload"}, {"message", message("account", Json{{"_id", "u1"}}, 105)}});
    push({{"event", "account"}, {"message", message("edit", Json{{"_id", "u1"}}, std::nullopt)}});
    // Sent last with its own stamp, as the marker that the wait below looks for.
    push({{"event", "hashtag"}, {"message", message("create", Json{{"_id", "h1"}}, 999)}});
    ASSERT_TRUE(waitUntil([&] { return sink.heard(999); }));

    std::vector<SocketEventKind> kinds;
    for (const Applied &a : sink.applied) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, (std::vector<SocketEventKind>{SocketEventKind::task, SocketEventKind::task,
                                                   SocketEventKind::note, SocketEventKind::fileNote,
                                                   SocketEventKind::upload, SocketEventKind::account,
                                                   SocketEventKind::hashtag}));
    // Eight stamps against seven applied messages: chat and channel add 102 and 103 without
    // reaching the sink, while the account message is applied but has no stamp to save.
    EXPECT_EQ(sink.stamps, (std::vector<qint64>{100, 100, 101, 102, 103, 104, 105, 999}));
    ASSERT_EQ(sink.applied.size(), 7u);
    EXPECT_EQ(sink.applied[0].content, task["content"]);
    EXPECT_EQ(sink.applied[0].data, task["content"]["data"]);
    EXPECT_EQ(sink.applied[1].content, sink.applied[0].content);
    // The delete message carries a list as its data. The data view turns that into an empty
    // object, while the content keeps the list.
    EXPECT_EQ(sink.applied[3].data, Json::object());
    EXPECT_EQ(sink.applied[3].content["data"], Json::array({Json{{"_id", "fn1"}}}));
}

TEST_F(LiveConnectionTest, AMessageItsApplierFailsOnSavesNoTimeStamp) {
    session.account = kLive;
    // Covers both ways to fail: file throws and district returns false. Neither may save its stamp
    // or keep the next message from being applied.
    sink.result = [](SocketEventKind kind) {
        if (kind == SocketEventKind::file) throw std::runtime_error("the property record has no _id");
        return kind != SocketEventKind::district;
    };
    LiveConnection &live = make();
    live.connectSession();
    ASSERT_TRUE(waitUntil([&] { return live.joined(); }));
    push({{"event", "district"}, {"message", message("remove", Json::object(), 1)}});
    push({{"event", "file"}, {"message", message("edit", Json::object(), 2)}});
    push({{"event", "kelvaro"}, {"message", message("edit", Json::object(), 3)}});
    ASSERT_TRUE(waitUntil([&] { return sink.heard(3); }));
    // All three reached the sink, so the two absent stamps come from the outcome and not from a
    // message that was not delivered.
    EXPECT_EQ(sink.applied.size(), 3u);
    EXPECT_EQ(sink.stamps, std::vector<qint64>{3});
}
