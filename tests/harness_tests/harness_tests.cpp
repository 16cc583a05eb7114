// The harness itself: the coroutine runner, the sandbox and a real HTTP round trip to the
// stand-in service, including the failures tests ask of it on demand.

#include "run_task.h"
#include "test_env.h"

#include "common/config.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

using namespace kelvaro::test;
using namespace std::chrono_literals;

namespace {

struct Answer {
    int status = 0;
    QByteArray body;
};

// Posts JSON and gives the status with the body. An HTTP error status does not throw here, so
// tests can compare it; when no HTTP answer came at all, the attribute is missing and the status
// reads 0.
QCoro::Task<Answer> post(QString url, QByteArray body) {
    QNetworkAccessManager nam;
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = nam.post(req, body);
    co_await reply;
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    co_return a;
}

// Suspends at least once, so runTask cannot find the task done at the start and has to run its
// event loop.
QCoro::Task<int> sleepThen(int value) {
    QTimer t;
    t.setSingleShot(true);
    t.start(20ms);
    co_await t;
    co_return value;
}

QCoro::Task<int> sleepLong() {
    QTimer t;
    t.setSingleShot(true);
    t.start(5s);
    co_await t;
    co_return 1;
}

// Throws after a suspension, when runTask is already inside its loop: the exception has to be
// caught in drive, kept in the shared state and thrown again to the caller.
QCoro::Task<int> throwAfterSleep() {
    co_await sleepThen(0);
    throw std::runtime_error("boom");
}

}  // namespace

TEST(RunTask, GivesValueRethrowsAndHonoursDeadline) {
    EXPECT_EQ(runTask(sleepThen(7)), 7);
    EXPECT_THROW(runTask(throwAfterSleep()), std::runtime_error);
    // The task needs a hundred times its deadline. It stays suspended after the throw; should a
    // later loop still be turning when its timer fires, it finishes into its own heap state, where
    // the loop pointer is null by then.
    EXPECT_THROW(runTask(sleepLong(), 50ms), TaskDeadlineExceeded);
}

TEST(Sandbox, ApplicationFoldersLieInsideIt) {
    const QString root = sandboxRoot();
    // Stops the test here, because every path starts with an empty string and the checks below
    // would then pass without proving anything.
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).startsWith(root));
    EXPECT_TRUE(QDir::tempPath().startsWith(root));
}

TEST(Settings, EnvironmentOverridesDefault) {
    EXPECT_EQ(kelvaro::settingVariableName(QStringLiteral("serviceDomainName")),
              QStringLiteral("KELVARO_SERVICE_DOMAIN_NAME"));
    EXPECT_EQ(kelvaro::settingValue(QStringLiteral("someUnsetThing"), QStringLiteral("d")), QStringLiteral("d"));
    qputenv("KELVARO_SOME_SET_THING", "x");
    EXPECT_EQ(kelvaro::settingValue(QStringLiteral("someSetThing"), QStringLiteral("d")), QStringLiteral("x"));
    qputenv("KELVARO_SERVICE_URL", "http://127.0.0.1:9");
    // The value has no closing slash and the result does, so that paths such as v1/version/check
    // can be appended directly.
    EXPECT_EQ(kelvaro::config::serviceBaseUrl(), QStringLiteral("http://127.0.0.1:9/"));
    qunsetenv("KELVARO_SERVICE_URL");
}

// Tokens and one-time codes travel on the base address: plain http only on this machine.
TEST(Settings, ServiceAddressIsHttpsOrLoopback) {
    // A refused value is no error: the built-in https address is used in its place. Plain http
    // needs a host that is loopback as a whole, so a name that merely begins with the loopback
    // number is refused, and so is an address on the local network. Loopback does not excuse
    // another scheme, as the ftp row shows.
    const struct {
        const char *value;
        const char *used;
    } cases[] = {
        {"https://api.example.com", "https://api.example.com/"},
        {"http://127.0.0.1:9", "http://127.0.0.1:9/"},
        {"http://localhost:8080/t/a/", "http://localhost:8080/t/a/"},
        {"http://[::1]:9/", "http://[::1]:9/"},
        {"http://api.example.com/", "https://api.kelvaro.ir/"},
        {"http://192.168.1.5:3000/", "https://api.kelvaro.ir/"},
        {"http://127.0.0.1.example.com/", "https://api.kelvaro.ir/"},
        {"ftp://127.0.0.1/", "https://api.kelvaro.ir/"},
        {"not an address", "https://api.kelvaro.ir/"},
    };
    for (const auto &c : cases) {
        qputenv("KELVARO_SERVICE_URL", c.value);
        EXPECT_EQ(kelvaro::config::serviceBaseUrl(), QString::fromLatin1(c.used)) << c.value;
    }
    qunsetenv("KELVARO_SERVICE_URL");
}

TEST(Settings, ApiRequestLimitIsInSecondsAndFallsBackToTwoMinutes) {
    // Fractions count, so 0.5 gives 500 ms. Zero gives the default just as unreadable text does,
    // so it cannot be used to switch the limit off.
    const struct {
        const char *value;
        std::chrono::milliseconds limit;
    } cases[] = {{nullptr, 120s}, {"5", 5s}, {"0.5", 500ms}, {"0", 120s}, {"never", 120s}};
    for (const auto &c : cases) {
        if (c.value != nullptr) {
            qputenv("KELVARO_API_REQUEST_LIMIT", c.value);
        } else {
            // A null row means the variable is absent; removing it also clears a value that came
            // from the caller's environment.
            qunsetenv("KELVARO_API_REQUEST_LIMIT");
        }
        EXPECT_EQ(kelvaro::config::apiRequestLimit(), c.limit) << (c.value ? c.value : "unset");
    }
    qunsetenv("KELVARO_API_REQUEST_LIMIT");
}

TEST(Settings, RequestTimeoutIsInSecondsAndFallsBackToThirty) {
    // Being a number is not enough: -3 and inf are expected to give 30 s, as do zero, empty text
    // and a word.
    const struct {
        const char *value;
        std::chrono::milliseconds limit;
    } cases[] = {
        {nullptr, 30s}, {"", 30s},   {"5", 5s},     {"0.25", 250ms},
        {"0", 30s},     {"-3", 30s}, {"soon", 30s}, {"inf", 30s},
    };
    for (const auto &c : cases) {
        if (c.value != nullptr) {
            qputenv("KELVARO_REQUEST_TIMEOUT", c.value);
        } else {
            qunsetenv("KELVARO_REQUEST_TIMEOUT");
        }
        EXPECT_EQ(kelvaro::config::requestTimeout(), c.limit) << (c.value ? c.value : "unset");
    }
    // The environment belongs to the whole process, so a value left here would reach the tests
    // that run later.
    qunsetenv("KELVARO_REQUEST_TIMEOUT");
}

TEST(StandInService, AnswersVersionCheckOverLoopback) {
    const QString scope = uniqueScope();
    const Answer a = runTask(post(serviceBaseUrl(scope) + QStringLiteral("v1/version/check"), "{}"));
    EXPECT_EQ(a.status, 200);
    const Json body = Json::parse(a.body.toStdString());
    EXPECT_TRUE(body.contains("timestamp"));
    EXPECT_FALSE(body["data"]["app_version"]["update"].get<bool>());
    const Json seen = serviceRequests(scope);
    // One entry exactly: a new scope holds no other test's traffic, and the control call that
    // fetches the list is not counted in it. Stopping here also guards the index below.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["path"], "/v1/version/check");
}

TEST(StandInService, AuthorisedPathRefusesWithoutTokenAndRotatesRefresh) {
    const QString scope = uniqueScope();
    const QString base = serviceBaseUrl(scope);
    EXPECT_EQ(runTask(post(base + QStringLiteral("v1/account/mine"), "{}")).status, 802);

    // The extra pair of braces makes "tokens" an array holding one object; without it nlohmann
    // would build just the object. The refresh below trades in this seeded pair.
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"tokens", {{{"access_token", "a1"}, {"refresh_token", "r1"}}}}});
    const Answer fresh = runTask(post(base + QStringLiteral("v1/auth/refresh"),
                                      R"({"access_token":"a1","refresh_token":"r1"})"));
    // Must stop on failure, because the next line indexes into the body and a refusal need not
    // carry that data.
    ASSERT_EQ(fresh.status, 200);
    const Json tokens = Json::parse(fresh.body.toStdString())["data"];
    EXPECT_NE(tokens["access_token"], "a1");
    // A refresh token is good once.
    EXPECT_EQ(runTask(post(base + QStringLiteral("v1/auth/refresh"),
                           R"({"access_token":"a1","refresh_token":"r1"})")).status, 802);
}

TEST(StandInService, GivesStatusBrokenBodyAndDelayOnDemand) {
    const QString scope = uniqueScope();
    const QString url = serviceBaseUrl(scope) + QStringLiteral("v1/version/check");

    serviceOverride(scope, QStringLiteral("/v1/version/check"), 802, Json{{"statusCode", 802}});
    EXPECT_EQ(runTask(post(url, "{}")).status, 802);

    // Sent straight to the control path, since serviceOverride has no way to pass raw text. The
    // array and object are left open, so the body cannot be parsed.
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__control"),
                   Json{{"path", "/v1/version/check"}, {"raw", "{\"data\": [1, 2"}});
    const Answer broken = runTask(post(url, "{}"));
    EXPECT_TRUE(Json::parse(broken.body.toStdString(), nullptr, false).is_discarded());

    // A delayed answer is held back, then answered as usual: a short deadline runs out first.
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__control"),
                   Json{{"path", "/v1/version/check"}, {"delayMs", 3000}});
    EXPECT_THROW(runTask(post(url, "{}"), 100ms), TaskDeadlineExceeded);
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__control"),
                   Json{{"path", "/v1/version/check"}, {"delayMs", 200}});
    // The 200 ms delay is well within runTask's default deadline of 20 s, so this answer is waited
    // for.
    EXPECT_EQ(runTask(post(url, "{}")).status, 200);

    // Overrides are used up: the next answer is the ordinary one.
    EXPECT_EQ(runTask(post(url, "{}")).status, 200);
}

#include "common/preferences.h"

TEST(Preferences, AbsentKeysAndPersistence) {
    const QString file = sandboxRoot() + QStringLiteral("/prefs-test.ini");
    {
        // The inner block destroys this object before the second one opens the same path, so no
        // value can be carried over in the object itself.
        kelvaro::Preferences prefs(file);
        // The two readers report absence differently: an integer gives -1, a boolean gives an
        // empty optional.
        EXPECT_EQ(prefs.readInt(QStringLiteral("form_version")), -1);
        EXPECT_FALSE(prefs.readBool(QStringLiteral("multiWindowMode")).has_value());
        prefs.writeInt(QStringLiteral("db_version"), 4);
        prefs.writeBool(QStringLiteral("night_mode"), false);
        prefs.sync();
    }
    kelvaro::Preferences again(file);
    EXPECT_EQ(again.readInt(QStringLiteral("db_version")), 4);
    // Compared as an optional so that a stored false is told apart from a missing key.
    EXPECT_EQ(again.readBool(QStringLiteral("night_mode")), std::optional<bool>(false));
}
