// The account's form setting saved from one device reaches its other devices: the stand-in
// stores it and sends the live "setting" event to every other joined socket of the account.

#include "data/db/entities.h"
#include "data/sync/store_access.h"
#include "live_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Plays two devices of one account: the joined service is this device with "live-access", and
// direct requests with "other-access" are the other one.
class LiveSetting : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        // Must follow the base SetUp, which prepares the scope, and registers the second device's
        // tokens along with the account that owns the setting.
        serviceControl(scope, "POST", "/__state",
                       Json{{"tokens", Json::array({Json{{"access_token", "other-access"},
                                                         {"refresh_token", "other-refresh"}}})},
                            {"data", {{"setting_owner", {{"user_id", "owner-1"}}}}}});
        addOwner();
        // Both toggles are stored before the service starts, so an incoming list with key 10 or 11
        // finds its row.
        lift = toggle(10, "facility");
        parking = toggle(11, "facility");
        start();
    }
    db::FormToggle toggle(std::int64_t key, const QString &parent) {
        db::FormToggle t;
        t.key = key;
        t.parentKey = parent;
        t.id = box<db::FormToggle>().put(t);
        return t;
    }
    // The value travels as text inside the JSON body, not as nested JSON, which lets a test send
    // malformed lists. An empty result means the request was refused.
    std::optional<Json> put(const std::string &value, const QString &token) {
        Json body{{"setting", {{"key", "form"}, {"value", value}}}};
        return runTask(hub.apiClient().requestWithTokens(QStringLiteral("account/setting"), QStringLiteral("PUT"),
                                                         body, SessionTokens{token, QStringLiteral("r")}));
    }
    // Reads the owner's row from the store at every call, so it shows what was saved and not the
    // copy in memory.
    std::vector<db::Id> hidden() {
        std::vector<db::Id> ids;
        const std::optional<db::User> row = box<db::User>().get(ownerId);
        if (!row) return ids;
        const auto &items = row->invisibleToggles.items();
        for (const auto &t : items) ids.push_back(t->id);
        return ids;
    }
    db::FormToggle lift, parking;
};

TEST_F(LiveSetting, AnotherDevicesSaveReachesThisOne) {
    ASSERT_TRUE(put(R"([{"key":11,"parent_key":"facility"},{"key":99,"parent_key":"none"}])", "other-access"));
    // Key 11 becomes the parking toggle and key 99 has no row, so two entries sent leave one id.
    flush();
    // The entry without a stored toggle is skipped.
    EXPECT_EQ(hidden(), (std::vector<db::Id>{parking.id}));
    ASSERT_TRUE(local.currentUser);
    EXPECT_EQ(local.currentUser->invisibleToggles.size(), 1u);
}

TEST_F(LiveSetting, TheSavingDeviceIsNotToldAndBadValuesAreRefused) {
    // Saved with this device's own token, so no event comes back and the stored list stays empty
    // even though the request succeeded.
    ASSERT_TRUE(put(R"([{"key":10,"parent_key":"facility"}])", "live-access"));
    flush();
    EXPECT_TRUE(hidden().empty());
    // Three ways to be wrong: no JSON at all, an object in place of a list, and a key given as
    // text.
    for (const std::string bad : {"not json", R"({"key":1})", R"([{"key":"1","parent_key":"a"}])"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(put(bad, "other-access"));
    }
    flush();
    EXPECT_TRUE(hidden().empty());
}

}  // namespace
