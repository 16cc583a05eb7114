// The channel record and the channel service against the stand-in over loopback and a real
// store: paths as they arrived, bodies, the slot, the local unpublishing and the national-code check.

#include <gtest/gtest.h>

#include <stdexcept>

#include "account_fixture.h"
#include "console_capture.h"
#include "data/db/enums.h"
#include "data/db/query_properties.h"
#include "data/sync/channel_service.h"
#include "data/sync/account_service.h"
#include "network/channel_api.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// A complete record that reads without error. Tests take a copy and remove or replace one field,
// so a failure can be put down to that field alone.
Json record(const std::string &id = "ch-9", const std::string &link = "amlak") {
    return Json{{"user_ref", "*"},        {"_id", id},           {"title", "کانال"}, {"image", ""},
                {"link", link},           {"description", "d"},  {"permission", 3},  {"agents", {"a-1"}}};
}

TEST(ChannelRecord, ReadsAndWrites) {
    struct Case {
        const char *name;
        Json json;
        bool reads;
        qint64 permission;
        QStringList agents;
    };
    Json noAgents = record();
    noAgents.erase("agents");
    Json nullAgents = record();
    nullAgents["agents"] = nullptr;
    // A whole number written as a float is still accepted as the integer 3, while the text "2"
    // further down is refused.
    Json floatPermission = record();
    floatPermission["permission"] = 3.0;
    Json noTitle = record();
    noTitle.erase("title");
    Json numberImage = record();
    numberImage["image"] = 5;
    Json badAgent = record();
    // One element of the wrong type is enough to refuse the whole record; it is not skipped.
    badAgent["agents"] = Json::array({"a", 1});
    Json textPermission = record();
    textPermission["permission"] = "2";
    const Case cases[] = {
        {"whole", record(), true, 3, {"a-1"}},
        {"no agents", noAgents, true, 3, {}},
        {"null agents", nullAgents, true, 3, {}},
        {"permission 3.0", floatPermission, true, 3, {"a-1"}},
        {"no title", noTitle, false, 0, {}},
        {"image a number", numberImage, false, 0, {}},
        {"agent not a text", badAgent, false, 0, {}},
        {"permission a text", textPermission, false, 0, {}},
        {"not a map", Json::array(), false, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves before the comparisons, so the 0 and the empty list in the refused rows are only
        // fillers.
        if (!c.reads) {
            EXPECT_THROW(channelFromJson(c.json), std::runtime_error);
            continue;
        }
        const Channel read = channelFromJson(c.json);
        EXPECT_EQ(read.permission, c.permission);
        EXPECT_EQ(read.agents, c.agents);
        // Writing and reading again must give an equal channel, whatever form the input had, such
        // as 3.0 or missing agents.
        EXPECT_EQ(channelFromJson(channelToJson(read)), read);
    }
    // Collected by iteration so that the order of the keys is compared along with their names.
    // This holds only while Json keeps insertion order; a sorted map would put "_id" first.
    std::vector<std::string> keys;
    const Json written = channelToJson(channelFromJson(noAgents));
    for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"user_ref", "_id", "title", "image", "link", "description",
                                              "permission", "agents"}));
    // Agents that were missing on input are written as an empty array, not left out.
    EXPECT_EQ(written.at("agents"), Json::array());
}

// Runs the channel service directly, with no holder or page in between. The service writes into
// the fixture's own slot, so each test can compare what a call returned with what it left behind.
class ChannelServiceTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        me = storeAccount(independentAccount());
    }

    void seed(const Json &data) { serviceControl(scope, "POST", "/__state", {{"data", data}}); }
    // The given body replaces the answer of one call to that path. The national-code test relies
    // on this: it gets -1 from such an answer and 1 from the next call.
    void answerOnce(const std::string &path, const Json &body) {
        serviceControl(scope, "POST", "/__control", Json{{"path", path}, {"body", body}});
    }
    std::size_t requestCount() { return serviceRequests(scope).size(); }
    Json last() { return serviceRequests(scope).back(); }

    db::File storeFile(db::Id owner, db::AdStatus status, bool binned) {
        db::File f;
        f.userId.setTargetId(owner);
        f.tradeType = 1;
        f.propertyType = 50;
        f.adStatus = status;
        // Any value but 0 would do: it lets the deletion test see which files had their count
        // reset.
        f.viewCount = 7;
        f.recycleBin = binned;
        // put returns the id the store gave out. Keeping it in the returned copy lets a test read
        // the same file again later.
        f.id = local.entityBox<sync::FileRepository>().box<db::File>().put(f);
        return f;
    }

    db::User me;
    std::optional<Channel> mine;
    // Holds the address of `mine`, so a save, fetch or deletion shows up there. It is built with
    // the fixture, before SetUp stores the account, so the account must be looked up at call time.
    sync::ChannelService service{hub, local, &mine};
};

TEST_F(ChannelServiceTest, CreateEditSettingsAndRemoveReachTheirPaths) {
    // The arguments run description, id, image, link, title. Without an id the call creates a
    // channel; with one, as further down, it edits that channel by PUT.
    ASSERT_TRUE(runTask(service.saveChannel("توضیح", std::nullopt, "http://img/1.jpg", "amlak", "عنوان")));
    Json r = last();
    EXPECT_EQ(r["method"], "POST");
    EXPECT_EQ(r["arrivedPath"], "/v1/channel");
    EXPECT_EQ(r["body"], (Json{{"title", "عنوان"}, {"description", "توضیح"}, {"image", "http://img/1.jpg"},
                              {"link", "amlak"}}));
    ASSERT_TRUE(mine);
    // Copied out because the slot is rewritten by the later saves and emptied by the deletion,
    // while the id is still needed for the paths.
    const QString id = mine->id;
    EXPECT_EQ(mine->title, "عنوان");

    // A second channel is refused: the slot keeps the first.
    EXPECT_FALSE(runTask(service.saveChannel("", std::nullopt, "", "other", "دوم")));
    EXPECT_EQ(mine->id, id);

    ASSERT_TRUE(runTask(service.saveChannel("", id, "", "amlak2", "تازه")));
    r = last();
    EXPECT_EQ(r["method"], "PUT");
    EXPECT_EQ(r["arrivedPath"], "/v1/channel/edit/" + id.toStdString());
    // The id travels in the path only, and emptied texts are sent as empty strings, so an edit can
    // clear a description or a picture.
    EXPECT_EQ(r["body"], (Json{{"title", "تازه"}, {"description", ""}, {"image", ""}, {"link", "amlak2"}}));
    EXPECT_EQ(mine->link, "amlak2");

    ASSERT_TRUE(runTask(service.saveChannelSettings({"a-1", "unknown"}, id, 6)));
    r = last();
    EXPECT_EQ(r["arrivedPath"], "/v1/channel/setting/" + id.toStdString());
    EXPECT_EQ(r["body"], (Json{{"permission", 6}, {"agents", {"a-1", "unknown"}}}));
    EXPECT_EQ(mine->permission, 6);

    ASSERT_TRUE(runTask(service.deleteChannel(id)));
    r = last();
    EXPECT_EQ(r["method"], "DELETE");
    EXPECT_EQ(r["arrivedPath"], "/v1/channel/remove/" + id.toStdString());
    EXPECT_FALSE(mine);
    // The service has none now: the fetch gives none.
    EXPECT_FALSE(runTask(service.fetchMyChannel()));
}

TEST_F(ChannelServiceTest, FetchKeepsTheSlotWithoutARecordAndRefusesAMalformedOne) {
    mine = channelFromJson(record("kept"));
    // A null channel is a valid answer meaning none. The fetch then returns nothing but does not
    // clear the slot, so a cached channel outlives it.
    seed({{"desk", {{"channel", nullptr}}}});
    EXPECT_FALSE(runTask(service.fetchMyChannel()));
    EXPECT_EQ(mine->id, "kept");
    Json broken = record("broken");
    broken.erase("link");
    seed({{"desk", {{"channel", broken}}}});
    // A record without its link throws, unlike the null above. The slot still holds "kept", so it
    // is not touched before the whole record has been read.
    EXPECT_THROW(runTask(service.fetchMyChannel()), std::runtime_error);
    EXPECT_EQ(mine->id, "kept");
    // A save whose answer lacks a field fails and leaves the slot too.
    answerOnce("/v1/channel", Json{{"data", broken}});
    EXPECT_THROW(runTask(service.saveChannel("", std::nullopt, "", "amlak", "t")), std::runtime_error);
    EXPECT_EQ(mine->id, "kept");
}

TEST_F(ChannelServiceTest, LinkCheckRefusesLocallyWhatIsNotOneSegment) {
    const std::size_t before = requestCount();
    // None of these can stand as a single path segment: slashes would split it, dots would be
    // resolved away and an empty text would leave no segment. The unchanged request count shows
    // that they are refused before anything is sent.
    for (const char *link : {"a/b", "/", "ab\\cd", ".", "..", ""}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(runTask(service.validateChannelLink(QString::fromUtf8(link))));
    }
    EXPECT_EQ(requestCount(), before);
    EXPECT_TRUE(runTask(service.validateChannelLink("amlak")));
    EXPECT_EQ(last()["arrivedPath"], "/v1/channel/link_validator/amlak");
    // Only the result is checked here, not whether a request went out.
    EXPECT_FALSE(runTask(service.validateChannelLink("AB C")));
    // A link another owner holds is taken.
    seed({{"channel", {{"byOwner", {{"u-other", record("x", "taken")}}}}}});
    EXPECT_FALSE(runTask(service.validateChannelLink("taken")));
    // An answer without data.valid is a failure, not an answer.
    answerOnce("/v1/channel/link_validator/amlak", Json{{"data", Json::object()}});
    // False means that the link cannot be used, while an exception means that no verdict came. A
    // caller must keep the two apart.
    EXPECT_THROW(runTask(service.validateChannelLink("amlak")), std::runtime_error);
}

TEST_F(ChannelServiceTest, WithoutAChannelIdNothingIsSent) {
    const std::size_t before = requestCount();
    EXPECT_FALSE(runTask(service.deleteChannel("")));
    EXPECT_FALSE(runTask(service.saveChannelSettings({}, "", 2)));
    // An id is given this time, but "a/b" is not one path segment, so it is treated like a missing
    // one and must not end up in the edit path.
    EXPECT_FALSE(runTask(service.saveChannel("", QString("a/b"), "", "amlak", "t")));
    EXPECT_EQ(requestCount(), before);
    // Each of the three refused calls shows the message once.
    EXPECT_EQ(shown.count(sync::kChannelIncomplete), 3);
}

TEST_F(ChannelServiceTest, DeletionUnpublishesTheOwnersFilesInPasses) {
    // The deletion needs a real id, so a channel is created first and its id is taken from the
    // slot.
    ASSERT_TRUE(runTask(service.saveChannel("", std::nullopt, "", "amlak", "t")));
    db::User other;
    other.serverId = QStringLiteral("someone");
    other.accountKind = db::AccountKind::user;
    // Saving gives the second user an id, which the file stored for that user below points at.
    sync::saveEntityWithRelations(users(), other);
    // These are the files that the deletion should change. The three stored after them each differ
    // in one respect: in the recycle bin, owned by someone else, or not published.
    for (int i = 0; i < 230; ++i) storeFile(me.id, db::AdStatus::published, false);
    const db::File binned = storeFile(me.id, db::AdStatus::published, true);
    const db::File elsewhere = storeFile(other.id, db::AdStatus::published, false);
    const db::File edited = storeFile(me.id, db::AdStatus::edited, false);
    ASSERT_TRUE(runTask(service.deleteChannel(mine->id)));
    EXPECT_FALSE(mine);
    auto box = local.entityBox<sync::FileRepository>().box<db::File>();
    const auto &p = db::fileProps();
    // The query looks at the status alone, so the binned file and the other owner's file are the
    // two still counted as published.
    EXPECT_EQ(box.count(p.dbAdStatus.equals(db::dbCode(db::AdStatus::published))), 2u);
    const auto unpublished = box.find(p.dbAdStatus.equals(db::dbCode(db::AdStatus::unpublished)));
    EXPECT_EQ(unpublished.size(), 230u);
    for (const db::File &f : unpublished) EXPECT_EQ(f.viewCount, 0);
    EXPECT_EQ(box.get(binned.id)->adStatus, db::AdStatus::published);
    EXPECT_EQ(box.get(elsewhere.id)->adStatus, db::AdStatus::published);
    EXPECT_EQ(box.get(edited.id)->adStatus, db::AdStatus::edited);
    // The count of 7 survives here, so the reset to 0 belongs to unpublishing and does not touch
    // the owner's other files.
    EXPECT_EQ(box.get(edited.id)->viewCount, 7);
}

TEST_F(ChannelServiceTest, NationalCodeCheckHasThreeOutcomes) {
    sync::AccountService accounts(hub.apiClient(), local);
    seed({{"channel", {{"national", {{"09121234567", "0012345679"}}}}}});
    // The result is 0 for a mismatch, -1 when no usable answer came and 1 for a match. Only a
    // match may mark the user as verified.
    EXPECT_EQ(runTask(accounts.verifyNationalCode("09121234567", "0000000000")), 0);
    EXPECT_FALSE(local.currentUser->identityVerified.value_or(false));
    EXPECT_EQ(last()["body"], (Json{{"national_code", "0000000000"}, {"mobile", "09121234567"}}));
    // The answer has no data field at all, which makes it a failure even though the code sent is
    // the right one.
    answerOnce("/v1/jibit/set_national_code", Json{{"message", "x"}});
    EXPECT_EQ(runTask(accounts.verifyNationalCode("09121234567", "0012345679")), -1);
    EXPECT_FALSE(local.currentUser->identityVerified.value_or(false));
    // Persian digits travel as ASCII ones.
    EXPECT_EQ(runTask(accounts.verifyNationalCode("09121234567", QStringLiteral("۰۰۱۲۳۴۵۶۷۹"))), 1);
    EXPECT_TRUE(local.currentUser->identityVerified.value_or(false));
    // Read back from the store, since currentUser alone would not show that the mark was saved and
    // not just set in memory.
    auto stored = users().box<db::User>().get(me.id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->identityVerified.value_or(false));
}

TEST_F(ChannelServiceTest, NationalCodeAnswersWithoutATrueMatchAreMismatchesAndNothingIsLogged) {
    sync::AccountService accounts(hub.apiClient(), local);
    // Must exist before the calls, so that whatever they print is captured for the check at the
    // end.
    ConsoleCapture console;
    // Only the boolean true counts as a match. A missing field, the text "true", the number 1 and
    // null all give 0, as the data object itself is present.
    const Json answers[] = {Json::object(), Json{{"match", "true"}}, Json{{"match", 1}}, Json{{"match", nullptr}}};
    for (const Json &data : answers) {
        SCOPED_TRACE(data.dump());
        answerOnce("/v1/jibit/set_national_code", Json{{"data", data}});
        EXPECT_EQ(runTask(accounts.verifyNationalCode("09121234567", "0012345679")), 0);
    }
    answerOnce("/v1/jibit/set_national_code", Json{{"statusCode", 500}, {"message", "x"}});
    // An error status gives -1, not 0, so a service failure is not mistaken for a wrong code.
    EXPECT_EQ(runTask(accounts.verifyNationalCode("09121234567", "0012345679")), -1);
    EXPECT_FALSE(local.currentUser->identityVerified.value_or(false));
    // Neither the national code nor the mobile number may appear in any captured line, whether the
    // call ended in a mismatch or in a failure.
    for (const QString &line : console.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("0012345679"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("09121234567"))) << line.toStdString();
    }
}

}  // namespace
