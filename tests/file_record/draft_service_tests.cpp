// A draft sent to the stand-in service and its answer stored: the draft keeps its local row;
// the file edited afterwards is the same row again.

#include "account_fixture.h"
#include "data/sync/account_scope.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/server_json.h"
#include "network/api_paths.h"
#include "run_task.h"

namespace kelvaro::test {
namespace {

// Each test starts with an independent account stored as `me`. Requests go out through the hub's
// API client, while the rows are written and read through files(), which opens the repository of
// the same local store.
class DraftServiceTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        me = storeAccount(independentAccount());
    }
    sync::FileRepository &files() { return local.entityBox<sync::FileRepository>(); }
    // Reads the tokens from the local store at each call, so it needs the account that SetUp has
    // stored. runTask drives the request to its end; an empty result means there was no usable
    // answer, so callers assert on it before they dereference.
    std::optional<Json> send(const QString &path, const QString &method, const Json &record) {
        const auto tokens = sync::signedInTokens(local);
        return runTask(hub.apiClient().apiRequest(path, {.accessToken = tokens.accessToken,
                                                         .refreshToken = tokens.refreshToken,
                                                         .method = method,
                                                         .data = record}));
    }
    db::User me;
};

TEST_F(DraftServiceTest, ADraftSentToTheServiceKeepsItsLocalId) {
    // The draft refers to its district by server id, so a row with that id and the same owner is
    // put in first.
    db::District d;
    d.serverId = "d-1";
    d.title = "ونک";
    d.userId.setTargetId(me.id);
    local.store()->box<db::District>().put(d);

    db::FileItem draft;
    draft.file.draft = true;
    draft.file.tradeType = 2;
    draft.file.propertyType = 50;
    draft.file.date = 1700049600000;
    draft.file.label = 3;
    draft.file.userId.setTargetId(me.id);
    draft.file.districts = QStringList{"d-1"};
    draft.file.districtNames = QString("ونک#,#,#,#");
    // Fields are filled from text, as a form gives them, and land as typed values: "85.5" under
    // meter/area is checked below as area 85.5, "3" under info/floor_one as floor 3 of the linked
    // info row. The tuples list the group first, but setFileField takes the key first.
    for (const auto &[group, key, text] :
         std::vector<std::tuple<QString, QString, QString>>{{"customer", "name_family", "مریم احمدی"},
                                                            {"customer", "mobile_1", "09120000001"},
                                                            {"meter", "area", "85.5"},
                                                            {"price", "price_1", "100000000"},
                                                            {"price", "price_2", "5000000"},
                                                            {"info", "floor_one", "3"}})
        sync::setFileField(draft, key, group, text);
    const db::Id draftId = sync::putRecordCascade(files(), draft.file);

    // Read back by id, so the record is made from what the store holds and not from the draft in
    // memory.
    db::FileItem loaded{*files().box<db::File>().get(draftId)};
    const Json record = sync::fileInfoMap(loaded, local);
    const auto answer = send("property", "POST", record);
    ASSERT_TRUE(answer) << shown.join("|").toStdString();
    ASSERT_TRUE((*answer)["data"].is_object());

    // The draft has no server id yet, so the answer alone could not lead to its row; draftId names
    // the row to write over.
    const auto saved = sync::savePropertyFileLocally(files(), (*answer)["data"], draftId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, draftId);
    auto box = files().box<db::File>();
    EXPECT_EQ(box.count(), 1u);
    const db::File stored = *box.get(draftId);
    EXPECT_FALSE(stored.draft);
    EXPECT_EQ(stored.serverId, QString("property-new-1"));
    // The draft was sent without a code, so 1001 comes from the answer.
    EXPECT_EQ(stored.autoCode, 1001);
    EXPECT_EQ(stored.districts, QStringList{"d-1"});
    EXPECT_EQ(stored.area, 85.5);
    EXPECT_EQ(stored.infoId.target()->floor, 3);
    EXPECT_EQ(stored.userId.targetId(), me.id);
    ASSERT_TRUE(stored.customerId.target());
    // The customer also went out without an id and has one from the answer now.
    EXPECT_EQ(stored.customerId.target()->serverId, QString("contact-2"));
    EXPECT_EQ(stored.customerName, QString("مریم احمدی"));

    // The service got the record whole, without an automatic code or an empty id.
    const Json sent = requestsTo("/v1/property").at(0)["body"];
    // Comparing the dumped text also catches a changed key order or number form, such as 85 for
    // 85.5's type.
    EXPECT_EQ(sent.dump(), record.dump());
    EXPECT_FALSE(sent["customer_ref"].contains("id"));

    // Edited and sent again: the same row.
    db::FileItem edit{stored};
    sync::setFileField(edit, "price_2", "price", "6000000");
    const auto edited =
        send(pathWithId("property/edit/", *stored.serverId), "PUT", sync::fileInfoMap(edit, local));
    ASSERT_TRUE(edited) << shown.join("|").toStdString();
    // No local id is passed this time: the row has to be found by the server id that the first
    // save stored.
    const auto again = sync::savePropertyFileLocally(files(), (*edited)["data"]);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, draftId);
    EXPECT_EQ(box.count(), 1u);
    EXPECT_EQ(box.get(draftId)->price2, 6000000);
    EXPECT_EQ(box.get(draftId)->autoCode, 1001);
}

}  // namespace
}  // namespace kelvaro::test
