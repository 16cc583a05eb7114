// One write transaction that mixes new rows, updates, removals and clears: its puts go through
// cursors the transaction keeps, which must follow every other change made to their tables.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "data/db/store_model.h"
#include "store_test_util.h"

using namespace kelvaro::store;
using namespace kelvaro::test;

namespace {

struct Expected {
    std::map<uint64_t, int64_t> tradeTypeById;  // every row that must be there
};

class StoreWrites : public ::testing::Test {
public:  // the steps of each case reach the fixture
    void SetUp() override {
        folder = freshStoreFolder();
        store = openModelStore(folder);
    }
    Box &files() { return store->box("File"); }

    uint64_t put(Transaction &txn, uint64_t id, int64_t tradeType) {
        // Appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::to_string(...).
        std::string serverId = "s";
        serverId += std::to_string(++serial);
        const uint64_t given = putFields(*store, txn, "File", id,
                                         {{"tradeType", tradeType},
                                          {"serverId", serverId},
                                          {"userId", int64_t(1)}});
        expected.tradeTypeById[given] = tradeType;
        return given;
    }
    void remove(Transaction &txn, uint64_t id) {
        EXPECT_TRUE(files().remove(txn, id));
        expected.tradeTypeById.erase(id);
    }

    // The rows, the index on tradeType and the one on userId all say the same as expected.
    void checkStored() {
        const IntegerProperty tradeType(files().entity(), "tradeType");
        const RelationProperty userId(files().entity(), "userId");
        store->read([&](Transaction &txn) {
            EXPECT_EQ(files().count(txn), expected.tradeTypeById.size());
            std::map<int64_t, uint64_t> perType;
            for (const auto &[id, type] : expected.tradeTypeById) {
                auto rec = files().get(txn, id);
                ASSERT_TRUE(rec) << id;
                EXPECT_EQ(rec->getLong(5), type) << id;
                ++perType[type];
            }
            for (int64_t type = 1; type <= 4; ++type)
                EXPECT_EQ(files().query(tradeType.equals(type)).findIds(txn).size(), perType[type]) << type;
            EXPECT_EQ(files().getBacklinkIds(txn, 2, 1).size(), expected.tradeTypeById.size());
            EXPECT_EQ(files().query(userId.equals(1)).count(txn), expected.tradeTypeById.size());
        });
    }

    std::string folder;
    std::unique_ptr<Store> store;
    Expected expected;
    int serial = 0;
};

TEST_F(StoreWrites, PutsFollowRemovalsUpdatesAndClearsInTheSameTransaction) {
    struct Steps {
        const char *name;
        std::function<void(StoreWrites &, Transaction &)> run;
    };
    const Steps cases[] = {
        {"a removal between new rows",
         [](StoreWrites &t, Transaction &txn) {
             t.put(txn, 0, 1);
             const uint64_t b = t.put(txn, 0, 2);
             t.put(txn, 0, 3);
             t.remove(txn, b);
             t.put(txn, 0, 2);
         }},
        {"the last new row removed, then more",
         [](StoreWrites &t, Transaction &txn) {
             const uint64_t a = t.put(txn, 0, 1);
             t.remove(txn, a);
             t.put(txn, 0, 1);
             t.put(txn, 0, 4);
         }},
        {"updates of new and older rows between new ones",
         [](StoreWrites &t, Transaction &txn) {
             const uint64_t a = t.put(txn, 0, 1);
             t.put(txn, a, 3);
             t.put(txn, 1, 4);  // a row of an earlier case
             t.put(txn, 0, 2);
         }},
        {"a clear between new rows",
         [](StoreWrites &t, Transaction &txn) {
             t.put(txn, 0, 1);
             t.put(txn, 0, 2);
             t.files().removeAll(txn);
             t.expected.tradeTypeById.clear();
             t.put(txn, 0, 3);
             t.put(txn, 0, 3);
         }},
    };
    for (const Steps &steps : cases) {
        SCOPED_TRACE(steps.name);
        // The same steps first rolled back, then committed: a rolled-back write leaves nothing
        // its successor could trip over.
        const Expected before = expected;
        {
            Transaction txn = store->beginWrite();
            steps.run(*this, txn);
        }
        expected = before;
        checkStored();
        store->write([&](Transaction &txn) { steps.run(*this, txn); });
        checkStored();
    }
}

}  // namespace
