// A service record written into the local store: the seen rule, districts the store does not
// know, a draft sent for the first time, and records that cannot be read.

#include "file_record_fixture.h"

namespace kelvaro::test {
namespace {

class LocalSaveTest : public FileRecordTest {
protected:
    // A small readable record that the tests extend with the part they are about. It has no seen,
    // info, customer or district, so a save without them is tried as well.
    Json record(const char *id) {
        return Json{{"_id", id},
                    {"type", 50},
                    {"trade_ref", 1},
                    {"user_ref", "u-owner"},
                    {"dates", {{"register", 1700000000000}, {"create", 1700000005000}}},
                    {"code", {{"auto", 1201}}}};
    }
};

TEST_F(LocalSaveTest, SeenFalseMarksTheFileUnseenForTheUser) {
    Json r = record("f-1");
    r["seen"] = false;
    auto f = savePropertyFileLocally(files(), r);
    ASSERT_TRUE(f);
    EXPECT_EQ(box<File>().get(f->id)->notSeen, QStringList{"u-owner"});

    // This record has no seen key, which counts as seen: the list is stored empty, not unset.
    // Label 3 and view count 0 are likewise what a record without those keys gets.
    Json again = record("f-2");
    auto g = savePropertyFileLocally(files(), again);
    ASSERT_TRUE(g);
    EXPECT_EQ(box<File>().get(g->id)->notSeen, QStringList{});
    EXPECT_EQ(g->label, 3);
    EXPECT_EQ(g->viewCount, 0);
    EXPECT_EQ(g->userId.targetId(), owner.id);
    EXPECT_EQ(g->autoCode, 1201);
}

TEST_F(LocalSaveTest, ADistrictTheStoreDoesNotKnowIsLeftOut) {
    storedDistrict("d-1", "ونک");
    Json r = record("f-1");
    // Districts come as bare ids or as whole objects. d-1 is found in the store, d-2 is stored
    // from its own object, and d-unknown has neither a row nor a title, so it is dropped. That
    // leaves two stored districts.
    r["district"] = Json::array({"d-1", "d-unknown", Json{{"_id", "d-2"}, {"title", "پونک"}}});
    auto f = savePropertyFileLocally(files(), r);
    ASSERT_TRUE(f);
    const File s = *box<File>().get(f->id);
    EXPECT_EQ(s.districts, (QStringList{"d-1", "d-2"}));
    EXPECT_EQ(s.districtNames, QString("ونک#,#,#,#پونک#,#,#,#"));
    EXPECT_EQ(box<District>().count(), 2u);
}

TEST_F(LocalSaveTest, ADraftSentForTheFirstTimeKeepsItsRowAndIsNoLongerADraft) {
    storedDistrict("d-1", "ونک");
    FileItem draft;
    draft.file.draft = true;
    draft.file.tradeType = 1;
    draft.file.userId.setTargetId(owner.id);
    setFileField(draft, "floor_one", "info", "3");
    setFileField(draft, "name_family", "customer", "مریم");
    draft.file.districts = QStringList{"d-1"};
    draft.file.districtNames = QString("ونک#,#,#,#");
    const Id draftId = putRecordCascade(files(), draft.file);
    // Kept before the answer is saved, since the file points at another info row afterwards and
    // the old one can then only be asked for by this id.
    const Id oldInfo = draft.file.infoId.targetId();
    ASSERT_NE(oldInfo, 0);

    Json answer = record("f-new");
    answer["district"] = Json::array({Json{{"_id", "d-1"}, {"title", "ونک"}}});
    answer["info"] = Json{{"floor_one", 4}};
    // The third argument names the local row the answer belongs to. The server id f-new is not in
    // the store yet, so nothing else ties the answer to the draft.
    auto saved = savePropertyFileLocally(files(), answer, draftId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, draftId);
    EXPECT_EQ(box<File>().count(), 1u);
    const File s = *box<File>().get(draftId);
    EXPECT_FALSE(s.draft);
    EXPECT_EQ(s.serverId, QString("f-new"));
    EXPECT_EQ(s.districts, QStringList{"d-1"});  // not doubled
    EXPECT_EQ(s.districtNames, QString("ونک#,#,#,#"));
    EXPECT_EQ(s.infoId.target()->floor, 4);
    EXPECT_EQ(s.customerId.targetId(), 0);  // the answer names no customer
    // The draft's own info row went with the write that replaced it.
    EXPECT_FALSE(box<FileInfo>().get(oldInfo));

    // Saved again by its server id, with a local id that is not its own: still the one row.
    auto edited = savePropertyFileLocally(files(), answer, 999);
    ASSERT_TRUE(edited);
    // The server id wins over the local id passed in: f-new is already stored, so 999 has no
    // effect.
    EXPECT_EQ(edited->id, draftId);
    EXPECT_EQ(box<File>().count(), 1u);
}

TEST_F(LocalSaveTest, ARecordThatCannotBeReadIsLoggedOnceAndStoresNothing) {
    Json good = record("f-1");
    good["info"] = Json{{"floor_one", 2}, {"desc", "قدیمی"}};
    good["customer_ref"] = Json{{"_id", "k-1"}, {"name_family", "مریم"}, {"mobile_1", "0912"}};
    ASSERT_TRUE(savePropertyFileLocally(files(), good));
    const File before = *findFileByServerId(files(), "f-1");
    const auto info = *box<FileInfo>().get(before.infoId.targetId());

    struct BadCase {
        const char *what;
        Json record;
    };
    // The customer and the district here are readable; only floor_one has the wrong type. If rows
    // were written while the record is being read, these two could be stored before the floor
    // fails, and the counts at the end would show it.
    Json wrongType = record("f-1");
    wrongType["customer_ref"] = Json{{"_id", "k-2"}, {"name_family", "سارا"}};
    wrongType["district"] = Json::array({Json{{"_id", "d-9"}, {"title", "نو"}}});
    wrongType["info"] = Json{{"floor_one", "سه"}};
    Json noId = record("f-1");
    noId.erase("_id");
    noId["customer_ref"] = Json{{"_id", "k-3"}};
    Json badTag = record("f-1");
    badTag["tag_file"] = Json::array({Json{{"file_ref", 12}}});
    for (const BadCase &c : {BadCase{"a value of another type", wrongType}, BadCase{"no _id", noId},
                             BadCase{"a match tag without a text reference", badTag},
                             BadCase{"not an object", Json::array({1})}}) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the counts below belong to one record: one line in all,
        // and it is the refusal.
        ConsoleCapture console;
        EXPECT_FALSE(savePropertyFileLocally(files(), c.record));
        EXPECT_EQ(console.starting("property file not saved:").size(), 1);
        EXPECT_EQ(console.lines().size(), 1);
    }

    const File after = *findFileByServerId(files(), "f-1");
    EXPECT_EQ(after.infoId.targetId(), before.infoId.targetId());
    // The floor is still the 2 of the good record, so a refused update does not partly overwrite
    // the stored file.
    EXPECT_EQ(box<FileInfo>().get(before.infoId.targetId())->floor, info.floor);
    EXPECT_EQ(after.description, QString("قدیمی"));
    EXPECT_EQ(box<File>().count(), 1u);
    // Nothing the bad records carried reached the store.
    EXPECT_EQ(box<Contact>().count(), 1u);
    EXPECT_EQ(box<District>().count(), 0u);
    EXPECT_EQ(box<MatchTag>().count(), 0u);
}

TEST_F(LocalSaveTest, TheCascadeStoresEditedRowsAndNoEmptyDistrictList) {
    Contact c = storedContact("k-1", "0912", "مریم");
    File f;
    f.tradeType = 1;
    f.customerId.setTargetId(c.id);
    // Set but empty, which the cascade stores as unset. This differs from notSeen, which a saved
    // service record leaves as an empty list.
    f.districts = QStringList{};
    putRecordCascade(files(), f);
    EXPECT_EQ(box<File>().get(f.id)->districts, std::nullopt);

    // The loaded customer edited through the form key is stored with the file.
    FileItem item{*box<File>().get(f.id)};
    // This write edits the linked customer in place, while the two after it create a tenant and a
    // meter row; one cascade has to store all three with the file. The contact count stays at 1,
    // so the edit updates the existing row.
    setFileField(item, "name_family", "customer", "مریم احمدی");
    setFileField(item, "rent", "tenant", "5000000");
    setFileField(item, "corrective", "meter", "7");
    putRecordCascade(files(), item.file);
    const File s = *box<File>().get(f.id);
    EXPECT_EQ(box<Contact>().get(c.id)->fullName, QString("مریم احمدی"));
    EXPECT_EQ(s.tenantId.target()->rent, 5000000);
    EXPECT_EQ(s.meterId.target()->corrective, 7.0);
    EXPECT_EQ(box<Contact>().count(), 1u);
}

}  // namespace
}  // namespace kelvaro::test
