// The REST client against the stand-in service over loopback: addressing, authorisation,
// the joined-connection guard, token refresh with one repetition, the judging of answers and
// the texts shown.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <utility>
#include <vector>

#include "network/api_client.h"
#include "network/api_hub.h"
#include "network/api_paths.h"
#include "run_task.h"
#include "scoped_setting.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Paths are given without version or leading slash. The client adds them, so this becomes
// "/v1/network-test/echo", the full form that control() and requestsTo() expect.
const QString kEcho = QStringLiteral("network-test/echo");

// Every test has its own scope at the service, so tokens, prepared answers and the request log are
// not shared between tests. What the client reports through its callbacks is collected in the
// members below.
class ApiClientTest : public ::testing::Test {
protected:
    void SetUp() override { connectTo(serviceBaseUrl(scope)); }

    // Sets the hub's client up again for another base address, which a test may do midway. The
    // joined callback reads the member at the time of the call, so a test can change it after
    // SetUp. The empty lambdas stand for callbacks that these tests do not look at.
    void connectTo(const QString &base) {
        initApiClient(
            hub, [] {}, [this] { ++signOuts; }, [] {}, [] {},
            [this](const QString &a, const QString &r) {
                saved.push_back({a, r});
            },
            [this] { return joined; }, [this](std::optional<qint64> t) { stamps.push_back(t); }, base);
        hub.showMessage = [this](const QString &text) { shown << text; };
    }

    ApiClient &client() { return hub.apiClient(); }

    // Runs the asynchronous call to its end and gives nullopt for every failure. The reason has to
    // be read from shown, signOuts and trail().
    std::optional<Json> request(const QString &path, ApiRequestOptions options = {}) {
        return runTask(client().apiRequest(path, std::move(options)));
    }

    // Tokens travel with each request and are not held by the client, which is what lets one test
    // send requests for two different accounts. The method is left at its default, which arrives
    // as POST.
    static ApiRequestOptions withTokens(const QString &access, const QString &refresh, int version = 1) {
        ApiRequestOptions o;
        o.version = version;
        o.accessToken = access;
        o.refreshToken = refresh;
        return o;
    }

    // A pair the service knows; with `expired` its access token is already dead.
    void seedTokens(const std::string &access, const std::string &refresh, bool expired = false) {
        serviceControl(
            scope, "POST", "/__state",
            Json{{"tokens", Json::array({{{"access_token", access}, {"refresh_token", refresh}}})}});
        // The pair has to be known before its access token can be expired, hence two calls in this
        // order. The refresh token stays usable.
        if (expired) serviceControl(scope, "POST", "/__state", Json{{"expire", Json::array({access})}});
    }

    // Prepares the answer to a coming request on a path. Without "times" it serves one request,
    // and several for the same path are used up in the order given.
    void control(Json body) { serviceControl(scope, "POST", "/__control", body); }

    // Method and path of every request the service received, e.g. "POST /v1/auth/refresh".
    std::vector<std::string> trail() {
        // Paths appear as they came over the wire, still percent-encoded. The calls to the
        // service's own "/__" endpoints are not part of the log, so a test can compare the whole
        // list.
        std::vector<std::string> out;
        for (const Json &r : serviceRequests(scope)) {
            out.push_back(r["method"].get<std::string>() + " " + r["path"].get<std::string>());
        }
        return out;
    }

    // The path must match exactly, so "/v1/channel/" does not find "/v1/channel/abc". The result
    // is a JSON array, empty when nothing matched, and at(0) on it then throws.
    Json requestsTo(const std::string &path) {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope)) {
            if (r["path"] == path) out.push_back(r);
        }
        return out;
    }

    static std::string authorizationOf(const Json &record) {
        const auto it = record["headers"].find("authorization");
        return it == record["headers"].end() ? std::string("<none>") : it->get<std::string>();
    }

    QString scope = uniqueScope();
    ApiHub hub;
    QStringList shown;
    int signOuts = 0;
    std::vector<std::pair<QString, QString>> saved;
    std::vector<std::optional<qint64>> stamps;
    bool joined = true;
};

// The echo path answers with the authorisation and body it received, so the answer itself shows
// what was sent. The single entry in the trail confirms that a valid token causes no refresh.
TEST_F(ApiClientTest, ValidTokenIsSentAsBearerOnTheVersionedPath) {
    seedTokens("a1", "r1");
    ApiRequestOptions o = withTokens("a1", "r1", 2);
    o.method = "PUT";
    o.data = Json{{"name", "x"}};
    const auto answer = request(kEcho, o);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["data"]["authorization"], "Bearer a1");
    EXPECT_EQ((*answer)["data"]["body"], (Json{{"name", "x"}}));
    EXPECT_EQ(trail(), (std::vector<std::string>{"PUT /v2/network-test/echo"}));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ApiClientTest, EscapedIdentifiersArriveOnceEncodedAndDotSegmentsAreNeverSent) {
    seedTokens("a1", "r1");
    // Each reserved character is encoded once: "/" to %2F, "?" to %3F, "#" to %23, "%" to %25 and
    // the space to %20. Encoding twice would send %252F, and the service would then not read the
    // identifier back unchanged.
    const auto answer = request(pathWithId(kEcho + QStringLiteral("/"), QStringLiteral("a/b?c#d%e f")),
                                withTokens("a1", "r1"));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["data"]["id"], "a/b?c#d%e f");
    EXPECT_EQ(trail(), (std::vector<std::string>{"POST /v1/network-test/echo/a%2Fb%3Fc%23d%25e%20f"}));

    // A dot segment can't be protected by encoding, since URL handling may resolve "echo/.." to
    // the parent path. The client refuses both, and the trail keeps its one entry from the request
    // above.
    for (const QString &id : {QStringLiteral(".."), QStringLiteral(".")}) {
        shown.clear();
        EXPECT_FALSE(request(pathWithId(kEcho + QStringLiteral("/"), id), withTokens("a1", "r1"))) << id.toStdString();
        EXPECT_EQ(shown, QStringList{api_texts::kServerError});
    }
    EXPECT_EQ(trail().size(), 1u);
}

TEST_F(ApiClientTest, ExpiredTokenGivesOneRefreshAndOneRepetitionAtTheRequestsVersion) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        // The base address contains the scope, so connectTo() has to follow the new scope. The
        // second round then starts with an empty log and an unused refresh token.
        scope = uniqueScope();
        connectTo(serviceBaseUrl(scope));
        saved.clear();
        seedTokens("old-access", "old-refresh", true);

        const auto answer = request(kEcho, withTokens("old-access", "old-refresh", version));
        ASSERT_TRUE(answer);
        // Stops here if no tokens were stored, because saved[0] is read below.
        ASSERT_EQ(saved.size(), 1u);
        const std::string v = "/v" + std::to_string(version) + "/";
        EXPECT_EQ(trail(),
                  (std::vector<std::string>{"POST " + v + "network-test/echo", "POST " + v + "auth/refresh",
                                            "POST " + v + "network-test/echo"}));
        const Json refresh = requestsTo(v + "auth/refresh").at(0);
        EXPECT_EQ(refresh["body"], (Json{{"access_token", "old-access"}, {"refresh_token", "old-refresh"}}));
        // The refresh goes out without a bearer, as the access token it would carry has just been
        // rejected. Both tokens are in the body instead.
        EXPECT_EQ(authorizationOf(refresh), "<none>");
        const Json echoes = requestsTo(v + "network-test/echo");
        EXPECT_EQ(authorizationOf(echoes[0]), "Bearer old-access");
        // The repetition must carry the new access token; with the old one it would be rejected
        // again.
        EXPECT_EQ(authorizationOf(echoes[1]), "Bearer " + saved[0].first.toStdString());
        EXPECT_EQ((*answer)["data"]["authorization"], "Bearer " + saved[0].first.toStdString());
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(signOuts, 0);
    }
}

TEST_F(ApiClientTest, RepetitionThatGets802AgainSendsNoFurtherRefresh) {
    seedTokens("old-access", "old-refresh", true);
    // The prepared 802 answers both the first request and its repetition, while the refresh
    // between them is handled normally. As the refresh succeeded, the second 802 does not sign the
    // user out but is shown like any other error message.
    control({{"path", "/v1/network-test/echo"},
             {"status", 802},
             {"body", {{"statusCode", 802}, {"message", "نشست منقضی شد"}}},
             {"times", 2}});
    const auto answer = request(kEcho, withTokens("old-access", "old-refresh"));
    EXPECT_FALSE(answer);
    EXPECT_EQ(trail(), (std::vector<std::string>{"POST /v1/network-test/echo", "POST /v1/auth/refresh",
                                                 "POST /v1/network-test/echo"}));
    EXPECT_EQ(signOuts, 0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("نشست منقضی شد")});
}

TEST_F(ApiClientTest, RefusedRefreshSignsOutAndShowsNothing) {
    seedTokens("old-access", "old-refresh", true);
    // The access token is expired, so the first request leads to a refresh, which the service
    // refuses because it does not know the token. There is no repetition, and signing out takes
    // the place of an error text.
    const auto answer = request(kEcho, withTokens("old-access", "unknown-refresh"));
    EXPECT_FALSE(answer);
    EXPECT_EQ(trail(), (std::vector<std::string>{"POST /v1/network-test/echo", "POST /v1/auth/refresh"}));
    EXPECT_EQ(signOuts, 1);
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ApiClientTest, RefreshAnswerOfTheWrongShapeEndsWithTheConnectionText) {
    seedTokens("old-access", "old-refresh", true);
    // An unreadable answer is no refusal: the session may still be good, so the user stays signed
    // in and sees the general connection text.
    control({{"path", "/v1/auth/refresh"}, {"status", 200}, {"raw", "{not json"}});
    EXPECT_FALSE(request(kEcho, withTokens("old-access", "old-refresh")));
    EXPECT_EQ(signOuts, 0);
    EXPECT_EQ(shown, QStringList{api_texts::kServerError});
}

TEST_F(ApiClientTest, StatusCodeDecidesSuccess) {
    seedTokens("a1", "r1");
    // The HTTP status is 200 in every case, so the statusCode in the body decides. 399 is the last
    // value that succeeds and 400 the first that fails. A failure shows the service's message or,
    // without one, a text with the code, as for 500. A statusCode given as text and a body that is
    // not an object both count as malformed.
    struct Case {
        Json body;
        bool success;
        QString text;
    } cases[] = {
        {{{"statusCode", 399}, {"data", 1}}, true, {}},
        {{{"statusCode", 200}, {"data", 1}}, true, {}},
        {{{"statusCode", 400}, {"message", "شماره موبایل معتبر نیست"}}, false, "شماره موبایل معتبر نیست"},
        {{{"statusCode", 500}}, false, QStringLiteral("خطایی در ارتباط با سرور رخ داد (کد 500)")},
        {{{"statusCode", "400"}, {"message", "x"}}, false, api_texts::kServerError},
        {Json::array({1, 2}), false, api_texts::kServerError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.dump());
        shown.clear();
        control({{"path", "/v1/network-test/echo"}, {"status", 200}, {"body", c.body}});
        const auto answer = request(kEcho, withTokens("a1", "r1"));
        EXPECT_EQ(answer.has_value(), c.success);
        if (c.success) {
            EXPECT_EQ(*answer, c.body);
        }
        // An empty text in the table stands for no message at all, not for an empty message.
        EXPECT_EQ(shown, c.text.isEmpty() ? QStringList{} : QStringList{c.text});
    }
}

TEST_F(ApiClientTest, BrokenOrMissingBodyShowsCode101UnlessTheFailingPathIsExempt) {
    seedTokens("a1", "r1");
    // The body is cut off, empty or not JSON, though the HTTP status is 200. All four requests
    // fail; the path decides only whether the user is told, as initial/sync leaves that to its
    // caller.
    struct Case {
        const char *path;
        const char *raw;
        bool textShown;
    } cases[] = {
        {"network-test/echo", "{\"data\": [1, 2", true},
        {"network-test/echo", "", true},
        {"initial/sync", "{\"data\": [1, 2", false},
        {"initial/sync", "<html>", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.raw);
        shown.clear();
        control({{"path", std::string("/v1/") + c.path}, {"status", 200}, {"raw", c.raw}});
        EXPECT_FALSE(request(QString::fromUtf8(c.path), withTokens("a1", "r1")));
        EXPECT_EQ(shown, c.textShown ? QStringList{api_texts::kServerError} : QStringList{});
    }
}

TEST_F(ApiClientTest, AnswerNestedPastTheBoundIsRefusedLikeABrokenBody) {
    seedTokens("a1", "r1");
    // Far deeper than the stack allows any recursive copy, comparison or print of it.
    std::string deep = R"({"data":)";
    for (int i = 0; i < 100000; ++i) deep += R"({"a":)";
    // The closing braces match the opening ones: 100000 for the loop and one for the outer object,
    // with "{}" as the innermost value. The text is valid JSON, so its depth is the one reason to
    // refuse it.
    deep += "{}" + std::string(100000, '}') + "}";
    const struct {
        const char *path;
        bool textShown;
    } cases[] = {{"network-test/echo", true}, {"version/check", false}};
    for (const auto &c : cases) {
        // The trace names the path alone, because the body is far too long to print.
        SCOPED_TRACE(c.path);
        shown.clear();
        stamps.clear();
        control({{"path", std::string("/v1/") + c.path}, {"status", 200}, {"raw", deep}});
        EXPECT_FALSE(request(QString::fromUtf8(c.path), withTokens("a1", "r1")));
        EXPECT_EQ(shown, c.textShown ? QStringList{api_texts::kServerError} : QStringList{});
        // A refused answer must not reach the timestamp callback either, not even with an empty
        // value.
        EXPECT_TRUE(stamps.empty());
    }
    // The next answer is read as usual.
    EXPECT_TRUE(request(kEcho, withTokens("a1", "r1")));
}

TEST_F(ApiClientTest, StalledServiceEndsInCode101AtTheInactivityLimit) {
    // The limit has to be in place before the requests are made. It is far below the 15000 ms the
    // service holds its answers back, so each request ends by the limit and not by an answer.
    const ScopedSetting limit("KELVARO_REQUEST_TIMEOUT", "1");
    seedTokens("a1", "r1");
    ApiRequestOptions read = withTokens("a1", "r1");
    read.method = QStringLiteral("GET");
    // Bound to GET, so it can't be taken by the POST that follows. A read changes nothing at the
    // service, which is why the plain connection text is enough for it.
    control({{"path", "/v1/network-test/echo"}, {"method", "GET"}, {"delayMs", 15000}});
    EXPECT_FALSE(request(kEcho, read));
    EXPECT_EQ(shown, QStringList{api_texts::kServerError});

    // A change that was sent and never answered may have been made.
    shown.clear();
    control({{"path", "/v1/network-test/echo"}, {"delayMs", 15000}});
    EXPECT_FALSE(request(kEcho, withTokens("a1", "r1")));
    EXPECT_EQ(shown, QStringList{api_texts::kOutcomeUnknown});

    // An exempt path ends the same way, without a text, for its caller to judge.
    shown.clear();
    control({{"path", "/v1/initial/sync"}, {"delayMs", 15000}});
    EXPECT_FALSE(request(QStringLiteral("initial/sync"), withTokens("a1", "r1")));
    EXPECT_TRUE(shown.isEmpty());
}

// The service handled the request, then the link broke before any answer byte. Qt sends a
// request again on its own in that case; only a read may be; a change is sent once, and the
// user learns that its outcome is unknown.
TEST_F(ApiClientTest, ChangeWhoseAnswerIsLostIsSentOnceAndReportedAsUnknown) {
    // The arrivals are those of the dropped request alone. For GET, Qt's second attempt reaches
    // the service and is answered, so the caller notices nothing.
    struct Case {
        const char *method;
        std::size_t arrivals;
        bool answered;
    };
    const Case cases[] = {{"GET", 2, true},      {"POST", 1, false},  {"PUT", 1, false},
                          {"PATCH", 1, false},   {"DELETE", 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        // Clears the log and any prepared answer left from the case before. The tokens are seeded
        // again after it.
        serviceControl(scope, "POST", "/__reset");
        seedTokens("a1", "r1");
        shown.clear();
        // A first answer leaves a kept-alive connection for the next request to reuse.
        ASSERT_TRUE(request(kEcho, withTokens("a1", "r1")));
        // Counted after the first request, so that one is left out: for GET the log grows from 1
        // to 3, for POST from 1 to 2.
        const std::size_t before = requestsTo("/v1/network-test/echo").size();
        control({{"path", "/v1/network-test/echo"}, {"method", c.method}, {"drop", true}});
        ApiRequestOptions o = withTokens("a1", "r1");
        o.method = QString::fromLatin1(c.method);
        o.data = Json{{"title", "one"}};
        EXPECT_EQ(request(kEcho, o).has_value(), c.answered);
        EXPECT_EQ(requestsTo("/v1/network-test/echo").size() - before, c.arrivals);
        EXPECT_EQ(shown, c.answered ? QStringList{} : QStringList{api_texts::kOutcomeUnknown});
    }
}

// An answer that trickles in keeps the link busy, but an API call still ends at its total limit.
TEST_F(ApiClientTest, TricklingAnswerEndsAtTheTotalLimit) {
    const ScopedSetting limit("KELVARO_API_REQUEST_LIMIT", "1");
    seedTokens("a1", "r1");
    // The pieces come 400 ms apart, so the link is not silent for long and the inactivity limit
    // would not end the call. It is a GET, hence the connection text and not the one for an
    // unknown outcome.
    control({{"path", "/v1/network-test/echo"},
             {"method", "GET"},
             {"trickleMs", 400},
             {"body", {{"data", std::string(40, 'x')}}}});
    ApiRequestOptions o = withTokens("a1", "r1");
    o.method = QStringLiteral("GET");
    EXPECT_FALSE(request(kEcho, o));
    EXPECT_EQ(shown, QStringList{api_texts::kServerError});
}

TEST_F(ApiClientTest, NoConnectionShowsCode101UnlessExempt) {
    // The system hands out a free port, and closing the server leaves a port number with nothing
    // listening on it. Connecting there fails at once and needs no outside network.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
    probe.close();
    connectTo(closed);
    EXPECT_FALSE(request(kEcho, withTokens("a1", "r1")));
    // Although this is a POST, the outcome is not reported as unknown: no connection was made, so
    // the change can't have reached the service.
    EXPECT_EQ(shown, QStringList{api_texts::kServerError});
    shown.clear();
    EXPECT_FALSE(request(QStringLiteral("initial/sync"), withTokens("a1", "r1")));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ApiClientTest, NotJoinedRefusesAuthorisedRequestsExceptExemptAndUnauthorisedPaths) {
    // The client asks for this flag when a request is made, so setting it after SetUp is enough.
    joined = false;
    seedTokens("a1", "r1");
    control({{"path", "/v1/channel/"}, {"status", 200}, {"body", {{"data", Json::array()}}}});
    control({{"path", "/v1/province"}, {"status", 200}, {"body", {{"data", Json::array()}}}});

    EXPECT_FALSE(request(QStringLiteral("channel/abc"), withTokens("a1", "r1")));
    EXPECT_EQ(shown, QStringList{api_texts::kNotConnected});
    // The guard acts before sending, so the refused request leaves no trace at the service.
    EXPECT_TRUE(trail().empty());

    shown.clear();
    // "channel/" with nothing after the slash is exempt, while "channel/abc" above is not. Being
    // exempt from the guard does not remove the bearer, which is still sent here; "province"
    // passes because it is sent without authorisation.
    EXPECT_TRUE(request(QStringLiteral("channel/"), withTokens("a1", "r1")));
    EXPECT_TRUE(request(QStringLiteral("province"), withTokens("a1", "r1")));
    EXPECT_TRUE(shown.isEmpty());
    const Json channel = requestsTo("/v1/channel/").at(0);
    EXPECT_EQ(authorizationOf(channel), "Bearer a1");
    EXPECT_EQ(authorizationOf(requestsTo("/v1/province").at(0)), "<none>");
}

TEST_F(ApiClientTest, VersionAndProvincePathsCarryNoBearerAndTheir802IsAnOrdinaryAnswer) {
    seedTokens("old-access", "old-refresh", true);
    // The access token is expired, yet the request succeeds, because the token is not sent on this
    // path.
    const auto answer = request(QStringLiteral("version/check"), withTokens("old-access", "old-refresh"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(authorizationOf(requestsTo("/v1/version/check").at(0)), "<none>");

    control({{"path", "/v1/province"},
             {"status", 802},
             {"body", {{"statusCode", 802}, {"message", "توکن منقضی شده است"}}}});
    EXPECT_FALSE(request(QStringLiteral("province"), withTokens("old-access", "old-refresh")));
    // Without a bearer there is no token a refresh could renew, so the 802 is judged like other
    // error codes and its message is shown.
    EXPECT_TRUE(requestsTo("/v1/auth/refresh").empty());
    EXPECT_EQ(shown, QStringList{QStringLiteral("توکن منقضی شده است")});
    EXPECT_EQ(signOuts, 0);
}

TEST_F(ApiClientTest, DigitsOfDataAndQueryArriveAscii) {
    seedTokens("a1", "r1");
    ApiRequestOptions o = withTokens("a1", "r1");
    o.method = "GET";
    // Persian and Arabic digits are both converted, so "۱۲۰" arrives as "120" and "٣" as "3". The
    // body is sent although the method is GET.
    o.data = Json{{"price", "۱۲۰"}, {"rooms", "٣"}};
    // The characters "&", "=", "+" and the space must survive as part of the value and not split
    // the query. The number 2 arrives as the text "2", since a query carries text.
    o.query = Json{{"code", "۴۵"}, {"q", "a&b=c d+"}, {"page", 2}};
    const auto answer = request(kEcho, o);
    ASSERT_TRUE(answer);
    const Json sent = requestsTo("/v1/network-test/echo").at(0);
    EXPECT_EQ(sent["method"], "GET");
    EXPECT_EQ(sent["body"], (Json{{"price", "120"}, {"rooms", "3"}}));
    EXPECT_EQ(sent["query"], (Json{{"code", "45"}, {"q", "a&b=c d+"}, {"page", "2"}}));
}

TEST_F(ApiClientTest, TimestampCallbackFollowsTheAnswer) {
    seedTokens("a1", "r1");
    // The three answers for the echo path are used in this order, and the one for initial/sync is
    // kept apart by its path.
    control({{"path", "/v1/network-test/echo"},
             {"status", 200},
             {"body", {{"data", 1}, {"timestamp", 1767139200123}}}});
    control({{"path", "/v1/network-test/echo"}, {"status", 200}, {"body", {{"data", 1}}}});
    control({{"path", "/v1/initial/sync"}, {"status", 200}, {"body", {{"data", 1}, {"timestamp", 5}}}});
    control({{"path", "/v1/network-test/echo"},
             {"status", 200},
             {"body", {{"statusCode", 400}, {"timestamp", 6}}}});

    EXPECT_TRUE(request(kEcho, withTokens("a1", "r1")));
    EXPECT_TRUE(request(kEcho, withTokens("a1", "r1")));
    EXPECT_TRUE(request(QStringLiteral("initial/sync"), withTokens("a1", "r1")));
    EXPECT_FALSE(request(kEcho, withTokens("a1", "r1")));
    // Four requests give two entries. A success without a timestamp reports nullopt, while the
    // exempt initial/sync and the failed answer with code 400 report nothing, so 5 and 6 are
    // missing.
    EXPECT_EQ(stamps, (std::vector<std::optional<qint64>>{1767139200123, std::nullopt}));
}

// The options are taken by value and live in the coroutine's own frame. The client is a reference
// and must outlive the task, which holds here because runTask() waits for the end.
QCoro::Task<std::pair<std::optional<Json>, std::optional<Json>>> together(ApiClient &client,
                                                                          ApiRequestOptions first,
                                                                          ApiRequestOptions second) {
    // Tasks start when made, so both requests are in flight before either is awaited.
    auto a = client.apiRequest(kEcho, std::move(first));
    auto b = client.apiRequest(kEcho, std::move(second));
    auto ra = co_await std::move(a);
    auto rb = co_await std::move(b);
    co_return std::make_pair(std::move(ra), std::move(rb));
}

TEST_F(ApiClientTest, ParallelRequestsKeepTheirOwnTokens) {
    seedTokens("token-a", "refresh-a");
    // Adds a second pair and leaves the first one valid.
    seedTokens("token-b", "refresh-b");
    // The delay keeps both requests open at the same time, and "times" makes it apply to each of
    // them.
    control({{"path", "/v1/network-test/echo"}, {"delayMs", 150}, {"times", 2}});
    ApiRequestOptions a = withTokens("token-a", "refresh-a");
    a.data = Json{{"who", "a"}};
    ApiRequestOptions b = withTokens("token-b", "refresh-b");
    b.data = Json{{"who", "b"}};
    const auto [ra, rb] = runTask(together(client(), a, b));
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ((*ra)["data"]["authorization"], "Bearer token-a");
    EXPECT_EQ((*rb)["data"]["authorization"], "Bearer token-b");
    // The requests may arrive in either order, so the body's "who" tells which token belongs to
    // which request.
    for (const Json &r : requestsTo("/v1/network-test/echo")) {
        EXPECT_EQ(authorizationOf(r), r["body"]["who"] == "a" ? "Bearer token-a" : "Bearer token-b");
    }
}

// The refresh token changes with each exchange, so a second refresh with the old one would be
// refused and sign the user out. Requests that fail together therefore have to wait for the same
// exchange.
TEST_F(ApiClientTest, Parallel802sWithOneRefreshTokenShareOneRefresh) {
    seedTokens("old-access", "old-refresh", true);
    // Holding the refresh answer makes sure the second 802 arrives while the exchange runs.
    control({{"path", "/v1/auth/refresh"}, {"delayMs", 300}});
    const auto [ra, rb] = runTask(
        together(client(), withTokens("old-access", "old-refresh"), withTokens("old-access", "old-refresh")));
    ASSERT_TRUE(ra && rb);
    ASSERT_EQ(saved.size(), 1u);
    const std::string fresh = "Bearer " + saved[0].first.toStdString();
    EXPECT_EQ((*ra)["data"]["authorization"], fresh);
    EXPECT_EQ((*rb)["data"]["authorization"], fresh);
    EXPECT_EQ(requestsTo("/v1/auth/refresh").size(), 1u);
    // Two rejected requests and their two repetitions.
    EXPECT_EQ(requestsTo("/v1/network-test/echo").size(), 4u);

    // A late 802 for the same rotated token takes the finished exchange instead of a refused one.
    EXPECT_TRUE(request(kEcho, withTokens("old-access", "old-refresh")));
    EXPECT_EQ(requestsTo("/v1/auth/refresh").size(), 1u);
    EXPECT_EQ(signOuts, 0);
    EXPECT_TRUE(shown.isEmpty());
}

// Both requests wait for the same refused exchange, so one refusal must not count as two
// sign-outs.
TEST_F(ApiClientTest, Parallel802sWithARefusedRefreshSignOutOnce) {
    seedTokens("old-access", "old-refresh", true);
    control({{"path", "/v1/auth/refresh"}, {"delayMs", 300}});
    const auto [ra, rb] =
        runTask(together(client(), withTokens("old-access", "gone"), withTokens("old-access", "gone")));
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(requestsTo("/v1/auth/refresh").size(), 1u);
    EXPECT_EQ(signOuts, 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ApiClientTest, RenewSessionTokens) {
    // Without stored tokens there is nothing to renew, and the service is not asked.
    EXPECT_FALSE(runTask(renewSessionTokens(hub, std::nullopt)));
    EXPECT_TRUE(trail().empty());

    seedTokens("a1", "r1");
    EXPECT_TRUE(runTask(renewSessionTokens(hub, SessionTokens{"a1", "r1"})));
    ASSERT_EQ(saved.size(), 1u);
    const Json sent = requestsTo("/v1/auth/refresh").at(0);
    EXPECT_EQ(sent["body"], (Json{{"access_token", "a1"}, {"refresh_token", "r1"}}));
    // Unlike the refresh after an 802, a renewal asked for directly does carry the current access
    // token as bearer.
    EXPECT_EQ(authorizationOf(sent), "Bearer a1");

    // The refused refresh token: no new tokens, the account is signed out, nothing shown.
    EXPECT_FALSE(runTask(renewSessionTokens(hub, SessionTokens{"a1", "r1"})));
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(signOuts, 1);
    EXPECT_TRUE(shown.isEmpty());

    control({{"path", "/v1/auth/refresh"}, {"status", 200}, {"body", {{"data", {{"access_token", 7}}}}}});
    // A token of the wrong type is neither a success nor a refusal. Called directly, the renewal
    // throws for it, whereas apiRequest() turns an unreadable refresh answer into a text, so
    // callers here must be ready to catch.
    EXPECT_THROW(runTask(renewSessionTokens(hub, SessionTokens{"a2", "r2"})), std::runtime_error);
}

}  // namespace
