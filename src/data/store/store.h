#pragma once
// The object store: LMDB underneath, one FlatBuffers table per object, and no knowledge of
// any entity beyond the model it is opened with.
//
// Layout on disk: one LMDB environment in the store folder; one sub-database per entity
// ("e<entity id>", 8-byte big-endian id keys, the record as value), one per index
// ("i<index id>"), one per extra index of the model ("x<its id>": a value index as the others,
// or a substring index, text_index.h), one per to-many relation ("r<relation id>") and "meta"
// (the model's ids and uids, the id sequences, which indexes are built). A record, its index entries and its
// relation links are written in one LMDB transaction, so a process that dies mid-write
// leaves the last committed state.
//
// How a per-entity binding sits on this API:
//
//   Store &store = *Store::open(options);           // options.model = buildObxModel(model)
//   Box &files = store.box(entityId);               // one per entity, owned by the store
//
//   put:  Transaction txn = store.beginWrite();
//         for each to-one target with id 0: put it first (same txn) and take its id;
//         RecordBuilder &b = store.builder();        // reset, reused between records
//         b.createString(...) / b.createStringVector(...)  // all variable data first
//         b.startTable(entity.slotCount());           // last property id + 1 slots
//         b.addLong(1, obj.id); ... b.addRelation(40, obj.info.targetId); ...
//         b.addRef(4, serverIdRef); ...               // ascending property id
//         uint64_t id = files.put(txn, b.finish());  // id 0 → new id, written into slot 0
//         storeObjectId(obj, id);
//         files.relationPut(txn, relationId, id, targetId) / relationRemove(...)  // to-many
//         txn.commit();
//   get:  Transaction txn = store.beginRead();
//         if (auto rec = files.get(txn, id)) obj = readRecord(*rec);  // rec->getLong(5) …
//   to-many: files.relationTargetIds(txn, relationId, id) in insertion order;
//   backlinks: cities.getBacklinkIds(txn, provinceIdPropertyId, provinceId);
//   query: IntegerProperty tradeType(files.entity(), "tradeType");  // typed handles, made once
//          Query(files, tradeType.equals(2) && price1.between(a, b)).orderBy(date, true)
//              .limit(20).visit(txn, [&](uint64_t id, const RecordView &rec) { ...; return true; });
//
// Reading a record: getLong / getDouble / getBool give the stored value or nullopt for an
// absent slot; getString and getStringVector copy the texts and check them as strict UTF-8
// (a malformed text is OBX_ERROR_FILE_CORRUPT); getStringView gives the checked raw bytes.
//
// Ids: 0 asks for a new id from the entity's sequence. A non-zero id replaces the row with that
// id; for an entity whose id property is ID_SELF_ASSIGNABLE an id above the sequence is taken
// as given and the sequence moves past it, so it is never handed out again; for other
// entities an id the store never gave is refused.
//
// Indexes: value indexes on Long/Bool/Relation/Double (INDEXED) and hash indexes on String
// (INDEX_HASH with a 32-bit hash, INDEX_HASH64 with a 64-bit one), either UNIQUE or not;
// INDEX_PARTIAL_SKIP_ZERO leaves zero values out, and a missing value is never indexed. Each
// index is an LMDB sub-database with sorted duplicates (key: the encoded value; duplicates: the
// row ids). A String key is the text's first 24 bytes and the hash of the whole text, so a hit
// is always compared with the stored text: two texts that collide are both kept.
//
// Queries use an index where a condition allows (an equality, or a range on a value index,
// intersected over the parts of an AND; a substring index narrows the rows a `contains` tests) and otherwise the box's column cache: the values of
// the queried properties for every row, built on first use and kept current by this store's
// own commits (a write by anyone else makes it be built anew).
//
// Durability: a commit is on disk before it returns, its data pages and then its meta page; a
// killed process and a crash of the whole machine keep every committed transaction.
//
// Errors: every failure is a StoreError with the store's code and message; a write
// transaction that is not committed (also one left by an exception) is rolled back.
//
// Reads: an ended read transaction goes back to its store, and the next read takes it up again
// (as it is while nothing has been committed since, renewed otherwise), so a point read costs
// about what LMDB's own look-up does. A read kept open sees its snapshot until renew().
//
// Threads: one Store is used from one thread at a time; at most one write transaction is open,
// and every transaction ends before its store is destroyed. One folder has at most one open
// Store in a process.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/store/model.h"
#include "data/store/query.h"
#include "data/store/record.h"
#include "data/store/store_error.h"

namespace kelvaro::store {

struct StoreImpl;
struct TxnImpl;
class Store;

struct StoreOptions {
    std::string directory;
    ModelPtr model;
    uint64_t maxDbSizeBytes = uint64_t(2) << 30;
    // Flush to disk at every commit. Without it a killed process still keeps every committed
    // transaction; only a crash of the whole machine may lose the last few.
    bool syncOnCommit = true;
    // The most the column caches of all boxes hold in memory (their ids and values; the row
    // marks and sorted rows made from them are bounded on their own). Columns no query used for
    // the longest make room; a query whose columns do not fit even so reads the records instead
    // (a text search among them, only the records its substring index names, kept as row marks).
    size_t columnCacheBytes = size_t(256) << 20;
};

// Takes the model into the options (the options own it from then on); gives the model's
// error code, 0 when it was built without error.
obx_err obx_opt_model(StoreOptions &options, OBX_model *model);
obx_err obx_opt_directory(StoreOptions &options, const char *directory);

TxnImpl &txnImpl(Transaction &txn);

class Transaction {
public:
    Transaction(Transaction &&other) noexcept;
    Transaction &operator=(Transaction &&other) noexcept;
    ~Transaction();  // rolls back what was not committed

    bool isWrite() const;
    bool isActive() const;
    void commit();
    void abort();
    // A read moves to the latest committed state, as a new read would see it.
    void renew();

private:
    friend class Store;
    friend class Box;
    friend struct QueryRunner;
    friend TxnImpl &txnImpl(Transaction &txn);
    explicit Transaction(std::unique_ptr<TxnImpl> impl);
    // Ends the transaction: a write is rolled back, a read goes back to its store for reuse.
    void release() noexcept;
    std::unique_ptr<TxnImpl> impl_;
};

class Box {
public:
    Box(StoreImpl *store, uint32_t entityIndex) : store_(store), entityIndex_(entityIndex) {}

    const EntityModel &entity() const;
    Store &store() const;

    // Puts one record (see the header comment for ids); writes the id into the record's slot 0
    // and gives it.
    uint64_t put(Transaction &txn, std::span<uint8_t> record);
    std::optional<RecordView> get(Transaction &txn, uint64_t id) const;
    // One entry per id, in the order given; nullopt where no row has that id.
    std::vector<std::optional<RecordView>> getMany(Transaction &txn, std::span<const uint64_t> ids) const;
    bool contains(Transaction &txn, uint64_t id) const;
    // fn(id, record) in id order; return false to stop.
    void visitAll(Transaction &txn, const std::function<bool(uint64_t, const RecordView &)> &fn) const;
    std::vector<uint64_t> allIds(Transaction &txn) const;
    uint64_t count(Transaction &txn) const;
    bool remove(Transaction &txn, uint64_t id);
    uint64_t removeMany(Transaction &txn, std::span<const uint64_t> ids);
    uint64_t removeAll(Transaction &txn);

    // The ids of this entity's rows whose relation property points at targetId, ascending.
    std::vector<uint64_t> getBacklinkIds(Transaction &txn, obx_schema_id propertyId, uint64_t targetId) const;

    // Standalone to-many relations of this entity (the source side). Adding a link that
    // exists, or removing one that does not, changes nothing.
    void relationPut(Transaction &txn, obx_schema_id relationId, uint64_t sourceId, uint64_t targetId);
    void relationRemove(Transaction &txn, obx_schema_id relationId, uint64_t sourceId, uint64_t targetId);
    void relationRemoveAll(Transaction &txn, obx_schema_id relationId, uint64_t sourceId);
    // Targets in the order they were added.
    std::vector<uint64_t> relationTargetIds(Transaction &txn, obx_schema_id relationId,
                                            uint64_t sourceId) const;
    // Sources linking to targetId through this relation, ascending.
    std::vector<uint64_t> relationSourceIds(Transaction &txn, obx_schema_id relationId,
                                            uint64_t targetId) const;

    Query query(Condition condition = Condition()) const { return Query(*this, std::move(condition)); }

    // Convenience forms in a transaction of their own.
    uint64_t put(std::span<uint8_t> record);
    uint64_t count() const;
    bool remove(uint64_t id);

private:
    friend struct QueryRunner;
    friend class Query;
    StoreImpl *store_;
    uint32_t entityIndex_;
};

class Store {
public:
    static std::unique_ptr<Store> open(StoreOptions options);
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    const StoreModel &model() const;
    const std::string &directory() const;

    Box &box(obx_schema_id entityId);
    Box &box(std::string_view entityName);

    Transaction beginRead();
    Transaction beginWrite();

    template <class Fn>
    auto read(Fn &&fn) {
        Transaction txn = beginRead();
        return fn(txn);
    }
    // Commits when fn returns normally; rolls back when it throws.
    template <class Fn>
    auto write(Fn &&fn) {
        Transaction txn = beginWrite();
        if constexpr (std::is_void_v<decltype(fn(txn))>) {
            fn(txn);
            txn.commit();
        } else {
            auto result = fn(txn);
            txn.commit();
            return result;
        }
    }

    // The store's builder, reset for the next record.
    RecordBuilder &builder();

    // Called after every committed transaction that changed the entity's rows or links. An
    // exception from a callback is reported on stderr and does not undo the commit.
    uint64_t observe(obx_schema_id entityId, std::function<void()> callback);
    void unobserve(uint64_t token);

    // The bytes the column caches' ids and values hold now: at most StoreOptions::columnCacheBytes
    // after a query (the commits that follow may add their rows).
    size_t columnCacheBytes() const;

    StoreImpl *impl() const { return impl_.get(); }

private:
    explicit Store(std::unique_ptr<StoreImpl> impl);
    std::unique_ptr<StoreImpl> impl_;
};

// The ids of the rows of `sourceBox` whose relation property points at `id` (Box::getBacklinkIds).
inline std::vector<uint64_t> obx_box_get_backlink_ids(const Box &sourceBox, Transaction &txn,
                                                      obx_schema_id propertyId, uint64_t id) {
    return sourceBox.getBacklinkIds(txn, propertyId, id);
}

// The 32-bit and 64-bit hashes of the hash indexes.
uint32_t indexHash32(std::string_view text);
uint64_t indexHash64(std::string_view text);

}  // namespace kelvaro::store
