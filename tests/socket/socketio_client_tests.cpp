// The Socket.IO client against the stand-in's real socket.io server over loopback.

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include "network/socketio/socketio_client.h"
#include "socket_test_support.h"

using namespace kelvaro;
using namespace kelvaro::test;
using socketio::SocketIoClient;

namespace {

// The client raises these itself through the same handlers as server events, so a Recorder can
// count connections, losses and failed attempts.
const QStringList kLinkEvents{QStringLiteral("connect"), QStringLiteral("disconnect"),
                              QStringLiteral("connect_error")};

// connect() only starts the attempt, so the result comes from polling connected(); false means the
// wait ran out first.
bool connectAndWait(SocketIoClient &client) {
    client.connect();
    return waitUntil([&] { return client.connected(); });
}

// A disconnect event carries its reason as a string in the first argument; at(0) throws if the
// list is empty.
QString reasonOf(const Heard &h) {
    return QString::fromStdString(h.args.at(0).get<std::string>());
}

}  // namespace

TEST(SocketIoClient, HandshakeTakesTheServersSessionAndHeartbeat) {
    const QString scope = uniqueScope();
    SocketIoClient main(mainServerOptions(scope));
    ASSERT_TRUE(connectAndWait(main));
    EXPECT_FALSE(main.id().isEmpty());
    // socket.io's own defaults on the main server, the short ones on the second.
    EXPECT_EQ(main.pingInterval(), std::chrono::milliseconds(25000));
    EXPECT_EQ(main.pingTimeout(), std::chrono::milliseconds(20000));

    SocketIoClient fast(fastServerOptions(scope));
    ASSERT_TRUE(connectAndWait(fast));
    EXPECT_EQ(fast.pingInterval(), std::chrono::milliseconds(300));
    EXPECT_EQ(fast.pingTimeout(), std::chrono::milliseconds(1500));
    EXPECT_NE(fast.id(), main.id());
}

TEST(SocketIoClient, HandshakeCarriesTheExtraHeadersAndTheQuery) {
    const QString scope = uniqueScope();
    auto options = mainServerOptions(scope);
    // The value comes back whole only if it is percent-encoded. Sent raw, "a b&c" would be cut at
    // the ampersand into note "a b" and a separate key "c".
    options.query.append({QStringLiteral("note"), QStringLiteral("a b&c")});
    SocketIoClient client(options);
    ASSERT_TRUE(connectAndWait(client));
    auto answer = request(client, QStringLiteral("handshake"));
    ASSERT_TRUE(answer.has_value());
    const Json &seen = answer->at(0);
    // The options name this header "Version", but it is looked up in lower case: header names
    // ignore case and the server reports them lowered.
    EXPECT_EQ(seen["headers"]["version"], "1");
    EXPECT_EQ(seen["query"]["scope"], scope.toStdString());
    EXPECT_EQ(seen["query"]["note"], "a b&c");
    // EIO and transport were never put into options.query; the client adds them to the handshake
    // URL by itself.
    EXPECT_EQ(seen["query"]["EIO"], "4");
    EXPECT_EQ(seen["query"]["transport"], "websocket");
    EXPECT_EQ(socketLogOf(scope, "connect").at(0)["version"], "1");
}

TEST(SocketIoClient, EventsAreAcknowledgedByIdWithTheirArguments) {
    SocketIoClient client(mainServerOptions(uniqueScope()));
    ASSERT_TRUE(connectAndWait(client));

    // An empty list, nested values with non-ASCII keys, null and a fraction, then empty containers
    // with a large negative integer: each must survive the round trip unchanged in type and value.
    const std::vector<Json> cases = {
        Json::array(),
        Json::array({1, "دو", Json{{"سه", Json::array({true, nullptr, 4.5})}}}),
        Json::array({Json::object(), Json::array(), "", -9007199254740991LL}),
    };
    // All in flight at once: each answer must come back to its own request.
    std::vector<std::optional<Json>> answers(cases.size());
    int done = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        // The index is captured by value because the loop has moved on when an answer arrives. The
        // vector already has its full size, so each callback writes to its own slot whatever the
        // order of the answers.
        ASSERT_TRUE(client.emitEvent(QStringLiteral("echo"), cases[i], [&, i](const std::optional<Json> &a) {
            answers[i] = a;
            ++done;
        }));
    }
    // The counter also rises for a callback that reports no answer, so each slot is checked for a
    // value afterwards.
    ASSERT_TRUE(waitUntil([&] { return done == static_cast<int>(cases.size()); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(answers[i].has_value()) << i;
        EXPECT_EQ(*answers[i], cases[i]) << i;
    }
}

TEST(SocketIoClient, ServerEventsReachTheirHandlersAndAreAcknowledgedWhenAsked) {
    SocketIoClient client(mainServerOptions(uniqueScope()));
    Recorder heard;
    heard.listen(client, {QStringLiteral("news"), QStringLiteral("asked")});
    client.on(QStringLiteral("question"), [](const Json &args, const socketio::AckReply &ack) {
        // A failed ASSERT here leaves only the handler, not the test; the test then fails at its
        // wait for "asked", since no answer was sent.
        ASSERT_TRUE(ack);
        ack(Json::array({args.at(0).get<int>() + 1, "پاسخ"}));
        ack(Json::array({"a second answer is never sent"}));
    });
    ASSERT_TRUE(connectAndWait(client));

    // The first element names the event the server sends back and the rest become its arguments:
    // ["news", {"x": 1}, 2] returns as news with [{"x": 1}, 2].
    ASSERT_TRUE(client.emitEvent(QStringLiteral("push"), Json::array({"news", Json{{"x", 1}}, 2})));
    ASSERT_TRUE(waitUntil([&] { return heard.count(QStringLiteral("news")) == 1; }));
    EXPECT_EQ(heard.of(QStringLiteral("news"))[0].args, Json::array({Json{{"x", 1}}, 2}));
    EXPECT_FALSE(heard.of(QStringLiteral("news"))[0].ackAsked);

    // The server sends "question" with 41 and asks for an acknowledgement. The handler answers 42,
    // and the server reports that answer in an "asked" event, which makes the reply visible to the
    // test.
    ASSERT_TRUE(client.emitEvent(QStringLiteral("ask"), Json::array({"question", 41})));
    ASSERT_TRUE(waitUntil([&] { return heard.count(QStringLiteral("asked")) == 1; }));
    EXPECT_EQ(heard.of(QStringLiteral("asked"))[0].args, Json::array({42, "پاسخ"}));
    // The echo round trip orders after any stray second answer.
    ASSERT_TRUE(request(client, QStringLiteral("echo")).has_value());
    EXPECT_EQ(heard.count(QStringLiteral("asked")), 1);
}

TEST(SocketIoClient, BinaryAttachmentsArriveAsBytes) {
    SocketIoClient client(mainServerOptions(uniqueScope()));
    Recorder heard;
    heard.listen(client, {QStringLiteral("blob")});
    ASSERT_TRUE(connectAndWait(client));
    // The payload is itself JSON with non-ASCII text, so the check would catch a client that
    // parsed it, or passed it on as a string instead of raw bytes.
    const std::string text = "{\"content\":{\"type\":\"مثال\"}}";
    ASSERT_TRUE(
        client.emitEvent(QStringLiteral("push_packed"),
                         Json::array({Json{{"event", "blob"}, {"message", text}, {"framing", "none"}}})));
    ASSERT_TRUE(waitUntil([&] { return heard.count(QStringLiteral("blob")) == 1; }));
    // of() returns a temporary vector, so the argument is copied out. Both iterators below must
    // belong to this one named value.
    const Json arg = heard.of(QStringLiteral("blob"))[0].args.at(0);
    ASSERT_TRUE(arg.is_binary());
    EXPECT_EQ(std::string(arg.get_binary().begin(), arg.get_binary().end()), text);
}

TEST(SocketIoClient, ServerHangUpIsFinalButALostLinkReconnects) {
    const QString scope = uniqueScope();
    SocketIoClient client(mainServerOptions(scope));
    Recorder heard;
    heard.listen(client, kLinkEvents);
    ASSERT_TRUE(connectAndWait(client));

    // The server closes only the transport: a lost link, so the client comes back.
    ASSERT_TRUE(client.emitEvent(QStringLiteral("drop")));
    // The count includes the first connection, so 2 means the client has come back once.
    ASSERT_TRUE(waitUntil([&] { return heard.count(QStringLiteral("connect")) == 2; }));
    ASSERT_EQ(heard.count(QStringLiteral("disconnect")), 1);
    EXPECT_EQ(reasonOf(heard.of(QStringLiteral("disconnect"))[0]), "transport close");
    EXPECT_TRUE(client.connected());
    EXPECT_TRUE(request(client, QStringLiteral("echo")).has_value());

    // The server leaves the namespace: that is final.
    ASSERT_TRUE(client.emitEvent(QStringLiteral("bye")));
    ASSERT_TRUE(waitUntil([&] { return heard.count(QStringLiteral("disconnect")) == 2; }));
    EXPECT_EQ(reasonOf(heard.of(QStringLiteral("disconnect"))[1]), "io server disconnect");
    // Four times the longest retry delay of 100 ms, so a reconnect that was wrongly scheduled
    // would have happened by now.
    settle(400);
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(heard.count(QStringLiteral("connect")), 2);
    // The server's log confirms it from the other side: the first connection and one reconnect,
    // with no further attempt reaching it.
    EXPECT_EQ(socketLogOf(scope, "connect").size(), 2u);

    // Until asked again.
    ASSERT_TRUE(connectAndWait(client));
}

TEST(SocketIoClient, ClientDisconnectLeavesTheNamespaceAndStaysDown) {
    const QString scope = uniqueScope();
    SocketIoClient client(mainServerOptions(scope));
    Recorder heard;
    heard.listen(client, kLinkEvents);
    ASSERT_TRUE(connectAndWait(client));
    client.disconnect();
    // There is no wait here: disconnect() must raise the event before it returns.
    ASSERT_EQ(heard.count(QStringLiteral("disconnect")), 1);
    EXPECT_EQ(reasonOf(heard.of(QStringLiteral("disconnect"))[0]), "io client disconnect");
    // With the link down, emitEvent refuses with false; the event is not kept for a later
    // connection.
    EXPECT_FALSE(client.emitEvent(QStringLiteral("echo")));
    // The server learns of the departure a little later, so its log is polled. Its reason shows
    // that the client left the namespace and did not just drop the transport.
    ASSERT_TRUE(waitUntil([&] { return socketLogOf(scope, "disconnect").size() == 1; }));
    EXPECT_EQ(socketLogOf(scope, "disconnect")[0]["reason"], "client namespace disconnect");
    settle(300);
    EXPECT_EQ(heard.count(QStringLiteral("connect")), 1);
    EXPECT_FALSE(client.connected());
}

TEST(SocketIoClient, AnAcknowledgementLostWithTheLinkIsReportedAsNone) {
    SocketIoClient client(mainServerOptions(uniqueScope()));
    ASSERT_TRUE(connectAndWait(client));
    // "drop" closes the link without answering.
    EXPECT_EQ(request(client, QStringLiteral("drop")), std::nullopt);
}

// The second server pings every 300 ms, so four pongs take about 1.2 seconds. The link has to live
// through several heartbeats with no disconnect and no second connect.
TEST(SocketIoClient, HeartbeatKeepsTheLinkUp) {
    SocketIoClient client(fastServerOptions(uniqueScope()));
    Recorder heard;
    heard.listen(client, kLinkEvents);
    ASSERT_TRUE(connectAndWait(client));
    int pongs = 0;
    // Each poll is a full request with its own nested wait. A missing answer gives -1, which can't
    // satisfy the condition, so the polling goes on.
    ASSERT_TRUE(waitUntil([&] {
        auto answer = request(client, QStringLiteral("pongs"));
        pongs = answer ? answer->at(0).get<int>() : -1;
        return pongs >= 4;
    }));
    EXPECT_EQ(heard.count(QStringLiteral("disconnect")), 0);
    EXPECT_EQ(heard.count(QStringLiteral("connect")), 1);
}

TEST(SocketIoClient, ASilentServerIsDetectedAndTheClientReconnects) {
    SocketIoClient client(fastServerOptions(uniqueScope()));
    Recorder heard;
    heard.listen(client, kLinkEvents);
    ASSERT_TRUE(connectAndWait(client));
    // The link stays open but the pings stop, so only the client's own timer can notice. It runs
    // out after ping interval plus ping timeout: 300 + 1500 = 1800 ms without a ping.
    ASSERT_TRUE(client.emitEvent(QStringLiteral("go_silent")));
    ASSERT_TRUE(waitUntil([&] { return heard.count(QStringLiteral("disconnect")) == 1; }));
    EXPECT_EQ(reasonOf(heard.of(QStringLiteral("disconnect"))[0]), "ping timeout");
    ASSERT_TRUE(waitUntil([&] { return heard.count(QStringLiteral("connect")) == 2; }));
    EXPECT_TRUE(request(client, QStringLiteral("echo")).has_value());
}

TEST(SocketIoClient, ARefusedNamespaceIsAConnectErrorWithoutRetry) {
    const QString scope = uniqueScope();
    auto options = mainServerOptions(scope);
    // The server reads this query entry and turns the connection down with the given text. The
    // transport itself works, which is what sets this case apart from a failed attempt.
    options.query.append({QStringLiteral("refuse"), QStringLiteral("not today")});
    SocketIoClient client(options);
    Recorder heard;
    heard.listen(client, kLinkEvents);
    client.connect();
    ASSERT_TRUE(waitUntil([&] { return heard.count(QStringLiteral("connect_error")) == 1; }));
    EXPECT_EQ(heard.of(QStringLiteral("connect_error"))[0].args.at(0)["message"], "not today");
    // Three times the longest retry delay; a second connect_error or a late connect would show up
    // in the counts below.
    settle(300);
    EXPECT_EQ(heard.count(QStringLiteral("connect_error")), 1);
    EXPECT_EQ(heard.count(QStringLiteral("connect")), 0);
    EXPECT_EQ(client.state(), SocketIoClient::State::disconnected);
}

TEST(SocketIoClient, FailedAttemptsAreRetriedWithinTheLimitThenGivenUp) {
    int closedPort = 0;
    {
        // Listening on port 0 lets the system choose a free port. The probe closes at the end of
        // this block, so the number then belongs to a port where nothing listens and connections
        // are refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const struct {
        int port;
        const char *message;
    } cases[] = {
        {silentPort(), "timeout"},  // accepts and never answers
        {closedPort, "transport error"},
    };
    for (const auto &c : cases) {
        auto options = mainServerOptions(uniqueScope());
        options.url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(c.port));
        // Replaces the 10 second default, or the silent port would hold up each of the three
        // attempts for that long.
        options.timeout = std::chrono::milliseconds(200);
        // This counts retries only, not the first attempt: 1 + 2 = 3 connect_error events.
        options.reconnectionAttempts = 2;
        SocketIoClient client(options);
        Recorder heard;
        heard.listen(client, kLinkEvents);
        client.connect();
        // The first attempt and two more, then the client gives up.
        ASSERT_TRUE(waitUntil([&] { return heard.count(QStringLiteral("connect_error")) == 3; }))
            << c.message;
        for (const Heard &h : heard.of(QStringLiteral("connect_error"))) {
            EXPECT_EQ(h.args.at(0)["message"], c.message);
        }
        // Another attempt would need at most 100 ms of delay and 200 ms of timeout, so 600 ms is
        // enough to see a fourth error if there were one.
        settle(600);
        EXPECT_EQ(heard.count(QStringLiteral("connect_error")), 3) << c.message;
        EXPECT_EQ(client.state(), SocketIoClient::State::disconnected);
    }
}

TEST(SocketIoClient, HandlersCanBeRemovedPerEventAndPerRegistration) {
    SocketIoClient client(mainServerOptions(uniqueScope()));
    int first = 0;
    int second = 0;
    // on() returns an id for this one registration; it is what lets off() remove the first handler
    // and leave the second on the same event.
    const quint64 id =
        client.on(QStringLiteral("news"), [&](const Json &, const socketio::AckReply &) { ++first; });
    client.on(QStringLiteral("news"), [&](const Json &, const socketio::AckReply &) { ++second; });
    EXPECT_EQ(client.handlerCount(QStringLiteral("news")), 2);
    ASSERT_TRUE(connectAndWait(client));
    client.emitEvent(QStringLiteral("push"), Json::array({"news"}));
    // The second handler was registered last and runs last, so once it has counted, the first has
    // had its turn too. The later check that the first stayed at 1 rests on the same order.
    ASSERT_TRUE(waitUntil([&] { return second == 1; }));
    EXPECT_EQ(first, 1);

    client.off(QStringLiteral("news"), id);
    client.emitEvent(QStringLiteral("push"), Json::array({"news"}));
    ASSERT_TRUE(waitUntil([&] { return second == 2; }));
    EXPECT_EQ(first, 1);

    client.off(QStringLiteral("news"));
    EXPECT_EQ(client.handlerCount(QStringLiteral("news")), 0);
    client.emitEvent(QStringLiteral("push"), Json::array({"news"}));
    // With no handler left there is nothing to wait for. The echo is sent after the push, so its
    // answer shows that the event has already come and gone.
    ASSERT_TRUE(request(client, QStringLiteral("echo")).has_value());
    EXPECT_EQ(second, 2);
}

TEST(SocketIoClient, AWebSocketOnlyClientDoesNotStartWithoutThatTransport) {
    auto options = mainServerOptions(uniqueScope());
    options.transports = {QStringLiteral("polling")};
    SocketIoClient client(options);
    Recorder heard;
    heard.listen(client, kLinkEvents);
    client.connect();
    // Checked without a wait: with no usable transport the error is raised inside connect(),
    // before any network traffic.
    ASSERT_EQ(heard.count(QStringLiteral("connect_error")), 1);
    EXPECT_EQ(client.state(), SocketIoClient::State::disconnected);
}

// The client has to notice, while it is still calling handlers, that it was destroyed, and touch
// none of its members afterwards. "drop" covers the path that would go on to reconnect, "bye" the
// final one.
TEST(SocketIoClient, AHandlerMayDeleteTheClient) {
    for (const char *trigger : {"drop", "bye"}) {
        auto *client = new SocketIoClient(mainServerOptions(uniqueScope()));
        // The raw pointer dangles once the handler has run; QPointer turns null when the object is
        // destroyed, so it is the one to ask.
        QPointer<SocketIoClient> watch(client);
        client->on(QStringLiteral("disconnect"),
                   [client](const Json &, const socketio::AckReply &) { delete client; });
        // Registered after the deleting handler on the same event, so it runs only if the client
        // goes on with its list after its own deletion.
        client->on(QStringLiteral("disconnect"), [](const Json &, const socketio::AckReply &) {
            ADD_FAILURE() << "a handler of a deleted client ran";
        });
        ASSERT_TRUE(connectAndWait(*client));
        ASSERT_TRUE(client->emitEvent(QString::fromLatin1(trigger)));
        ASSERT_TRUE(waitUntil([&] { return watch.isNull(); })) << trigger;
        // Gives a retry timer or queued call left behind by the deleted client time to fire while
        // the test still watches.
        settle(100);
    }
    SocketIoClient survivor(mainServerOptions(uniqueScope()));
    // The milder case: the handler closes the link from inside event delivery, and the client
    // object lives on.
    survivor.on(QStringLiteral("news"),
                [&](const Json &, const socketio::AckReply &) { survivor.disconnect(); });
    ASSERT_TRUE(connectAndWait(survivor));
    survivor.emitEvent(QStringLiteral("push"), Json::array({"news"}));
    ASSERT_TRUE(waitUntil([&] { return !survivor.connected(); }));
}
