// The devices page's holder against the stand-in: own and members' devices, removal with and
// without agent_id, and the other devices' sign-in tokens kept out of memory and logs.

#include <gtest/gtest.h>

#include <QTest>

#include "account_fixture.h"
#include "common/widgets/app_text.h"
#include "features/device_list/device_list_holder.h"
#include "features/device_list/device_list_page.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::device_list;
using namespace kelvaro::test;

namespace {

Json device(const std::string &id, int platform) {
    return Json{{"_id", id},
                {"app", "Kelvaro 7.2.7"},
                {"model", "ThinkPad"},
                {"os", "Windows 11"},
                {"ip", "10.0.0.7"},
                {"token", "secret-signin-" + id},
                {"current_version", "230"},
                {"last_seen", 1767000000},
                {"notification_token", "push-" + id},
                {"platform", platform}};
}

// A Qt message handler is a plain function and cannot capture a local list, so the target is
// reached through this pointer. While it is null, messages are dropped.
QStringList *capturedLog = nullptr;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &text) {
    if (capturedLog) capturedLog->append(text);
}

class DeviceTest : public AccountTest {
protected:
    // The lists are keyed by owner: "mine" for the signed-in account's own devices, a server id
    // such as "m-9" for a member's.
    void seedDevices(const Json &devices) {
        serviceControl(scope, "POST", "/__state", {{"data", {{"devices", devices}}}});
    }

    std::unique_ptr<DeviceListHolder> load(const QString &query) {
        service = std::make_unique<sync::DeviceService>(hub.apiClient(), local);
        auto holder = std::make_unique<DeviceListHolder>(*service);
        holder->add(DeviceListLoadRequested{query});
        // EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a
        // function that returns a holder.
        EXPECT_TRUE(waitUntil([&] { return holder->state().status == DeviceListStatus::normal; }));
        return holder;
    }

    std::unique_ptr<sync::DeviceService> service;
};

TEST_F(DeviceTest, OwnDevicesAndRemovalWithoutAgentId) {
    db::User me = independentAccount();
    me.fullName = QStringLiteral("سارا");
    storeAccount(me);
    seedDevices({{"mine", Json::array({device("d1", 64), device("d2", 128), device("d3", 256)})}});

    // An empty query and one naming the account's own local id must both count as the user's own
    // list. Both use the plain account path, hence the two requests counted after the loop.
    for (const QString &query :
         {QStringLiteral("{}"), QStringLiteral("{\"user_id\": %1}").arg(local.currentUser->id)}) {
        SCOPED_TRACE(query.toStdString());
        auto holder = load(query);
        EXPECT_TRUE(holder->state().mine);
        EXPECT_EQ(deviceListTitle(holder->state()), QStringLiteral("دستگاه های من"));
        ASSERT_EQ(holder->state().devices.size(), 3u);
        EXPECT_EQ(holder->state().devices[1].platform, 128);
    }
    EXPECT_EQ(requestsTo("/v1/account/device").size(), 2u);

    auto holder = load(QStringLiteral("{}"));
    // The event carries a position in the list, not a device id: position 1 is d2, so d1 and d3
    // remain in their order.
    holder->add(DeviceRemoveRequested{1});
    ASSERT_TRUE(waitUntil([&] { return holder->state().devices.size() == 2; }));
    EXPECT_EQ(holder->state().devices[0]._id, QStringLiteral("d1"));
    EXPECT_EQ(holder->state().devices[1]._id, QStringLiteral("d3"));
    const Json removed = requestsTo("/v1/account/device_remove");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]["method"], "DELETE");
    // The raw body is compared as text, so an added agent_id, even an empty one, would fail here.
    EXPECT_EQ(removed[0]["raw"].get<std::string>(), R"({"device_id":"d2"})");

    // A refused removal keeps the card.
    serviceOverride(scope, "/v1/account/device_remove", 200, Json{{"statusCode", 404}, {"message", "no"}});
    holder->add(DeviceRemoveRequested{0});
    // The reply arrives with HTTP status 200 and the refusal only in the body's statusCode, so the
    // holder has to look there before dropping a card.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/account/device_remove").size() == 2; }));
    // The request has reached the service, but its reply may still be on the way. The short wait
    // lets the reply be handled, or the size check could pass too early.
    QTest::qWait(20);
    EXPECT_EQ(holder->state().devices.size(), 2u);
}

TEST_F(DeviceTest, MemberDevicesAndRemovalWithAgentId) {
    db::User me = independentAccount();
    storeAccount(me);
    db::User member;
    member.serverId = QStringLiteral("m-9");
    member.fullName = QStringLiteral("علی مرادی");
    member.accountKind = db::AccountKind::agent;
    // The member is tied to the signed-in account by local id, which is what makes its device list
    // reachable from here.
    member.parentId.setTargetId(local.currentUser->id);
    sync::saveEntityWithRelations(users(), member);
    seedDevices({{"mine", Json::array()}, {"m-9", Json::array({device("x1", 64), device("x2", 999)})}});

    // The query names the member by local id, while the request path checked below carries the
    // server id m-9.
    auto holder = load(QStringLiteral("{\"user_id\": %1}").arg(member.id));
    EXPECT_FALSE(holder->state().mine);
    EXPECT_EQ(deviceListTitle(holder->state()), QStringLiteral("دستگاه های علی مرادی"));
    ASSERT_EQ(holder->state().devices.size(), 2u);
    EXPECT_EQ(requestsTo("/v1/agency/device/m-9").size(), 1u);
    // Platform 999 matches no known badge and falls back to the account icon.
    EXPECT_EQ(platformBadgeOf(holder->state().devices[1].platform).icon, QStringLiteral("account"));

    holder->add(DeviceRemoveRequested{0});
    ASSERT_TRUE(waitUntil([&] { return holder->state().devices.size() == 1; }));
    const Json removed = requestsTo("/v1/account/device_remove");
    ASSERT_EQ(removed.size(), 1u);
    // A member's device is removed with the owner's server id beside the device id; the text
    // comparison fixes the order of the keys too.
    EXPECT_EQ(removed[0]["raw"].get<std::string>(), R"({"device_id":"x1","agent_id":"m-9"})");
}

TEST_F(DeviceTest, UnknownUserIdShowsNotFoundAndNeitherListsNorRemovesOwnDevices) {
    storeAccount(independentAccount());
    // The signed-in account does have a device, so an empty list below shows that the load did not
    // fall back to it.
    seedDevices({{"mine", Json::array({device("d1", 64)})}, {"", Json::array({device("d1", 64)})}});
    const QString query = QStringLiteral("{\"user_id\": 4242}");
    auto holder = load(query);
    EXPECT_FALSE(holder->state().mine);
    EXPECT_FALSE(holder->state().owner.has_value());
    EXPECT_TRUE(holder->state().ownerMissing);
    EXPECT_TRUE(holder->state().devices.empty());
    // The list is empty, so position 0 points at nothing and the event must end without a request.
    holder->add(DeviceRemoveRequested{0});
    // There is no event to wait for when nothing should happen; the delay gives a wrongly sent
    // request time to arrive before the checks.
    QTest::qWait(50);
    EXPECT_TRUE(requestsTo("/v1/account/device").empty());
    EXPECT_TRUE(requestsTo("/v1/account/device_remove").empty());

    auto page = std::make_unique<DeviceListPage>(load(query), query);
    page->resize(900, 600);
    ASSERT_TRUE(waitUntil([&] { return page->holder().state().status == DeviceListStatus::normal; }));
    auto *missing = page->findChild<AppText *>(QStringLiteral("deviceOwnerMissing"));
    ASSERT_NE(missing, nullptr);
    // The page has to say that the account was not found, since an empty list alone would look
    // like an account without devices.
    EXPECT_EQ(missing->fullText(), QStringLiteral("حساب کاربری مورد نظر یافت نشد."));
    EXPECT_TRUE(page->cards().isEmpty());
    // The title must not contain the word for "my", which would present the missing account's list
    // as the user's own.
    EXPECT_FALSE(page->title().contains(QStringLiteral("من")));
    EXPECT_TRUE(requestsTo("/v1/account/device").empty());

    // A stored account's list says nothing of the kind.
    auto own = std::make_unique<DeviceListPage>(load(QStringLiteral("{}")), QStringLiteral("{}"));
    ASSERT_TRUE(waitUntil([&] { return own->cards().size() == 1; }));
    EXPECT_EQ(own->findChild<AppText *>(QStringLiteral("deviceOwnerMissing")), nullptr);
}

TEST_F(DeviceTest, AgencyMemberAsksThroughTheAgencyPathForItself) {
    db::User agency = independentAccount();
    agency.serverId = QStringLiteral("agency");
    // The agency is stored without being signed in; the member stored below becomes the current
    // account.
    storeAccount(agency, false);
    db::User member;
    member.serverId = QStringLiteral("m-1");
    member.accountKind = db::AccountKind::agent;
    // The agency is the only account stored so far, so the first record is its own and gives the
    // local id for the link.
    member.parentId.setTargetId(users().box<db::User>().getAll().front().id);
    storeAccount(member);
    seedDevices({{"m-1", Json::array({device("z", 64)})}});
    auto holder = load(QStringLiteral("{}"));
    EXPECT_TRUE(holder->state().mine);
    // A member's own list still counts as mine, yet it is asked for by server id on the agency
    // path instead of the plain account path.
    EXPECT_EQ(requestsTo("/v1/agency/device/m-1").size(), 1u);
    EXPECT_EQ(holder->state().devices.size(), 1u);
}

TEST_F(DeviceTest, OtherDevicesSignInTokensAreNeitherKeptNorLogged) {
    storeAccount(independentAccount());
    seedDevices({{"mine", Json::array({device("d1", 64), device("d2", 128)})}});
    QStringList log;
    capturedLog = &log;
    // The handler is installed before the first load, so messages from both the loading and the
    // page are caught.
    auto previous = qInstallMessageHandler(captureLog);
    auto holder = load(QStringLiteral("{}"));
    auto page = std::make_unique<DeviceListPage>(load(QStringLiteral("{}")), QStringLiteral("{}"));
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 2; }));
    // The earlier handler is put back before the pointer is cleared, and both happen before the
    // local list goes out of scope.
    qInstallMessageHandler(previous);
    capturedLog = nullptr;
    for (const QString &line : log)
        EXPECT_FALSE(line.contains(QStringLiteral("secret-signin"))) << line.toStdString();
    for (const DeviceSession &d : holder->state().devices) {
        const Json j = d.toJson();
        // Both the key and the value are looked for, so a token kept under another name would be
        // found as well.
        EXPECT_FALSE(j.contains("token"));
        EXPECT_EQ(j.dump().find("secret-signin"), std::string::npos);
    }
    // Every other key comes back in its order.
    Json expected = device("d1", 64);
    // Only the sign-in token is taken out; notification_token is a different key and must still be
    // there.
    expected.erase("token");
    EXPECT_EQ(holder->state().devices[0].toJson(), expected);
}

TEST(DeviceRecords, QueryAndBadges) {
    EXPECT_FALSE(UserIdRequest::fromJsonText(QStringLiteral("{}")).user_id.has_value());
    // Text that is not JSON gives the same result as an empty object: no user id and no failure.
    EXPECT_FALSE(UserIdRequest::fromJsonText(QStringLiteral("not json")).user_id.has_value());
    EXPECT_EQ(UserIdRequest::fromJsonText(QStringLiteral("{\"user_id\":7}")).user_id, 7);
    // An unset id is left out of the JSON, not written as null.
    EXPECT_EQ(UserIdRequest{}.toJson().dump(), "{}");
    struct Case {
        std::optional<std::int64_t> platform;
        const char *icon;
        QColor colour;
    };
    // A device without a platform gets the account icon, as the unknown 999 does above, in the
    // same blue as the laptop.
    for (const Case &c :
         {Case{64, "laptop", QColor(0x1E, 0x88, 0xE5)}, Case{128, "android", QColor(0x43, 0xA0, 0x47)},
          Case{256, "appleIos", QColor(Qt::black)},
          Case{std::nullopt, "account", QColor(0x1E, 0x88, 0xE5)}}) {
        EXPECT_EQ(platformBadgeOf(c.platform).icon, QString::fromLatin1(c.icon));
        EXPECT_EQ(platformBadgeOf(c.platform).colour, c.colour);
    }
}

}  // namespace
