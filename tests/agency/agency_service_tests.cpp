// The members query over the real store, and the agency calls against the stand-in over
// loopback: raw paths and bodies from its log, then what reached the store (and what did not
// when no answer came).

#include <gtest/gtest.h>

#include "agency_fixture.h"
#include "data/sync/account_members.h"
#include "data/sync/agency_service.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Lists the service ids in the order given, with an empty string for a row that has none, so that
// order and content are checked together.
QStringList idsOf(const std::vector<db::User> &users) {
    QStringList out;
    for (const db::User &u : users) out << u.serverId.value_or(QString());
    return out;
}

class AgencyServiceTest : public AgencyTest {
protected:
    // Built together with the fixture object, before SetUp has stored the owner, so the signed-in
    // account is first needed when a call is made.
    sync::AgencyService service{hub, local};
};

// Members are filtered by agency and by name, then sorted. The names mix ASCII and Persian digits,
// and letters whose code point order differs from the alphabet.
TEST_F(AgencyServiceTest, MembersAreListedSearchedAndSorted) {
    storeMember("m1", QStringLiteral("مینا واحد 12"), db::AgencyUserType::viceManager);
    storeMember("m2", QStringLiteral("بهرام"), db::AgencyUserType::agent);
    storeMember("m3", QStringLiteral("آرش ۱۲"), db::AgencyUserType::secretary);
    storeMember("m4", QStringLiteral("کیان 125"), db::AgencyUserType::agent);
    // Another agency's member is never listed.
    db::User other = independentAccount();
    other.serverId = QStringLiteral("other");
    other.id = users().box<db::User>().put(other);
    // This name contains 12 as well, so a search that forgot to limit itself to the agency would
    // return it.
    storeMember("x1", QStringLiteral("بیگانه 12"), db::AgencyUserType::agent, 960, other.id);

    struct Case {
        const char *what;
        std::optional<QString> text;
        int sort;
        QStringList ids;
    };
    const Case cases[] = {
        {"no text, store order", std::nullopt, sync::kMemberSortNone, {"m1", "m2", "m3", "m4"}},
        {"empty text", QString(), sync::kMemberSortNone, {"m1", "m2", "m3", "m4"}},
        // Persian digits match ASCII digits, not the Persian ones as stored.
        {"persian digits", QStringLiteral("۱۲"), sync::kMemberSortNone, {"m1", "m4"}},
        {"arabic-indic digits", QStringLiteral("١٢٥"), sync::kMemberSortNone, {"m4"}},
        // Persian alphabetical order: آ, ب, ک, م (by code point ک would come after م).
        {"name ascending", std::nullopt, sync::kMemberSortNameAsc, {"m3", "m2", "m4", "m1"}},
        {"name descending", std::nullopt, sync::kMemberSortNameDesc, {"m1", "m4", "m2", "m3"}},
        {"nothing matches", QStringLiteral("zz"), sync::kMemberSortNone, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // For the Persian digits the query becomes 12, which is found in m1 and also inside the
        // 125 of m4: a match on part of the name is enough.
        EXPECT_EQ(idsOf(sync::listAgencyMembers(local, owner, c.text, c.sort)), c.ids);
    }
    // By the stored type number; equal keys in no particular order.
    const auto types = [](const std::vector<db::User> &list) {
        std::vector<std::int64_t> out;
        // Reads the type without checking that it is set; this holds because storeMember gives
        // every member here a type.
        for (const db::User &u : list) out.push_back(db::dbCode(*u.agencyUserType));
        return out;
    };
    EXPECT_EQ(types(sync::listAgencyMembers(local, owner, std::nullopt, sync::kMemberSortTypeDesc)),
              (std::vector<std::int64_t>{2, 1, 0, 0}));
    EXPECT_EQ(types(sync::listAgencyMembers(local, owner, std::nullopt, sync::kMemberSortTypeAsc)),
              (std::vector<std::int64_t>{0, 0, 1, 2}));
    // The listing follows the account passed in, not the one signed in: the other agency sees its
    // single member.
    EXPECT_TRUE(sync::listAgencyMembers(local, other).size() == 1u);
    db::User lonely = independentAccount();
    lonely.serverId = QStringLiteral("lonely");
    lonely.id = users().box<db::User>().put(lonely);
    EXPECT_TRUE(sync::listAgencyMembers(local, lonely).empty());
}

// The store must change only after the service has accepted, and the result is true only when both
// sides succeeded.
TEST_F(AgencyServiceTest, StatusChangeGoesToTheTwoSlashPathThenTheStore) {
    storeMember("m1", QStringLiteral("مینا"), db::AgencyUserType::agent);
    // The second id is known to the service but has no row in the store, which separates the
    // service's acceptance from the local update.
    seedServiceMembers({"m1", "gone"});
    EXPECT_TRUE(runTask(service.changeAgentStatus(QStringLiteral("m1"), 2)));
    // Looks up the log by the path exactly as it arrived, because the double slash is part of what
    // is checked here.
    const Json sent = requestsTo("/v1/agency//change_status/m1", "arrivedPath");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "PUT");
    // The text key is sent even when there is no text to go with the status.
    EXPECT_EQ(sent[0]["body"].dump(), R"({"type":2,"text":""})");
    EXPECT_EQ(sent[0]["headers"]["authorization"], "Bearer a1");
    EXPECT_EQ(storedMember("m1")->status, 2);
    // Sets the status back to 1, so that the refused change to 2 further down would be visible if
    // it reached the store.
    EXPECT_TRUE(runTask(service.changeAgentStatus(QStringLiteral("m1"), 1)));
    EXPECT_EQ(storedMember("m1")->status, 1);

    // Accepted by the service but not stored here: false.
    EXPECT_FALSE(runTask(service.changeAgentStatus(QStringLiteral("gone"), 2)));
    // The request did go out; the false result comes from the missing row, not from a failed call.
    EXPECT_EQ(requestsTo("/v1/agency//change_status/gone", "arrivedPath").size(), 1u);

    // Refused: false, with the service's message, and the store as it was.
    serviceOverride(scope, "/v1/agency/change_status/m1", 200, {{"statusCode", 500}, {"message", "خطای سرور"}});
    EXPECT_FALSE(runTask(service.changeAgentStatus(QStringLiteral("m1"), 2)));
    EXPECT_EQ(shown.last(), QStringLiteral("خطای سرور"));
    EXPECT_EQ(storedMember("m1")->status, 1);

    // An id stays one segment; an empty one sends nothing.
    const std::size_t before = serviceRequests(scope).size();
    EXPECT_FALSE(runTask(service.changeAgentStatus(QString(), 2)));
    EXPECT_EQ(serviceRequests(scope).size(), before);
    // The result is not checked, only the path: a slash inside the id must be encoded as %2F, or
    // it would split into a further path segment.
    runTask(service.changeAgentStatus(QStringLiteral("a/b"), 2));
    EXPECT_EQ(requestsTo("/v1/agency//change_status/a%2Fb", "arrivedPath").size(), 1u);
}

TEST_F(AgencyServiceTest, RemovalSendsTheIdInTheBodyThenDropsTheRow) {
    storeMember("m1", QStringLiteral("مینا"), db::AgencyUserType::agent);
    seedServiceMembers({"m1", "gone"});
    // This answer serves a single request, so the second removal below is handled by the seeded
    // members.
    serviceOverride(scope, "/v1/agency", 200, {{"statusCode", 404}, {"message", "کاربر مورد نظر عضو بنگاه نیست"}});
    EXPECT_FALSE(runTask(service.removeAgent(QStringLiteral("m1"))));
    EXPECT_TRUE(storedMember("m1"));

    EXPECT_TRUE(runTask(service.removeAgent(QStringLiteral("m1"))));
    const Json sent = requestsTo("/v1/agency");
    // The log holds both attempts, and the accepted one is the second.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["method"], "DELETE");
    EXPECT_EQ(sent[1]["body"].dump(), R"({"agent_id":"m1"})");
    EXPECT_FALSE(storedMember("m1"));
    // The owner is a user row in the same box, so this makes sure that the removal took the
    // member's row and not the account's.
    EXPECT_EQ(users().box<db::User>().get(owner.id)->serverId, owner.serverId);
    // Seeded at the service but not stored here: with no row to drop the result is false.
    EXPECT_FALSE(runTask(service.removeAgent(QStringLiteral("gone"))));
}

// An access list is treated as a set of member ids: adding must not create duplicates and removing
// must leave none behind. The lists are changed only once the service has accepted.
TEST_F(AgencyServiceTest, AccessChangesKeepTheListsSets) {
    // The four cabinets cover the starting points: a list without the member, one holding it
    // twice, no list at all, and one that already has it.
    const db::Shelves a = storeCabinet("A", QStringLiteral("الف"), QStringList{"x"});
    const db::Shelves b = storeCabinet("B", QStringLiteral("ب"), QStringList{"M", "y", "M"});
    const db::Shelves c = storeCabinet("C", QStringLiteral("ج"));
    const db::Shelves d = storeCabinet("D", QStringLiteral("د"), QStringList{"M"});
    // An id without a local row is still sent and does not make the call fail; the rows that do
    // exist are updated.
    EXPECT_TRUE(runTask(service.setShelvesAccess({"A", "C", "D", "nowhere"}, QStringLiteral("M"), {"B"})));
    const Json sent = requestsTo("/v1/agency/shelf_access");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "PUT");
    EXPECT_EQ(sent[0]["body"].dump(), R"({"agent_id":"M","add":["A","C","D","nowhere"],"remove":["B"]})");
    EXPECT_EQ(cabinetAccess(a), (QStringList{"x", "M"}));
    // Every occurrence leaves: a duplicate left behind would still show the access.
    EXPECT_EQ(cabinetAccess(b), (QStringList{"y"}));
    // Where there was no list, a new one is made with the member as its only entry.
    EXPECT_EQ(cabinetAccess(c), (QStringList{"M"}));
    EXPECT_EQ(cabinetAccess(d), (QStringList{"M"}));

    // Binders the same way, on their own path; empty lists are still sent.
    const db::Kelvaro k = storeBinder("K", QStringLiteral("زونکن"), QStringList{"M"});
    EXPECT_TRUE(runTask(service.setKelvaroAccess({}, QStringLiteral("M"), {"K"})));
    // Removing the last id leaves an empty list, not an unset one. The two are different values in
    // the store.
    EXPECT_EQ(binderAccess(k), QStringList{});
    EXPECT_TRUE(runTask(service.setKelvaroAccess({}, QStringLiteral("M"), {})));
    const Json binders = requestsTo("/v1/agency/kelvaro_access");
    ASSERT_EQ(binders.size(), 2u);
    EXPECT_EQ(binders[1]["body"].dump(), R"({"agent_id":"M","add":[],"remove":[]})");

    // Without an answer nothing changes here.
    serviceOverride(scope, "/v1/agency/kelvaro_access", 200, {{"statusCode", 403}, {"message", "ممنوع"}});
    EXPECT_FALSE(runTask(service.setKelvaroAccess({"K"}, QStringLiteral("M"), {})));
    // The refused call asked to add the member to this binder, so a list that is still empty shows
    // that the store was not touched.
    EXPECT_EQ(binderAccess(k), QStringList{});
}

// Adding a member touches three places: the service, the user row, and the access lists of the
// chosen binders and cabinets.
TEST_F(AgencyServiceTest, NewMemberIsSentStoredAndGivenItsBindersAndCabinets) {
    const db::Kelvaro k1 = storeBinder("K1", QStringLiteral("یک"));
    // The member's id is already in this list before the add, which checks that it is not entered
    // a second time.
    const db::Kelvaro k2 = storeBinder("K2", QStringLiteral("دو"), QStringList{"fr-06"});
    const db::Shelves s1 = storeCabinet("S1", QStringLiteral("کمد"), QStringList{"z"});
    sync::AgencyUserChange change;
    change.agentId = QStringLiteral("fr-06");
    change.access = 3070;
    change.type = db::AgencyUserType::secretary;
    // The unknown id goes to the service unchanged, and having no row for it does not stop the
    // others from being updated.
    change.binderIds = {"K1", "K2", "missing"};
    change.cabinetIds = {"S1"};
    const auto stored = runTask(service.submitAgencyUser(change));
    ASSERT_TRUE(stored);
    const Json sent = requestsTo("/v1/agency");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "POST");
    EXPECT_EQ(sent[0]["body"].dump(),
              R"({"access":3070,"type":1,"agent_id":"fr-06","kelvaro":["K1","K2","missing"],"shelf":["S1"]})");
    EXPECT_EQ(stored->serverId, QStringLiteral("fr-06"));
    // The change carries no name, so this value can only have come from the service's answer.
    EXPECT_EQ(stored->fullName, QStringLiteral("بهرام طاهری"));
    EXPECT_EQ(stored->access, 3070);
    EXPECT_EQ(stored->agencyUserType, db::AgencyUserType::secretary);
    EXPECT_EQ(stored->status, 1);
    // The new row is linked to the signed-in owner; this is the link by which the members listing
    // finds it.
    EXPECT_EQ(stored->parentId.targetId(), owner.id);
    EXPECT_TRUE(storedMember("fr-06"));
    EXPECT_EQ(binderAccess(k1), QStringList{"fr-06"});
    // Already there: not added twice.
    EXPECT_EQ(binderAccess(k2), QStringList{"fr-06"});
    EXPECT_EQ(cabinetAccess(s1), (QStringList{"z", "fr-06"}));
}

// Two calls describe the same person, and the stored row must keep the picture that was shown
// before the add.
TEST_F(AgencyServiceTest, AMemberAddedAfterTheLookUpKeepsItsPicture) {
    // The look-up by number, then the add: the stored member shows the picture the look-up showed.
    const auto found = runTask(service.findAgentByMobile(QStringLiteral("09121110001")));
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->image);
    // The look-up must give a full address, so that the comparison below is not satisfied by two
    // equal but incomplete paths.
    ASSERT_TRUE(found->image->startsWith(QStringLiteral("http://"))) << found->image->toStdString();
    sync::AgencyUserChange change;
    // The id for the add comes from the look-up's result, so both steps surely concern the same
    // member.
    change.agentId = found->serverId.value_or(QString());
    change.access = 960;
    const auto stored = runTask(service.submitAgencyUser(change));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->image, found->image);
    ASSERT_TRUE(storedMember("fr-01"));
    EXPECT_EQ(storedMember("fr-01")->image, found->image);
}

// The same call serves adding and editing, and the editing flag selects the path, the method and
// the body.
TEST_F(AgencyServiceTest, AnEditSendsOnlyTypeAndRightsAndOnlyForAStoredMember) {
    storeMember("m1", QStringLiteral("مینا"), db::AgencyUserType::agent);
    const db::Kelvaro k = storeBinder("K", QStringLiteral("زونکن"));
    seedServiceMembers({"m1"});
    sync::AgencyUserChange change;
    change.editing = true;
    change.agentId = QStringLiteral("m1");
    change.access = 962;
    change.type = db::AgencyUserType::agent;
    // Set on purpose although an edit has no use for it: the id must appear neither in the request
    // nor in the binder's access list.
    change.binderIds = {"K"};
    const auto stored = runTask(service.submitAgencyUser(change));
    ASSERT_TRUE(stored);
    const Json sent = requestsTo("/v1/agency/edit/m1", "arrivedPath");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "PUT");
    // The member's id is in the path, so the body is left with the mask and the type: 962 is the
    // agent's 960 plus the right with value 2.
    EXPECT_EQ(sent[0]["body"].dump(), R"({"access":962,"type":0})");
    EXPECT_EQ(storedMember("m1")->access, 962);
    EXPECT_EQ(binderAccess(k), std::nullopt);
    // Still one member: the edit updated the existing row and did not add another.
    EXPECT_EQ(sync::listAgencyMembers(local, owner).size(), 1u);

    // Not stored here: nothing is sent, neither as an edit nor as a new member.
    const std::size_t before = serviceRequests(scope).size();
    change.agentId = QStringLiteral("nobody");
    EXPECT_FALSE(runTask(service.submitAgencyUser(change)));
    EXPECT_EQ(serviceRequests(scope).size(), before);
}

// The service splits a member between agent_ref and the fields beside it. The record joins them
// into one object, with the outer fields laid over the inner ones.
TEST_F(AgencyServiceTest, AnswerFieldsAreCopiedIntoTheMemberRecord) {
    // The access appears twice, 1 inside agent_ref and 3070 beside it; the outer one belongs in
    // the record.
    const Json answer = Json::parse(R"({"data":{"agent_ref":{"_id":"u1","name_family":"نام","access":1},
        "access":3070,"type":2,"status":{"type":2,"text":"غیرفعال"},"device":[{"id":"d"}],"date":{"create":5},
        "reset":[1]}})");
    const auto member = sync::agencyMemberRecord(answer);
    ASSERT_TRUE(member);
    // The replaced access keeps its place after the name, and the other outer fields follow. The
    // text comparison checks this order as well.
    EXPECT_EQ(member->dump(),
              R"({"_id":"u1","name_family":"نام","access":3070,"type":2,"status":{"type":2,"text":"غیرفعال"},)"
              R"("device":[{"id":"d"}],"date":{"create":5},"reset":[1]})");
    // Keys the answer lacks are not made up.
    EXPECT_EQ(sync::agencyMemberRecord(Json::parse(R"({"data":{"agent_ref":{"_id":"u1"}}})"))->dump(),
              R"({"_id":"u1"})");
    // The cases are: no agent_ref, a string in its place, one without an id, a numeric id, null
    // data, and an array as the whole answer. Each gives no record, without throwing.
    for (const char *bad : {R"({"data":{}})", R"({"data":{"agent_ref":"u1"}})", R"({"data":{"agent_ref":{}}})",
                            R"({"data":{"agent_ref":{"_id":7}}})", R"({"data":null})", R"([])"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sync::agencyMemberRecord(Json::parse(bad)));
    }
}

// An answer that arrives but names no member counts as a failure, so neither the user row nor the
// binder's access list may be written.
TEST_F(AgencyServiceTest, AnAnswerWithoutTheMemberStoresNothing) {
    const db::Kelvaro k = storeBinder("K", QStringLiteral("زونکن"));
    // The answer has data and no error code, so only the missing agent_ref can make the submit
    // fail.
    serviceOverride(scope, "/v1/agency", 200, {{"data", {{"access", 960}}}});
    sync::AgencyUserChange change;
    change.agentId = QStringLiteral("fr-01");
    change.binderIds = {"K"};
    EXPECT_FALSE(runTask(service.submitAgencyUser(change)));
    EXPECT_FALSE(storedMember("fr-01"));
    // The list is still unset, as it was when stored: access is given only after the member itself
    // could be saved.
    EXPECT_EQ(binderAccess(k), std::nullopt);
    // The answer brought no message of its own, yet the user must still be told that the submit
    // failed.
    EXPECT_FALSE(shown.isEmpty());
    // A refusal the same.
    serviceOverride(scope, "/v1/agency", 200, {{"statusCode", 409}, {"message", "تکراری"}});
    EXPECT_FALSE(runTask(service.submitAgencyUser(change)));
    EXPECT_EQ(shown.last(), QStringLiteral("تکراری"));
    EXPECT_FALSE(storedMember("fr-01"));
}

}  // namespace
