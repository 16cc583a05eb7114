// The panel's records, its REST calls as they reach the stand-in, and the state holder's
// handlers with their checks.

#include <gtest/gtest.h>

#include "console_capture.h"
#include "features/sms_provider/sms_panel_holder.h"
#include "sms_fixture.h"

using namespace kelvaro;
using namespace kelvaro::sms;
using namespace kelvaro::test;

namespace {

std::vector<std::string> keysOf(const Json &map) {
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
    return keys;
}

SmsProviderSettings settings(std::optional<std::int64_t> provider, std::optional<std::int64_t> updatedAt) {
    SmsProviderSettings s;
    s.provider = provider;
    s.updatedAt = updatedAt;
    return s;
}

}  // namespace

TEST(SmsRecords, ReadWholeNumbersAndWriteKeysInOrder) {
    const SmsTemplate t = SmsTemplate::fromJson(Json::parse(R"({"type": 10.0, "subject": "s", "id": null})"));
    EXPECT_EQ(t.type, 10);
    EXPECT_FALSE(t.id.has_value());
    EXPECT_EQ(keysOf(t.toJson()), (std::vector<std::string>{"id", "subject", "content", "type"}));

    const SmsProviderSettings s =
        SmsProviderSettings::fromJson(Json::parse(R"({"updatedAt": 1.7e12, "provider": 2.9, "token": 5})"));
    EXPECT_EQ(s.updatedAt, 1700000000000);
    EXPECT_EQ(s.provider, 2);
    EXPECT_FALSE(s.token.has_value());  // a number is no text
    EXPECT_EQ(keysOf(s.toJson()),
              (std::vector<std::string>{"provider", "token", "username", "password", "sender", "updatedAt"}));

    const SmsProvider p = SmsProvider::fromJson(Json::parse(R"({"name": "n", "type": "tokenBased", "id": 1})"));
    EXPECT_TRUE(p.tokenBased());
    EXPECT_FALSE(SmsProvider::fromJson(Json::parse(R"({"type": "TokenBased"})")).tokenBased());
    EXPECT_EQ(keysOf(p.toJson()), (std::vector<std::string>{"id", "type", "name"}));
}

TEST(SmsRecords, PanelNeedsATextIdAndRoundTrips) {
    for (const char *bad : {R"({"user_ref": "me"})", R"({"_id": 12})", R"({"_id": null})", R"([])", R"("x")"}) {
        EXPECT_FALSE(SmsPanel::fromJson(Json::parse(bad)).has_value()) << bad;
    }
    const Json source = Json::parse(R"({"template": [{"id": "t1", "subject": "a", "content": "[ownerName]\r\nb",
        "type": 10}], "config": [{"provider": 1, "token": "k", "username": null, "password": null, "sender": "300",
        "updatedAt": 5}], "user_ref": "me", "_id": "p1"})");
    const auto panel = SmsPanel::fromJson(source);
    ASSERT_TRUE(panel.has_value());
    const Json written = panel->toJson();
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"_id", "user_ref", "config", "template"}));
    EXPECT_EQ(SmsPanel::fromJson(written), panel);
    EXPECT_EQ(panel->templates->front().content, QStringLiteral("[ownerName]\r\nb"));
    // Absent lists stay absent.
    const auto bare = SmsPanel::fromJson(Json::parse(R"({"_id": "p"})"));
    EXPECT_FALSE(bare->config.has_value());
    EXPECT_FALSE(bare->templates.has_value());
}

TEST(SmsRecords, LatestProviderSettings) {
    struct Case {
        const char *name;
        std::vector<SmsProviderSettings> list;
        std::optional<std::int64_t> winner;  // its provider
    };
    const std::vector<Case> cases{
        {"empty", {}, std::nullopt},
        {"greatest wins", {settings(1, 30), settings(2, 50), settings(3, 40)}, 2},
        {"tie goes to the later", {settings(1, 50), settings(2, 50)}, 2},
        {"absent after stamped keeps", {settings(1, 5), settings(2, std::nullopt)}, 1},
        {"absent after absent takes", {settings(1, std::nullopt), settings(2, std::nullopt)}, 2},
        {"zero then absent takes", {settings(1, 0), settings(2, std::nullopt)}, 2},
        {"stamped after absent takes", {settings(1, std::nullopt), settings(2, 1)}, 2},
    };
    for (const Case &c : cases) {
        const auto got = latestProviderSettings(c.list);
        EXPECT_EQ(got ? got->provider : std::nullopt, c.winner) << c.name;
    }
    const std::vector<SmsProvider> providers{{1, QStringLiteral("tokenBased"), QStringLiteral("یک")},
                                             {2, std::nullopt, std::nullopt}};
    EXPECT_EQ(activePanelTextOf(std::nullopt, providers), kNoPanelText);
    EXPECT_EQ(activePanelTextOf(settings(1, 1), providers), QStringLiteral("یک"));
    EXPECT_EQ(activePanelTextOf(settings(2, 1), providers), QString());
    EXPECT_EQ(activePanelTextOf(settings(9, 1), providers), QString());
}

class SmsServiceTest : public SmsTest {};

TEST_F(SmsServiceTest, EachCallReachesItsPathWithItsBody) {
    seedPanel(Json::array(), Json::array({tpl("t1", "a", "b", 10)}));
    sync::SmsPanelService s = service();
    struct Case {
        const char *name;
        std::function<QCoro::Task<std::optional<Json>>()> call;
        const char *method;
        const char *arrivedPath;
        const char *raw;  // empty: not checked
    };
    const std::vector<Case> cases{
        {"panel", [&] { return s.getPanel(); }, "GET", "/v1/sms-provider/config", ""},
        {"token", [&] { return s.saveTokenSettings(1, QStringLiteral("key"), QStringLiteral("3000")); }, "POST",
         "/v1/sms-provider/config", R"({"provider":1,"token":"key","sender":"3000"})"},
        {"account",
         [&] { return s.saveAccountSettings(2, QStringLiteral("u"), QStringLiteral("p w"), QStringLiteral("5000")); },
         "POST", "/v1/sms-provider/config", R"({"provider":2,"username":"u","password":"p w","sender":"5000"})"},
        {"add", [&] { return s.addTemplate(QStringLiteral(" "), QStringLiteral("x\r\n \r\ny")); }, "POST",
         "/v1/sms-provider/config/template", R"({"subject":" ","content":"x\r\n \r\ny","type":10})"},
        {"edit", [&] { return s.editTemplate(QStringLiteral("t1"), QStringLiteral("s"), QStringLiteral("c"), 3); },
         "PUT", "/v1/sms-provider/config/template/t1", R"({"subject":"s","content":"c","type":3})"},
        {"send",
         [&] {
             return s.send(1, {QStringLiteral("0912"), QStringLiteral("0935"), QStringLiteral("0912 ")},
                           QStringLiteral("m"));
         },
         "POST", "/v1/sms-provider/send", R"({"provider":1,"to":["0912","0935","0912 "],"message":"m"})"},
        {"delete", [&] { return s.deleteTemplate(QStringLiteral("t1")); }, "DELETE",
         "/v1/sms-provider/config/template/t1", ""},
    };
    for (const Case &c : cases) {
        const std::optional<Json> panel = runTask(c.call());
        ASSERT_TRUE(panel.has_value()) << c.name << " " << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(SmsPanel::fromJson(*panel).has_value()) << c.name;
        const Json r = lastSmsRequest();
        EXPECT_EQ(r["method"], c.method) << c.name;
        EXPECT_EQ(r["arrivedPath"], c.arrivedPath) << c.name;
        if (*c.raw) {
            EXPECT_EQ(r["raw"].get<std::string>(), c.raw) << c.name;
        }
        EXPECT_EQ(r["headers"]["authorization"], "Bearer a1") << c.name;
    }
    // The whole panel comes back: the template is gone after the delete, both configs stay.
    const auto last = SmsPanel::fromJson(*runTask(s.getPanel()));
    EXPECT_TRUE(last->templates->size() == 1 && last->templates->front().id != QStringLiteral("t1"));
    EXPECT_EQ(last->config->size(), 2u);
}

TEST_F(SmsServiceTest, FailuresGiveEmptyResults) {
    sync::SmsPanelService s = service();
    serviceOverride(scope, "/v1/sms-provider", 200, {{"statusCode", 500}, {"message", "خطا"}});
    EXPECT_TRUE(runTask(s.getProviders()).empty());
    serviceOverride(scope, "/v1/sms-provider", 200, {{"data", {{"id", 1}}}});
    EXPECT_TRUE(runTask(s.getProviders()).empty());  // data that is no list
    EXPECT_EQ(runTask(s.getProviders()).size(), 2u);

    serviceOverride(scope, "/v1/sms-provider/config", 200, {{"data", nullptr}});
    EXPECT_FALSE(runTask(s.getPanel()).has_value());
    // An empty identifier leaves the path ending in a slash (the stand-in knows no such template).
    EXPECT_FALSE(runTask(s.editTemplate(QString(), QStringLiteral("s"), QStringLiteral("c"), 0)).has_value());
    EXPECT_EQ(lastSmsRequest()["arrivedPath"], "/v1/sms-provider/config/template/");
    EXPECT_FALSE(runTask(s.deleteTemplate(QString())).has_value());
    EXPECT_EQ(lastSmsRequest()["arrivedPath"], "/v1/sms-provider/config/template/");
}

class SmsControllerTest : public SmsTest {};

TEST_F(SmsControllerTest, LoadFillsTheStateFromThePanel) {
    struct Case {
        const char *name;
        Json config;
        QString text;
        std::int64_t active;
    };
    const std::vector<Case> cases{
        {"no config", Json::array(), kNoPanelText, -1},
        {"tie to the later",
         Json::parse(R"([{"provider": 1, "token": "k", "updatedAt": 7}, {"provider": 2, "username": "u",
             "updatedAt": 7}])"),
         QStringLiteral("ملی پیامک"), 2},
        {"unknown provider", Json::parse(R"([{"provider": 9, "updatedAt": 7}])"), QString(), 9},
        {"no provider field", Json::parse(R"([{"updatedAt": 7}])"), QString(), -1},
    };
    for (const Case &c : cases) {
        seedPanel(c.config, Json::array({tpl("t1", "a", "b", 10)}));
        auto holder = loadedController();
        const SmsPanelState &s = holder->state();
        EXPECT_EQ(s.activePanelText, c.text) << c.name;
        EXPECT_EQ(s.activeProviderId, c.active) << c.name;
        EXPECT_EQ(s.providers.size(), 2u) << c.name;
        EXPECT_EQ(s.providerSettings.size(), c.config.size()) << c.name;
        EXPECT_EQ(s.templates.size(), 1u) << c.name;
    }
    EXPECT_TRUE(shown.isEmpty());

    // A panel answer without data: the no-panel text and the providers, nothing else.
    serviceOverride(scope, "/v1/sms-provider/config", 200, {{"data", nullptr}});
    auto holder = loadedController();
    EXPECT_EQ(holder->state().activePanelText, kNoPanelText);
    EXPECT_EQ(holder->state().providers.size(), 2u);
    EXPECT_TRUE(holder->state().templates.empty());
}

TEST_F(SmsControllerTest, RefusedEventsShowTheirToastAndCallNothing) {
    seedPanel(Json::array(), Json::array());
    auto holder = loadedController();
    const std::size_t requests = smsRequests().size();
    struct Case {
        const char *name;
        SmsPanelHolder::Event event;
        QString toast;
    };
    const QString x = QStringLiteral("x");
    const std::vector<Case> cases{
        {"token", SaveTokenProviderSettings{1, QString(), x}, kEmptyTokenText},
        {"token sender", SaveTokenProviderSettings{1, x, QString()}, kEmptySenderText},
        {"user", SaveAccountProviderSettings{2, QString(), x, x}, kEmptyUsernameText},
        {"password", SaveAccountProviderSettings{2, x, QString(), x}, kEmptyPasswordText},
        {"account sender", SaveAccountProviderSettings{2, x, x, QString()}, kEmptySenderText},
        {"add subject first", AddSmsTemplate{QString(), QString()}, kEmptySubjectText},
        {"add content", AddSmsTemplate{x, QString()}, kEmptyContentText},
        {"edit subject", EditSmsTemplate{x, QString(), x, 0}, kEmptySubjectText},
        {"edit content", EditSmsTemplate{x, x, QString(), 0}, kEmptyContentText},
    };
    for (const Case &c : cases) {
        toasts.clear();
        holder->add(c.event);
        QCoreApplication::processEvents();
        EXPECT_EQ(toasts, QStringList{c.toast}) << c.name;
    }
    EXPECT_EQ(smsRequests().size(), requests);
    EXPECT_EQ(kEmptySenderText.front(), QLatin1Char('.'));
    // Blanks count as text.
    toasts.clear();
    ASSERT_TRUE(addAndWait(*holder, AddSmsTemplate{QStringLiteral("  "), QStringLiteral(" ")}));
    EXPECT_TRUE(toasts.isEmpty());
    ASSERT_EQ(holder->state().templates.size(), 1u);
    EXPECT_EQ(holder->state().templates.front().subject, QStringLiteral("  "));
    EXPECT_EQ(holder->state().templates.front().type, 10);
}

TEST_F(SmsControllerTest, SavingSettingsMovesTheActiveProvider) {
    seedPanel(Json::parse(R"([{"provider": 1, "token": "old", "sender": "1000", "updatedAt": 5}])"), Json::array());
    auto holder = loadedController();
    EXPECT_EQ(holder->state().activeProviderId, 1);
    EXPECT_EQ(holder->state().activePanelText, QStringLiteral("کاوه نگار"));

    ConsoleCapture console;
    ASSERT_TRUE(addAndWait(*holder, SaveAccountProviderSettings{2, QStringLiteral("agent"),
                                                                QStringLiteral("secret-pass"), QStringLiteral("2000")}));
    EXPECT_EQ(holder->state().activeProviderId, 2);
    EXPECT_EQ(holder->state().activePanelText, QStringLiteral("ملی پیامک"));
    EXPECT_EQ(holder->state().providerSettings.size(), 2u);
    // The credentials are never written to the console.
    for (const QString &line : console.lines()) EXPECT_FALSE(line.contains(QStringLiteral("secret-pass")));

    // Later sends carry the new provider.
    ASSERT_TRUE(addAndWait(*holder, SendBulkSms{holder->state().activeProviderId, {QStringLiteral("09120000001")},
                                                QStringLiteral("سلام")}));
    EXPECT_EQ(sentLog().back()["provider"], 2);

    // Back to the token provider: its settings are replaced and it is active again.
    ASSERT_TRUE(addAndWait(*holder, SaveTokenProviderSettings{1, QStringLiteral("new"), QStringLiteral("1000")}));
    EXPECT_EQ(holder->state().activeProviderId, 1);
    EXPECT_EQ(holder->state().providerSettings.size(), 2u);
}

TEST_F(SmsControllerTest, FailedCallsLeaveTheStateAsItWas) {
    seedPanel(Json::array(), Json::array({tpl("t1", "a", "b", 10), tpl("t2", "c", "d", 1)}));
    auto holder = loadedController();
    const std::vector<SmsTemplate> before = holder->state().templates;
    ASSERT_EQ(before.size(), 2u);
    // No provider settings: the send carries −1 and the stand-in refuses it.
    addAndWaitRefusal(*holder, SendBulkSms{holder->state().activeProviderId, {QStringLiteral("0912")},
                                           QStringLiteral("m")});
    EXPECT_EQ(serviceRequests(scope).back()["body"]["provider"], -1);
    serviceOverride(scope, "/v1/sms-provider/config/template", 200, {{"statusCode", 500}, {"message", "خطا"}});
    addAndWaitRefusal(*holder, AddSmsTemplate{QStringLiteral("s"), QStringLiteral("c")});
    addAndWaitRefusal(*holder, DeleteSmsTemplate{QStringLiteral("missing")});
    addAndWaitRefusal(*holder, SaveTokenProviderSettings{7, QStringLiteral("k"), QStringLiteral("s")});
    EXPECT_EQ(holder->state().templates, before);
    EXPECT_EQ(holder->state().activeProviderId, -1);
    EXPECT_EQ(holder->state().activePanelText, kNoPanelText);

    // Edit and delete answer the whole panel.
    ASSERT_TRUE(addAndWait(*holder, EditSmsTemplate{QStringLiteral("t2"), QStringLiteral("new"), QStringLiteral("c"), 1}));
    EXPECT_EQ(holder->state().templates[1].subject, QStringLiteral("new"));
    ASSERT_TRUE(addAndWait(*holder, DeleteSmsTemplate{QStringLiteral("t1")}));
    ASSERT_EQ(holder->state().templates.size(), 1u);
    EXPECT_EQ(holder->state().templates.front().id, QStringLiteral("t2"));
}
