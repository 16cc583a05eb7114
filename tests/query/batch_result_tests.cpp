// Confirmed batch operations echoed onto the stored files, and the trash emptying.

#include "query_fixture.h"

namespace kelvaro::test {
namespace {

// Each test stores files with put, hands a confirmed operation to applyFileBatchResult and then
// looks at the store again. The owner is signed in from the start, which the pin operations depend
// on.
class BatchTest : public QueryStoreTest {
protected:
    void SetUp() override {
        QueryStoreTest::SetUp();
        // The owner comes first because the agent's account is tied to owner.id.
        owner = account("u-owner", AccountKind::user);
        agent = account("u-agent", AccountKind::agent, AgencyUserType::agent, owner.id);
        signIn(owner);
    }
    // fill runs before the file is stored, so it can override the defaults set here. The returned
    // copy carries the local id but is a snapshot: later operations do not show in it, so tests
    // read the file back.
    File put(const QString &serverId, std::function<void(File &)> fill = {}) {
        File f;
        f.userId.setTargetId(owner.id);
        f.serverId = serverId;
        if (fill) fill(f);
        box<File>().put(f);
        return f;
    }
    // Dereferences without a check, so the file must still exist. Tests that remove files ask the
    // box directly instead.
    File reread(const File &f) { return *box<File>().get(f.id); }
    static Json one(const char *fileId, Json value) {
        return Json::array({{{"file_id", fileId}, {"value", value}}});
    }
    User owner, agent;
};

TEST_F(BatchTest, EachOperationChangesItsField) {
    // One file serves the whole table and is not reset between cases, so each case starts from
    // what the ones before it left.
    const File f = put("s-1", [](File &x) {
        x.tradeType = 1;
        x.date = 5;
        x.adStatus = AdStatus::published;
    });
    struct Case {
        const char *op;
        Json items;
        std::function<void(const File &)> check;
    };
    // Order matters here. The date 99 set by the first trade_ref case is what the next two expect
    // to find, and unknown_op expects trade type 2 from the last one. A status number with no
    // match, such as 7, is stored as unknown instead of being refused.
    const std::vector<Case> cases = {
        {"status.delete", one("s-1", true), [](const File &x) { EXPECT_TRUE(x.recycleBin); }},
        {"status.delete", one("s-1", false), [](const File &x) { EXPECT_FALSE(x.recycleBin); }},
        {"label", one("s-1", 3), [](const File &x) { EXPECT_EQ(x.label, 3); }},
        {"date.register", one("s-1", 1700000000000), [](const File &x) { EXPECT_EQ(x.date, 1700000000000); }},
        {"status.ad", one("s-1", 3), [](const File &x) { EXPECT_EQ(x.adStatus, AdStatus::suspended); }},
        {"status.ad", one("s-1", 7), [](const File &x) { EXPECT_EQ(x.adStatus, AdStatus::unknown); }},
        {"trade_ref", Json::array({{{"file_id", "s-1"}, {"value", 4}, {"date", 99}}}),
         [](const File &x) {
             EXPECT_EQ(x.tradeType, 4);
             EXPECT_EQ(x.date, 99);
         }},
        // Without a date, or with 0, the stored date stays; the file is unpublished.
        {"trade_ref", one("s-1", 2),
         [](const File &x) {
             EXPECT_EQ(x.tradeType, 2);
             // 99 comes from the case before; one() sends no date key.
             EXPECT_EQ(x.date, 99);
             EXPECT_EQ(x.adStatus, AdStatus::unpublished);
         }},
        {"trade_ref", Json::array({{{"file_id", "s-1"}, {"value", 10}, {"date", 0}}}),
         [](const File &x) {
             EXPECT_EQ(x.tradeType, 10);
             EXPECT_EQ(x.date, 99);
         }},
        {"trade_ref", Json::array({{{"file_id", "s-1"}, {"value", 2}, {"date", 1700000000000}}}),
         [](const File &x) { EXPECT_EQ(x.date, 1700000000000); }},
        {"assign_to", Json::array({{{"file_id", "s-1"}, {"agent_id", "u-agent"}}}),
         [this](const File &x) { EXPECT_EQ(x.agentId.targetId(), agent.id); }},
        {"assign_to", Json::array({{{"file_id", "s-1"}, {"agent_id", "u-nobody"}}}),
         [](const File &x) { EXPECT_EQ(x.agentId.targetId(), 0); }},
        {"unknown_op", one("s-1", 1), [](const File &x) { EXPECT_EQ(x.tradeType, 2); }},
        // A file the store does not hold is skipped.
        {"label", one("s-none", 9), [](const File &x) { EXPECT_NE(x.label, 9); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.items.dump());
        // The result is true even for an operation nobody knows and for a file that is not stored;
        // neither counts as a failure. An assign_to with an unknown agent also succeeds and clears
        // the link the previous case had set.
        EXPECT_TRUE(applyFileBatchResult(files(), QString::fromUtf8(c.op), c.items));
        c.check(reread(f));
    }
}

TEST_F(BatchTest, PinsAddOnceAndRemoveOne) {
    // u-owner is listed twice on purpose of the check below: removing takes out one entry, leaving
    // u-x and one u-owner.
    const File f = put("s-1", [](File &x) { x.pin = QStringList{"u-x", "u-owner", "u-owner"}; });
    const File bare = put("s-2");
    applyFileBatchResult(files(), "status.pin", one("s-1", false));
    EXPECT_EQ(reread(f).pin, (QStringList{"u-x", "u-owner"}));
    // Both operation names work on the same pin list, so the second add finds u-owner already
    // there and changes nothing. The item carries just true or false; whose pin it is follows from
    // the signed-in user.
    applyFileBatchResult(files(), "agent_pin", one("s-2", true));
    applyFileBatchResult(files(), "status.pin", one("s-2", true));
    EXPECT_EQ(reread(bare).pin, QStringList{"u-owner"});
    // Without a signed-in user the pin list stays, the file is still written.
    signIn(std::nullopt);
    applyFileBatchResult(files(), "status.pin", one("s-2", false));
    EXPECT_EQ(reread(bare).pin, QStringList{"u-owner"});
}

TEST_F(BatchTest, WrongTypesWriteNothing) {
    const File a = put("s-1");
    const File b = put("s-2");
    // The first item is valid and the second is not. s-1 must stay out of the bin as well, so a
    // type error anywhere in the list has to prevent the writes of the items before it.
    const Json items =
        Json::array({{{"file_id", "s-1"}, {"value", true}}, {{"file_id", "s-2"}, {"value", "yes"}}});
    EXPECT_THROW(applyFileBatchResult(files(), "status.delete", items), FileBatchTypeError);
    EXPECT_FALSE(reread(a).recycleBin);
    EXPECT_FALSE(reread(b).recycleBin);
    EXPECT_THROW(applyFileBatchResult(files(), "label", Json::array({{{"file_id", 12}, {"value", 1}}})),
                 FileBatchTypeError);
    // Booleans and numbers do not stand in for each other: true is no label, and 1 is no delete
    // flag.
    EXPECT_THROW(applyFileBatchResult(files(), "label", one("s-1", true)), FileBatchTypeError);
    EXPECT_THROW(applyFileBatchResult(files(), "status.delete", one("s-1", 1)), FileBatchTypeError);
    EXPECT_EQ(reread(a).label, 0);
}

TEST_F(BatchTest, DieRemovesAfterTheWrite) {
    const File a = put("s-1");
    const File b = put("s-2");
    const File keep = put("s-3");
    // s-9 is not stored; it is passed over without stopping the removal of the other two or
    // turning the result false.
    EXPECT_TRUE(applyFileBatchResult(
        files(), "die", Json::array({{{"file_id", "s-1"}}, {{"file_id", "s-2"}}, {{"file_id", "s-9"}}})));
    EXPECT_FALSE(box<File>().get(a.id));
    EXPECT_FALSE(box<File>().get(b.id));
    EXPECT_TRUE(box<File>().get(keep.id));
    // Only the value true (or none, as the live event sends it) removes a file.
    EXPECT_TRUE(applyFileBatchResult(files(), "die", one("s-3", false)));
    EXPECT_TRUE(box<File>().get(keep.id));
    // The text "true" is a type error, not a yes, and the file survives the failed call.
    EXPECT_THROW(applyFileBatchResult(files(), "die", one("s-3", "true")), FileBatchTypeError);
    EXPECT_TRUE(box<File>().get(keep.id));
    EXPECT_TRUE(applyFileBatchResult(files(), "die", one("s-3", true)));
    EXPECT_FALSE(box<File>().get(keep.id));
}

TEST_F(BatchTest, EmptyingTheTrash) {
    // The three files separate the two conditions: s-1 is binned with trade 1, s-2 is binned with
    // another trade, and s-3 has trade 1 but is not binned.
    const File binnedSale = put("s-1", [](File &x) {
        x.recycleBin = true;
        x.tradeType = 1;
    });
    const File binnedRent = put("s-2", [](File &x) {
        x.recycleBin = true;
        x.tradeType = 2;
    });
    const File liveSale = put("s-3", [](File &x) { x.tradeType = 1; });
    const Json value = {{"trade_type", 1}, {"property_type", 0}, {"filters", Json::array()}};
    // What goes is chosen by value, not by file_id: trade type 1 within the bin, which leaves s-1
    // alone to be removed.
    EXPECT_TRUE(applyFileBatchResult(files(), "empty", Json::array({{{"file_id", ""}, {"value", value}}})));
    EXPECT_FALSE(box<File>().get(binnedSale.id));
    EXPECT_TRUE(box<File>().get(binnedRent.id));
    EXPECT_TRUE(box<File>().get(liveSale.id));

    // The caller's list grows by the bin entry.
    std::vector<FilterItem> filters{item("label", "0")};
    // Trade type 0 sets no limit, so the rent file goes this time. The label entry does not spare
    // it, as its label was never set.
    EXPECT_TRUE(emptyTrashLocally(files(), 0, 0, filters));
    ASSERT_EQ(filters.size(), 2u);
    // The entry is appended to the vector passed in, so a caller that goes on using that vector is
    // then asking for binned files.
    EXPECT_EQ(filters[1].key, "status.delete");
    EXPECT_EQ(filters[1].value.value1, "true");
    EXPECT_FALSE(box<File>().get(binnedRent.id));
    EXPECT_TRUE(box<File>().get(liveSale.id));

    // A broken "empty" value is a type error.
    EXPECT_THROW(applyFileBatchResult(files(), "empty", Json::array({{{"file_id", ""}, {"value", 1}}})),
                 FileBatchTypeError);
}

}  // namespace
}  // namespace kelvaro::test
