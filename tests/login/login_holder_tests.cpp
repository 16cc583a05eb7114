/*
 * Sends events straight to the login holder, without a page, and checks the published states, the
 * logged requests and the stored users after each step. The count given to addAndWait belongs to
 * the expectation: an accepted number or code publishes three states, a refused one two. Several
 * tests create a second holder over the same store to see how an earlier login changes the next.
 * Changes to the service's answers are made before the event whose request should meet them.
 */
#include <QUrl>

#include "data/sync/socket/realtime_socket_service.h"
#include "data/sync/store_access.h"
#include "login_fixture.h"
#include "network/socketio/live_connection.h"
#include "scoped_setting.h"

namespace kelvaro::test {
namespace {

using login::AccountChosen;
using login::CodeResendRequested;
using login::CodeSubmitted;
using login::LoginStarted;
using login::LoginStatus;
using login::MobileEditRequested;
using login::MobileSubmitted;

// This number leads to one account and no membership, kMember to one account and one membership.
// The tests choose their number by that difference.
const QString kIndependent = QStringLiteral("09120000001");
const QString kMember = QStringLiteral("09120000003");

TEST_F(LoginTest, PersonalLoginGoesToSynchronisationFirstAndToTheDeskAfterwards) {
    makeController();
    addAndWait(LoginStarted{false}, 1);
    EXPECT_EQ(last().status, LoginStatus::normal);
    EXPECT_TRUE(last().showMobilePage);
    EXPECT_FALSE(last().loading);

    // Ten digits: the toast, no request.
    controller->add(MobileSubmitted{QStringLiteral("0912000000")});
    // Read without waiting: the number is refused inside add(), so the toast is already recorded.
    // The count staying at 1 shows that no state was published for it.
    EXPECT_EQ(toasts, std::vector<QString>{login::kInvalidMobileText});
    EXPECT_EQ(states.size(), 1u);

    // One state exists already, so the three new ones are states[1] to states[3]: loading with the
    // number, both pages hidden, then the code page. The step in the middle lets one panel leave
    // before the next one enters.
    addAndWait(MobileSubmitted{kIndependent}, 3);
    EXPECT_TRUE(states[1].loading);
    EXPECT_EQ(states[1].mobile, kIndependent);
    EXPECT_FALSE(states[2].showMobilePage);
    EXPECT_FALSE(states[2].loading);
    EXPECT_FALSE(states[2].showCodePage);
    EXPECT_TRUE(states[3].showCodePage);
    EXPECT_TRUE(requestsTo("/v1/auth/request-code").size() == 1);
    EXPECT_EQ(bodiesOf("/v1/auth/request-code").at(0), (Json{{"mobile", "09120000001"}}));
    EXPECT_EQ(requestsTo("/v1/auth/request-code").at(0)["headers"].value("authorization", ""),
              "Bearer");  // an empty token; HTTP drops the blank

    // A wrong code: the service's message, the code page stays with the digits.
    addAndWait(CodeSubmitted{QStringLiteral("111111")}, 2);
    EXPECT_FALSE(last().loading);
    EXPECT_TRUE(last().showCodePage);
    // The refused digits stay in the state. Had the code been accepted, a third state would have
    // followed.
    EXPECT_EQ(last().code, QStringLiteral("111111"));
    ASSERT_EQ(serviceMessages.size(), 1u);

    addAndWait(CodeSubmitted{QStringLiteral("123456")}, 3);
    EXPECT_EQ(bodiesOf("/v1/auth/verify-code").back(), (Json{{"mobile", "09120000001"}, {"code", "123456"}}));
    const auto &choice = last();
    // The state before the last hides the code page, the same pause between two pages as after the
    // number.
    EXPECT_FALSE(states[states.size() - 2].showCodePage);
    EXPECT_TRUE(choice.showAccountChoice);
    EXPECT_FALSE(choice.loading);
    ASSERT_TRUE(choice.accounts);
    ASSERT_EQ(choice.accounts->size(), 1u);
    EXPECT_EQ(choice.accounts->at(0)._id, QStringLiteral("u-independent"));
    ASSERT_TRUE(choice.memberships);
    EXPECT_TRUE(choice.memberships->empty());

    addAndWait(AccountChosen{kIndependent, QStringLiteral("123456"), QStringLiteral("u-independent"), {}}, 2);
    EXPECT_TRUE(states[states.size() - 2].loading);
    EXPECT_EQ(last().status, LoginStatus::navigateToCloud);
    // Loading is still set after a successful login; it is the status that ends the wait. Code
    // that waits for a login to finish has to look at both fields.
    EXPECT_TRUE(last().loading);
    const Json login = bodiesOf("/v1/auth/login").at(0);
    EXPECT_EQ(login, (Json{{"user_id", "u-independent"},
                           {"mobile", "09120000001"},
                           {"device", kTestDevice},
                           {"code", "123456"}}));
    // The login asks the live connection to join again, once, so that it can continue as the new
    // account.
    EXPECT_EQ(recorder->rejoins, 1);
    // Read before the second login below, so me keeps the access token of the first one for the
    // last comparison.
    auto me = storedCurrentUser();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->serverId, QStringLiteral("u-independent"));
    EXPECT_TRUE(me->loggedIn);
    EXPECT_TRUE(me->accessToken && !me->accessToken->isEmpty());
    ASSERT_TRUE(local.currentUser);
    // The user held in memory and the stored one must be the same row, not just the same account.
    EXPECT_EQ(local.currentUser->id, me->id);

    // The initial synchronisation has run: the next login goes to the desk.
    markOwnerSynchronised();
    makeController();
    // The new holder starts with no states and goes through number and code again; what the first
    // login left behind is in the store.
    reachAccountChoice(kIndependent);
    addAndWait(AccountChosen{kIndependent, QStringLiteral("123456"), QStringLiteral("u-independent"), {}}, 2);
    EXPECT_EQ(last().status, LoginStatus::navigateToHome);
    // The second login carries this account's own tokens from the first.
    EXPECT_EQ(requestsTo("/v1/auth/login").at(1)["headers"].value("authorization", ""),
              "Bearer " + me->accessToken->toStdString());
}

TEST_F(LoginTest, ACodeThatCannotBeRequestedSaysWhy) {
    makeController();
    addAndWait(LoginStarted{false}, 1);
    // The service answers a page of HTML with a 500.
    serviceControl(scope, "POST", "/__control",
                   Json{{"path", "/v1/auth/request-code"}, {"status", 500}, {"raw", "<html><body>Bad gateway</body></html>"}});
    // Two states instead of three: the code page is not reached and the number page stays.
    addAndWait(MobileSubmitted{kIndependent}, 2);
    EXPECT_FALSE(last().loading);
    EXPECT_TRUE(last().showMobilePage);
    EXPECT_EQ(serviceMessages, std::vector<QString>{api_texts::kServerError});

    // No service at all on the address.
    initApiClient(
        hub, {}, {}, {}, {}, [](const QString &, const QString &) {}, [] { return true; }, {},
        QStringLiteral("http://127.0.0.1:9/"));
    // Set again after the client is initialised anew, in the same order as in SetUp.
    hub.showMessage = [this](const QString &text) { serviceMessages.push_back(text); };
    makeController();
    addAndWait(LoginStarted{false}, 1);
    addAndWait(MobileSubmitted{kIndependent}, 2);
    EXPECT_FALSE(last().loading);
    // The list holds both failures: a connection that cannot be made gives the same text as the
    // unreadable 500 before it.
    EXPECT_EQ(serviceMessages, (std::vector<QString>{api_texts::kServerError, api_texts::kServerError}));
}

TEST_F(LoginTest, MembershipRowLogsInAsTheMemberOfTheManagingAccount) {
    makeController();
    reachAccountChoice(kMember);
    ASSERT_EQ(last().accounts->size(), 1u);
    ASSERT_EQ(last().memberships->size(), 1u);
    const auto &membership = last().memberships->at(0);
    EXPECT_EQ(membership.user_ref->_id, QStringLiteral("u-manager"));

    // The third value is the managing account and the fourth the member. They travel as user_id
    // and agent_id, while a personal login sends no agent_id.
    addAndWait(AccountChosen{kMember, QStringLiteral("123456"), QStringLiteral("u-manager"),
                             QStringLiteral("u-member")},
               2);
    EXPECT_EQ(last().status, LoginStatus::navigateToCloud);
    EXPECT_EQ(bodiesOf("/v1/auth/login").at(0), (Json{{"user_id", "u-manager"},
                                                      {"mobile", "09120000003"},
                                                      {"device", kTestDevice},
                                                      {"agent_id", "u-member"},
                                                      {"code", "123456"}}));
    auto me = storedCurrentUser();
    ASSERT_TRUE(me);
    // The member becomes the current user, and the managing account is stored beside it as the
    // owner. Code that needs the owner must therefore ask for it and not take the current user.
    EXPECT_EQ(me->serverId, QStringLiteral("u-member"));
    EXPECT_EQ(me->accountKind, db::AccountKind::agent);
    auto owner = sync::currentOwnerUser(local);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->serverId, QStringLiteral("u-manager"));
}

TEST_F(LoginTest, AddAccountModeListsTheSignedInNumbersAndSendsOnlyTheChosenAccountsTokens) {
    makeController();
    reachAccountChoice(kMember);
    addAndWait(AccountChosen{kMember, QStringLiteral("123456"), QStringLiteral("u-manager"),
                             QStringLiteral("u-member")},
               2);
    ASSERT_EQ(last().status, LoginStatus::navigateToCloud);
    // Read before the second holder logs in, so the checks below compare with the token that the
    // first login stored.
    const QString memberToken = storedCurrentUser()->accessToken.value_or(QString());

    makeController();
    // Adding an account skips number and code: the first state already shows the choice page,
    // loading, and the second brings the lists.
    addAndWait(LoginStarted{true}, 2);
    EXPECT_TRUE(states[0].addAccount);
    EXPECT_TRUE(states[0].loading);
    EXPECT_TRUE(states[0].showAccountChoice);
    EXPECT_FALSE(last().loading);
    // The numbers come from the users signed in on this device and are sent as an array, here with
    // a single entry.
    EXPECT_EQ(bodiesOf("/v1/account/mine").at(0), (Json{{"mobile", Json::array({"09120000003"})}}));
    EXPECT_EQ(requestsTo("/v1/account/mine").at(0)["headers"].value("authorization", ""),
              "Bearer " + memberToken.toStdString());
    ASSERT_TRUE(last().accounts && last().memberships);
    EXPECT_EQ(last().accounts->size(), 1u);
    EXPECT_EQ(last().memberships->size(), 1u);

    // The personal row of the same person holds no tokens here: the membership's are not sent,
    // and the service refuses a login without code or token of that account.
    addAndWait(AccountChosen{kMember, {}, QStringLiteral("u-member"), {}}, 2);
    EXPECT_EQ(last().status, LoginStatus::normal);
    EXPECT_FALSE(last().loading);
    EXPECT_EQ(bodiesOf("/v1/auth/login").back(),
              (Json{{"user_id", "u-member"}, {"mobile", "09120000003"}, {"device", kTestDevice}}));
    EXPECT_EQ(requestsTo("/v1/auth/login").back()["headers"].value("authorization", ""),
              "Bearer");  // an empty token; HTTP drops the blank

    // The membership with its own token: no code, accepted.
    addAndWait(AccountChosen{kMember, {}, QStringLiteral("u-manager"), QStringLiteral("u-member")}, 2);
    EXPECT_EQ(last().status, LoginStatus::navigateToCloud);
    EXPECT_EQ(requestsTo("/v1/auth/login").back()["headers"].value("authorization", ""),
              "Bearer " + memberToken.toStdString());
    // The key is absent, not empty: the token takes the place of the code.
    EXPECT_FALSE(bodiesOf("/v1/auth/login").back().contains("code"));
}

TEST_F(LoginTest, EditingTheNumberAndResendingTheCode) {
    makeController();
    addAndWait(LoginStarted{false}, 1);
    addAndWait(MobileSubmitted{kIndependent}, 3);
    addAndWait(CodeResendRequested{}, 2);
    // A resend empties the code but keeps a value in the field, whereas editing the number below
    // removes the value altogether.
    EXPECT_EQ(states[states.size() - 2].code, QString());
    EXPECT_TRUE(states[states.size() - 2].loading);
    EXPECT_FALSE(last().loading);
    EXPECT_EQ(toasts, std::vector<QString>{login::kCodeResentText});
    // One request from the submitted number and one from the resend.
    EXPECT_EQ(bodiesOf("/v1/auth/request-code").size(), 2u);

    addAndWait(MobileEditRequested{kIndependent}, 2);
    // Going back has the same step in the middle as going forward, with neither page shown.
    EXPECT_FALSE(states[states.size() - 2].showCodePage);
    EXPECT_FALSE(states[states.size() - 2].showMobilePage);
    EXPECT_TRUE(last().showMobilePage);
    EXPECT_FALSE(last().code);
    // The number survives the way back, so the user can correct it instead of typing it again.
    EXPECT_EQ(last().mobile, kIndependent);
}

TEST_F(LoginTest, AddAccountModeWhoseAccountListFailsStopsLoading) {
    makeController();
    reachAccountChoice(kMember);
    addAndWait(AccountChosen{kMember, QStringLiteral("123456"), QStringLiteral("u-manager"),
                             QStringLiteral("u-member")},
               2);
    ASSERT_EQ(last().status, LoginStatus::navigateToCloud);

    makeController();
    // The HTTP status is 200 and the failure stands only in the body's statusCode, so a check of
    // the HTTP status alone would take this for a success.
    serviceOverride(scope, QStringLiteral("/v1/account/mine"), 200,
                    Json{{"statusCode", 500}, {"message", "خطا"}});
    addAndWait(LoginStarted{true}, 2);
    // The choice page stays even though its lists could not be fetched; what matters is that it no
    // longer waits.
    EXPECT_TRUE(last().showAccountChoice);
    EXPECT_FALSE(last().loading);
}

TEST_F(LoginTest, AnUnreadableAnswerKeepsThePageAndShowsTheFailureText) {
    makeController();
    addAndWait(LoginStarted{false}, 1);
    addAndWait(MobileSubmitted{kIndependent}, 3);
    // Well-formed JSON with status 200, but _id is a number where the account holds a string, so
    // the failure comes from reading the answer and not from the transport. The override serves
    // one answer: the same code is accepted further down.
    serviceOverride(scope, QStringLiteral("/v1/auth/verify-code"), 200,
                    Json{{"data", {{"account", {{"_id", 7}, {"mobile", "09120000001"}}}}}});
    addAndWait(CodeSubmitted{QStringLiteral("123456")}, 2);
    EXPECT_TRUE(last().showCodePage);
    EXPECT_FALSE(last().showAccountChoice);
    EXPECT_FALSE(last().loading);
    EXPECT_EQ(toasts.back(), api_texts::kServerError);
    // Waited for separately, because the error may reach the observer after the second state is
    // published.
    ASSERT_TRUE(waitUntil([&] { return !holderErrors.empty(); }));
    // The page still works: the right answer now goes through.
    addAndWait(CodeSubmitted{QStringLiteral("123456")}, 3);
    EXPECT_TRUE(last().showAccountChoice);
}

TEST_F(LoginTest, AStalledServiceEndsTheWaitAndTheButtonsWorkAgain) {
    // Set before the request is made and far shorter than the delay of 15000 ms below, so the
    // limit ends the wait and not a late answer.
    const ScopedSetting limit("KELVARO_REQUEST_TIMEOUT", "1");
    makeController();
    addAndWait(LoginStarted{false}, 1);
    serviceControl(scope, "POST", "/__control", Json{{"path", "/v1/auth/request-code"}, {"delayMs", 15000}});
    addAndWait(MobileSubmitted{kIndependent}, 2);
    EXPECT_FALSE(last().loading);
    EXPECT_TRUE(last().showMobilePage);
    EXPECT_FALSE(last().showCodePage);
    // The delay applied to the first request only; this one is answered in time and publishes the
    // usual three states.
    addAndWait(MobileSubmitted{kIndependent}, 3);
    EXPECT_TRUE(last().showCodePage);
}

}  // namespace
}  // namespace kelvaro::test

namespace kelvaro::test {
namespace {

// This callback and the next finish at once without doing anything. No token is renewed during the
// test, so the one seen in the join comes from the login.
QCoro::Task<> noSyncCheck() {
    co_return;
}
QCoro::Task<bool> noNewTokens() {
    co_return false;
}

TEST_F(LoginTest, TheLiveConnectionJoinsAsTheNewAccountAfterTheLogin) {
    sync::RealtimeSocketConfig config;
    config.baseAddress = serviceBaseUrl(scope);
    config.clientDescription = kTestDevice;
    config.callbacks.sync = noSyncCheck;
    config.callbacks.refreshTokens = noNewTokens;
    LiveConnectionOptions options;
    options.socket = liveSocketOptions(QUrl(serviceOrigin() + QStringLiteral("/")));
    // The socket address is the bare origin, unlike baseAddress, which carries the scope; here the
    // scope has to travel in the query.
    options.socket.query = {{QStringLiteral("scope"), scope}};
    // Short delays, so that a retry still fits into the time the test waits.
    options.socket.reconnectionDelay = std::chrono::milliseconds(30);
    options.socket.reconnectionDelayMax = std::chrono::milliseconds(100);
    options.refusalBackoff = std::chrono::milliseconds(20);
    config.connection = options;
    socket.service = std::make_unique<sync::RealtimeSocketService>(config, socket.emitter(), local);
    // The assignment above destroyed the recording socket, so the pointer to it is cleared.
    recorder = nullptr;
    socket.service->connectSession();
    ASSERT_TRUE(waitUntil([&] { return socket.service->isConnected(); }));
    // Connected but not joined: nobody has signed in yet, and a join needs an account.
    EXPECT_FALSE(socket.service->isJoined());

    makeController();
    reachAccountChoice(kIndependent);
    addAndWait(AccountChosen{kIndependent, QStringLiteral("123456"), QStringLiteral("u-independent"), {}}, 2);
    ASSERT_EQ(last().status, LoginStatus::navigateToCloud);
    // The join needs an exchange with the service and may finish after the login's last state.
    ASSERT_TRUE(waitUntil([&] { return socket.service->isJoined(); }));
    const QString token = storedCurrentUser()->accessToken.value_or(QString());
    Json joins = Json::array();
    for (const Json &e : serviceControl(scope, QStringLiteral("GET"), QStringLiteral("/__socket/log"))) {
        if (e.value("event", "") == "join") joins.push_back(e);
    }
    ASSERT_FALSE(joins.empty());
    // The last join counts, since the log may hold more than one.
    EXPECT_EQ(joins.back()["payload"].value("token", ""), token.toStdString());
    // Ended here, while the store and the emitter it was given still exist.
    socket.service.reset();
}

TEST_F(LoginTest, AResetCodeSendsTheNextLoginToTheSynchronisationAgain) {
    makeController();
    reachAccountChoice(kIndependent);
    addAndWait(AccountChosen{kIndependent, QStringLiteral("123456"), QStringLiteral("u-independent"), {}}, 2);
    // With this flag alone the next login would go to the desk, as the first test shows; only the
    // reset below can send it to the synchronisation.
    markOwnerSynchronised();

    // The service now asks for the data to be fetched again.
    Json auth = serviceControl(scope, QStringLiteral("GET"), QStringLiteral("/__auth"));
    // Walks the accounts by reference, so the change lands in auth itself. The complete section is
    // then posted back with the other accounts as they were.
    for (Json &a : auth["accounts"]) {
        // 64 is also the platform that kTestDevice sends with the login.
        if (a["_id"] == "u-independent") a["reset"] = Json::array({64});
    }
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"data", {{"auth", auth}}}});

    makeController();
    reachAccountChoice(kIndependent);
    addAndWait(AccountChosen{kIndependent, QStringLiteral("123456"), QStringLiteral("u-independent"), {}}, 2);
    // The reset outweighs the stored flag: the owner was marked as synchronised, yet the data is
    // fetched again.
    EXPECT_EQ(last().status, LoginStatus::navigateToCloud);
}

}  // namespace
}  // namespace kelvaro::test
