// The sync check: change payloads with removals, the login prompt and the reset, on the
// interface's own store and hub.

#include "data/sync/store_access.h"
#include "run_task.h"
#include "sync_fixture.h"

namespace kelvaro::test {
namespace {

const char *const kLists[] = {"agent", "contact", "district", "hashtag",    "kelvaro", "unseen",
                              "shelf", "note",    "task",     "properties", "activity"};

// A change payload: every list empty unless given.
Json payload(std::int64_t timestamp, Json lists = Json::object()) {
    Json data = Json::object();
    for (const char *key : kLists) data[key] = Json::array();
    for (auto &[key, value] : lists.items()) data[key] = value;
    return Json{{"timestamp", timestamp}, {"data", data}};
}

Json agent(const std::string &id, int statusType, int access = 1) {
    return {{"agent_ref", {{"_id", id}, {"mobile", "0912" + id}, {"name_family", "مشاور " + id}}},
            {"access", access},
            {"type", 1},
            {"status", {{"type", statusType}}}};
}

Json removal(const std::string &id) {
    return {{"_id", id}, {"die", true}};
}

class SyncCheckTest : public SyncStoreTest {
protected:
    void SetUp() override {
        SyncStoreTest::SetUp();
        initApiClient(
            hub, [this] { ++logins; }, {}, [this] { ++refreshes; }, [this] { ++resets; }, {},
            [] { return true; }, {}, serviceBaseUrl(scope));
    }

    SyncCheckOutcome check(const Json &reply) {
        configure({{"sync", reply}});
        return runTask(runSyncCheck(hub, *local));
    }
    std::optional<File> file(const QString &serverId) const {
        return findFileByServerId(local->entityBox<FileRepository>(), serverId);
    }
    // The timestamp the last check asked from.
    std::string askedFrom() const {
        const std::vector<Json> checks = requestsTo("/v1/initial/sync");
        return checks.empty() ? std::string() : checks.back().at("query").at("timestamp").get<std::string>();
    }

    ApiHub hub;
    int logins = 0;
    int refreshes = 0;
    int resets = 0;
};

TEST_F(SyncCheckTest, WritesEveryKindThenRemovesWhatThePayloadMarksGone) {
    const std::string me = kOwnerServerId.toStdString();
    const Json first = payload(
        1000,
        {{"agent", {agent("agent-a", 1, 3), agent("agent-b", 1)}},
         {"contact", {{{"_id", "c1"}, {"name_family", "علی"}}, {{"_id", "c2"}, {"name_family", "رضا"}}}},
         {"district", {{{"_id", "d1"}, {"title", "ونک"}}, {{"_id", "d2"}, {"title", "تجریش"}}}},
         {"hashtag", {{{"_id", "h1"}, {"title", "فوری"}}}},
         {"kelvaro",
          {{{"_id", "k1"}, {"name", "زونکن"}, {"trade_ref", 1}, {"property_ref", 1}, {"color", 2}}}},
         {"shelf", {{{"_id", "s1"}, {"name", "قفسه"}, {"type", 1}, {"color", 1}, {"kelvaro", {"k1"}}}}},
         {"note", {{{"_id", "n1"}, {"user_ref", me}, {"title", "یادداشت"}}}},
         {"task", {{{"_id", "t1"}, {"title", "کار"}, {"create", 5}, {"assignedTo", Json::array()}}}},
         {"properties",
          {{{"_id", "f1"},
            {"type", 1},
            {"trade_ref", 1},
            {"user_ref", me},
            {"code", {{"auto", 77}}},
            {"district", {"d1", "d2"}},
            {"hashtag", {"h1"}}},
           {{"_id", "f2"}, {"type", 1}, {"trade_ref", 2}, {"user_ref", me}, {"code", {{"auto", 78}}}}}},
         {"activity",
          {{{"_id", "a1"},
            {"file_ref", "f1"},
            {"owner_ref", me},
            {"user_ref", me},
            {"message", "تماس"},
            {"type", 1},
            {"create", 9}}}}});
    ASSERT_EQ(check(first), SyncCheckOutcome::applied);
    EXPECT_EQ(askedFrom(), "0");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(box<User>().count(), 3u);
    EXPECT_EQ(box<Contact>().count(), 2u);
    EXPECT_EQ(box<Kelvaro>().count(), 1u);
    EXPECT_EQ(box<Shelves>().count(), 1u);
    EXPECT_EQ(box<Note>().count(), 1u);
    EXPECT_EQ(box<Task>().count(), 1u);
    EXPECT_EQ(box<File>().count(), 2u);
    ASSERT_TRUE(file("f1"));
    EXPECT_EQ(file("f1")->districts, std::optional<QStringList>(QStringList{"d1", "d2"}));
    ASSERT_EQ(file("f1")->notes.size(), 1u);
    EXPECT_EQ(file("f1")->notes.items().front()->serverId, std::optional<QString>("a1"));
    EXPECT_EQ(owner().updatedDate, 1000);
    EXPECT_EQ(owner().syncData, std::optional<bool>(true));

    // The file is unseen by agent-a twice; one "unseen" item takes one entry out.
    File f1 = *file("f1");
    f1.notSeen = QStringList{"agent-a", "agent-a"};
    box<File>().put(f1);

    const Json second = payload(
        2000,
        {{"agent", {agent("agent-b", 5), agent("agent-nowhere", 5)}},
         {"contact", {removal("c1")}},
         {"district", {removal("d1"), removal("d-unknown")}},
         {"hashtag", {removal("h1")}},
         {"kelvaro", {removal("k1")}},
         {"unseen", {{{"code", 77}, {"user_ref", "agent-a"}}, {{"code", 999}, {"user_ref", "agent-a"}}}},
         {"shelf", {removal("s1")}},
         {"note", {removal("n1")}},
         {"task", {removal("t1")}},
         {"properties", {removal("f2")}},
         {"activity", {removal("a1")}}});
    ASSERT_EQ(check(second), SyncCheckOutcome::applied);
    EXPECT_EQ(askedFrom(), "1000");
    EXPECT_EQ(refreshes, 2);

    EXPECT_EQ(box<User>().count(), 2u);
    EXPECT_TRUE(findUsersByServerId(local->entityBox<UserRepository>(), "agent-b").empty());
    EXPECT_EQ(findUsersByServerId(local->entityBox<UserRepository>(), "agent-a").size(), 1u);
    EXPECT_EQ(box<Contact>().count(), 1u);
    EXPECT_EQ(box<District>().count(), 1u);
    EXPECT_EQ(box<Hashtag>().count(), 0u);
    EXPECT_EQ(box<Kelvaro>().count(), 0u);
    EXPECT_EQ(box<Shelves>().count(), 0u);
    EXPECT_EQ(box<Note>().count(), 0u);
    EXPECT_EQ(box<Task>().count(), 0u);
    EXPECT_EQ(box<FileNote>().count(), 0u);
    EXPECT_EQ(box<File>().count(), 1u);
    ASSERT_TRUE(file("f1"));
    // The removed district and hashtag left the file before their rows went.
    EXPECT_EQ(file("f1")->districts, std::optional<QStringList>(QStringList{"d2"}));
    EXPECT_EQ(file("f1")->districtNames, std::optional<QString>(QStringLiteral("تجریش#,#,#,#")));
    EXPECT_TRUE(file("f1")->hashtags.value_or(QStringList()).isEmpty());
    EXPECT_EQ(file("f1")->notSeen, std::optional<QStringList>(QStringList{"agent-a"}));
    EXPECT_EQ(owner().updatedDate, 2000);
}

// A payload naming a new record twice (the service sends a record again when it changed twice
// since the last check) stores one row with the later copy, and the check moves on; a hashtag
// without a title is taken again once it is stored.
TEST_F(SyncCheckTest, APayloadNamingANewRecordTwiceAppliesOnceAndTheNextCheckMovesOn) {
    const std::string me = kOwnerServerId.toStdString();
    const auto twice = [](Json first, Json later) { return Json::array({std::move(first), std::move(later)}); };
    const Json repeated = payload(
        1000,
        {{"contact", twice({{"_id", "c1"}, {"name_family", "علی"}}, {{"_id", "c1"}, {"name_family", "علی رضایی"}})},
         {"district", twice({{"_id", "d1"}, {"title", "ونک"}}, {{"_id", "d1"}, {"title", "ونک بالا"}})},
         {"hashtag",
          {{{"_id", "h1"}, {"title", "فوری"}}, {{"_id", "h1"}, {"title", "خیلی فوری"}}, {{"_id", "h2"}}}},
         {"note", twice({{"_id", "n1"}, {"user_ref", me}, {"title", "اول"}},
                        {{"_id", "n1"}, {"user_ref", me}, {"title", "دوم"}})},
         {"task", twice({{"_id", "t1"}, {"title", "اول"}, {"create", 5}, {"assignedTo", Json::array()}},
                        {{"_id", "t1"}, {"title", "دوم"}, {"create", 5}, {"assignedTo", Json::array()}})},
         {"properties", {{{"_id", "f1"}, {"type", 1}, {"trade_ref", 1}, {"user_ref", me}}}},
         {"activity",
          twice({{"_id", "a1"}, {"file_ref", "f1"}, {"owner_ref", me}, {"user_ref", me}, {"message", "اول"}},
                {{"_id", "a1"}, {"file_ref", "f1"}, {"owner_ref", me}, {"user_ref", me}, {"message", "دوم"}})}});
    ASSERT_EQ(check(repeated), SyncCheckOutcome::applied);
    EXPECT_EQ(owner().updatedDate, 1000);
    const auto only = [](const auto &rows) {
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::optional<typename std::decay_t<decltype(rows)>::value_type>() : rows.front();
    };
    EXPECT_EQ(only(box<Contact>().getAll())->fullName, QStringLiteral("علی رضایی"));
    EXPECT_EQ(only(box<District>().getAll())->title, QStringLiteral("ونک بالا"));
    EXPECT_EQ(box<Hashtag>().count(), 2u);
    EXPECT_EQ(only(box<Note>().getAll())->title, QStringLiteral("دوم"));
    EXPECT_EQ(only(box<Task>().getAll())->title, QStringLiteral("دوم"));
    EXPECT_EQ(only(box<FileNote>().getAll())->message, QStringLiteral("دوم"));

    // The same records again, now all stored, and then a later check: each is applied and asks
    // from the time of the one before.
    Json again = repeated;
    again["timestamp"] = 1500;
    ASSERT_EQ(check(again), SyncCheckOutcome::applied);
    EXPECT_EQ(askedFrom(), "1000");
    EXPECT_EQ(box<Contact>().count(), 1u);
    EXPECT_EQ(box<District>().count(), 1u);
    EXPECT_EQ(box<Hashtag>().count(), 2u);
    EXPECT_EQ(box<FileNote>().count(), 1u);
    ASSERT_EQ(check(payload(2000)), SyncCheckOutcome::applied);
    EXPECT_EQ(askedFrom(), "1500");
    EXPECT_EQ(owner().updatedDate, 2000);
}

// The control flags and the malformed payloads, each from a stored time of 500.
struct ControlCase {
    const char *name;
    Json reply;  // null: the service gives no usable answer
    SyncCheckOutcome outcome;
    int logins, resets, refreshes;
    bool contactStored;
    std::int64_t updatedDate;
};

TEST_F(SyncCheckTest, LoginPromptResetAndBrokenPayloadsDoWhatTheySay) {
    const Json contact = Json::array({{{"_id", "c9"}, {"name_family", "سارا"}}});
    const Json account = {
        {"_id", kOwnerServerId.toStdString()}, {"mobile", "09120000000"}, {"login_popup", true}};
    Json withReset = payload(900, {{"contact", contact}});
    withReset["data"]["reset"] = true;
    Json withPrompt = payload(900, {{"contact", contact}});
    withPrompt["data"]["account"] = account;
    withPrompt["data"]["reset"] = false;
    Json promptAndReset = withReset;
    promptAndReset["data"]["account"] = account;
    Json missingList = payload(900, {{"contact", contact}});
    missingList["data"].erase("properties");
    Json missingTime = payload(900, {{"contact", contact}});
    missingTime.erase("timestamp");
    Json wrongType = payload(900, {{"contact", contact}});
    wrongType["data"]["task"] = "none";

    const std::vector<ControlCase> cases = {
        {"login prompt", withPrompt, SyncCheckOutcome::applied, 1, 0, 1, true, 900},
        {"reset", withReset, SyncCheckOutcome::reset, 0, 1, 0, false, 500},
        {"login prompt and reset", promptAndReset, SyncCheckOutcome::reset, 1, 1, 0, false, 500},
        {"empty lists", payload(900), SyncCheckOutcome::applied, 0, 0, 1, false, 900},
        {"a list missing", missingList, SyncCheckOutcome::failed, 0, 0, 0, true, 500},
        {"a list of the wrong type", wrongType, SyncCheckOutcome::failed, 0, 0, 0, true, 500},
        {"no timestamp", missingTime, SyncCheckOutcome::failed, 0, 0, 0, false, 500},
        {"no answer", Json(), SyncCheckOutcome::noReply, 0, 0, 0, false, 500},
    };
    for (const ControlCase &c : cases) {
        SCOPED_TRACE(c.name);
        User me = owner();
        me.updatedDate = 500;
        me.syncData = false;
        box<User>().put(me);
        loadCurrentUser(*local);
        box<Contact>().removeAll();
        logins = resets = refreshes = 0;

        SyncCheckOutcome outcome;
        if (c.reply.is_null()) {
            serviceOverride(scope, "/v1/initial/sync", 500, Json(), 1);
            outcome = runTask(runSyncCheck(hub, *local));
        } else {
            outcome = check(c.reply);
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(askedFrom(), "500");
        EXPECT_EQ(logins, c.logins);
        EXPECT_EQ(resets, c.resets);
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(box<Contact>().count(), c.contactStored ? 1u : 0u);
        EXPECT_EQ(owner().updatedDate, c.updatedDate);
        EXPECT_EQ(owner().syncData, std::optional<bool>(c.updatedDate != 500));
    }
}

TEST_F(SyncCheckTest, AMemberAsksFromItsOwnerAccountsTime) {
    User parent = owner();
    parent.current = false;
    parent.loggedIn = false;
    parent.updatedDate = 700;
    box<User>().put(parent);
    User member;
    member.serverId = QStringLiteral("member-1");
    member.mobile = QStringLiteral("09121111111");
    member.accountKind = AccountKind::agent;
    member.parentId.setTargetId(parent.id);
    member.current = true;
    member.loggedIn = true;
    member.updatedDate = 5;
    member.accessToken = accessToken;
    member.refreshToken = refreshToken;
    box<User>().put(member);
    loadCurrentUser(*local);

    ASSERT_EQ(check(payload(1200)), SyncCheckOutcome::applied);
    EXPECT_EQ(askedFrom(), "700");
    EXPECT_EQ(box<User>().get(parent.id)->updatedDate, 1200);
    EXPECT_EQ(box<User>().get(parent.id)->syncData, std::optional<bool>(true));
    EXPECT_EQ(box<User>().get(member.id)->updatedDate, 5);
}

TEST_F(SyncCheckTest, AClosedStoreEndsTheCheckQuietly) {
    setLocalStoreOpen(*local, false);
    EXPECT_EQ(runTask(runSyncCheck(hub, *local)), SyncCheckOutcome::failed);
    setLocalStoreOpen(*local, true);
    EXPECT_TRUE(requestsTo("/v1/initial/sync").empty());
}

}  // namespace
}  // namespace kelvaro::test
