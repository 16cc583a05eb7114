#pragma once
// Inner state shared by the store and its query runner.

#include <lmdb.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/store/store.h"

namespace kelvaro::store {

enum class IndexKind { Value, Hash32, Hash64 };

inline constexpr size_t kTextKeyPrefix = 24;
inline constexpr size_t kMaxIndexKey = kTextKeyPrefix + 8;

struct IndexInfo {
    const PropertyModel *property = nullptr;
    MDB_dbi dbi = 0;
    IndexKind kind = IndexKind::Value;
    bool unique = false;
    bool skipZero = false;
    const ExtraIndexModel *extra = nullptr;  // set for an extra value index
};

// A substring index (text_index.h): the rows that may hold a text in one of its properties.
struct TextIndexInfo {
    const ExtraIndexModel *model = nullptr;
    MDB_dbi dbi = 0;
    bool covers(obx_schema_id propertyId) const {
        return std::find(model->properties.begin(), model->properties.end(), propertyId) !=
               model->properties.end();
    }
};

struct RelationInfo {
    const RelationModel *model = nullptr;
    uint32_t sourceEntity = 0;  // index into StoreImpl::entities
    uint32_t targetEntity = 0;
    MDB_dbi dbi = 0;
};

// The cache rows of one column that satisfy one test: one integer, one list element, no value,
// a range of numbers, or a text holding a given text. One bit per row, made by a query and kept
// in step with every change of the column (a row put anew, inserted or removed moves the bits
// after it); the bits past the last row are clear. Code of their own: row_marks.cpp.
struct RowMark {
    enum class Kind : uint8_t { Int, Element, Null, IntRange, RealRange, Contains };
    Kind kind = Kind::Int;
    int64_t value = 0;
    int64_t high = 0;  // IntRange: value..high, both included
    // RealRange: the comparison and its operands, as the condition gives them.
    uint8_t realOp = 0;
    double real1 = 0, real2 = 0;
    std::string text;
    std::vector<uint64_t> bits;
    uint64_t lastUse = 0;

    bool test(size_t row) const { return (bits[row >> 6] >> (row & 63)) & 1; }
    void assign(size_t row, bool on) {
        const uint64_t bit = uint64_t(1) << (row & 63);
        if (on)
            bits[row >> 6] |= bit;
        else
            bits[row >> 6] &= ~bit;
    }
    bool sameTest(const RowMark &other) const {
        return kind == other.kind && value == other.value && high == other.high && realOp == other.realOp &&
               real1 == other.real1 && real2 == other.real2 && text == other.text;
    }
};

// Bit vectors of n bits: one bit put in at `row` or taken out there, the later bits moved.
void insertBit(std::vector<uint64_t> &bits, size_t n, size_t row, bool on);
void eraseBit(std::vector<uint64_t> &bits, size_t n, size_t row);

// One property's values for every row of an entity, aligned with ColumnCache::ids. Kept compact,
// for a box of a million rows holds many: whole numbers in the fewest bytes that hold every value
// of the column, lists as one text per row.
struct Column {
    PropertyType type = PropertyType::Long;
    std::vector<uint8_t> present;
    std::vector<double> reals;
    // String: every row's bytes in one arena (no allocation per row); an update appends and
    // leaves the old bytes as garbage until the arena is packed. StringVector: a row's elements
    // as its text, each as its length (one byte, or 255 and four bytes) then its bytes.
    std::string arena;
    std::vector<uint32_t> textStart;
    std::vector<uint32_t> textLength;
    size_t garbage = 0;
    // Derived from the values above; filled by queries, which only read the rest.
    mutable std::vector<RowMark> marks;
    mutable uint64_t markClock = 0;
    mutable int8_t fewValues = -1;  // whether an integer column holds few distinct values; -1 unknown
    // Ranges and searched texts asked once, by the query that asked: one gets a mark when
    // another query asks it again (a range or a search typed once makes none).
    mutable std::vector<std::pair<RowMark, uint64_t>> asks;
    // Every integer value lies in [lowest, highest] (bounds only: a removal leaves them).
    int64_t lowest = INT64_MAX, highest = INT64_MIN;
    uint64_t lastUse = 0;           // the cache's clock when a query last asked for the column

    size_t rowCount() const { return present.size(); }
    bool matches(const RowMark &mark, size_t row) const;
    // The mark for one test (kind and operands set, no bits), made when there is none.
    const RowMark &mark(const RowMark &test) const;
    const RowMark &mark(RowMark::Kind kind, int64_t value, std::string_view text) const;
    // Keeps a mark whose bits the caller made (a quicker way to the same bits than row by row).
    const RowMark &keepMark(RowMark &&made) const;
    const RowMark *findMark(const RowMark &test) const;
    const RowMark *findMark(RowMark::Kind kind, int64_t value, std::string_view text) const;
    // Whether a range or a search has, or may now be given, a mark; `asker` tells one query from another.
    bool markableOnSecondAsk(const RowMark &test, uint64_t asker) const;
    void dropMarks() const {
        marks.clear();
        asks.clear();
        fewValues = -1;
    }
    // The marks of a row put in before `row` or taken out at it (the column has not changed yet).
    void marksInsertRow(size_t row) const;
    void marksEraseRow(size_t row) const;

    void clear();
    void resizeFor(size_t n);
    void set(size_t row, const RecordView &rec, obx_schema_id propertyId);
    void insertRow(size_t row, const RecordView *rec, obx_schema_id propertyId);
    void eraseRow(size_t row);
    void appendColumn(Column &&other);
    // Gives back what growing left unused.
    void shrink();
    // The bytes the column's values hold (its marks, bounded on their own, left out).
    size_t bytes() const;
    std::string_view text(size_t row) const { return {arena.data() + textStart[row], textLength[row]}; }

    // Long, Relation, Bool (0 / 1).
    int64_t intAt(size_t row) const {
        switch (intWidth_) {
            case 1: return i8_[row];
            case 2: return i16_[row];
            case 4: return i32_[row];
            default: return i64_[row];
        }
    }
    // Calls f with the values as an array of their width (int8_t … int64_t).
    template <class F>
    decltype(auto) withInts(F &&f) const {
        switch (intWidth_) {
            case 1: return f(i8_.data());
            case 2: return f(i16_.data());
            case 4: return f(i32_.data());
            default: return f(i64_.data());
        }
    }

    // StringVector: whether a row's list holds the text.
    bool hasElement(size_t row, std::string_view element) const;

private:
    void setText(size_t row, std::string_view v);
    void setInt(size_t row, int64_t v);
    void widenTo(uint8_t width);
    bool isInt() const {
        return type != PropertyType::Double && type != PropertyType::String && type != PropertyType::StringVector;
    }

    uint8_t intWidth_ = 1;
    std::vector<int8_t> i8_;
    std::vector<int16_t> i16_;
    std::vector<int32_t> i32_;
    std::vector<int64_t> i64_;
};

// A text search over a String column the cache does not hold (more than its budget allows):
// the rows whose text holds mark.text, found in their records, and kept in step with the rows
// as a column's marks are. Code of its own: search_marks.cpp.
struct SearchMark {
    obx_schema_id property = 0;
    RowMark mark;
};

// The rows of one entity as of one committed LMDB transaction, kept in memory for scans.
struct ColumnCache {
    bool valid = false;
    uint64_t txnId = 0;
    std::vector<uint64_t> ids;  // ascending
    std::unordered_map<obx_schema_id, Column> columns;
    // Rows sorted by one integer column, ascending: rows without a value first, ties in row
    // order. Made by an ordered query with a limit, kept in step by small commits.
    mutable std::unordered_map<obx_schema_id, std::vector<uint32_t>> orders;
    // Searches of columns left out; a list, so a mark stays where it is while others come and go.
    mutable std::list<SearchMark> searches;
    mutable uint64_t searchClock = 0;

    const RowMark *findSearch(obx_schema_id property, std::string_view text) const;
    // Keeps a search's mark (its bits made by the caller), making room among the least used.
    const RowMark &keepSearch(obx_schema_id property, RowMark &&made) const;
    // A commit's change of row `row`, applied to the searches before it is applied to ids.
    void searchesEraseRow(size_t row);
    void searchesInsertRow(size_t row, const RecordView &rec);
    void searchesSetRow(size_t row, const RecordView &rec);

    // The bytes of the ids and the columns' values; marks and sorted rows, derived and bounded
    // on their own, left out.
    size_t bytes() const {
        size_t n = ids.capacity() * sizeof(uint64_t);
        for (const auto &[pid, col] : columns) n += col.bytes();
        return n;
    }

    void drop() {
        valid = false;
        ids.clear();
        ids.shrink_to_fit();
        columns.clear();
        orders.clear();
        searches.clear();
    }
};

struct Change;
// Before a commit's changes are applied to a cache: drops its marks when so many rows come in or
// go out before its last row that moving every mark's bits would cost more than making them anew.
void dropMarksBeforeManyMoves(ColumnCache &cache, const std::vector<Change> &changes, uint32_t entity);

// The order of ColumnCache::orders over an integer column.
inline bool orderLess(const Column &col, uint32_t a, uint32_t b) {
    if (col.present[a] != col.present[b]) return col.present[a] < col.present[b];
    if (col.present[a] && col.intAt(a) != col.intAt(b)) return col.intAt(a) < col.intAt(b);
    return a < b;
}
inline bool orderTie(const Column &col, uint32_t a, uint32_t b) {
    return col.present[a] == col.present[b] && (!col.present[a] || col.intAt(a) == col.intAt(b));
}
inline void orderInsert(std::vector<uint32_t> &order, const Column &col, uint32_t row) {
    auto at = std::lower_bound(order.begin(), order.end(), row,
                               [&](uint32_t a, uint32_t b) { return orderLess(col, a, b); });
    order.insert(at, row);
}

struct EntityInfo {
    const EntityModel *model = nullptr;
    MDB_dbi dbi = 0;
    obx_schema_id idProperty = 0;
    bool selfAssignable = false;
    uint64_t sequence = 0;  // last id given, as committed
    std::vector<IndexInfo> indexes;
    std::vector<int> indexOfProperty;  // by property id, -1 when none
    std::vector<uint8_t> fieldChecks;  // by property id: what a put checks (RecordView::checkFields)
    std::vector<uint32_t> outgoing;    // relations (indexes into StoreImpl::relations) with this source
    std::vector<uint32_t> incoming;    // relations with this target
    std::vector<TextIndexInfo> textIndexes;
    ColumnCache cache;
    // Queries since the cache was last filled that read dozens of rows one by one through the
    // indexes: a box read so again and again is better served by its cache.
    uint32_t rowReadsByIndex = 0;

    const TextIndexInfo *textIndexFor(obx_schema_id propertyId) const {
        for (const auto &ix : textIndexes) {
            if (ix.covers(propertyId)) return &ix;
        }
        return nullptr;
    }

    const IndexInfo *indexFor(obx_schema_id propertyId) const {
        if (propertyId >= indexOfProperty.size() || indexOfProperty[propertyId] < 0) return nullptr;
        return &indexes[indexOfProperty[propertyId]];
    }
};

struct Change {
    enum class Kind { Put, Remove, Reset } kind;
    uint32_t entity;
    uint64_t id;
    std::string bytes;
};

struct TxnImpl {
    StoreImpl *store = nullptr;
    MDB_txn *txn = nullptr;
    bool write = false;
    uint64_t txnId = 0;
    std::map<uint32_t, uint64_t> sequences;  // entity → last id given in this txn
    std::map<uint32_t, bool> touched;        // entity → whether its changes are being recorded
    std::vector<Change> changes;
    // A write's cursors for its puts, by table: a cursor that stays where the last put went
    // finds the next key of the same page without a search from the root. LMDB frees them
    // when the transaction ends.
    std::vector<MDB_cursor *> putCursors;
    std::map<uint32_t, std::vector<uint64_t>> textChunks;  // entity → chunks its puts and removals touched
    ~TxnImpl();
    void end();
};

struct StoreImpl {
    Store *owner = nullptr;
    std::string directory;
    std::string canonicalFolder;
    ModelPtr modelHolder;
    const StoreModel *model = nullptr;
    MDB_env *env = nullptr;
    MDB_dbi meta = 0;
    std::vector<EntityInfo> entities;
    std::vector<RelationInfo> relations;
    std::vector<Box> boxes;
    TxnImpl *activeWrite = nullptr;
    // Ended read transactions, reset: the next read renews one instead of beginning anew, which
    // keeps its reader slot and its allocation (MDB_NOTLS lets any thread renew it).
    // A few are enough for the reads open at once; each kept one holds a reader slot.
    static constexpr size_t kIdleReads = 4;
    std::vector<std::unique_ptr<TxnImpl>> idleReads;
    // The latest ended read, not reset: while nothing has been committed since, the next read
    // takes it as it is. Reset before a write, so that it never keeps the write's freed pages.
    std::unique_ptr<TxnImpl> liveRead;
    RecordBuilder builder;
    size_t columnCacheBytes = 0;
    uint64_t cacheClock = 0;  // one tick per query run: the columns a run asked for are not given up during it
    uint64_t nextObserver = 1;
    std::map<uint64_t, std::pair<obx_schema_id, std::function<void()>>> observers;

    ~StoreImpl();
    // Ends a read transaction, keeping it for the next read when there is room.
    void endRead(std::unique_ptr<TxnImpl> txn);
    // Keeps a read for renewal, reset (destroyed when there is no room).
    void keepReset(std::unique_ptr<TxnImpl> txn);
    EntityInfo &entityById(obx_schema_id id);
    int entityIndex(obx_schema_id id) const;
    const RelationInfo &relation(uint32_t entityIndex, obx_schema_id relationId) const;

    // Makes the cache of an entity current for a read transaction's snapshot and makes sure
    // the listed columns are in it. False when the cache cannot serve this transaction.
    bool prepareCache(TxnImpl &txn, uint32_t entity, const std::vector<obx_schema_id> &properties);
    // The bytes all column caches hold.
    size_t cacheBytes() const;
    // Makes room for `need` more bytes of entity e's cache by giving up the columns that went
    // unused longest (none of this run's); false, giving up nothing, when even that is too little.
    bool roomInCache(uint32_t e, size_t need);
};

[[noreturn]] void throwMdb(int rc, const std::string &what);
inline void checkMdb(int rc, const char *what) {
    if (rc != MDB_SUCCESS) throwMdb(rc, what);
}

inline void putBigEndian64(uint8_t *p, uint64_t v) {
    for (int i = 7; i >= 0; --i) {
        p[i] = uint8_t(v);
        v >>= 8;
    }
}
inline uint64_t getBigEndian64(const uint8_t *p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

// Indexes are LMDB sub-databases with sorted duplicates: the key is the encoded value (1 byte
// for Bool, 8 for Long / Relation / Double), each duplicate one row's 8-byte big-endian id.
// A String key is the text's first kTextKeyPrefix bytes followed by the 4- or 8-byte hash of
// the whole text: lookups stay hash lookups (a hit is compared with the stored text), while
// ids that grow with time (server ids) land next to each other instead of all over the index. False when the
// row has no entry (value missing, or zero in a zero-skipping index).
bool indexKey(const IndexInfo &index, const RecordView &rec, uint8_t *key, size_t &length);
// The key of one value, as lookups give it.
size_t indexPrefixForInt(const IndexInfo &index, int64_t value, uint8_t *key);
size_t indexPrefixForText(const IndexInfo &index, std::string_view text, uint8_t *key);

std::optional<RecordView> getRecord(TxnImpl &txn, const EntityInfo &entity, uint64_t id);
TxnImpl &txnImpl(Transaction &txn);

}  // namespace kelvaro::store
