// Boxes over a real store of the model: puts, gets, ids, indexes, relations and backlinks.

#include <gtest/gtest.h>

#include <cstring>
#include <unordered_map>

#include "data/db/store_model.h"
#include "data/store/store_internal.h"
#include "store_test_util.h"

using namespace kelvaro::store;
using namespace kelvaro::test;

namespace {

// The value depends only on the property id and the salt, so a test can build the expected fields
// again later. For a Long with id 5, salt 2 gives 5002 and salt 3 gives -5003.
Value sampleValue(const PropertyModel &p, int salt) {
    const int64_t n = int64_t(p.id.id) * 1000 + salt;
    switch (p.type) {
        case PropertyType::Long:
            return salt % 2 ? -n : n;
        case PropertyType::Relation:
            return int64_t(p.id.id + salt);
        case PropertyType::Double:
            // A quarter has an exact binary form, so the value can be compared with == after the
            // round trip.
            return double(n) + 0.25;
        case PropertyType::Bool:
            return (p.id.id + salt) % 2 == 0;
        case PropertyType::String:
            // A salt divisible by 3 gives a text that is present but empty, which must come back
            // as such and not as absent.
            return salt % 3 == 0 ? std::string() : "متن " + std::to_string(n) + " text";
        case PropertyType::StringVector:
            if (salt % 3 == 0) return std::vector<std::string>{};
            // The last element is empty on purpose: a list must keep its empty elements and their
            // count.
            return std::vector<std::string>{"یک", std::to_string(n), ""};
    }
    // Reached only if the type is none of the cases above; the switch has no default.
    return int64_t(0);
}

// Fills all properties of the entity except its id, which callers hand to put() separately.
Fields everyField(const EntityModel &e, int salt) {
    Fields f;
    for (const auto &p : e.properties) {
        if (p.flags & PropertyFlags::ID) continue;
        // Unique texts must differ per row.
        if (p.flags & PropertyFlags::UNIQUE) {
            // For File and salt 2 this is "File-2". sampleValue() would give an empty text for
            // salts 3 and 6 alike, and the second such row would clash.
            f[p.name] = e.name + "-" + std::to_string(salt);
            continue;
        }
        f[p.name] = sampleValue(p, salt);
    }
    return f;
}

// Gives each test its own store in a fresh folder. The helpers address rows by entity name and id,
// and run each call in a transaction of its own.
class StoreBox : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshStoreFolder();
        store = openModelStore(folder);
    }
    void reopen() {
        // The old store has to be gone first: the new one is opened before the assignment would
        // destroy the old, and a second open store on one folder is refused.
        store.reset();
        store = openModelStore(folder);
    }
    std::optional<Fields> fetch(const std::string &entity, uint64_t id) {
        return store->read([&](Transaction &txn) -> std::optional<Fields> {
            Box &box = store->box(entity);
            auto rec = box.get(txn, id);
            if (!rec) return std::nullopt;
            // The id is checked here because readFields() leaves it out of the map, so comparing
            // the fields would not notice a wrong one.
            EXPECT_EQ(rec->getLong(box.entity().idProperty()->id.id), int64_t(id)) << "slot 0 holds the id";
            return readFields(box.entity(), *rec);
        });
    }
    // Id 0 asks the store for a new id; another id names the row to write. Returns the id the row
    // ended up with.
    uint64_t put(const std::string &entity, uint64_t id, const Fields &fields) {
        return putFields(*store, entity, id, fields);
    }

    // Kept so that reopen() finds the same data again.
    std::string folder;
    std::unique_ptr<Store> store;
};

TEST_F(StoreBox, RoundTripsEveryEntityAndPropertyType) {
    for (const auto &e : kelvaro::db::buildModelEntities()) {
        SCOPED_TRACE(e.name);
        // Three salts reach the branches of sampleValue(): 1 gives negative integers, 2 positive
        // ones, and 3 the empty text and the empty list.
        for (int salt = 1; salt <= 3; ++salt) {
            const Fields fields = everyField(e, salt);
            const uint64_t id = put(e.name, 0, fields);
            ASSERT_GT(id, 0u);
            EXPECT_EQ(fetch(e.name, id), fields);
        }
        // Only the id: every other property reads as absent, not as a zero or an empty text.
        const uint64_t bare = put(e.name, 0, {});
        EXPECT_EQ(fetch(e.name, bare), Fields{});
    }
    reopen();
    const auto &file = kelvaro::db::modelEntity("File");
    // Id 2 belongs to the row made with salt 2, since a fresh box numbers its rows from 1. The
    // expected fields are computed again, not remembered.
    EXPECT_EQ(fetch("File", 2), everyField(file, 2)) << "still there after reopening";
}

TEST_F(StoreBox, UniqueServerIdOfFileButNotOfUser) {
    const uint64_t a = put("File", 0, {{"serverId", std::string("f-1")}, {"tradeType", int64_t(2)}});
    // Caught by hand because the code and the message both matter: the message has to name the
    // entity and the property.
    try {
        put("File", 0, {{"serverId", std::string("f-1")}});
        FAIL() << "a second File with the same serverId was stored";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.code(), OBX_ERROR_UNIQUE_VIOLATED);
        EXPECT_NE(std::string(e.what()).find("File.serverId"), std::string::npos) << e.what();
    }
    EXPECT_EQ(store->box("File").count(), 1u);
    // Putting the same row again with its own value is an update, not a clash.
    EXPECT_EQ(put("File", a, {{"serverId", std::string("f-1")}, {"tradeType", int64_t(3)}}), a);

    // A refused put inside a longer transaction leaves nothing of itself behind.
    store->write([&](Transaction &txn) {
        // The exception is caught inside the callback, so the outer transaction goes on and still
        // commits the row with f-2.
        EXPECT_THROW(putFields(*store, txn, "File", 0, {{"serverId", std::string("f-1")}}), StoreError);
        putFields(*store, txn, "File", 0, {{"serverId", std::string("f-2")}});
    });
    const TextProperty serverId(kelvaro::db::modelEntity("File"), "serverId");
    // Only the first row may answer for f-1; an index entry left by the refused put would show
    // here.
    EXPECT_EQ(store->box("File").query(serverId.equals("f-1")).findIds(), std::vector<uint64_t>{a});
    EXPECT_EQ(store->box("File").count(), 2u);

    // Moving a row off a value frees it.
    put("File", a, {{"serverId", std::string("f-9")}});
    // Works only if the update above took the old index entry away along with the old value.
    EXPECT_NO_THROW(put("File", 0, {{"serverId", std::string("f-1")}}));

    const uint64_t u1 = put("User", 0, {{"serverId", std::string("u-1")}, {"dbUserType", int64_t(100)}});
    const uint64_t u2 = put("User", 0, {{"serverId", std::string("u-1")}, {"dbUserType", int64_t(200)}});
    // The serverId of User is indexed but not unique, so two rows share u-1 and the query returns
    // both, in id order.
    EXPECT_NE(u1, u2);
    const TextProperty userServerId(kelvaro::db::modelEntity("User"), "serverId");
    EXPECT_EQ(store->box("User").query(userServerId.equals("u-1")).findIds(),
              (std::vector<uint64_t>{u1, u2}));

    for (const char *entity : {"City", "Note", "Province", "Shelves", "Kelvaro", "Contact", "Task",
                               "District", "Hashtag", "FileNote"}) {
        put(entity, 0, {{"serverId", std::string("same")}});
        // The same text is accepted once per entity, so uniqueness is judged within one box and
        // not across the store.
        EXPECT_THROW(put(entity, 0, {{"serverId", std::string("same")}}), StoreError) << entity;
    }
}

// Two different texts with one index key: the same first 24 bytes and the same 32-bit hash.
std::pair<std::string, std::string> collidingTexts() {
    std::unordered_map<uint32_t, std::string> seen;
    // The loop has no bound of its own. With an evenly spread 32-bit hash the first collision is
    // expected after some 80,000 texts.
    for (int i = 0;; ++i) {
        std::string s = "64f0c2a9e1b7000000000000-" + std::to_string(i);
        // emplace() keeps the text already stored under a hash and returns it, so a repeated hash
        // yields the earlier text and the new one. They differ because their counters do.
        auto [it, fresh] = seen.emplace(indexHash32(s), s);
        if (!fresh) return {it->second, s};
    }
}

TEST_F(StoreBox, HashCollisionsCompareTheRealText) {
    const auto [x, y] = collidingTexts();
    ASSERT_NE(x, y);
    // Without a real collision the checks below would pass even if the index compared hashes
    // alone.
    ASSERT_EQ(indexHash32(x), indexHash32(y));
    const uint64_t fx = put("File", 0, {{"serverId", x}});
    const uint64_t fy = put("File", 0, {{"serverId", y}});
    // Both texts went in above despite the shared key, so the refusal has to come from comparing
    // the text itself.
    EXPECT_THROW(put("File", 0, {{"serverId", y}}), StoreError) << "the real duplicate is still refused";
    const TextProperty serverId(kelvaro::db::modelEntity("File"), "serverId");
    Box &files = store->box("File");
    EXPECT_EQ(files.query(serverId.equals(x)).findIds(), std::vector<uint64_t>{fx});
    EXPECT_EQ(files.query(serverId.equals(y)).findIds(), std::vector<uint64_t>{fy});
}

TEST_F(StoreBox, SelfAssignedIdsAreKeptAndNeverGivenAgain) {
    // New ids follow the highest id so far: after 57 comes 58, and 59 after reopening, so the mark
    // is stored. Taking 30 does not pull it back, and the next new id is 60.
    EXPECT_EQ(put("FormInput", 57, {{"key", std::string("rooms")}}), 57u);
    EXPECT_EQ(fetch("FormInput", 57), (Fields{{"key", std::string("rooms")}}));
    EXPECT_EQ(put("FormInput", 0, {}), 58u);
    reopen();
    EXPECT_EQ(put("FormInput", 0, {}), 59u);
    EXPECT_EQ(put("FormInput", 30, {}), 30u) << "a lower free id is taken as given";
    EXPECT_EQ(put("FormInput", 0, {}), 60u);
    EXPECT_GT(put("Settings", 0, {}), 0u);
    EXPECT_EQ(put("Wallpapers", 17, {}), 17u);
    EXPECT_EQ(put("Wallpapers", 0, {}), 18u);

    try {
        // File does not take ids chosen by the caller: a nonzero id has to be one the store gave
        // out earlier.
        put("File", 5000, {});
        FAIL() << "a File id the store never gave was taken";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.code(), OBX_ERROR_ILLEGAL_ARGUMENT);
    }
    const uint64_t f = put("File", 0, {{"label", int64_t(1)}});
    EXPECT_EQ(put("File", f, {{"label", int64_t(2)}}), f) << "a stored id replaces its row";
    EXPECT_EQ(fetch("File", f), (Fields{{"label", int64_t(2)}}));
    EXPECT_EQ(store->box("File").count(), 1u);
}

TEST_F(StoreBox, RecordMustHaveTheEntitysSlotCountAndAnId) {
    RecordBuilder &b = store->builder();
    b.startTable(10);
    b.addLong(1, 0);
    EXPECT_THROW(store->box("File").put(b.finish()), StoreError);
    RecordBuilder &c = store->builder();
    // This table has the full 48 slots, so the slot count passes and the missing id is what gets
    // it refused.
    c.startTable(48);
    c.addLong(5, 2);
    EXPECT_THROW(store->box("File").put(c.finish()), StoreError) << "no id slot";
}

TEST_F(StoreBox, ToManyChangesGoInThePutsTransaction) {
    // The id of the relation from File to its FileNote rows, as the calls below use it.
    constexpr obx_schema_id notes = 13;
    Box &files = store->box("File");
    uint64_t f = 0, n1 = 0, n2 = 0, n3 = 0;
    store->write([&](Transaction &txn) {
        f = putFields(*store, txn, "File", 0, {});
        n1 = putFields(*store, txn, "FileNote", 0, {{"message", std::string("1")}});
        n2 = putFields(*store, txn, "FileNote", 0, {{"message", std::string("2")}});
        n3 = putFields(*store, txn, "FileNote", 0, {{"message", std::string("3")}});
        files.relationPut(txn, notes, f, n3);
        files.relationPut(txn, notes, f, n1);
        files.relationPut(txn, notes, f, n2);
        files.relationPut(txn, notes, f, n1);  // already there
        files.relationRemove(txn, notes, f, n1);
        // Links go in as n3, n1, n2; the second put of n1 changes nothing, and the removal leaves
        // n3, n2. The transaction sees its own uncommitted links.
        EXPECT_EQ(files.relationTargetIds(txn, notes, f), (std::vector<uint64_t>{n3, n2}));
    });
    // Opens a new read transaction per call, so it shows committed links only.
    auto targets = [&] {
        return store->read([&](Transaction &t) { return files.relationTargetIds(t, notes, f); });
    };
    EXPECT_EQ(targets(), (std::vector<uint64_t>{n3, n2})) << "insertion order";

    {
        Transaction txn = store->beginWrite();
        files.relationPut(txn, notes, f, n1);
        // The new link is visible inside its own transaction, but the block ends without a commit
        // and takes it away again.
        EXPECT_EQ(files.relationTargetIds(txn, notes, f), (std::vector<uint64_t>{n3, n2, n1}));
    }  // rolled back
    EXPECT_EQ(targets(), (std::vector<uint64_t>{n3, n2}));

    store->write([&](Transaction &txn) { files.relationPut(txn, notes, f, n1); });
    // The list follows insertion, not ids: n1 has the lowest id of the three and still comes last.
    EXPECT_EQ(targets(), (std::vector<uint64_t>{n3, n2, n1})) << "a re-added link goes to the end";
    EXPECT_EQ(store->read([&](Transaction &t) { return files.relationSourceIds(t, notes, n2); }),
              std::vector<uint64_t>{f});

    EXPECT_TRUE(store->box("FileNote").remove(n3));
    EXPECT_EQ(targets(), (std::vector<uint64_t>{n2, n1})) << "removing a target drops its link";

    try {
        // The error leaves the callback and passes through write(), so the caller gets the code of
        // the failed link.
        store->write([&](Transaction &txn) { files.relationPut(txn, notes, f, 999); });
        FAIL() << "linked a missing row";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.code(), OBX_ERROR_ID_NOT_FOUND);
    }
    EXPECT_THROW(store->write([&](Transaction &txn) { files.relationPut(txn, 8, f, n1); }), StoreError)
        << "relation 8 belongs to User";

    EXPECT_TRUE(files.remove(f));
    EXPECT_TRUE(targets().empty());
    // The note n2 still exists; removing the file has to clear the link as seen from the target
    // side as well.
    EXPECT_TRUE(store->read([&](Transaction &t) { return files.relationSourceIds(t, notes, n2); }).empty());
}

// The link is stored only in the city's provinceId. Backlinks are worked out from the City box, so
// they change when a city is put or removed.
TEST_F(StoreBox, BacklinksFollowTheSourceRows) {
    const auto &city = kelvaro::db::modelEntity("City");
    const obx_schema_id provinceId = city.property("provinceId")->id.id;
    const uint64_t p1 = put("Province", 0, {{"title", std::string("تهران")}});
    const uint64_t p2 = put("Province", 0, {{"title", std::string("فارس")}});
    const uint64_t c1 = put("City", 0, {{"provinceId", int64_t(p1)}});
    const uint64_t c2 = put("City", 0, {{"provinceId", int64_t(p1)}});
    const uint64_t c3 = put("City", 0, {{"provinceId", int64_t(0)}});
    const uint64_t c4 = put("City", 0, {{"provinceId", int64_t(p2)}});
    Box &cities = store->box("City");
    auto back = [&](uint64_t p) {
        return store->read([&](Transaction &t) { return cities.getBacklinkIds(t, provinceId, p); });
    };
    EXPECT_EQ(back(p1), (std::vector<uint64_t>{c1, c2}));
    EXPECT_EQ(back(p2), std::vector<uint64_t>{c4});
    // Zero means no target, and asking for it returns the cities that hold zero.
    EXPECT_EQ(back(0), std::vector<uint64_t>{c3}) << "rows without a target";
    // The free function has to agree with the Box method.
    EXPECT_EQ(
        store->read([&](Transaction &t) { return obx_box_get_backlink_ids(cities, t, provinceId, p2); }),
        std::vector<uint64_t>{c4});

    put("City", c2, {{"provinceId", int64_t(p2)}});
    EXPECT_EQ(back(p1), std::vector<uint64_t>{c1});
    // c2 joined p2 after c4 but comes first, because backlinks are in id order.
    EXPECT_EQ(back(p2), (std::vector<uint64_t>{c2, c4}));
    cities.remove(c1);
    EXPECT_TRUE(back(p1).empty());
    EXPECT_EQ(fetch("Province", p1), (Fields{{"title", std::string("تهران")}}))
        << "nothing stored on the province";

    // The relation index leaves the zero row out.
    store->read([&](Transaction &txn) {
        // Entity 2 is City. Looks into the index table directly, as query results cannot show
        // whether c3 has an entry: c1 is removed and c3 holds zero, which leaves two.
        const EntityInfo &info = store->impl()->entityById(2);
        MDB_stat st;
        ASSERT_EQ(mdb_stat(txnImpl(txn).txn, info.indexFor(provinceId)->dbi, &st), 0);
        EXPECT_EQ(st.ms_entries, 2u);  // c2 and c4
    });
    EXPECT_THROW(store->read([&](Transaction &t) { return cities.getBacklinkIds(t, 3, p1); }), StoreError)
        << "title is no relation";
}

TEST_F(StoreBox, RemoveCountAndObservers) {
    int fileChanges = 0, userChanges = 0;
    // Observers register by entity id: 48 is File and 1 is User. Each put() below commits by
    // itself, so three puts give three calls.
    store->observe(48, [&] { ++fileChanges; });
    store->observe(1, [&] { ++userChanges; });
    const uint64_t a = put("File", 0, {});
    const uint64_t b = put("File", 0, {});
    put("File", 0, {});
    EXPECT_EQ(fileChanges, 3);
    {
        Transaction txn = store->beginWrite();
        // No commit follows, so the removal is undone at the closing brace.
        store->box("File").remove(txn, a);
    }
    EXPECT_EQ(fileChanges, 3) << "a rolled-back transaction tells nobody";
    EXPECT_EQ(store->box("File").count(), 3u);
    EXPECT_TRUE(store->box("File").remove(a));
    EXPECT_FALSE(store->box("File").remove(a)) << "an absent id is no error";
    EXPECT_EQ(store->box("File").count(), 2u);
    // removeAll() returns the number of rows it removed: b and the third file, as a is already
    // gone.
    EXPECT_EQ(store->write([&](Transaction &t) { return store->box("File").removeAll(t); }), 2u);
    EXPECT_EQ(store->box("File").count(), 0u);
    EXPECT_FALSE(store->read([&](Transaction &t) { return store->box("File").contains(t, b); }));
    EXPECT_EQ(userChanges, 0);
    // The box is empty here, so the next id cannot come from the highest stored row.
    EXPECT_GT(put("File", 0, {}), b) << "ids are not given again after removal";

    // An exception from the callback rolls the transaction back and reaches the caller with its
    // own type. The one file counted below is the one put just before.
    EXPECT_THROW(store->write([&](Transaction &txn) {
        putFields(*store, txn, "File", 0, {});
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->box("File").count(), 1u);
    Transaction outer = store->beginWrite();
    // A second write transaction on the same thread fails at once instead of waiting for outer,
    // while a read transaction can still be opened beside it.
    EXPECT_THROW(store->beginWrite(), StoreError) << "one write transaction at a time";
    Transaction reader = store->beginRead();
    EXPECT_THROW(store->box("File").remove(reader, 1), StoreError) << "a change needs a write transaction";
}

TEST_F(StoreBox, FailingObserverDoesNotUndoTheCommit) {
    int calls = 0;
    // Entity 53 is Tenant. The observer runs once the commit is done, so its exception can neither
    // undo the row nor reach the code that called put().
    const uint64_t token = store->observe(53, [&] {
        ++calls;
        throw std::runtime_error("observer bug");
    });
    uint64_t id = 0;
    EXPECT_NO_THROW(id = put("Tenant", 0, {{"rent", int64_t(5)}}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fetch("Tenant", id), (Fields{{"rent", int64_t(5)}}));
    store->unobserve(token);
    put("Tenant", 0, {});
    // The second put no longer reaches the observer, so the count stays at 1.
    EXPECT_EQ(calls, 1);
}

TEST_F(StoreBox, GetManyAndOneOpenStorePerFolder) {
    const uint64_t a = put("Tenant", 0, {{"name", std::string("a")}});
    const uint64_t b = put("Tenant", 0, {{"name", std::string("b")}});
    store->read([&](Transaction &txn) {
        const std::vector<uint64_t> ids = {b, 99, a};
        // The result has one entry per asked id, in the order asked; a missing row leaves an empty
        // entry, so positions still match.
        auto got = store->box("Tenant").getMany(txn, ids);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0]->getString(2), "b");
        EXPECT_FALSE(got[1].has_value());
        EXPECT_EQ(got[2]->getString(2), "a");
    });
    try {
        // Another spelling of the same directory, so comparing the path texts alone would not find
        // the open store.
        openModelStore(folder + "/.");
        FAIL() << "a second store opened the same folder";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.code(), OBX_ERROR_ILLEGAL_STATE);
    }
    reopen();
    EXPECT_EQ(store->box("Tenant").count(), 2u);
}

TEST_F(StoreBox, DamagedStoredRecordGivesATypedError) {
    const uint64_t f = put("File", 0, {{"address", std::string("خیابان ولیعصر")}, {"tradeType", int64_t(1)}});
    put("File", 0, {{"tradeType", int64_t(1)}});
    // Cut the stored record short behind the store's back.
    store->write([&](Transaction &txn) {
        const EntityInfo &info = store->impl()->entityById(48);
        MDB_txn *raw = txnImpl(txn).txn;
        uint8_t key[8];
        // Rows are keyed by their id as eight big-endian bytes, which makes LMDB's byte order the
        // same as id order.
        putBigEndian64(key, f);
        MDB_val k{8, key}, v;
        ASSERT_EQ(mdb_get(raw, info.dbi, &k, &v), 0);
        // Copied before the write, because LMDB's pointer into its pages is valid only until the
        // next change in the transaction. The copy lacks the last 6 bytes.
        std::vector<uint8_t> cut(static_cast<uint8_t *>(v.mv_data),
                                 static_cast<uint8_t *>(v.mv_data) + v.mv_size - 6);
        MDB_val nv{cut.size(), cut.data()};
        ASSERT_EQ(mdb_put(raw, info.dbi, &k, &nv, 0), 0);
    });
    // A new store has to read the cut record from disk, with nothing kept from before the damage.
    reopen();
    try {
        auto fields = fetch("File", f);
        FAIL() << "read a damaged record";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.code(), OBX_ERROR_FILE_CORRUPT);
    }
    const TextProperty address(kelvaro::db::modelEntity("File"), "address");
    // The search has to read the address of the damaged row, and reports the error instead of
    // counting without it.
    EXPECT_THROW(store->box("File").query(address.contains("ولیعصر")).count(), StoreError);

    // A damaged record is refused at put.
    RecordBuilder &b = store->builder();
    auto ref = b.createString("x");
    b.startTable(48);
    b.addLong(1, 0);
    b.addRef(28, ref);
    auto bytes = b.finish();
    // The copy can be shortened: 4 bytes off the end of an otherwise complete record, so the cut
    // is what put() objects to.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    copy.resize(copy.size() - 4);
    EXPECT_THROW(store->box("File").put(copy), StoreError);
}

}  // namespace
