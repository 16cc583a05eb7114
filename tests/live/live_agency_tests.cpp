// A member change made by another client of the agency reaches this one: the stand-in sends
// the live "account" event to every other joined socket of the scope, and this client stores the
// change and fires the account key its members table listens for.

#include "data/db/entities.h"
#include "data/sync/store_access.h"
#include "live_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The service and the local store are both seeded before start() joins the client, so the later
// events act on members known to both sides. The base SetUp() runs first because the seeding uses
// the scope.
class LiveAgency : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        Json members = Json::object();
        for (const char *id : {"ag-1", "ag-2"})
            members[id] = {{"agent_ref", {{"_id", id}, {"mobile", "09120000999"}, {"name_family", "عضو"}}},
                           {"access", 960}, {"type", 0}, {"status", {{"type", 1}}}, {"reset", Json::array()}};
        Json directory = Json::array();
        // ag-3 is in the address book but is neither a member nor added to the local store. The
        // agent_create event therefore has to bring the whole record.
        directory.push_back({{"_id", "ag-3"}, {"mobile", "09125550003"}, {"name_family", "تازه"}});
        Json book{{"directory", directory}, {"lists", Json::object()}, {"start", Json::array()}};
        Json tokens = Json::array();
        // This token belongs to the second client. send() uses it by default, so its requests
        // count as changes made elsewhere.
        tokens.push_back({{"access_token", "other-access"}, {"refresh_token", "other-refresh"}});
        Json data{{"agency", {{"members", members}}}, {"friend", book}};
        serviceControl(scope, "POST", "/__state", Json{{"tokens", tokens}, {"data", data}});
        addOwner();
        addAgent(QStringLiteral("ag-1"));
        addAgent(QStringLiteral("ag-2"));
        start();
    }
    // Runs the request to its end and returns its answer. A refused request gives an empty
    // optional, which the tests check directly.
    std::optional<Json> send(const QString &path, const char *method, const Json &body,
                             const char *token = "other-access") {
        return runTask(hub.apiClient().requestWithTokens(path, QString::fromLatin1(method), body,
                                                         SessionTokens{QString::fromLatin1(token), "r"}));
    }
    // Returns a copy of the first user with this server id, or nothing. The copy does not follow
    // later writes, so the tests look the agent up again after flush().
    std::optional<db::User> agent(const char *id) {
        for (const db::User &u : all<db::User>())
            if (u.serverId == QString::fromLatin1(id)) return u;
        return std::nullopt;
    }
    // Lists the types in the order in which the notifications were heard. A notification without a
    // type shows up as an empty string instead of throwing.
    QStringList heardTypes() {
        QStringList out;
        for (const Json &n : heard("account_notify")) out << QString::fromStdString(n.value("type", ""));
        return out;
    }
};

TEST_F(LiveAgency, AnotherClientsMemberChangesReachThisOne) {
    ASSERT_TRUE(send(QStringLiteral("agency//change_status/ag-1"), "PUT", {{"type", 2}, {"text", ""}}));
    ASSERT_TRUE(send(QStringLiteral("agency/edit/ag-2"), "PUT", {{"access", 3070}, {"type", 1}}));
    ASSERT_TRUE(send(QStringLiteral("agency"), "POST",
                     {{"access", 960}, {"type", 0}, {"agent_id", "ag-3"}, {"kelvaro", Json::array()},
                      {"shelf", Json::array()}}));
    ASSERT_TRUE(send(QStringLiteral("agency"), "DELETE", {{"agent_id", "ag-1"}}));
    // The requests have been answered by now, but their events reach this client separately.
    // flush() waits for them before the store is read.
    flush();
    EXPECT_EQ(heardTypes(), (QStringList{"agent_status", "agent_edit", "agent_create", "agent_remove"}));
    // ag-1 got a new status first and was removed by the last request, so its absence also shows
    // that the events were applied in order.
    EXPECT_FALSE(agent("ag-1"));
    ASSERT_TRUE(agent("ag-2"));
    EXPECT_EQ(agent("ag-2")->access, 3070);
    EXPECT_EQ(agent("ag-2")->agencyUserType, db::AgencyUserType::secretary);
    ASSERT_TRUE(agent("ag-3"));
    EXPECT_EQ(agent("ag-3")->parentId.targetId(), ownerId);
}

TEST_F(LiveAgency, TheClientThatMadeTheChangeIsNotTold) {
    // The request carries this client's own token, so the service leaves this client's socket out
    // when it passes the change on.
    ASSERT_TRUE(send(QStringLiteral("agency//change_status/ag-1"), "PUT", {{"type", 2}, {"text", ""}}, "live-access"));
    // A refused change goes out to nobody.
    EXPECT_FALSE(send(QStringLiteral("agency"), "DELETE", {{"agent_id", "nobody"}}));
    flush();
    EXPECT_TRUE(heard("account_notify").empty());
    // The event would have set status 2. The stored 1 shows that nothing arrived here and that a
    // bare request does not write to the store by itself.
    EXPECT_EQ(agent("ag-1")->status, 1);
}

}  // namespace
