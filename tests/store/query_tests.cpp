// Every query operator over a small set of files, answered from the index, the column cache
// and record by record (inside a write transaction that changed the box), which must agree.

#include <gtest/gtest.h>

#include <set>

#include "data/db/store_model.h"
#include "store_test_util.h"

using namespace kelvaro::store;
using namespace kelvaro::test;
using kelvaro::db::modelEntity;

namespace {

struct FileProps {
    const EntityModel &e = modelEntity("File");
    const EntityModel &info = modelEntity("FileInfo");
    IntegerProperty id{e, "id"};
    IntegerProperty tradeType{e, "tradeType"};
    IntegerProperty propertyType{e, "propertyType"};
    IntegerProperty price1{e, "price1"};
    IntegerProperty label{e, "label"};
    RealProperty area{e, "area"};
    BoolProperty isPrivate{e, "isPrivate"};
    BoolProperty draft{e, "draft"};
    TextProperty address{e, "address"};
    TextListProperty districts{e, "districts"};
    RelationProperty agentId{e, "agentId"};
    RelationProperty infoId{e, "infoId"};
    IntegerProperty floor{info, "floor"};
};

using Strings = std::vector<std::string>;

// Gives each test a new store with five File rows and four FileInfo rows. The expected lists name
// File rows by their ids 1 to 5, so a change to a row, or to their order, has to be carried
// through the cases.
class StoreQuery : public ::testing::Test {
protected:
    void SetUp() override {
        store = openModelStore(freshStoreFolder());
        // The names follow the File row that links to each record: i1 for row 1, i5 for row 5. Row
        // 3 links to nothing, so there is no i3, while i4 exists without a floor. That separates a
        // missing target from a missing value in the target.
        const uint64_t i1 = putFields(*store, "FileInfo", 0, {{"floor", int64_t(2)}});
        const uint64_t i2 = putFields(*store, "FileInfo", 0, {{"floor", int64_t(5)}});
        const uint64_t i4 = putFields(*store, "FileInfo", 0, {});
        const uint64_t i5 = putFields(*store, "FileInfo", 0, {{"floor", int64_t(10)}});
        // The rows differ in what they leave out: row 3 has no price, area, address, districts or
        // label, while row 4 has no isPrivate and an empty but present district list. Rows 2 and 5
        // share price 200, which makes a tie for the ordering cases.
        const std::vector<Fields> rows = {
            {{"tradeType", int64_t(1)},
             {"propertyType", int64_t(1)},
             {"price1", int64_t(100)},
             {"area", 50.0},
             {"address", std::string("Tehran Vanak")},
             {"districts", Strings{"d1", "d2"}},
             {"isPrivate", false},
             {"draft", false},
             {"label", int64_t(3)},
             {"agentId", int64_t(0)},
             {"infoId", int64_t(i1)}},
            {{"tradeType", int64_t(2)},
             {"propertyType", int64_t(1)},
             {"price1", int64_t(200)},
             {"area", 75.5},
             {"address", std::string("tehran vanak")},
             {"districts", Strings{"d2"}},
             {"isPrivate", true},
             {"draft", false},
             {"label", int64_t(0)},
             {"agentId", int64_t(7)},
             {"infoId", int64_t(i2)}},
            {{"tradeType", int64_t(2)},
             {"propertyType", int64_t(2)},
             {"isPrivate", false},
             {"draft", false},
             {"agentId", int64_t(0)},
             {"infoId", int64_t(0)}},
            {{"tradeType", int64_t(3)},
             {"propertyType", int64_t(2)},
             {"price1", int64_t(-50)},
             {"area", 10.0},
             {"address", std::string("خیابان ولیعصر")},
             {"districts", Strings{}},
             {"draft", false},
             {"label", int64_t(3)},
             {"agentId", int64_t(7)},
             {"infoId", int64_t(i4)}},
            {{"tradeType", int64_t(2)},
             {"propertyType", int64_t(1)},
             {"price1", int64_t(200)},
             {"area", 200.0},
             {"address", std::string("Vanak")},
             {"districts", Strings{"d3"}},
             {"isPrivate", false},
             {"draft", true},
             {"label", int64_t(2)},
             {"agentId", int64_t(9)},
             {"infoId", int64_t(i5)}},
        };
        // Id 0 leaves the choice of id to the store, which numbers the new box from 1 in the order
        // of the puts.
        for (const auto &r : rows) ids.push_back(putFields(*store, "File", 0, r));
        ASSERT_EQ(ids, (std::vector<uint64_t>{1, 2, 3, 4, 5}));
    }

    // The query's answer three ways: fresh read, read with the cache built, and record by record.
    std::vector<std::vector<uint64_t>> answers(const Query &q) {
        std::vector<std::vector<uint64_t>> out;
        out.push_back(q.findIds());
        out.push_back(q.findIds());
        store->write([&](Transaction &txn) {
            // Re-put row 1 as it is, so this transaction has changed the box.
            Box &files = store->box("File");
            auto rec = files.get(txn, 1);
            // Copied out before the put, because LMDB keeps the memory behind a read value valid
            // only until the next update in the transaction.
            std::vector<uint8_t> copy(rec->bytes().begin(), rec->bytes().end());
            files.put(txn, copy);
            out.push_back(q.findIds(txn));
            EXPECT_EQ(q.count(txn), out.back().size());
        });
        return out;
    }

    std::unique_ptr<Store> store;
    std::vector<uint64_t> ids;
    FileProps f;
};

// Many cases turn on missing values. Row 3 has no price, so it is neither less than 150 nor above
// -1000 nor equal to 0, and isNull finds it. A relation differs: 0 is a stored value for no
// target, so agentId.equals(0) gives rows 1 and 3 while notNull gives all five. An empty district
// list, as in row 4, is not null either.
TEST_F(StoreQuery, EveryOperatorAsATableOfCases) {
    struct Case {
        const char *name;
        Condition condition;
        std::vector<uint64_t> expected;
    };
    // "naktehran" joins the end of row 1's address to the start of row 2's, so it would match if
    // texts were searched as one run without regard to where a row ends. For the two links, rows
    // 1, 2, 4 and 5 have floors 2, 5, none and 10: above 1 leaves 1, 2 and 5, and below 6 then
    // drops row 5.
    const std::vector<Case> cases = {
        {"int equals (indexed)", f.tradeType.equals(2), {2, 3, 5}},
        {"int greater", f.tradeType.greaterThan(2), {4}},
        {"int less", f.tradeType.lessThan(2), {1}},
        {"int less or equal", f.tradeType.lessOrEqual(2), {1, 2, 3, 5}},
        {"int between includes both bounds", f.tradeType.between(2, 3), {2, 3, 4, 5}},
        {"price between 100 and 200", f.price1.between(100, 200), {1, 2, 5}},
        {"missing price is never less", f.price1.lessThan(150), {1, 4}},
        {"missing price is never greater", f.price1.greaterThan(-1000), {1, 2, 4, 5}},
        {"missing price is not 0", f.price1.equals(0), {}},
        {"price is null", f.price1.isNull(), {3}},
        {"price is not null", f.price1.notNull(), {1, 2, 4, 5}},
        {"real between", f.area.between(10.0, 75.5), {1, 2, 4}},
        {"real greater", f.area.greaterThan(75.5), {5}},
        {"real is null", f.area.isNull(), {3}},
        {"bool false", f.isPrivate.equals(false), {1, 3, 5}},
        {"bool true", f.isPrivate.equals(true), {2}},
        {"bool is null", f.isPrivate.isNull(), {4}},
        {"text equals", f.address.equals("Vanak"), {5}},
        {"text contains is case-sensitive", f.address.contains("Vanak"), {1, 5}},
        {"small letters", f.address.contains("vanak"), {2}},
        {"Persian text", f.address.contains("ولیعصر"), {4}},
        {"empty operand", f.address.contains(""), {1, 2, 4, 5}},
        {"Persian text at its start", f.address.contains("خیا"), {4}},
        {"Persian text at its end", f.address.contains("عصر"), {4}},
        {"the whole text", f.address.contains("خیابان ولیعصر"), {4}},
        {"longer than the text", f.address.contains("خیابان ولیعصرر"), {}},
        {"text end", f.address.contains("nak"), {1, 2, 5}},
        {"never across two rows", f.address.contains("naktehran"), {}},
        {"text is null", f.address.isNull(), {3}},
        {"list element", f.districts.containsElement("d2"), {1, 2}},
        {"list element is whole", f.districts.containsElement("d"), {}},
        {"empty list is not null", f.districts.isNull(), {3}},
        {"relation without target", f.agentId.equals(0), {1, 3}},
        {"relation target", f.agentId.equals(7), {2, 4}},
        {"relation greater", f.agentId.greaterThan(7), {5}},
        {"relation is not null", f.agentId.notNull(), {1, 2, 3, 4, 5}},
        {"id above 0", f.id.greaterThan(0), {1, 2, 3, 4, 5}},
        {"id equals", f.id.equals(3), {3}},
        {"id between", f.id.between(2, 4), {2, 3, 4}},
        {"label 3, 0 or none", any({f.label.equals(3), f.label.isNull(), f.label.equals(0)}), {1, 2, 3, 4}},
        {"all of any",
         all({f.tradeType.equals(2), any({f.isPrivate.equals(true), f.draft.equals(true)})}),
         {2, 5}},
        {"any of all",
         any({f.tradeType.equals(1) && f.price1.between(0, 150),
              f.tradeType.equals(3) && f.agentId.equals(7)}),
         {1, 4}},
        {"nested three deep",
         f.propertyType.equals(1) &&
             (f.price1.greaterThan(150) || (f.area.lessThan(60.0) && f.label.equals(3))),
         {1, 2, 5}},
        {"link to FileInfo", f.infoId.link(f.floor.between(2, 5)), {1, 2}},
        {"link to a missing value", f.infoId.link(f.floor.isNull()), {4}},
        {"link with other conditions",
         f.tradeType.equals(2) && f.infoId.link(f.floor.greaterThan(3)),
         {2, 5}},
        {"two links", f.infoId.link(f.floor.greaterThan(1)) && f.infoId.link(f.floor.lessThan(6)), {1, 2}},
        {"id with a link", f.id.equals(2) && f.infoId.link(f.floor.between(2, 5)), {2}},
        {"id with a link that fails", f.id.equals(3) && f.infoId.link(f.floor.between(2, 5)), {}},
        {"marks with a number", f.tradeType.equals(2) && f.price1.equals(200), {2, 5}},
        {"marks with a number no row holds", f.tradeType.equals(2) && f.price1.equals(0), {}},
        {"marks with a relation", f.tradeType.equals(2) && f.agentId.equals(9) && f.draft.equals(true), {5}},
        {"everything", Condition(), {1, 2, 3, 4, 5}},
        {"any of nothing", any({}), {}},
    };
    Box &files = store->box("File");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = answers(files.query(c.condition));
        EXPECT_EQ(got[0], c.expected) << "fresh";
        EXPECT_EQ(got[1], c.expected) << "cached";
        EXPECT_EQ(got[2], c.expected) << "record by record";
        EXPECT_EQ(files.query(c.condition).count(), c.expected.size());
    }
}

// Ordering, paging and the visit run on the full set of rows; the removal comes last, because it
// takes away rows the steps before it rely on.
TEST_F(StoreQuery, OrderOffsetLimitFirstVisitRemove) {
    Box &files = store->box("File");
    struct Case {
        const char *name;
        Query query;
        std::vector<uint64_t> expected;
    };
    // By price the rows are 3 (none), 4 (-50), 1 (100), then 2 and 5 (both 200). Ties stay in id
    // order in both directions, so descending gives 2, 5, 1, 4, 3 and not the ascending list
    // reversed. Text is compared by bytes: capital T and V come before small t, and the Persian
    // letters, whose UTF-8 bytes lie above ASCII, come last.
    const std::vector<Case> cases = {
        {"price ascending, missing first", files.query().orderBy(f.price1), {3, 4, 1, 2, 5}},
        {"price descending, missing last", files.query().orderBy(f.price1, true), {2, 5, 1, 4, 3}},
        {"page of two", files.query().orderBy(f.price1).offset(1).limit(2), {4, 1}},
        {"text order by bytes", files.query().orderBy(f.address), {3, 1, 5, 2, 4}},
        {"real descending", files.query().orderBy(f.area, true), {5, 2, 1, 4, 3}},
        {"filtered and ordered", files.query(f.tradeType.equals(2)).orderBy(f.id, true), {5, 3, 2}},
        {"offset past the end", files.query().offset(9), {}},
        {"limit without order", files.query(f.draft.equals(false)).limit(2), {1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &got : answers(c.query)) EXPECT_EQ(got, c.expected);
    }
    store->read([&](Transaction &txn) {
        // Among rows 2, 3 and 5 the areas are 75.5, none and 200, so the first in descending order
        // is row 5.
        EXPECT_EQ(files.query(f.tradeType.equals(2)).orderBy(f.area, true).findFirstId(txn), 5u);
        EXPECT_EQ(files.query(f.tradeType.equals(9)).findFirstId(txn), std::nullopt);
        std::vector<std::string> addresses;
        files.query(f.address.notNull()).orderBy(f.address).visit(txn, [&](uint64_t, const RecordView &rec) {
            // The notNull filter makes sure there is a value to dereference. The visit ends when
            // the callback returns false, at the third address, so row 4 with the Persian text is
            // not reached.
            addresses.push_back(*rec.getString(f.address.propertyId()));
            return addresses.size() < 3;
        });
        EXPECT_EQ(addresses, (std::vector<std::string>{"Tehran Vanak", "Vanak", "tehran vanak"}));
    });
    EXPECT_EQ(store->write([&](Transaction &txn) { return files.query(f.tradeType.equals(2)).remove(txn); }),
              3u);
    EXPECT_EQ(files.query().findIds(), (std::vector<uint64_t>{1, 4}));
}

TEST_F(StoreQuery, ConditionsAreCheckedAgainstTheBox) {
    // A property belongs to one entity, and the box of another refuses it, even when the two are
    // related as File and FileInfo are in the next check.
    EXPECT_THROW(store->box("User").query(f.tradeType.equals(1)), StoreError);
    EXPECT_THROW(store->box("File").query(f.floor.equals(1)), StoreError);
    // These two fail when the handle is made, before any query: address exists but is not an
    // integer, and File has no property called nothing.
    EXPECT_THROW(IntegerProperty(f.e, "address"), StoreError);
    EXPECT_THROW(TextProperty(f.e, "nothing"), StoreError);
    EXPECT_THROW(store->box("File").query().orderBy(f.districts), StoreError);
}

// The column cache follows committed writes, and an older snapshot still sees its own rows.
TEST(StoreQueryCache, FollowsWritesAndSnapshots) {
    auto store = openModelStore(freshStoreFolder());
    FileProps f;
    Box &files = store->box("File");
    // All rows go in with one commit. Row i gets id i + 1, price i, and trade type 1 when i is
    // even, 2 when it is odd.
    store->write([&](Transaction &txn) {
        for (int i = 0; i < 300; ++i) {
            // Named first: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::to_string(...).
            const std::string number = std::to_string(i);
            putFields(*store, txn, "File", 0,
                      {{"tradeType", int64_t(i % 2 + 1)}, {"price1", int64_t(i)}, {"address", "n" + number}});
        }
    });
    // Matches the even i from 0 to 98, which are 50 rows.
    const Query q = files.query(f.tradeType.equals(1) && f.price1.between(0, 99));
    // Matches n1, n10 to n19 and n100 to n199: 1 + 10 + 100 = 111 rows.
    const Query text = files.query(f.address.contains("n1"));
    // What a plain scan of the records says.
    auto expected = [&](Transaction &txn, auto pred) {
        std::vector<uint64_t> out;
        files.visitAll(txn, [&](uint64_t id, const RecordView &rec) {
            if (pred(rec)) out.push_back(id);
            return true;
        });
        return out;
    };
    auto cheap = [&](const RecordView &r) {
        // Reads the trade type and the price by property id. value_or(-1) keeps rows without a
        // price out: an empty optional compares as less than any number, so the test against 99
        // alone would let them in.
        return r.getLong(5) == 1 && r.getLong(32).value_or(-1) >= 0 && r.getLong(32) <= 99;
    };
    auto hasN1 = [&](const RecordView &r) {
        auto a = r.getStringView(28);
        return a && a->find("n1") != std::string_view::npos;
    };
    EXPECT_EQ(q.count(), 50u);
    EXPECT_EQ(text.count(), 111u);

    Transaction old = store->beginRead();
    const auto oldIds = q.findIds(old);
    // One row enters q and two leave it: the new one with price 5 comes in, id 1 turns to trade
    // type 2, and id 3, with price 2, is removed. The empty row matches nothing. That makes 50 + 1
    // - 2 = 49, while the text query gains n1x.
    store->write([&](Transaction &txn) {
        putFields(*store, txn, "File", 0,
                  {{"tradeType", int64_t(1)}, {"price1", int64_t(5)}, {"address", std::string("n1x")}});
        putFields(*store, txn, "File", 1,
                  {{"tradeType", int64_t(2)}, {"price1", int64_t(0)}});  // leaves the result
        files.remove(txn, 3);
        putFields(*store, txn, "File", 0, {});
    });
    store->read([&](Transaction &txn) {
        EXPECT_EQ(q.findIds(txn), expected(txn, cheap));
        EXPECT_EQ(text.findIds(txn), expected(txn, hasN1));
        EXPECT_EQ(q.count(txn), 49u);
    });
    EXPECT_EQ(q.findIds(old), oldIds) << "the older snapshot keeps its answer";
    old.abort();
    EXPECT_EQ(q.count(), 49u);
    // Emptying the box and then adding one row checks that no row of an earlier state comes back
    // into the count.
    store->write([&](Transaction &txn) { files.removeAll(txn); });
    EXPECT_EQ(q.count(), 0u);
    putFields(*store, "File", 0, {{"tradeType", int64_t(1)}, {"price1", int64_t(1)}});
    EXPECT_EQ(q.count(), 1u);
}

}  // namespace

namespace {

// A box big enough to be read in several ranges at once gives the same answers as row by row.
TEST(StoreQueryCache, BigBoxScannedInPartsAgreesWithRecords) {
    auto store = openModelStore(freshStoreFolder());
    FileProps f;
    Box &files = store->box("File");
    constexpr int kRows = 45000;
    store->write([&](Transaction &txn) {
        for (int i = 0; i < kRows; ++i) {
            // Trade types run from 0 to 6. One row in three has no address and four in five have
            // no districts, so the queries meet columns with many gaps.
            Fields row = {{"tradeType", int64_t(i % 7)}, {"price1", int64_t(i)}};
            // Numbers named first: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::to_string(...).
            const std::string number = std::to_string(i), district = std::to_string(i % 11);
            if (i % 3) row["address"] = "n" + number;
            if (i % 5 == 0) row["districts"] = Strings{"d" + district};
            putFields(*store, txn, "File", 0, row);
        }
    });
    // The page ordered by address tests ties: trade types 5 and 6 give over 4000 rows without an
    // address, which sort first, so the 50 rows taken after the first 100 all lack the key and
    // differ by id alone. The descending price query takes the seven highest multiples of 3, from
    // 44997 down to 44979. Price 31 belongs to i = 31, where 31 % 7 is 3, and so to id 32.
    const std::vector<Query> queries = {
        files.query(f.tradeType.equals(3) && f.price1.between(1000, 30000) && f.address.notNull()),
        files.query(f.address.contains("n12") || f.districts.containsElement("d4")),
        files.query(f.address.isNull()).orderBy(f.price1, true).limit(7),
        files.query(f.tradeType.greaterThan(4)).orderBy(f.address).offset(100).limit(50),
        // A wide equality with a number: one row, found by its column under the marks.
        files.query(f.tradeType.equals(3) && f.price1.equals(31)),
        // A page in id order (ids are no cached column).
        files.query(f.tradeType.equals(3)).orderBy(f.id).offset(100).limit(50),
    };
    for (size_t i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(i);
        const auto cached = queries[i].findIds();
        // Without this, a query that found nothing would agree with itself three times and prove
        // little.
        EXPECT_FALSE(cached.empty());
        EXPECT_EQ(queries[i].findIds(), cached);
        store->write([&](Transaction &txn) {
            // Re-put one row unchanged so this transaction answers record by record.
            auto rec = files.get(txn, 1);
            std::vector<uint8_t> copy(rec->bytes().begin(), rec->bytes().end());
            files.put(txn, copy);
            EXPECT_EQ(queries[i].findIds(txn), cached);
        });
    }
    int expected = 0;
    // Works out the first query's count without the store: i % 7 is the trade type, i itself the
    // price, and a nonzero i % 3 means the row has an address.
    for (int i = 0; i < kRows; ++i) expected += (i % 7 == 3 && i >= 1000 && i <= 30000 && i % 3) ? 1 : 0;
    EXPECT_EQ(queries[0].count(), uint64_t(expected));
    EXPECT_EQ(queries[4].findIds(), std::vector<uint64_t>{32});
    const auto page = queries[5].findIds();
    ASSERT_EQ(page.size(), 50u);
    // Row i holds trade type i % 7 and id i + 1: the 101st row of type 3 is i = 703.
    EXPECT_EQ(page.front(), 704u);
    EXPECT_TRUE(std::is_sorted(page.begin(), page.end()));
}

}  // namespace
