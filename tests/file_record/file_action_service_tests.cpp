// The file list's service calls (visit result, copy, emptying the bin, assigning, the
// registration date) and taking a file off the user's channel, against the stand-in service:
// the exact request, the store after the answer, and that a refusal or an unreadable answer
// leaves every stored file as it was.

#include <functional>

#include "account_fixture.h"
#include "data/sync/channel_service.h"
#include "data/sync/import/record_import.h"
#include "data/sync/property_actions.h"
#include "data/sync/socket/live_store_ops.h"
#include "run_task.h"

namespace kelvaro::test {
namespace {

using db::File;

// Every test begins with three stored files of `me` and one agent below that account. Both
// services work on the same local store and hub, so a call made through either can be checked with
// stored(), snapshot() and lastRequest().
class FileActionServiceTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        me = storeAccount(independentAccount());
        db::User agent;
        agent.serverId = QStringLiteral("agent-7");
        agent.accountKind = db::AccountKind::agent;
        agent.parentId.setTargetId(me.id);
        agent = storeAccount(agent, false);
        // The three files differ in trade type and bin flag, so emptying the bin for trade 1 must
        // take f-2 and leave f-1, which is not binned, and f-3, which has trade 2.
        offer = put("f-1", 1, false);
        binned = put("f-2", 1, true);
        binnedRent = put("f-3", 2, true);
    }
    auto box() { return local.store()->box<File>(); }
    // The returned copy carries the new local id, which stored() needs to find the row again. Date
    // 500 and the published status are starting values that the date and channel calls must
    // visibly move.
    File put(const QString &serverId, std::int64_t trade, bool bin) {
        File f;
        f.serverId = serverId;
        f.userId.setTargetId(me.id);
        f.tradeType = trade;
        f.propertyType = 50;
        f.recycleBin = bin;
        f.date = 500;
        f.adStatus = db::AdStatus::published;
        f.id = box().put(f);
        return f;
    }
    // Reads the row afresh, since `offer`, `binned` and `binnedRent` stay as they were at SetUp
    // whatever a service does. An empty result means the row is gone.
    std::optional<File> stored(const File &f) { return box().get(f.id); }
    // Writes the store as text so that two states can be compared at once: the file count, then
    // server id, date, agent and ad status of each file, then the number of match tags. After
    // SetUp the part for the offer starts with "f-1 500 0", 0 being no agent. A call that changes
    // some other field needs that field added here, or the comparison will not notice it.
    std::string snapshot() {
        std::string out = std::to_string(box().count()) + ":";
        for (const File &f : box().getAll()) {
            out += f.serverId.value_or("").toStdString() + " " + std::to_string(f.date) + " " +
                   std::to_string(f.agentId.targetId()) + " " +
                   std::to_string(int(f.adStatus.value_or(db::AdStatus::unknown))) + ";";
        }
        out += std::to_string(local.store()->box<db::MatchTag>().count());
        return out;
    }
    // Takes the newest request in the service's log for this scope, so read it right after the
    // call under test. At least one request must have arrived, as back() on an empty list is
    // undefined.
    Json lastRequest() { return serviceRequests(scope).back(); }

    // Declared before `channels`, which is given its address. The service looks through that
    // pointer, so a test can change or reset the channel and the service sees it.
    std::optional<Channel> channel = Channel{{}, "ch-1", {}, {}, {}, {}, 0, {}};
    sync::FileService files{local, hub};
    sync::ChannelService channels{hub, local, &channel};
    db::User me;
    File offer, binned, binnedRent;
};

// One service call with the request it must produce. The name is also the key into the effects map
// of the first test, where at() throws if no entry has the same name.
struct CallCase {
    const char *name;
    std::function<QCoro::Task<bool>(sync::FileService &, sync::ChannelService &)> call;
    const char *method;
    const char *path;  // as it arrived
    Json body;
};

// The cases run in list order against one store, so an earlier one shapes what a later one finds:
// emptying the bin has already removed f-2 when the assign case names it, and the call must still
// succeed and give f-1 its agent.
std::vector<CallCase> callCases() {
    // The condition is captured by value in the lambda below, because the returned cases outlive
    // this local. Its value1 is expected in the request as "value_1".
    db::FilterItem binnedOnly;
    binnedOnly.key = "status.delete";
    binnedOnly.value.value1 = "true";
    return {
        {"visit result",
         [](sync::FileService &s, sync::ChannelService &) { return s.saveVisitResult("f-1", 50, "r-9", 2); },
         "PUT", "/v1/property/tag/f-1", {{"tag_for", "r-9"}, {"type", 50}, {"status", 2}}},
        {"empty bin",
         [binnedOnly](sync::FileService &s, sync::ChannelService &) { return s.emptyBin({binnedOnly}, 50, 1); },
         "PUT", "/v1/property/clean",
         {{"type", 50}, {"trade_ref", 1}, {"filter", {{{"key", "status.delete"}, {"value", {{"value_1", "true"}}}}}}}},
        {"assign",
         [](sync::FileService &s, sync::ChannelService &) { return s.assignFiles("agent-7", {"f-1", "f-2"}); },
         "PUT", "/v1/property/assign/", {{"property_ids", {"f-1", "f-2"}}, {"agent_id", "agent-7"}}},
        {"register date",
         [](sync::FileService &s, sync::ChannelService &) { return s.setRegisterDate("f-1", 1700000000000); },
         "PUT", "/v1/property/due_date", {{"property_id", "f-1"}, {"date", 1700000000000}}},
        {"off the channel",
         [](sync::FileService &, sync::ChannelService &c) {
             // The id is taken from the fixture's channel, hence "ch-1" in the expected body.
             return c.removeFileFromChannelAndMark(c.myChannelId(), "f-1");
         },
         "PUT", "/v1/channel/property_remove", {{"channel_id", "ch-1"}, {"property_id", "f-1"}}},
    };
}

TEST_F(FileActionServiceTest, EachCallSendsItsRequestThenChangesTheStore) {
    const std::map<std::string, std::function<void()>> effects = {
        {"visit result",
         [&] {
             // f-1 is an offer: it is the property side of the pair.
             const auto tag = sync::findMatchTag(local.entityBox<sync::FileRepository>(), 50, "f-1", "r-9");
             // The tag is looked up with the property id before the request id; the status 2 that
             // was sent is stored as visited.
             ASSERT_TRUE(tag);
             EXPECT_EQ(tag->result, db::VisitResult::visited);
         }},
        {"empty bin",
         [&] {
             // Only the binned sale file goes; the rent file is of another trade type.
             EXPECT_TRUE(stored(offer));
             EXPECT_FALSE(stored(binned));
             EXPECT_TRUE(stored(binnedRent));
         }},
        {"assign",
         [&] {
             // The fixture keeps no local id for the agent, so the check goes by exclusion: a
             // target other than 0 means that an agent is set, and it must not be the owner.
             EXPECT_NE(stored(offer)->agentId.targetId(), 0u);
             EXPECT_NE(stored(offer)->agentId.targetId(), me.id);
         }},
        {"register date", [&] { EXPECT_EQ(stored(offer)->date, 1700000000000); }},
        {"off the channel", [&] { EXPECT_EQ(stored(offer)->adStatus, db::AdStatus::unpublished); }},
    };
    for (const CallCase &c : callCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(runTask(c.call(files, channels))) << shown.join("|").toStdString();
        const Json r = lastRequest();
        EXPECT_EQ(r["method"], c.method);
        EXPECT_EQ(r["arrivedPath"], c.path);
        // The body is compared whole, so an extra key fails as well as a missing one.
        EXPECT_EQ(r["body"], c.body);
        EXPECT_EQ(r["headers"]["authorization"], "Bearer a1");
        effects.at(c.name)();
    }
    // `shown` gathers the messages put before the user; five successful calls must add none.
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
}

// Covers two ways to fail: a readable answer that refuses, and one that cannot be parsed. They
// differ in the message shown, but both must return false and leave the snapshot equal.
TEST_F(FileActionServiceTest, ARefusalOrNoAnswerChangesNothing) {
    const QString refusal = QString::fromUtf8("دسترسی ندارید");
    for (const CallCase &c : callCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = c.path;
        const std::string before = snapshot();
        shown.clear();
        // The refusal sits in the body's statusCode while the answer itself comes with 200, so the
        // body decides. Its message must reach the user unchanged.
        serviceOverride(scope, QString::fromStdString(path), 200,
                        Json{{"statusCode", 403}, {"message", refusal.toStdString()}});
        EXPECT_FALSE(runTask(c.call(files, channels)));
        EXPECT_EQ(shown, QStringList{refusal});
        EXPECT_EQ(snapshot(), before);
        shown.clear();
        // Now the same path answers with text that is no JSON. There is no message to pass on, so
        // the app's own server error text is expected.
        serviceControl(scope, "POST", "/__control", Json{{"path", path}, {"raw", "not json"}});
        EXPECT_FALSE(runTask(c.call(files, channels)));
        EXPECT_EQ(shown, QStringList{api_texts::kServerError});
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(FileActionServiceTest, ACopyIsStoredFromTheAnswersRecordOnly) {
    // The stand-in copies a file it knows: the editor's store of it first.
    const Json record = {{"_id", "f-1"}, {"type", 50}, {"trade_ref", 1}, {"label", 2},
                         {"code", {{"auto", 11}}}, {"dates", {{"register", 500}}},
                         {"status", {{"is_private", false}, {"delete", false}}}};
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"properties", {{"f-1", record}}}}}});
    const auto copy = runTask(files.copyFile("f-1"));
    ASSERT_TRUE(copy) << shown.join("|").toStdString();
    // The path arrives with a doubled slash. The overrides below are registered with a single one
    // and still take effect.
    EXPECT_EQ(lastRequest()["arrivedPath"], "/v1/property/copy//f-1");
    EXPECT_EQ(lastRequest()["method"], "POST");
    EXPECT_EQ(lastRequest()["body"], Json::object());
    EXPECT_NE(copy->serverId, QString("f-1"));
    EXPECT_NE(copy->id, offer.id);
    // The local offer was stored without a label, so 2 can have come from the answer's record
    // alone.
    EXPECT_EQ(copy->label, 2);
    EXPECT_TRUE(box().get(copy->id));

    // An answer without a readable record, a refusal, an unknown file and an empty id insert nothing.
    const std::string before = snapshot();
    const std::vector<Json> unreadable = {
        Json{{"statusCode", 200}, {"data", nullptr}},
        Json{{"statusCode", 200}, {"data", "f-9"}},
        Json{{"statusCode", 200}, {"data", {{"type", 50}}}},  // no "_id"
    };
    // Each answer claims success with statusCode 200, so the copy has to be turned down because of
    // its data: null, a bare string, or a record without an id.
    for (const Json &answer : unreadable) {
        SCOPED_TRACE(answer.dump());
        serviceOverride(scope, "/v1/property/copy/f-1", 200, answer);
        EXPECT_FALSE(runTask(files.copyFile("f-1")));
        EXPECT_EQ(snapshot(), before);
    }
    shown.clear();
    // Messages were cleared just before, so the one counted here belongs to the unknown file.
    EXPECT_FALSE(runTask(files.copyFile("f-unknown")));
    EXPECT_EQ(shown.size(), 1);
    // An empty id must be turned down before anything is sent, which shows as an unchanged number
    // of requests.
    const std::size_t sent = serviceRequests(scope).size();
    EXPECT_FALSE(runTask(files.copyFile(QString())));
    EXPECT_FALSE(runTask(files.saveVisitResult(QString(), 50, "r-9", 1)));
    EXPECT_EQ(serviceRequests(scope).size(), sent);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FileActionServiceTest, TheLocalHalves) {
    // A visit result of a request file puts the request on the request side; −1 removes it.
    File request = put("r-1", 5, false);
    // The request is given first and the offer second, yet the lookup below finds f-1 as property
    // and r-1 as request: the sides follow the trade type of the stored file, not the argument
    // order. The result 3 is stored as partPaid.
    sync::setVisitResultByServerId(local, "r-1", "f-1", 3);
    auto tag = sync::findMatchTag(local.entityBox<sync::FileRepository>(), 50, "f-1", "r-1");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->result, db::VisitResult::partPaid);
    EXPECT_TRUE(runTask(files.saveVisitResult("r-1", 50, "f-1", -1)));
    EXPECT_FALSE(sync::findMatchTag(local.entityBox<sync::FileRepository>(), 50, "f-1", "r-1"));
    // A draft is removed by its local id; a second time nothing goes.
    db::FileItem draft;
    draft.file = request;
    EXPECT_TRUE(files.deleteStoredFile(draft));
    EXPECT_FALSE(files.deleteStoredFile(draft));
    // An item that was never stored has no row to remove, so the answer is false, as for the
    // second removal above.
    EXPECT_FALSE(files.deleteStoredFile(db::FileItem{}));
    // Emptying without conditions takes every binned file of the type.
    EXPECT_TRUE(files.emptyBinLocally({}, 50, 0));
    // Trade type 0 sets no limit here: the sale file and the rent file both go, while the offer
    // stays because it is not in the bin.
    EXPECT_FALSE(stored(binned));
    EXPECT_FALSE(stored(binnedRent));
    EXPECT_TRUE(stored(offer));
    // No channel fetched: an empty channel id.
    channel.reset();
    // The service reads the optional through its pointer, so the reset takes effect without
    // building a new service.
    EXPECT_EQ(channels.myChannelId(), QString());
}

}  // namespace
}  // namespace kelvaro::test
