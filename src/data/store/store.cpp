/*
 * Keeps typed records in an LMDB environment and holds columns of them in memory for queries.
 * Store::open compares the model with the stored one, opens the tables of entities, indexes and
 * relations and fills new indexes, all in one write transaction. Box methods change rows together
 * with their index entries and links and note the changes in the transaction; Transaction::commit
 * writes id sequences and text indexes, commits, replays the noted changes into the column caches
 * and calls the observers. Ended read transactions return to a small pool for reuse. prepareCache
 * loads columns for one snapshot, and roomInCache evicts the coldest ones to stay within a byte
 * limit.
 */
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "data/store/store_internal.h"
#include "data/store/text_index.h"

namespace kelvaro::store {

// ---- errors, hashes, keys ---------------------------------------------------------------------

void throwMdb(int rc, const std::string &what) {
    // Codes without a case below, system errors among them, count as a general storage error; the
    // message still carries LMDB's own text.
    obx_err code = OBX_ERROR_STORAGE_GENERAL;
    switch (rc) {
        case MDB_MAP_FULL:
            code = OBX_ERROR_DB_FULL;
            break;
        case MDB_READERS_FULL:
            code = OBX_ERROR_MAX_READERS_EXCEEDED;
            break;
        case MDB_CORRUPTED:
        case MDB_PAGE_NOTFOUND:
        case MDB_INVALID:
            code = OBX_ERROR_FILE_CORRUPT;
            break;
        default:
            break;
    }
    // LMDB's own codes are negative; a positive one is the system's error number.
    throw StoreError(code, what + ": " + mdb_strerror(rc), rc > 0 ? rc : 0);
}

// Tells a full disk, a used-up quota and a file size limit from other failures. throwMdb passes 0
// for LMDB's own codes, so a full map is not counted here; that one is OBX_ERROR_DB_FULL.
bool StoreError::noRoomOnDisk() const noexcept {
    return systemError_ == ENOSPC || systemError_ == EDQUOT || systemError_ == EFBIG;
}

// An FNV-1a loop followed by a finishing mix. The result is written into index keys, and a filled
// index is not rebuilt at the next opening, so a change to this function would leave stored
// entries that no look-up finds.
uint64_t indexHash64(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Taken as unsigned char, so a byte above 127 is not sign-extended over the upper bits of h.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // Final mix so both halves depend on every byte.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

uint32_t indexHash32(std::string_view text) {
    return uint32_t(indexHash64(text) >> 32);
}

namespace {

// The highest byte goes first, so that LMDB's byte-wise comparison of keys gives number order: 1
// is 00 00 00 01 and 256 is 00 00 01 00.
void putBigEndian32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Flips the sign bit so that negative numbers sort below positive ones as unsigned bytes: -1
// becomes 7FFF...FF, 0 becomes 8000...00 and 1 becomes 8000...01.
uint64_t orderedInt(int64_t v) {
    return uint64_t(v) ^ (uint64_t(1) << 63);
}

uint64_t orderedReal(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    // A negative number has all its bits inverted, because a larger magnitude has to sort lower; a
    // positive one only gets the top bit set. So -2.0 gives 3FFF..., -1.0 gives 400F..., 0.0 gives
    // 8000... and 1.0 gives BFF0..., in ascending order.
    return (bits & (uint64_t(1) << 63)) ? ~bits : bits ^ (uint64_t(1) << 63);
}

// Wraps bytes without copying them, so the buffer has to outlive the LMDB call. The cast is there
// because MDB_val has no const pointer, though keys and values passed in are only read.
MDB_val val(const void *data, size_t size) {
    return MDB_val{size, const_cast<void *>(data)};
}

// A view into LMDB's mapped page: it holds until the transaction ends or, in a write transaction,
// until the next write.
std::span<const uint8_t> bytesOf(const MDB_val &v) {
    return {static_cast<const uint8_t *>(v.mv_data), v.mv_size};
}

// Closes the cursor on every way out of a scope, exceptions included. In a write transaction it
// has to go before the transaction ends, since LMDB closes that transaction's cursors itself.
struct Cursor {
    MDB_cursor *c = nullptr;
    Cursor(MDB_txn *txn, MDB_dbi dbi) { checkMdb(mdb_cursor_open(txn, dbi, &c), "open cursor"); }
    ~Cursor() { mdb_cursor_close(c); }
    int get(MDB_val &k, MDB_val &v, MDB_cursor_op op) { return mdb_cursor_get(c, &k, &v, op); }
};

bool hasPrefix(const MDB_val &k, const uint8_t *prefix, size_t n) {
    return k.mv_size >= n && std::memcmp(k.mv_data, prefix, n) == 0;
}

}  // namespace

// Builds the key that indexKey makes for a record holding this value; both have to stay alike or
// look-ups miss. The buffer needs 8 bytes, though a Bool uses one.
size_t indexPrefixForInt(const IndexInfo &index, int64_t value, uint8_t *key) {
    switch (index.property->type) {
        case PropertyType::Bool:
            key[0] = value ? 1 : 0;
            return 1;
        case PropertyType::Double:
            putBigEndian64(key, orderedReal(double(value)));
            return 8;
        default:
            putBigEndian64(key, orderedInt(value));
            return 8;
    }
}

size_t indexPrefixForText(const IndexInfo &index, std::string_view text, uint8_t *key) {
    // The key starts with up to kTextKeyPrefix bytes of the text, which keeps it within a fixed
    // length and roughly in text order. The hash behind it covers the whole text, so long texts
    // with the same beginning still get different keys, save for a hash collision.
    const size_t n = std::min(text.size(), kTextKeyPrefix);
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(key, text.data(), n);
    if (index.kind == IndexKind::Hash64) {
        putBigEndian64(key + n, indexHash64(text));
        return n + 8;
    }
    putBigEndian32(key + n, indexHash32(text));
    return n + 4;
}

// Gives false when the record has no entry in this index: the field is missing, or it is zero and
// the index skips zeros. The filling in Store::open, Box::put and Box::remove all rely on it,
// since an old entry is found again only by building the same bytes from the old record.
bool indexKey(const IndexInfo &index, const RecordView &rec, uint8_t *key, size_t &length) {
    const obx_schema_id pid = index.property->id.id;
    size_t n = 0;
    switch (index.property->type) {
        case PropertyType::Bool: {
            auto v = rec.getBool(pid);
            if (!v || (index.skipZero && !*v)) return false;
            key[0] = *v ? 1 : 0;
            n = 1;
            break;
        }
        case PropertyType::Double: {
            auto v = rec.getDouble(pid);
            if (!v || (index.skipZero && *v == 0.0)) return false;
            putBigEndian64(key, orderedReal(*v));
            n = 8;
            break;
        }
        case PropertyType::String: {
            auto v = rec.getStringView(pid);
            if (!v) return false;
            // skipZero does not apply to texts, so an empty text gets an entry too.
            n = indexPrefixForText(index, *v, key);
            break;
        }
        case PropertyType::Long:
        case PropertyType::Relation: {
            auto v = rec.getLong(pid);
            if (!v || (index.skipZero && *v == 0)) return false;
            putBigEndian64(key, orderedInt(*v));
            n = 8;
            break;
        }
        case PropertyType::StringVector:
            return false;
    }
    // length is written only on success; after false neither it nor the key may be used.
    length = n;
    return true;
}

// ---- columns ----------------------------------------------------------------------------------

void Column::clear() {
    // Empties the rows but leaves type alone, so that puts following a Reset in the same commit
    // can fill the column again.
    present.clear();
    i8_.clear();
    i16_.clear();
    i32_.clear();
    i64_.clear();
    intWidth_ = 1;
    reals.clear();
    arena.clear();
    textStart.clear();
    textLength.clear();
    garbage = 0;
    // The empty range: whatever value comes first replaces both bounds.
    lowest = INT64_MAX;
    highest = INT64_MIN;
    dropMarks();
}

namespace {

// A list's elements as one text: each its length (one byte, or 255 and four bytes), then its bytes.
void appendElement(std::string &out, std::string_view element) {
    // The element "ab" becomes the byte 2 and two letters, and one of 300 bytes becomes 255, four
    // length bytes and its text. An empty element is a single zero byte, so it still counts as an
    // element.
    if (element.size() < 255) {
        out += char(uint8_t(element.size()));
    } else {
        const uint32_t n = uint32_t(element.size());
        out += char(uint8_t(255));
        // Copied in the machine's own byte order, which is enough because the encoding stays in
        // memory and anyElement reads it back the same way.
        out.append(reinterpret_cast<const char *>(&n), 4);
    }
    out.append(element);
}

// Calls f with each element of an encoded list until f gives true; whether one did.
template <class F>
bool anyElement(std::string_view list, F &&f) {
    // The list has to be whole, as appendElement wrote it, because the lengths are followed as
    // they stand.
    size_t at = 0;
    while (at < list.size()) {
        // Read as uint8_t, since char may be signed and a length such as 200 would then come out
        // negative.
        size_t n = uint8_t(list[at++]);
        if (n == 255) {
            uint32_t wide;
            std::memcpy(&wide, list.data() + at, 4);
            at += 4;
            n = wide;
        }
        if (f(list.substr(at, n))) return true;
        at += n;
    }
    return false;
}

// Gives the width in bytes. The ranges are signed, so 127 fits in one byte but 200 already needs
// two.
uint8_t widthFor(int64_t v) {
    if (v >= INT8_MIN && v <= INT8_MAX) return 1;
    if (v >= INT16_MIN && v <= INT16_MAX) return 2;
    if (v >= INT32_MIN && v <= INT32_MAX) return 4;
    return 8;
}

template <class To, class From>
void convertInto(std::vector<To> &to, std::vector<From> &from) {
    to.assign(from.begin(), from.end());
    // clear() alone would keep the old vector's memory, and the point of narrow columns is to hold
    // less of it.
    from.clear();
    from.shrink_to_fit();
}

}  // namespace

bool Column::hasElement(size_t row, std::string_view element) const {
    // The comparison is with whole elements, so "ab" is not found in a list that holds only "abc".
    return present[row] && anyElement(text(row), [&](std::string_view s) { return s == element; });
}

// An integer column keeps its values in one of four vectors, named by intWidth_. A wider value
// moves all rows to a wider vector; there is no way back to a narrower one except clear().
void Column::widenTo(uint8_t width) {
    if (width <= intWidth_) return;
    switch (width) {
        case 2:
            // The source can only be i8_ here, because width is greater than intWidth_.
            convertInto(i16_, i8_);
            break;
        case 4:
            if (intWidth_ == 1) convertInto(i32_, i8_);
            else convertInto(i32_, i16_);
            break;
        default:
            if (intWidth_ == 1) convertInto(i64_, i8_);
            else if (intWidth_ == 2) convertInto(i64_, i16_);
            else convertInto(i64_, i32_);
            break;
    }
    intWidth_ = width;
}

void Column::setInt(size_t row, int64_t v) {
    // Widening comes first, so the switch already sees the new width. When 300 arrives in a
    // one-byte column, all rows move to i16_ and then this one is written.
    widenTo(widthFor(v));
    switch (intWidth_) {
        case 1: i8_[row] = int8_t(v); break;
        case 2: i16_[row] = int16_t(v); break;
        case 4: i32_[row] = int32_t(v); break;
        default: i64_[row] = v; break;
    }
}

void Column::resizeFor(size_t n) {
    // The marks describe the old rows, so they go before the row count changes.
    dropMarks();
    present.resize(n);
    switch (type) {
        case PropertyType::Double:
            reals.resize(n);
            break;
        case PropertyType::String:
        case PropertyType::StringVector:
            textStart.resize(n);
            textLength.resize(n);
            break;
        default:
            switch (intWidth_) {
                case 1: i8_.resize(n); break;
                case 2: i16_.resize(n); break;
                case 4: i32_.resize(n); break;
                default: i64_.resize(n); break;
            }
            break;
    }
}

void Column::set(size_t row, const RecordView &rec, obx_schema_id pid) {
    // Writes into a row that is already there; insertRow makes the room first. A missing number
    // leaves its old slot as it was, so present decides whether a slot counts.
    bool has = false;
    switch (type) {
        case PropertyType::Bool:
            if (auto v = rec.getBool(pid)) has = true, setInt(row, *v ? 1 : 0);
            break;
        case PropertyType::Double:
            if (auto v = rec.getDouble(pid)) has = true, reals[row] = *v;
            break;
        case PropertyType::String:
            if (auto v = rec.getStringView(pid)) {
                has = true;
                setText(row, *v);
            } else {
                // A missing text is stored as empty, which hands the bytes of the row's former
                // text over to garbage.
                setText(row, {});
            }
            break;
        case PropertyType::StringVector: {
            // One buffer per thread: the scan fills columns on several.
            thread_local std::string list;
            // Clearing keeps the buffer's capacity for the next record.
            list.clear();
            has = rec.forEachString(pid, [&](std::string_view s) { appendElement(list, s); });
            setText(row, list);
            break;
        }
        default:
            if (auto v = rec.getLong(pid)) has = true, setInt(row, *v);
            break;
    }
    if (has && row < present.size() && type != PropertyType::Double && type != PropertyType::String &&
        type != PropertyType::StringVector) {
        // The bounds only widen here: replacing or erasing the row with the highest value leaves
        // highest alone. They therefore enclose the values but need not be reached by one.
        lowest = std::min(lowest, intAt(row));
        highest = std::max(highest, intAt(row));
    }
    present[row] = has ? 1 : 0;
    // Comes after the value and present are written, because matches looks at the row as it now
    // stands.
    for (auto &m : marks) m.assign(row, matches(m, row));
    if (fewValues == 1) fewValues = -1;  // a new value may make them many
}

// Texts lie in one arena, each row naming its start and length, and garbage counts the arena bytes
// no row uses. A text that does not fit its old place is appended at the end. v must not point
// into this arena, because packing replaces the buffer.
void Column::setText(size_t row, std::string_view v) {
    const uint32_t old = textLength[row];
    // The old text is counted as unused in full, and the part reused is taken off again: 10 old
    // bytes replaced by 4 add 10, then subtract 4, leaving 6.
    garbage += old;
    if (v.size() <= old) {
        // Fits where the old text was.
        if (!v.empty()) std::memcpy(arena.data() + textStart[row], v.data(), v.size());
        garbage -= v.size();
        textLength[row] = uint32_t(v.size());
        return;
    }
    // Packing copies the whole arena, so it waits until more than half of it is unused and that
    // part exceeds 1 MiB. Small columns are not copied over and over for a few bytes.
    if (garbage > arena.size() / 2 && garbage > (1u << 20)) {
        // Pack: copy the live texts into a fresh arena.
        std::string packed;
        packed.reserve(arena.size() - garbage + v.size());
        for (size_t r = 0; r < textStart.size(); ++r) {
            // This row's old text is already counted as garbage, and its start and length are set
            // anew below.
            if (r == row) continue;
            const uint32_t start = uint32_t(packed.size());
            packed.append(arena, textStart[r], textLength[r]);
            textStart[r] = start;
        }
        arena.swap(packed);
        garbage = 0;
    }
    // Starts are 32-bit offsets, so an arena beyond 4 GiB could not be addressed.
    if (arena.size() + v.size() > UINT32_MAX) throw StoreError(OBX_ERROR_ALLOCATION, "text cache too large");
    // Read before the append, when the arena's end is still the place where the new text will
    // begin.
    textStart[row] = uint32_t(arena.size());
    textLength[row] = uint32_t(v.size());
    arena.append(v.data(), v.size());
}

// Rows from this one on move up by one in every vector that the column's type uses. The new slot
// starts as absent and zero, and set() then fills it when there is a record.
void Column::insertRow(size_t row, const RecordView *rec, obx_schema_id pid) {
    marksInsertRow(row);
    present.insert(present.begin() + row, 0);
    switch (type) {
        case PropertyType::Double:
            reals.insert(reals.begin() + row, 0.0);
            break;
        case PropertyType::String:
        case PropertyType::StringVector:
            textStart.insert(textStart.begin() + row, 0);
            // With a length of 0, setText counts nothing as freed and appends a text that is not
            // empty.
            textLength.insert(textLength.begin() + row, 0);
            break;
        default:
            switch (intWidth_) {
                case 1: i8_.insert(i8_.begin() + row, 0); break;
                case 2: i16_.insert(i16_.begin() + row, 0); break;
                case 4: i32_.insert(i32_.begin() + row, 0); break;
                default: i64_.insert(i64_.begin() + row, 0); break;
            }
            break;
    }
    if (rec) {
        set(row, *rec, pid);
    } else {
        // The row stays absent, but each mark still needs a bit that says how it answers for such
        // a row.
        for (auto &m : marks) m.assign(row, matches(m, row));
    }
}

void Column::eraseRow(size_t row) {
    marksEraseRow(row);
    present.erase(present.begin() + row);
    switch (type) {
        case PropertyType::Double:
            reals.erase(reals.begin() + row);
            break;
        case PropertyType::String:
        case PropertyType::StringVector:
            // The text itself stays in the arena until it is packed, so its length is counted
            // before the entry is erased.
            garbage += textLength[row];
            textStart.erase(textStart.begin() + row);
            textLength.erase(textLength.begin() + row);
            break;
        default:
            switch (intWidth_) {
                case 1: i8_.erase(i8_.begin() + row); break;
                case 2: i16_.erase(i16_.begin() + row); break;
                case 4: i32_.erase(i32_.begin() + row); break;
                default: i64_.erase(i64_.begin() + row); break;
            }
            break;
    }
}

// Joins the parts of a parallel scan. The other column's rows go behind this one's, so parts have
// to be appended in ascending id order for rows to match the joined ids.
void Column::appendColumn(Column &&other) {
    dropMarks();
    lowest = std::min(lowest, other.lowest);
    highest = std::max(highest, other.highest);
    present.insert(present.end(), other.present.begin(), other.present.end());
    reals.insert(reals.end(), other.reals.begin(), other.reals.end());
    if (isInt()) {
        // Brings both sides to the wider width. With 2 bytes here and 4 there, this side moves to
        // i32_ and the other stays; afterwards only one of the four inserts has anything to copy.
        widenTo(other.intWidth_);
        other.widenTo(intWidth_);
        i8_.insert(i8_.end(), other.i8_.begin(), other.i8_.end());
        i16_.insert(i16_.end(), other.i16_.begin(), other.i16_.end());
        i32_.insert(i32_.end(), other.i32_.begin(), other.i32_.end());
        i64_.insert(i64_.end(), other.i64_.begin(), other.i64_.end());
    }
    if (!other.textStart.empty()) {
        if (arena.size() + other.arena.size() > UINT32_MAX) {
            throw StoreError(OBX_ERROR_ALLOCATION, "text cache too large");
        }
        // The other's starts count from its own arena and are moved by this one's length, taken
        // before the append: behind 1000 bytes, start 20 becomes 1020.
        const uint32_t shift = uint32_t(arena.size());
        arena += other.arena;
        textStart.reserve(textStart.size() + other.textStart.size());
        for (uint32_t start : other.textStart) textStart.push_back(start + shift);
        textLength.insert(textLength.end(), other.textLength.begin(), other.textLength.end());
        garbage += other.garbage;
    }
}

// bytes() counts capacity, so a column is shrunk before it is measured or kept; spare room from
// growing would otherwise be charged to the cache.
void Column::shrink() {
    present.shrink_to_fit();
    reals.shrink_to_fit();
    arena.shrink_to_fit();
    textStart.shrink_to_fit();
    textLength.shrink_to_fit();
    i8_.shrink_to_fit();
    i16_.shrink_to_fit();
    i32_.shrink_to_fit();
    i64_.shrink_to_fit();
}

size_t Column::bytes() const {
    // Capacity is counted rather than size, as that is the memory held. Marks are not part of the
    // sum.
    size_t n = present.capacity() + reals.capacity() * sizeof(double) + arena.capacity() +
               (textStart.capacity() + textLength.capacity()) * sizeof(uint32_t) + i8_.capacity() +
               i16_.capacity() * 2 + i32_.capacity() * 4 + i64_.capacity() * 8;
    return n;
}

namespace {

// The rows of one id range [from, to) (to 0: to the end), with the listed columns.
struct ScanPart {
    // Row i of every column below belongs to ids[i].
    std::vector<uint64_t> ids;
    std::vector<Column> columns;
    // An exception leaving a thread would end the process, so it is carried here and thrown again
    // after the join.
    std::exception_ptr error;
    bool otherSnapshot = false;
};

void scanRows(MDB_txn *txn, MDB_dbi dbi, uint64_t from, uint64_t to, const std::vector<obx_schema_id> &props,
              const std::vector<PropertyType> &types, ScanPart &out) {
    out.columns.resize(props.size());
    // The type has to be set before the first row, since insertRow picks the vectors to fill by
    // it.
    for (size_t i = 0; i < props.size(); ++i) out.columns[i].type = types[i];
    uint8_t start[8];
    putBigEndian64(start, from);
    MDB_cursor *cur;
    checkMdb(mdb_cursor_open(txn, dbi, &cur), "open cursor");
    try {
        // MDB_SET_RANGE stops at the first key not below from, so from need not be a stored id.
        MDB_val k{8, start}, v;
        for (int rc = mdb_cursor_get(cur, &k, &v, MDB_SET_RANGE); rc == MDB_SUCCESS;
             rc = mdb_cursor_get(cur, &k, &v, MDB_NEXT)) {
            if (k.mv_size != 8) throwCorrupt("bad row key");
            const uint64_t id = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
            if (to && id >= to) break;
            out.ids.push_back(id);
            const RecordView rec(
                std::span<const uint8_t>(static_cast<const uint8_t *>(v.mv_data), v.mv_size));
            for (size_t i = 0; i < props.size(); ++i) {
                Column &col = out.columns[i];
                // The row number equals the rows so far, which makes this an append.
                col.insertRow(col.present.size(), &rec, props[i]);
            }
        }
    } catch (...) {
        mdb_cursor_close(cur);
        throw;
    }
    mdb_cursor_close(cur);
}

}  // namespace

namespace {

// What the listed columns of n rows will hold, from up to 256 records spread over the ids.
size_t estimateColumnBytes(MDB_txn *txn, MDB_dbi dbi, size_t n, const std::vector<obx_schema_id> &props,
                           const std::vector<PropertyType> &types) {
    if (props.empty() || n == 0) return 0;
    // Real columns are filled with the sample and measured, so integer widths and list encoding
    // enter the estimate as they do in the cache.
    std::vector<Column> sample(props.size());
    for (size_t i = 0; i < props.size(); ++i) sample[i].type = types[i];
    Cursor cur(txn, dbi);
    MDB_val k, v;
    uint64_t first = 0, last = 0;
    if (cur.get(k, v, MDB_FIRST) == MDB_SUCCESS) first = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
    if (cur.get(k, v, MDB_LAST) == MDB_SUCCESS) last = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
    const size_t want = std::min<size_t>(n, 256);
    size_t rows = 0;
    uint64_t previous = 0;
    for (size_t i = 0; i < want; ++i) {
        uint8_t key[8];
        // Dividing before multiplying keeps the product within the id range. Ids 1 to 1000 with
        // 256 probes give a step of 999 / 256 = 3, hence probes at 1, 4, 7 and so on up to 766.
        putBigEndian64(key, first + (last - first) / want * i);
        k = MDB_val{8, key};
        if (cur.get(k, v, MDB_SET_RANGE) != MDB_SUCCESS || k.mv_size != 8) break;
        const uint64_t id = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
        // Across a gap in the ids several probes land on the same record, which is counted once.
        // The test of rows is needed because previous starts at 0 without standing for a record.
        if (rows && id == previous) continue;
        previous = id;
        const RecordView rec(std::span<const uint8_t>(static_cast<const uint8_t *>(v.mv_data), v.mv_size));
        for (size_t p = 0; p < props.size(); ++p) sample[p].insertRow(rows, &rec, props[p]);
        ++rows;
    }
    if (rows == 0) return 0;
    size_t perRow = 0;
    for (Column &col : sample) {
        col.shrink();
        perRow += col.bytes();
    }
    // perRow holds the bytes of all sampled rows, so it is scaled up before the division: 5120
    // bytes for 256 rows make 2000000 bytes for 100000 rows.
    return perRow * n / rows;
}

}  // namespace

// Makes the listed columns of entity e ready for the snapshot that txn sees. False means the cache
// cannot serve this query, because the transaction changed the entity, the cache is of another
// state or there is no room, and the caller has to read the records.
bool StoreImpl::prepareCache(TxnImpl &txn, uint32_t e, const std::vector<obx_schema_id> &properties) {
    EntityInfo &info = entities[e];
    ColumnCache &c = info.cache;
    uint64_t snapshot;
    if (txn.write) {
        // A write transaction sees its own changes, which the cache does not hold.
        if (txn.touched.count(e) || !c.valid || c.txnId != txn.txnId - 1) return false;
        // A write transaction's id is one above the last commit, so the check above means the
        // cache holds just the state this transaction started from.
        snapshot = c.txnId;
    } else {
        snapshot = txn.txnId;
        // One cache per entity holds one snapshot; a read of another snapshot empties it,
        // whichever of the two is newer.
        if (!c.valid || c.txnId != snapshot) c.drop();
    }
    std::vector<obx_schema_id> missing;
    std::vector<PropertyType> types;
    for (obx_schema_id pid : properties) {
        // Ids are kept in c.ids and need no column of their own.
        if (pid == info.idProperty) continue;
        if (auto it = c.columns.find(pid); it != c.columns.end()) {
            // Marks the column as wanted by this run, so that roomInCache below does not evict it
            // to make room for the others.
            it->second.lastUse = cacheClock;
            continue;
        }
        if (std::find(missing.begin(), missing.end(), pid) != missing.end()) continue;
        missing.push_back(pid);
        types.push_back(info.model->property(pid)->type);
    }
    // An invalid cache is scanned even when no column is missing, because its ids have to be read.
    if (c.valid && missing.empty()) return true;

    MDB_stat st;
    checkMdb(mdb_stat(txn.txn, info.dbi, &st), "count rows");
    const size_t n = st.ms_entries;
    // The room is made before reading, from an estimate. Ids add 8 bytes a row unless a valid
    // cache already holds them.
    if (!roomInCache(e, estimateColumnBytes(txn.txn, info.dbi, n, missing, types) +
                            (c.valid ? 0 : n * sizeof(uint64_t))))
        return false;

    // A big box is read in a few id ranges at once, each in a read transaction of the same
    // snapshot: the scan waits on memory, and several wait better than one.
    size_t parts = 1;
    uint64_t firstId = 0, lastId = 0;
    if (n >= 40000) {
        // hardware_concurrency may give 0 when the number is unknown, hence the lower bound of
        // one.
        parts = std::min<size_t>(4, std::max(1u, std::thread::hardware_concurrency()));
        Cursor cur(txn.txn, info.dbi);
        MDB_val k, v;
        if (cur.get(k, v, MDB_FIRST) == MDB_SUCCESS)
            firstId = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
        if (cur.get(k, v, MDB_LAST) == MDB_SUCCESS)
            lastId = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
        // Without two different ids there is no range to split.
        if (lastId <= firstId) parts = 1;
    }
    // Has its full size before the threads start, so each can hold a reference to its own element.
    std::vector<ScanPart> scanned(parts);
    if (parts > 1) {
        std::vector<uint64_t> bounds(parts + 1);
        const uint64_t span = lastId - firstId + 1;
        // Ids 1 to 100000 in 4 parts give a step of 25000 and the bounds 1, 25001, 50001 and
        // 75001. Ranges are equal in ids, not in rows, so gaps can make parts uneven.
        for (size_t i = 0; i <= parts; ++i) bounds[i] = firstId + span / parts * i;
        // Zero tells scanRows to read to the end, so the ids that the rounded division leaves over
        // fall into the last part.
        bounds[parts] = 0;
        std::vector<std::thread> workers;
        for (size_t i = 0; i < parts; ++i) {
            workers.emplace_back([&, i] {
                ScanPart &part = scanned[i];
                MDB_txn *rtxn = nullptr;
                try {
                    checkMdb(mdb_txn_begin(env, nullptr, MDB_RDONLY, &rtxn), "begin read");
                    // Another process or thread may have committed since the caller's transaction
                    // began. Parts of different snapshots must not be joined into one table.
                    if (mdb_txn_id(rtxn) != snapshot) {
                        part.otherSnapshot = true;
                    } else {
                        scanRows(rtxn, info.dbi, i == 0 ? 0 : bounds[i], bounds[i + 1], missing, types, part);
                    }
                } catch (...) {
                    part.error = std::current_exception();
                }
                // Ends the read on every path, since an open one would hold its reader slot and
                // keep old pages from being reused.
                if (rtxn) mdb_txn_abort(rtxn);
            });
        }
        for (auto &w : workers) w.join();
        for (auto &part : scanned) {
            if (part.otherSnapshot) {
                // Someone committed meanwhile: read it all in the caller's transaction.
                scanned.assign(1, ScanPart());
                parts = 1;
                break;
            }
        }
    }
    if (parts == 1) {
        scanRows(txn.txn, info.dbi, 0, 0, missing, types, scanned[0]);
    }
    // Reached after the fallback, which replaces the parts and with them their errors. A scan in
    // the caller's transaction throws by itself.
    for (auto &part : scanned) {
        if (part.error) {
            c.drop();
            std::rethrow_exception(part.error);
        }
    }

    std::vector<uint64_t> ids;
    ids.reserve(n);
    for (auto &part : scanned) ids.insert(ids.end(), part.ids.begin(), part.ids.end());
    // A row number has to mean the same object in every column, so new columns may join the cached
    // ones only when both have exactly the same ids. Otherwise the cache is dropped and prepared
    // anew.
    if (c.valid && ids != c.ids) {
        c.drop();
        return prepareCache(txn, e, properties);
    }
    if (!c.valid) {
        // Columns and orders count rows by the former ids and cannot stay beside new ones.
        c.columns.clear();
        c.orders.clear();
        c.ids = std::move(ids);
    }
    for (size_t i = 0; i < missing.size(); ++i) {
        Column &col = c.columns[missing[i]];
        col = std::move(scanned[0].columns[i]);
        for (size_t p = 1; p < scanned.size(); ++p) {
            col.appendColumn(std::move(scanned[p].columns[i]));
            // Each part's column is freed as soon as it is appended, which keeps both copies from
            // being held for all columns at once.
            scanned[p].columns[i] = Column();
        }
        col.shrink();
        col.lastUse = cacheClock;
    }
    c.ids.shrink_to_fit();
    c.valid = true;
    c.txnId = snapshot;
    bool fits = true;
    // The sizes are now real instead of estimated. Cold columns are evicted first; the new ones
    // are given up only if that is not enough.
    if (cacheBytes() > columnCacheBytes && !roomInCache(e, 0)) {
        // Larger than the sample told: given up again, the query reads the records.
        for (obx_schema_id pid : missing) c.columns.erase(pid);
        // Without columns the ids alone are not worth keeping.
        if (c.columns.empty()) c.drop();
        fits = false;
    }
    if (parts > 1) {
        // The scanning threads' heaps keep what they freed; give it back.
        scanned.clear();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }
    return fits;
}

size_t Store::columnCacheBytes() const {
    return impl_->cacheBytes();
}

size_t StoreImpl::cacheBytes() const {
    size_t n = 0;
    for (const EntityInfo &info : entities) n += info.cache.bytes();
    return n;
}

// Tries to bring the cache down so that need more bytes fit the limit. It first adds up what could
// be freed and evicts only if that suffices, so a refusal costs no column. Columns used by the
// current run are left out.
bool StoreImpl::roomInCache(uint32_t e, size_t need) {
    const size_t held = cacheBytes();
    if (held + need <= columnCacheBytes) return true;
    struct Candidate {
        uint64_t lastUse;
        uint32_t entity;
        obx_schema_id property;
        size_t bytes;
    };
    std::vector<Candidate> cold;
    size_t freeable = 0;
    for (uint32_t i = 0; i < entities.size(); ++i) {
        for (const auto &[pid, col] : entities[i].cache.columns) {
            if (col.lastUse >= cacheClock) continue;  // asked for by this run
            cold.push_back({col.lastUse, i, pid, col.bytes()});
            freeable += cold.back().bytes;
        }
    }
    // With a limit of 100, 90 held, 30 of it cold and 50 needed, 90 - 30 + 50 = 110 is too much
    // and nothing is evicted.
    if (held - freeable + need > columnCacheBytes) return false;
    // The columns used longest ago go first, and only as many as are needed.
    std::sort(cold.begin(), cold.end(), [](const Candidate &a, const Candidate &b) { return a.lastUse < b.lastUse; });
    size_t now = held;
    for (const Candidate &victim : cold) {
        if (now + need <= columnCacheBytes) break;
        ColumnCache &cache = entities[victim.entity].cache;
        cache.columns.erase(victim.property);
        // A sorted order of an evicted column has lost the values it was sorted by.
        cache.orders.erase(victim.property);
        now -= victim.bytes;
        // Entity e keeps its ids even without columns, because the caller is about to add some to
        // them.
        if (cache.columns.empty() && victim.entity != e) {
            // The subtraction is capped because now is unsigned and must not wrap below zero.
            now -= std::min(now, cache.ids.capacity() * sizeof(uint64_t));
            cache.drop();
        }
    }
    return true;
}

// ---- store ------------------------------------------------------------------------------------

obx_err obx_opt_model(StoreOptions &options, OBX_model *model) {
    // The options own the model from here on, also when an error code is returned.
    options.model.reset(model);
    return model ? obx_model_error_code(model) : OBX_ERROR_ILLEGAL_ARGUMENT;
}

obx_err obx_opt_directory(StoreOptions &options, const char *directory) {
    if (!directory || !*directory) return OBX_ERROR_ILLEGAL_ARGUMENT;
    options.directory = directory;
    return OBX_SUCCESS;
}

namespace {

// LMDB must not have one environment open twice in a process: closing either would drop the
// other's file locks. Folders of the open stores, by canonical path.
std::mutex openFoldersMutex;
std::set<std::string> openFolders;

}  // namespace

StoreImpl::~StoreImpl() {
    liveRead.reset();  // their reader slots go before the environment
    idleReads.clear();
    if (env) mdb_env_close(env);
    // The folder is freed after the environment is closed, so no other store of this process can
    // open it in between. The name is empty when opening failed because the folder was taken, and
    // then the other store's entry has to stay.
    if (!canonicalFolder.empty()) {
        std::lock_guard<std::mutex> lock(openFoldersMutex);
        openFolders.erase(canonicalFolder);
    }
}

int StoreImpl::entityIndex(obx_schema_id id) const {
    for (size_t i = 0; i < entities.size(); ++i) {
        if (entities[i].model->id.id == id) return int(i);
    }
    return -1;
}

EntityInfo &StoreImpl::entityById(obx_schema_id id) {
    const int i = entityIndex(id);
    if (i < 0) throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "no entity with id " + std::to_string(id));
    return entities[i];
}

const RelationInfo &StoreImpl::relation(uint32_t entity, obx_schema_id relationId) const {
    // Only relations that start at this entity are searched; the id of one that merely points to
    // it is refused.
    for (uint32_t r : entities[entity].outgoing) {
        if (relations[r].model->id.id == relationId) return relations[r];
    }
    throw StoreError(
        OBX_ERROR_ILLEGAL_ARGUMENT,
        "entity " + entities[entity].model->name + " has no to-many relation " + std::to_string(relationId));
}

namespace {

// Writes one line per item: a kind letter, its id and its uid, as in "P 3.2 77" for property 2 of
// entity 3. Names are left out, so renaming something does not count as another model.
std::string modelText(const StoreModel &m) {
    std::ostringstream out;
    for (const auto &e : m.entities) {
        out << "E " << e.id.id << ' ' << e.id.uid << '\n';
        for (const auto &p : e.properties) {
            out << "P " << e.id.id << '.' << p.id.id << ' ' << p.id.uid << '\n';
            if (p.indexId.isSet()) out << "I " << p.indexId.id << ' ' << p.indexId.uid << '\n';
        }
        for (const auto &r : e.relations) out << "R " << r.id.id << ' ' << r.id.uid << '\n';
    }
    return out.str();
}

std::map<std::string, uint64_t> parseModelText(const std::string &text) {
    std::map<std::string, uint64_t> items;
    std::istringstream in(text);
    std::string kind, key;
    // Reading stops at the first line that does not give two words and a number. The map's key
    // joins kind and id, as in "P 3.2".
    uint64_t uid;
    while (in >> kind >> key >> uid) items[kind + " " + key] = uid;
    return items;
}

// A store made from one model is not opened with another that gives an item a new uid.
void checkSameModel(const std::string &stored, const StoreModel &model) {
    const auto old = parseModelText(stored);
    const auto now = parseModelText(modelText(model));
    // The reverse view finds a uid that has moved to another id, which would make stored data be
    // read as a different item. Items found in only one of the models pass, so a model may gain or
    // lose some.
    std::map<uint64_t, std::string> oldByUid;
    for (const auto &[key, uid] : old) oldByUid[uid] = key;
    for (const auto &[key, uid] : now) {
        auto it = old.find(key);
        if (it != old.end() && it->second != uid) {
            throw StoreError(OBX_ERROR_SCHEMA, "the store was made from another model: " + key + " has uid " +
                                                   std::to_string(it->second) + ", the model gives " +
                                                   std::to_string(uid));
        }
        auto byUid = oldByUid.find(uid);
        if (byUid != oldByUid.end() && byUid->second != key) {
            throw StoreError(OBX_ERROR_SCHEMA, "the store was made from another model: uid " +
                                                   std::to_string(uid) + " names " + byUid->second +
                                                   " there and " + key + " here");
        }
    }
}

std::string seqKey(obx_schema_id entityId) {
    std::string k = "s....";
    // Overwrites the four dots with the id's bytes: entity 258 gives the letter s and 00 00 01 02.
    putBigEndian32(reinterpret_cast<uint8_t *>(k.data() + 1), entityId);
    return k;
}

std::string builtKey(obx_schema_id indexId) {
    // Its presence in the meta table says that a property's index has been filled.
    std::string k = "i....";
    putBigEndian32(reinterpret_cast<uint8_t *>(k.data() + 1), indexId);
    return k;
}


MDB_dbi openDbi(MDB_txn *txn, const std::string &name, unsigned flags = 0) {
    MDB_dbi dbi;
    // MDB_CREATE makes a missing table, which needs a write transaction. Other transactions may
    // use the handle only once this one has committed.
    checkMdb(mdb_dbi_open(txn, name.c_str(), MDB_CREATE | flags, &dbi), ("open " + name).c_str());
    return dbi;
}

// The name of an entity's, index's or relation's table: its kind letter, then its id. Built by
// appending, not as "e" + std::to_string(id): GCC 12 at -O3 warns falsely (-Wrestrict) on the
// inlined insert of that operator+.
std::string dbiName(char kind, obx_schema_id id) {
    std::string name(1, kind);
    name += std::to_string(id);
    return name;
}

// A data file cut short (a write the disk had no room for, an interrupted copy) is mapped past
// its end, and the first read there kills the process; it is refused as damaged instead.
void checkDataFileLength(MDB_env *env, const std::string &directory) {
    MDB_envinfo info;
    MDB_stat stat;
    checkMdb(mdb_env_info(env, &info), "read the store's size");
    checkMdb(mdb_env_stat(env, &stat), "read the store's page size");
    // Page numbers start at 0: a last page 9 with pages of 4096 bytes needs (9 + 1) * 4096 = 40960
    // bytes. A longer file is accepted.
    const std::uintmax_t needed = (std::uintmax_t(info.me_last_pgno) + 1) * stat.ms_psize;
    std::error_code ec;
    const std::uintmax_t length =
        std::filesystem::file_size(std::filesystem::path(directory) / "data.mdb", ec);
    if (ec) throw StoreError(OBX_ERROR_IO, "cannot read the size of the store's data file: " + ec.message());
    if (length < needed) {
        throw StoreError(OBX_ERROR_FILE_CORRUPT, "the data file of the store in " + directory +
                                                     " is cut short: " + std::to_string(length) +
                                                     " bytes where its pages need " + std::to_string(needed));
    }
}

// LMDB sizes its lock file with ftruncate and then writes it through a map: on a full disk the
// first write there kills the process instead of failing. Its room is taken beforehand, so a
// full disk is an error at opening. LMDB cuts a new file to its own size; the room it keeps stays.
void reserveLockFile(const std::string &directory) {
    const std::string path = (std::filesystem::path(directory) / "lock.mdb").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;  // LMDB says why when it opens the file itself
    // A file LMDB has sized keeps its size, which another process may already go by.
    const off_t length = ::lseek(fd, 0, SEEK_END);
    // A file that is new or empty gets 64 KiB.
    const off_t room = length > 0 ? length : off_t(64 * 1024);
    // posix_fallocate returns the error number instead of setting errno, so the close that follows
    // cannot disturb it.
    const int rc = ::posix_fallocate(fd, 0, room);
    ::close(fd);
    // Other failures, such as a file system that cannot reserve room, do not stop the opening.
    if (rc == ENOSPC || rc == EDQUOT || rc == EFBIG) {
        throw StoreError(
            OBX_ERROR_STORAGE_GENERAL,
            "no room on the disk for the store's lock file in " + directory + ": " + std::strerror(rc), rc);
    }
}

// Only the owner reads the store: a folder and files made by an earlier build more openly are
// closed too. A file system that keeps no modes is no reason to refuse the store.
void keepPrivate(const std::filesystem::path &path, std::filesystem::perms wanted) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return;
    // Bits are only taken away: a folder with mode 0755 and 0700 wanted becomes 0700, while 0500
    // stays as it is.
    if ((status.permissions() & ~wanted & fs::perms::all) != fs::perms::none)
        fs::permissions(path, status.permissions() & wanted, ec);
}

}  // namespace

Store::Store(std::unique_ptr<StoreImpl> impl) : impl_(std::move(impl)) {
    // Boxes reach the Store through this pointer. It stays right because the Store lives on the
    // heap and is handed out as a unique_ptr.
    impl_->owner = this;
}

Store::~Store() = default;

// The order matters: the folder is made and claimed, room for the lock file is taken, then the
// environment is opened and its file length checked before the first transaction. When a step
// throws, the destructors of what already exists close the environment and give the folder back.
std::unique_ptr<Store> Store::open(StoreOptions options) {
    if (!options.model) throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "no model was given to the store");
    if (obx_err err = obx_model_finish(options.model.get())) {
        throw ModelError(err, obx_model_error_message(options.model.get()));
    }
    if (options.directory.empty()) throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "no store folder was given");
    std::error_code ec;
    std::filesystem::create_directories(options.directory, ec);
    if (ec)
        throw StoreError(OBX_ERROR_IO,
                         "cannot make the store folder " + options.directory + ": " + ec.message(),
                         ec.value());
    using std::filesystem::perms;
    keepPrivate(options.directory, perms::owner_all);

    auto impl = std::make_unique<StoreImpl>();
    impl->directory = options.directory;
    impl->idleReads.reserve(StoreImpl::kIdleReads);  // ending a read never allocates
    impl->columnCacheBytes = options.columnCacheBytes;
    {
        // Resolves links and dots, so two spellings of one folder count as the same store.
        const std::string canonical = std::filesystem::weakly_canonical(options.directory, ec).string();
        std::lock_guard<std::mutex> lock(openFoldersMutex);
        if (!openFolders.insert(canonical).second) {
            throw StoreError(OBX_ERROR_ILLEGAL_STATE,
                             "the store in " + options.directory + " is already open");
        }
        // Set only after the claim succeeded, because the destructor removes this name from
        // openFolders.
        impl->canonicalFolder = canonical;
    }
    // The model has to live as long as the store: the entity, index and relation infos below point
    // into it.
    impl->modelHolder = std::move(options.model);
    impl->model = &obx_model_view(impl->modelHolder.get());
    const StoreModel &model = *impl->model;

    // LMDB must know the number of named tables before it opens. The leading 1 is for "meta"; 2
    // entities, 1 relation and 3 indexed properties then make 7.
    size_t dbCount = 1 + model.entities.size();
    for (const auto &e : model.entities) {
        dbCount += e.relations.size();
        for (const auto &p : e.properties) dbCount += p.indexId.isSet() ? 1 : 0;
        dbCount += e.extraIndexes.size();
    }
    checkMdb(mdb_env_create(&impl->env), "create environment");
    checkMdb(mdb_env_set_maxdbs(impl->env, MDB_dbi(dbCount + 2)), "set sub-database count");
    // Also the upper limit for the data: a write beyond it fails with MDB_MAP_FULL.
    checkMdb(mdb_env_set_mapsize(impl->env, options.maxDbSizeBytes), "set size");
    checkMdb(mdb_env_set_maxreaders(impl->env, 126), "set readers");
    // A commit reported done is on the disk, its meta page too: a power cut loses none of them.
    const unsigned flags = MDB_NOTLS | (options.syncOnCommit ? 0u : unsigned(MDB_NOSYNC));
    reserveLockFile(options.directory);
    // MDB_NOTLS ties a reader slot to its transaction instead of its thread. The store needs that
    // to keep several read transactions in idleReads.
    if (int rc = mdb_env_open(impl->env, options.directory.c_str(), flags, 0600)) {
        throwMdb(rc, "open store in " + options.directory);
    }
    for (const char *file : {"data.mdb", "lock.mdb"})
        keepPrivate(std::filesystem::path(options.directory) / file, perms::owner_read | perms::owner_write);
    checkDataFileLength(impl->env, options.directory);
    // Reader slots left by a process that died inside a read transaction would keep old pages
    // from being reused.
    int dead = 0;
    mdb_reader_check(impl->env, &dead);

    auto store = std::unique_ptr<Store>(new Store(std::move(impl)));
    StoreImpl &s = *store->impl_;

    MDB_txn *txn;
    checkMdb(mdb_txn_begin(s.env, nullptr, 0, &txn), "begin");
    try {
        s.meta = openDbi(txn, "meta");
        MDB_val k = val("model", 5), v;
        const std::string text = modelText(model);
        bool sameText = false;
        if (mdb_get(txn, s.meta, &k, &v) == MDB_SUCCESS) {
            const std::string stored(static_cast<const char *>(v.mv_data), v.mv_size);
            // Runs before anything is written, so a store refused for its model is left as it was.
            checkSameModel(stored, model);
            sameText = stored == text;
        }
        // A store that needs no change is opened without writing, so it opens on a full disk too.
        if (!sameText) {
            MDB_val nv = val(text.data(), text.size());
            checkMdb(mdb_put(txn, s.meta, &k, &nv, 0), "write model");
        }

        s.entities.resize(model.entities.size());
        for (size_t i = 0; i < model.entities.size(); ++i) {
            const EntityModel &em = model.entities[i];
            EntityInfo &info = s.entities[i];
            info.model = &em;
            info.dbi = openDbi(txn, dbiName('e', em.id.id));
            const PropertyModel *idp = em.idProperty();
            info.idProperty = idp->id.id;
            info.selfAssignable = idp->flags & PropertyFlags::ID_SELF_ASSIGNABLE;
            // Indexed by property id; -1 means that the property has no index.
            info.indexOfProperty.assign(em.lastPropertyId.id + 1, -1);
            info.fieldChecks.assign(em.lastPropertyId.id + 1, RecordView::kNoCheck);
            for (const auto &p : em.properties) {
                // Keeps the table long enough should a property's id lie above lastPropertyId.
                if (p.id.id >= info.fieldChecks.size()) info.fieldChecks.resize(p.id.id + 1, RecordView::kNoCheck);
                info.fieldChecks[p.id.id] = p.type == PropertyType::String         ? RecordView::kTextField
                                            : p.type == PropertyType::StringVector ? RecordView::kTextListField
                                            : p.type == PropertyType::Bool         ? RecordView::kByteField
                                                                                   : RecordView::kWordField;
            }
            for (const auto &p : em.properties) {
                if (!p.indexId.isSet()) continue;
                IndexInfo ix;
                ix.property = &p;
                // One key holds many row ids, all of 8 bytes, which MDB_DUPFIXED requires. Being
                // big-endian, the ids under a key are sorted by number.
                ix.dbi = openDbi(txn, dbiName('i', p.indexId.id), MDB_DUPSORT | MDB_DUPFIXED);
                ix.unique = p.flags & PropertyFlags::UNIQUE;
                ix.skipZero = p.flags & PropertyFlags::INDEX_PARTIAL_SKIP_ZERO;
                ix.kind =
                    p.type == PropertyType::String
                        ? ((p.flags & PropertyFlags::INDEX_HASH64) ? IndexKind::Hash64 : IndexKind::Hash32)
                        : IndexKind::Value;
                // Taken before the push_back, when the size is the position the new entry will
                // get.
                info.indexOfProperty[p.id.id] = int(info.indexes.size());
                info.indexes.push_back(ix);
            }
            for (const auto &x : em.extraIndexes) {
                const MDB_dbi dbi = openDbi(txn, dbiName('x', x.id.id),
                                            x.kind == ExtraIndexKind::Value ? MDB_DUPSORT | MDB_DUPFIXED : 0u);
                if (x.kind == ExtraIndexKind::Substring) {
                    // Text indexes are kept apart from info.indexes, since their entries are not
                    // made by indexKey.
                    info.textIndexes.push_back({&x, dbi});
                    continue;
                }
                IndexInfo ix;
                // An index of this kind uses only the first of its listed properties.
                ix.property = em.property(x.properties.front());
                ix.dbi = dbi;
                ix.extra = &x;
                // Look-ups by property now go to this index, even if the property has one of its
                // own. That one stays in info.indexes and is kept up to date as well.
                info.indexOfProperty[ix.property->id.id] = int(info.indexes.size());
                info.indexes.push_back(ix);
            }
            // The sequence never falls below the highest stored id.
            std::string sk = seqKey(em.id.id);
            MDB_val skv = val(sk.data(), sk.size()), seqv;
            if (mdb_get(txn, s.meta, &skv, &seqv) == MDB_SUCCESS && seqv.mv_size == 8) {
                info.sequence = getBigEndian64(static_cast<const uint8_t *>(seqv.mv_data));
            }
            Cursor cur(txn, info.dbi);
            MDB_val lk, lv;
            if (cur.get(lk, lv, MDB_LAST) == MDB_SUCCESS && lk.mv_size == 8) {
                // With 10 stored and a last row 12 the sequence is 12, and the next object gets
                // 13. With a last row 7 it stays 10, so ids of removed objects do not come back.
                info.sequence =
                    std::max(info.sequence, getBigEndian64(static_cast<const uint8_t *>(lk.mv_data)));
            }
        }
        // A second pass, because entityIndex can find a relation's target only when all entities
        // are set up.
        for (size_t i = 0; i < model.entities.size(); ++i) {
            const EntityModel &em = model.entities[i];
            for (const auto &r : em.relations) {
                RelationInfo ri;
                ri.model = &r;
                ri.sourceEntity = uint32_t(i);
                ri.targetEntity = uint32_t(s.entityIndex(r.targetId.id));
                ri.dbi = openDbi(txn, dbiName('r', r.id.id));
                s.entities[i].outgoing.push_back(uint32_t(s.relations.size()));
                // A relation of an entity to itself is listed both as outgoing and as incoming.
                s.entities[ri.targetEntity].incoming.push_back(uint32_t(s.relations.size()));
                s.relations.push_back(ri);
            }
        }
        // An index new to this store is filled from the rows already there.
        for (auto &info : s.entities) {
            for (const auto &ix : info.indexes) {
                std::string bk = ix.extra ? extraIndexBuiltKey(ix.extra->id.id) : builtKey(ix.property->indexId.id);
                MDB_val bkv = val(bk.data(), bk.size()), bv;
                uint8_t uid[8];
                if (ix.extra) {
                    // An extra index is marked with its uid. If another index now uses the same
                    // id, the uids differ, and the table is emptied and filled anew.
                    putBigEndian64(uid, ix.extra->id.uid);
                    const int rc = mdb_get(txn, s.meta, &bkv, &bv);
                    if (rc == MDB_SUCCESS && bv.mv_size == 8 && std::memcmp(bv.mv_data, uid, 8) == 0) continue;
                    checkMdb(mdb_drop(txn, ix.dbi, 0), "clear index");
                } else if (mdb_get(txn, s.meta, &bkv, &bv) == MDB_SUCCESS) {
                    continue;
                }
                Cursor cur(txn, info.dbi);
                MDB_val rk, rv;
                for (int rc = cur.get(rk, rv, MDB_FIRST); rc == MDB_SUCCESS; rc = cur.get(rk, rv, MDB_NEXT)) {
                    uint8_t key[kMaxIndexKey];
                    size_t len;
                    const RecordView rec(bytesOf(rv));
                    if (indexKey(ix, rec, key, len)) {
                        // The entry's value is the row's own key, which already is the id in
                        // big-endian bytes.
                        MDB_val ik = val(key, len), iv = val(rk.mv_data, 8);
                        checkMdb(mdb_put(txn, ix.dbi, &ik, &iv, 0), "fill index");
                    }
                }
                MDB_val one = ix.extra ? val(uid, 8) : val("1", 1);
                // Written in the same transaction as the entries, so a filling that is broken off
                // leaves neither, and the next opening starts over.
                checkMdb(mdb_put(txn, s.meta, &bkv, &one, 0), "mark index");
            }
            for (const auto &ix : info.textIndexes) buildTextIndexIfMissing(txn, s.meta, info, ix);
        }
        const int rc = mdb_txn_commit(txn);
        // LMDB has freed the transaction, whether the commit succeeded or not.
        txn = nullptr;
        checkMdb(rc, "commit store set-up");
    } catch (...) {
        // An abort also takes back tables created here, so a failed opening does not leave half a
        // set-up.
        if (txn) mdb_txn_abort(txn);
        throw;
    }
    // Store::box hands out references to these elements. They are created here once, with the
    // capacity reserved, so they do not move.
    s.boxes.reserve(s.entities.size());
    for (size_t i = 0; i < s.entities.size(); ++i) s.boxes.emplace_back(&s, uint32_t(i));
    return store;
}

const StoreModel &Store::model() const {
    return *impl_->model;
}
const std::string &Store::directory() const {
    return impl_->directory;
}

Box &Store::box(obx_schema_id entityId) {
    // entityIndex numbers entities as in the model, and boxes were made in the same order, so one
    // index serves both.
    const int i = impl_->entityIndex(entityId);
    if (i < 0) throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "no entity with id " + std::to_string(entityId));
    return impl_->boxes[i];
}

Box &Store::box(std::string_view entityName) {
    const EntityModel *e = impl_->model->entity(entityName);
    if (!e) throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "no entity named " + std::string(entityName));
    return box(e->id.id);
}

RecordBuilder &Store::builder() {
    // The store has one builder, so each call discards the record that was being built in it.
    impl_->builder.reset();
    return impl_->builder;
}

uint64_t Store::observe(obx_schema_id entityId, std::function<void()> callback) {
    // Called for its error only, so an unknown entity is refused before a token is given out. The
    // callback later runs inside Transaction::commit, on the committing thread.
    impl_->entityById(entityId);
    const uint64_t token = impl_->nextObserver++;
    impl_->observers[token] = {entityId, std::move(callback)};
    return token;
}

void Store::unobserve(uint64_t token) {
    impl_->observers.erase(token);
}

// ---- transactions -----------------------------------------------------------------------------

TxnImpl::~TxnImpl() {
    end();
}

// Can be called repeatedly: the first call clears txn, and after a commit only the activeWrite
// check is left. The cursors are merely forgotten, as LMDB closes those of a write transaction
// along with it.
void TxnImpl::end() {
    if (txn) {
        mdb_txn_abort(txn);
        txn = nullptr;
        putCursors.clear();
    }
    if (write && store && store->activeWrite == this) store->activeWrite = nullptr;
}

void StoreImpl::keepReset(std::unique_ptr<TxnImpl> t) {
    if (idleReads.size() >= kIdleReads) return;  // aborted by its destructor
    // A reset gives up the snapshot but keeps the reader slot, which makes a later renewal cheaper
    // than a new transaction. It has to be renewed before it is read from again.
    mdb_txn_reset(t->txn);
    idleReads.push_back(std::move(t));
}

void StoreImpl::endRead(std::unique_ptr<TxnImpl> t) {
    if (!t->txn) return;
    // The newest snapshot stays open as liveRead, so that beginRead can hand it out unchanged if
    // nothing was committed since. The older one of the two is reset.
    if (liveRead && liveRead->txnId > t->txnId) {
        keepReset(std::move(t));
        return;
    }
    if (liveRead) keepReset(std::move(liveRead));
    liveRead = std::move(t);
}

// The entry check for whoever uses a Transaction: it fails after a commit or an abort and for one
// that has been moved from.
TxnImpl &txnImpl(Transaction &txn) {
    if (!txn.impl_ || !txn.impl_->txn)
        throw StoreError(OBX_ERROR_ILLEGAL_STATE, "the transaction is not active");
    return *txn.impl_;
}

Transaction::Transaction(std::unique_ptr<TxnImpl> impl) : impl_(std::move(impl)) {}
Transaction::Transaction(Transaction &&other) noexcept = default;
Transaction &Transaction::operator=(Transaction &&other) noexcept {
    if (this != &other) {
        // What this object held is ended first: an uncommitted write is rolled back, and a read
        // goes back to the store's pool.
        release();
        impl_ = std::move(other.impl_);
    }
    return *this;
}
Transaction::~Transaction() {
    release();
}

void Transaction::release() noexcept {
    if (!impl_) return;
    if (impl_->write || !impl_->txn) {
        impl_.reset();  // a write rolls back what was not committed
        return;
    }
    // Read before impl_ is moved away, since the pointer is reached through it.
    StoreImpl *store = impl_->store;
    store->endRead(std::move(impl_));
}

void Transaction::renew() {
    TxnImpl &t = txnImpl(*this);
    if (t.write) throw StoreError(OBX_ERROR_ILLEGAL_STATE, "only a read transaction is renewed");
    // LMDB renews only a transaction that was reset. The new snapshot is the latest commit, and
    // record views from before must not be used any more.
    mdb_txn_reset(t.txn);
    if (const int rc = mdb_txn_renew(t.txn)) {
        // A failed renewal leaves no snapshot to read, so the transaction becomes inactive.
        impl_.reset();
        throwMdb(rc, "renew read");
    }
    t.txnId = mdb_txn_id(t.txn);
}

bool Transaction::isWrite() const {
    return impl_ && impl_->write;
}
bool Transaction::isActive() const {
    return impl_ && impl_->txn;
}

void Transaction::abort() {
    if (!impl_) return;
    // A write keeps its impl_ without an LMDB transaction, so isWrite() still tells what it was
    // while isActive() is false.
    if (impl_->write)
        impl_->end();
    else
        release();
}

void Transaction::commit() {
    TxnImpl &t = txnImpl(*this);
    if (!t.write) {
        release();
        return;
    }
    StoreImpl &s = *t.store;
    try {
        for (const auto &[e, seq] : t.sequences) {
            // Only a sequence that has grown is written. It goes into the same transaction as the
            // rows, so stored ids and the sequence agree after a crash.
            if (seq <= s.entities[e].sequence) continue;
            std::string sk = seqKey(s.entities[e].model->id.id);
            uint8_t buf[8];
            putBigEndian64(buf, seq);
            MDB_val k = val(sk.data(), sk.size()), v = val(buf, 8);
            checkMdb(mdb_put(t.txn, s.meta, &k, &v, 0), "write id sequence");
        }
        flushTextIndexes(t);
    } catch (...) {
        // Nothing is committed then, and activeWrite is freed so that another write can begin.
        t.end();
        throw;
    }
    const int rc = mdb_txn_commit(t.txn);
    // LMDB frees the transaction whether or not the commit succeeds, so the pointer is cleared
    // before end() could abort it again.
    t.txn = nullptr;
    t.putCursors.clear();
    // Cleared before the error is thrown and before observers run, so a callback can begin a write
    // of its own.
    s.activeWrite = nullptr;
    if (rc != MDB_SUCCESS) throwMdb(rc, "commit");

    // Memory follows only after the commit. After a rollback the ids given in that transaction are
    // available again.
    for (const auto &[e, seq] : t.sequences) s.entities[e].sequence = std::max(s.entities[e].sequence, seq);

    // Bring the column caches to the committed state, or drop those that cannot follow.
    std::set<uint32_t> follow;
    for (const auto &[e, recording] : t.touched) {
        ColumnCache &c = s.entities[e].cache;
        // The cache has to be the state just before this commit and all changes since must have
        // been noted. It is checked again because the cache may have been dropped after touch()
        // decided.
        if (recording && c.valid && c.txnId == t.txnId - 1) {
            follow.insert(e);
        } else {
            c.drop();
        }
    }
    {
        // Sorted rows follow a few changes; after many, sorting anew is cheaper.
        std::map<uint32_t, size_t> perEntity;
        for (const Change &ch : t.changes) ++perEntity[ch.entity];
        for (const auto &[e, n] : perEntity) {
            if (n > 64) s.entities[e].cache.orders.clear();
        }
        for (uint32_t e : follow) dropMarksBeforeManyMoves(s.entities[e].cache, t.changes, e);
    }
    for (const Change &ch : t.changes) {
        if (!follow.count(ch.entity)) continue;
        EntityInfo &info = s.entities[ch.entity];
        ColumnCache &c = info.cache;
        if (ch.kind == Change::Kind::Reset) {
            c.ids.clear();
            c.orders.clear();
            c.searches.clear();
            // The columns stay, but empty, so puts that came after the removal are inserted into
            // them below.
            for (auto &[pid, col] : c.columns) col.clear();
            continue;
        }
        // ids is sorted, so this finds the row or the place where it belongs. In 2, 5, 9 the id 5
        // is row 1, and 7 is not found and goes in at row 2.
        auto it = std::lower_bound(c.ids.begin(), c.ids.end(), ch.id);
        const size_t row = size_t(it - c.ids.begin());
        const bool found = it != c.ids.end() && *it == ch.id;
        if (ch.kind == Change::Kind::Remove) {
            if (!found) continue;
            // Has to come before the id is erased, as it works with the row count from before.
            c.searchesEraseRow(row);
            c.ids.erase(it);
            for (auto &[pid, col] : c.columns) col.eraseRow(row);
            // After the erase this tells whether a middle row went. Rows behind it then have new
            // numbers and the orders, which hold row numbers, no longer fit; without the last row
            // only its own entry goes.
            if (row != c.ids.size()) {
                c.orders.clear();
            } else {
                for (auto &[pid, order] : c.orders) order.erase(std::find(order.begin(), order.end(), uint32_t(row)));
            }
            continue;
        }
        const RecordView rec(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(ch.bytes.data()), ch.bytes.size()));
        if (found) {
            // The row leaves each order before its value changes and is put back by the new value,
            // because orderInsert finds the place by the column's values.
            for (auto &[pid, order] : c.orders) order.erase(std::find(order.begin(), order.end(), uint32_t(row)));
            c.searchesSetRow(row, rec);
            for (auto &[pid, col] : c.columns) col.set(row, rec, pid);
            for (auto &[pid, order] : c.orders) orderInsert(order, c.columns.at(pid), uint32_t(row));
        } else {
            // Like the erase, this takes the row count from before the id goes in.
            c.searchesInsertRow(row, rec);
            c.ids.insert(it, ch.id);
            for (auto &[pid, col] : c.columns) col.insertRow(row, &rec, pid);
            // An id above all others, the usual case for new objects, moves no row and keeps the
            // orders; one in the middle renumbers the rows behind it.
            if (row + 1 != c.ids.size()) {
                c.orders.clear();
            } else {
                for (auto &[pid, order] : c.orders) orderInsert(order, c.columns.at(pid), uint32_t(row));
            }
        }
    }
    // The caches now hold the state of this commit, so a read of that snapshot finds them current.
    for (uint32_t e : follow) s.entities[e].cache.txnId = t.txnId;

    std::set<obx_schema_id> changed;
    for (const auto &[e, recording] : t.touched) changed.insert(s.entities[e].model->id.id);
    // Copies of the callbacks are called, so one may observe or unobserve without disturbing the
    // loop over s.observers.
    std::vector<std::function<void()>> calls;
    for (const auto &[token, entry] : s.observers) {
        if (changed.count(entry.first)) calls.push_back(entry.second);
    }
    // The commit has happened; a failing observer must not make it look as if it had not.
    for (auto &call : calls) {
        try {
            call();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "store observer failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "store observer failed\n");
        }
    }
}

Transaction Store::beginRead() {
    std::unique_ptr<TxnImpl> t;
    StoreImpl &s = *impl_;
    if (s.liveRead) {
        // The meta page names the last commit, of this process or another.
        MDB_envinfo info;
        // Nothing was committed since, so the open snapshot is still the latest and is handed out
        // as it is. It is moved out, so two readers do not share it.
        if (mdb_env_info(s.env, &info) == MDB_SUCCESS && info.me_last_txnid == s.liveRead->txnId)
            return Transaction(std::move(s.liveRead));
        t = std::move(s.liveRead);
        // There is a newer commit: the same reader slot is moved on to it, which needs the reset
        // first.
        mdb_txn_reset(t->txn);
        if (mdb_txn_renew(t->txn) != MDB_SUCCESS) t.reset();
    }
    auto &idle = s.idleReads;
    while (!t && !idle.empty()) {
        t = std::move(idle.back());
        idle.pop_back();
        if (mdb_txn_renew(t->txn) != MDB_SUCCESS) t.reset();  // a fresh one says why, if it fails too
    }
    if (!t) {
        t = std::make_unique<TxnImpl>();
        t->store = impl_.get();
        checkMdb(mdb_txn_begin(impl_->env, nullptr, MDB_RDONLY, &t->txn), "begin read");
    }
    // A renewed transaction may see another snapshot than before, so its id is read again.
    t->txnId = mdb_txn_id(t->txn);
    return Transaction(std::move(t));
}

Transaction Store::beginWrite() {
    // Refused at once, because LMDB allows one writer and would otherwise make the caller wait,
    // for good if the open write belongs to the same thread.
    if (impl_->activeWrite) throw StoreError(OBX_ERROR_ILLEGAL_STATE, "a write transaction is already open");
    // An open snapshot would keep the pages it sees from being reused by this write.
    if (impl_->liveRead) impl_->keepReset(std::move(impl_->liveRead));
    auto t = std::make_unique<TxnImpl>();
    t->store = impl_.get();
    t->write = true;
    checkMdb(mdb_txn_begin(impl_->env, nullptr, 0, &t->txn), "begin write");
    t->txnId = mdb_txn_id(t->txn);
    impl_->activeWrite = t.get();
    return Transaction(std::move(t));
}

// ---- box --------------------------------------------------------------------------------------

namespace {

TxnImpl &writeTxn(Transaction &txn) {
    TxnImpl &t = txnImpl(txn);
    if (!t.write) throw StoreError(OBX_ERROR_ILLEGAL_STATE, "a change needs a write transaction");
    return t;
}

// Decides once per transaction, at the entity's first change, whether the changes can be replayed
// into its cache. Later calls give the same answer, because a record of changes with a gap would
// be of no use. Being listed here also makes commit call the entity's observers.
bool touch(TxnImpl &t, uint32_t e) {
    auto it = t.touched.find(e);
    if (it != t.touched.end()) return it->second;
    const ColumnCache &c = t.store->entities[e].cache;
    const bool recording = c.valid && c.txnId == t.txnId - 1;
    t.touched.emplace(e, recording);
    return recording;
}

void noteChange(TxnImpl &t, uint32_t e, Change::Kind kind, uint64_t id, std::span<const uint8_t> bytes = {}) {
    if (!touch(t, e)) return;
    // The bytes are copied because commit reads them later, when the caller's buffer may be gone.
    t.changes.push_back(
        Change{kind, e, id, std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size())});
}

uint64_t &sequenceOf(TxnImpl &t, uint32_t e) {
    auto it = t.sequences.find(e);
    // The transaction counts on a copy of its own, so the store's sequence is untouched until the
    // commit.
    if (it == t.sequences.end()) it = t.sequences.emplace(e, t.store->entities[e].sequence).first;
    return it->second;
}

// The change of one index for one record, worked out in the checking pass of Box::put and applied
// in its writing pass. Either side may be absent, when the record has no entry in the index.
struct IndexWrite {
    uint8_t oldKey[kMaxIndexKey];
    uint8_t newKey[kMaxIndexKey];
    size_t oldLen = 0;
    size_t newLen = 0;
    bool hasOld = false;
    bool hasNew = false;
};

std::string entityProperty(const EntityInfo &info, const PropertyModel &p) {
    return info.model->name + "." + p.name;
}

void checkUnique(TxnImpl &t, const EntityInfo &info, const IndexInfo &ix, const RecordView &rec, uint64_t id,
                 const uint8_t *key, size_t len) {
    MDB_val k = val(key, len), v;
    // Most values are new: a plain look-up says so without a cursor of its own.
    const int found = mdb_get(t.txn, ix.dbi, &k, &v);
    if (found == MDB_NOTFOUND) return;
    checkMdb(found, "read index");
    Cursor cur(t.txn, ix.dbi);
    // Read only once a hash matches, and then kept for further candidates.
    std::optional<std::string_view> mine;
    for (int rc = cur.get(k, v, MDB_SET_KEY); rc == MDB_SUCCESS; rc = cur.get(k, v, MDB_NEXT_DUP)) {
        if (v.mv_size != 8) throwCorrupt("bad index entry");
        const uint64_t other = getBigEndian64(static_cast<const uint8_t *>(v.mv_data));
        // The object's own entry is no conflict.
        if (other == id) continue;
        bool same = true;
        if (ix.kind != IndexKind::Value) {
            // A hash hit is only a candidate: compare the stored text itself.
            if (!mine) mine = rec.getStringView(ix.property->id.id);
            auto otherRec = getRecord(t, info, other);
            same = otherRec && otherRec->getStringView(ix.property->id.id) == mine;
        }
        if (same) {
            throw StoreError(OBX_ERROR_UNIQUE_VIOLATED,
                             "unique index violated: " + entityProperty(info, *ix.property) +
                                 " already holds this value in object " + std::to_string(other));
        }
    }
}

void delIndex(MDB_txn *txn, MDB_dbi dbi, const uint8_t *key, size_t len, uint64_t id) {
    uint8_t idBytes[8];
    putBigEndian64(idBytes, id);
    // Key and value together name one entry, so other objects with the same value keep theirs.
    MDB_val k = val(key, len), v = val(idBytes, 8);
    const int rc = mdb_del(txn, dbi, &k, &v);
    if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND) throwMdb(rc, "delete index entry");
}

// One cursor per table is kept for the whole transaction, at the position of the table's handle.
// Many puts in a row then need not open one each time, and appends go on from the page the cursor
// is on.
MDB_cursor *putCursor(TxnImpl &t, MDB_dbi dbi) {
    if (t.putCursors.size() <= dbi) t.putCursors.resize(dbi + 1, nullptr);
    MDB_cursor *&c = t.putCursors[dbi];
    if (!c) checkMdb(mdb_cursor_open(t.txn, dbi, &c), "open cursor");
    return c;
}

// flags MDB_APPENDDUP for an id above every stored one: it goes last among the key's ids
// without a search (LMDB refuses it, rather than misplacing it, were it not the largest).
void putIndex(TxnImpl &t, MDB_dbi dbi, const uint8_t *key, size_t len, uint64_t id, unsigned flags = 0) {
    uint8_t idBytes[8];
    putBigEndian64(idBytes, id);
    MDB_val k = val(key, len), v = val(idBytes, 8);
    checkMdb(mdb_cursor_put(putCursor(t, dbi), &k, &v, flags), "write index entry");
}

bool rowExists(TxnImpl &t, const EntityInfo &info, uint64_t id) {
    uint8_t key[8];
    putBigEndian64(key, id);
    MDB_val k = val(key, 8), v;
    const int rc = mdb_get(t.txn, info.dbi, &k, &v);
    if (rc == MDB_NOTFOUND) return false;
    checkMdb(rc, "read row");
    return true;
}

// A link is three keys of 17 bytes: 'o' + source + position holds the target, 'm' + source +
// target holds the position, and 'r' + target + source holds the position. The first gives the
// order, the second tells whether a link exists, the third finds the sources. All three are
// written and deleted together.
void relKey(uint8_t *key, char tag, uint64_t a, uint64_t b) {
    key[0] = uint8_t(tag);
    putBigEndian64(key + 1, a);
    putBigEndian64(key + 9, b);
}

void delKey(MDB_txn *txn, MDB_dbi dbi, const uint8_t *key, size_t len) {
    MDB_val k = val(key, len);
    const int rc = mdb_del(txn, dbi, &k, nullptr);
    if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND) throwMdb(rc, "delete key");
}

void putKey(MDB_txn *txn, MDB_dbi dbi, const uint8_t *key, size_t len, const void *data = "",
            size_t dataLen = 0) {
    MDB_val k = val(key, len), v = val(data, dataLen);
    checkMdb(mdb_put(txn, dbi, &k, &v, 0), "write key");
}

// The (second key part, stored value) pairs of every link key that starts with kind + id.
std::vector<std::pair<uint64_t, uint64_t>> linksUnder(TxnImpl &t, const RelationInfo &r, char kind,
                                                      uint64_t id) {
    // Starts at the lowest key with this kind and id and goes on while the first 9 bytes agree.
    // The links are collected before they are returned, so callers can delete them without
    // disturbing a running cursor.
    uint8_t from[17];
    relKey(from, kind, id, 0);
    std::vector<std::pair<uint64_t, uint64_t>> links;
    Cursor cur(t.txn, r.dbi);
    MDB_val k = val(from, 17), v;
    for (int rc = cur.get(k, v, MDB_SET_RANGE); rc == MDB_SUCCESS && hasPrefix(k, from, 9);
         rc = cur.get(k, v, MDB_NEXT)) {
        if (k.mv_size != 17 || v.mv_size != 8) throwCorrupt("bad relation link");
        links.emplace_back(getBigEndian64(static_cast<const uint8_t *>(k.mv_data) + 9),
                           getBigEndian64(static_cast<const uint8_t *>(v.mv_data)));
    }
    return links;
}

// Deletes the three keys that make up one link.
void removeLink(TxnImpl &t, const RelationInfo &r, uint64_t source, uint64_t seq, uint64_t target) {
    uint8_t key[17];
    relKey(key, 'o', source, seq);
    delKey(t.txn, r.dbi, key, 17);
    relKey(key, 'm', source, target);
    delKey(t.txn, r.dbi, key, 17);
    relKey(key, 'r', target, source);
    delKey(t.txn, r.dbi, key, 17);
}

// Removes every link of the relation whose source is sourceId.
void removeLinksOfSource(TxnImpl &t, const RelationInfo &r, uint64_t sourceId) {
    for (const auto &[seq, target] : linksUnder(t, r, 'o', sourceId)) removeLink(t, r, sourceId, seq, target);
}

void removeLinksToTarget(TxnImpl &t, const RelationInfo &r, uint64_t targetId) {
    // Under 'r' the pair is source and position, whereas under 'o' it is position and target,
    // hence the different names.
    for (const auto &[source, seq] : linksUnder(t, r, 'r', targetId)) removeLink(t, r, source, seq, targetId);
}

}  // namespace

// Returns a view into the database, not a copy. It ends with the transaction and, in a write
// transaction, must not be used after the next write.
std::optional<RecordView> getRecord(TxnImpl &t, const EntityInfo &info, uint64_t id) {
    uint8_t key[8];
    putBigEndian64(key, id);
    MDB_val k = val(key, 8), v;
    const int rc = mdb_get(t.txn, info.dbi, &k, &v);
    if (rc == MDB_NOTFOUND) return std::nullopt;
    checkMdb(rc, "read row");
    return RecordView(bytesOf(v));
}

const EntityModel &Box::entity() const {
    return *store_->entities[entityIndex_].model;
}
Store &Box::store() const {
    return *store_->owner;
}

// Stores a new record or replaces one, and writes the id into the caller's bytes. Id 0 asks for
// the next free id. All checks run before the first write, then come the index entries, the row
// and the notes for commit.
uint64_t Box::put(Transaction &txn, std::span<uint8_t> record) {
    TxnImpl &t = writeTxn(txn);
    StoreImpl &s = *store_;
    EntityInfo &info = s.entities[entityIndex_];
    RecordView rec(record);
    if (rec.slotCount() != info.model->slotCount()) {
        throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "a record of " + info.model->name + " needs " +
                                                         std::to_string(info.model->slotCount()) +
                                                         " slots, not " + std::to_string(rec.slotCount()));
    }
    // Every field must lie inside the record before it is stored.
    rec.checkFields(info.fieldChecks);
    const auto givenId = rec.getLong(info.idProperty);
    // A position of 0 means that the record has no id field to write into.
    const size_t idPos = rec.idFieldPosition();
    if (!givenId || !idPos)
        throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "a record of " + info.model->name + " has no id");
    if (*givenId < 0) throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "object ids are positive");
    uint64_t id = uint64_t(*givenId);
    uint64_t &seq = sequenceOf(t, entityIndex_);
    bool fresh = false;
    if (id == 0) {
        // With the sequence at 41 the object gets 42, and the transaction's sequence is 42
        // afterwards.
        id = ++seq;
        fresh = true;
    } else if (id > seq) {
        if (!info.selfAssignable) {
            throw StoreError(OBX_ERROR_ILLEGAL_ARGUMENT, "object id " + std::to_string(id) + " of " +
                                                             info.model->name +
                                                             " was never given by the store");
        }
        // The sequence follows an id chosen by the caller, so ids given later do not meet it.
        seq = id;
        fresh = true;
    }
    std::memcpy(record.data() + idPos, &id, 8);

    std::optional<RecordView> old;
    // An id above the sequence cannot be stored yet, so the look-up is saved.
    if (!fresh) old = getRecord(t, info, id);

    // Every check first, so a refused put leaves nothing of itself behind.
    static thread_local std::vector<IndexWrite> writes;
    // The vector is reused between calls and may hold values of an earlier put, so hasOld and
    // hasNew are set for every index below.
    writes.resize(info.indexes.size());
    for (size_t i = 0; i < info.indexes.size(); ++i) {
        const IndexInfo &ix = info.indexes[i];
        IndexWrite &w = writes[i];
        w.hasNew = indexKey(ix, rec, w.newKey, w.newLen);
        w.hasOld = old && indexKey(ix, *old, w.oldKey, w.oldLen);
        if (w.hasNew && w.hasOld && w.newLen == w.oldLen && std::memcmp(w.newKey, w.oldKey, w.newLen) == 0) {
            // The same key and the same id mean that the entry is already right, so it is neither
            // written nor checked for uniqueness.
            w.hasNew = w.hasOld = false;  // unchanged
            continue;
        }
        if (w.hasNew && ix.unique) checkUnique(t, info, ix, rec, id, w.newKey, w.newLen);
    }
    for (size_t i = 0; i < info.indexes.size(); ++i) {
        const IndexWrite &w = writes[i];
        // From here on old must not be read, as its bytes lie in pages these writes may change.
        // The keys were copied out for that reason.
        if (w.hasOld) delIndex(t.txn, info.indexes[i].dbi, w.oldKey, w.oldLen, id);
        if (w.hasNew) putIndex(t, info.indexes[i].dbi, w.newKey, w.newLen, id, fresh ? MDB_APPENDDUP : 0u);
    }
    uint8_t key[8];
    putBigEndian64(key, id);
    MDB_val k = val(key, 8), v = val(record.data(), record.size());
    // MDB_APPEND puts the row at the end without a search. It fits a fresh id, which is above the
    // sequence and so above every stored key; LMDB would refuse one that is not.
    checkMdb(mdb_cursor_put(putCursor(t, info.dbi), &k, &v, fresh ? MDB_APPEND : 0), "write row");
    if (!info.textIndexes.empty()) noteTextChange(t, entityIndex_, id);
    noteChange(t, entityIndex_, Change::Kind::Put, id, record);
    return id;
}

std::optional<RecordView> Box::get(Transaction &txn, uint64_t id) const {
    return getRecord(txnImpl(txn), store_->entities[entityIndex_], id);
}

std::vector<std::optional<RecordView>> Box::getMany(Transaction &txn, std::span<const uint64_t> ids) const {
    TxnImpl &t = txnImpl(txn);
    std::vector<std::optional<RecordView>> out;
    out.reserve(ids.size());
    // Results stand in the order of ids, with an empty one for an object that is not stored.
    for (uint64_t id : ids) out.push_back(getRecord(t, store_->entities[entityIndex_], id));
    return out;
}

bool Box::contains(Transaction &txn, uint64_t id) const {
    return rowExists(txnImpl(txn), store_->entities[entityIndex_], id);
}

// Visits the rows in ascending id order until fn returns false. The view passed to fn is meant for
// the time of that call.
void Box::visitAll(Transaction &txn, const std::function<bool(uint64_t, const RecordView &)> &fn) const {
    TxnImpl &t = txnImpl(txn);
    Cursor cur(t.txn, store_->entities[entityIndex_].dbi);
    MDB_val k, v;
    for (int rc = cur.get(k, v, MDB_FIRST); rc == MDB_SUCCESS; rc = cur.get(k, v, MDB_NEXT)) {
        if (k.mv_size != 8) throwCorrupt("bad row key");
        if (!fn(getBigEndian64(static_cast<const uint8_t *>(k.mv_data)), RecordView(bytesOf(v)))) break;
    }
}

std::vector<uint64_t> Box::allIds(Transaction &txn) const {
    TxnImpl &t = txnImpl(txn);
    std::vector<uint64_t> ids;
    Cursor cur(t.txn, store_->entities[entityIndex_].dbi);
    MDB_val k, v;
    for (int rc = cur.get(k, v, MDB_FIRST); rc == MDB_SUCCESS; rc = cur.get(k, v, MDB_NEXT)) {
        ids.push_back(getBigEndian64(static_cast<const uint8_t *>(k.mv_data)));
    }
    return ids;
}

uint64_t Box::count(Transaction &txn) const {
    MDB_stat st;
    checkMdb(mdb_stat(txnImpl(txn).txn, store_->entities[entityIndex_].dbi, &st), "count rows");
    // LMDB keeps the number of entries with the table, so nothing is scanned.
    return st.ms_entries;
}

// Removes the row with everything that refers to it by key: index entries, links from it and links
// to it. False means there was no such object, and nothing was changed.
bool Box::remove(Transaction &txn, uint64_t id) {
    TxnImpl &t = writeTxn(txn);
    StoreImpl &s = *store_;
    EntityInfo &info = s.entities[entityIndex_];
    auto old = getRecord(t, info, id);
    if (!old) return false;
    // Keys first: the row's bytes are not valid after the first delete.
    static thread_local std::vector<IndexWrite> keys;
    keys.resize(info.indexes.size());
    for (size_t i = 0; i < info.indexes.size(); ++i) {
        keys[i].hasOld = indexKey(info.indexes[i], *old, keys[i].oldKey, keys[i].oldLen);
    }
    old.reset();
    for (size_t i = 0; i < info.indexes.size(); ++i) {
        if (keys[i].hasOld) delIndex(t.txn, info.indexes[i].dbi, keys[i].oldKey, keys[i].oldLen, id);
    }
    uint8_t key[8];
    putBigEndian64(key, id);
    delKey(t.txn, info.dbi, key, 8);
    if (!info.textIndexes.empty()) noteTextChange(t, entityIndex_, id);
    for (uint32_t r : info.outgoing) removeLinksOfSource(t, s.relations[r], id);
    for (uint32_t r : info.incoming) {
        removeLinksToTarget(t, s.relations[r], id);
        // The other entity has lost links, so its observers are to be called as well, although
        // none of its rows changed.
        touch(t, s.relations[r].sourceEntity);
    }
    noteChange(t, entityIndex_, Change::Kind::Remove, id);
    return true;
}

uint64_t Box::removeMany(Transaction &txn, std::span<const uint64_t> ids) {
    uint64_t n = 0;
    // An id that is missing or listed a second time finds no row and is not counted.
    for (uint64_t id : ids) n += remove(txn, id) ? 1 : 0;
    return n;
}

uint64_t Box::removeAll(Transaction &txn) {
    TxnImpl &t = writeTxn(txn);
    StoreImpl &s = *store_;
    EntityInfo &info = s.entities[entityIndex_];
    // Counted first, since the table is empty after the next call.
    const uint64_t n = count(txn);
    // The last argument 0 empties the table but keeps it and its handle. The id sequence is not
    // reset, so removed ids are not given again.
    checkMdb(mdb_drop(t.txn, info.dbi, 0), "clear rows");
    for (const IndexInfo &ix : info.indexes) checkMdb(mdb_drop(t.txn, ix.dbi, 0), "clear index");
    clearTextIndexes(t, entityIndex_);
    // Every link of these relations has a row of this entity at one end.
    for (uint32_t r : info.outgoing) checkMdb(mdb_drop(t.txn, s.relations[r].dbi, 0), "clear relation");
    for (uint32_t r : info.incoming) {
        checkMdb(mdb_drop(t.txn, s.relations[r].dbi, 0), "clear relation");
        touch(t, s.relations[r].sourceEntity);
    }
    // One Reset stands for all rows, instead of a Remove for each.
    noteChange(t, entityIndex_, Change::Kind::Reset, 0);
    return n;
}

std::vector<uint64_t> Box::getBacklinkIds(Transaction &txn, obx_schema_id propertyId,
                                          uint64_t targetId) const {
    TxnImpl &t = txnImpl(txn);
    const EntityInfo &info = store_->entities[entityIndex_];
    const PropertyModel *p = info.model->property(propertyId);
    if (!p || p->type != PropertyType::Relation) {
        throw StoreError(
            OBX_ERROR_ILLEGAL_ARGUMENT,
            "entity " + info.model->name + " has no relation property " + std::to_string(propertyId));
    }
    std::vector<uint64_t> ids;
    const IndexInfo *ix = info.indexFor(propertyId);
    // An index that skips zeros has no entries for target 0, so these objects are looked for by
    // the scan below, as when there is no index.
    if (ix && !(ix->skipZero && targetId == 0)) {
        uint8_t prefix[8];
        indexPrefixForInt(*ix, int64_t(targetId), prefix);
        Cursor cur(t.txn, ix->dbi);
        MDB_val k = val(prefix, 8), v;
        // MDB_SET_KEY goes to the first id under the key and MDB_NEXT_DUP through the others, so
        // the ids come out ascending.
        for (int rc = cur.get(k, v, MDB_SET_KEY); rc == MDB_SUCCESS; rc = cur.get(k, v, MDB_NEXT_DUP)) {
            if (v.mv_size != 8) throwCorrupt("bad index entry");
            ids.push_back(getBigEndian64(static_cast<const uint8_t *>(v.mv_data)));
        }
        return ids;
    }
    visitAll(txn, [&](uint64_t id, const RecordView &rec) {
        // A missing field counts as target 0.
        if (rec.getLong(propertyId).value_or(0) == int64_t(targetId)) ids.push_back(id);
        return true;
    });
    return ids;
}

void Box::relationPut(Transaction &txn, obx_schema_id relationId, uint64_t sourceId, uint64_t targetId) {
    TxnImpl &t = writeTxn(txn);
    StoreImpl &s = *store_;
    const RelationInfo &r = s.relation(entityIndex_, relationId);
    if (!rowExists(t, s.entities[r.sourceEntity], sourceId)) {
        throw StoreError(OBX_ERROR_ID_NOT_FOUND, "relation " + r.model->name + ": source object " +
                                                     std::to_string(sourceId) + " is not stored");
    }
    if (!rowExists(t, s.entities[r.targetEntity], targetId)) {
        throw StoreError(OBX_ERROR_ID_NOT_FOUND, "relation " + r.model->name + ": target object " +
                                                     std::to_string(targetId) + " is not stored");
    }
    uint8_t key[17];
    relKey(key, 'm', sourceId, targetId);
    MDB_val k = val(key, 17), v;
    // The link is already there and keeps its position in the list.
    if (mdb_get(t.txn, r.dbi, &k, &v) == MDB_SUCCESS) return;
    // Next position after the source's last link keeps the list in insertion order.
    uint64_t seq = 1;
    {
        uint8_t probe[17];
        // This key is not below any link of the source, so the entry just before the place found
        // is the source's last link. If nothing follows, the last entry of the table is taken.
        // After the positions 1, 2 and 3 the new link gets 4.
        relKey(probe, 'o', sourceId, ~uint64_t(0));
        Cursor cur(t.txn, r.dbi);
        MDB_val pk = val(probe, 17), pv;
        int rc = cur.get(pk, pv, MDB_SET_RANGE);
        rc = rc == MDB_SUCCESS ? cur.get(pk, pv, MDB_PREV) : cur.get(pk, pv, MDB_LAST);
        // The entry found may belong to another source or another kind of key; then this is the
        // source's first link and seq stays 1.
        if (rc == MDB_SUCCESS && hasPrefix(pk, probe, 9) && pk.mv_size == 17) {
            seq = getBigEndian64(static_cast<const uint8_t *>(pk.mv_data) + 9) + 1;
        }
    }
    uint8_t seqBytes[8], targetBytes[8];
    putBigEndian64(seqBytes, seq);
    putBigEndian64(targetBytes, targetId);
    relKey(key, 'o', sourceId, seq);
    putKey(t.txn, r.dbi, key, 17, targetBytes, 8);
    relKey(key, 'm', sourceId, targetId);
    putKey(t.txn, r.dbi, key, 17, seqBytes, 8);
    relKey(key, 'r', targetId, sourceId);
    putKey(t.txn, r.dbi, key, 17, seqBytes, 8);
    // Links are not part of a record, so no row change is noted, but the entity's observers are
    // called at commit.
    touch(t, entityIndex_);
}

void Box::relationRemove(Transaction &txn, obx_schema_id relationId, uint64_t sourceId, uint64_t targetId) {
    TxnImpl &t = writeTxn(txn);
    const RelationInfo &r = store_->relation(entityIndex_, relationId);
    uint8_t key[17];
    relKey(key, 'm', sourceId, targetId);
    MDB_val k = val(key, 17), v;
    const int rc = mdb_get(t.txn, r.dbi, &k, &v);
    if (rc == MDB_NOTFOUND) return;
    checkMdb(rc, "read relation");
    if (v.mv_size != 8) throwCorrupt("bad relation link");
    // The position is needed for the 'o' key. It is copied out before the first delete, which may
    // change the page v points into.
    const uint64_t seq = getBigEndian64(static_cast<const uint8_t *>(v.mv_data));
    delKey(t.txn, r.dbi, key, 17);
    relKey(key, 'o', sourceId, seq);
    delKey(t.txn, r.dbi, key, 17);
    relKey(key, 'r', targetId, sourceId);
    delKey(t.txn, r.dbi, key, 17);
    touch(t, entityIndex_);
}

void Box::relationRemoveAll(Transaction &txn, obx_schema_id relationId, uint64_t sourceId) {
    // A source without links, or one not stored, removes nothing and is no error.
    TxnImpl &t = writeTxn(txn);
    removeLinksOfSource(t, store_->relation(entityIndex_, relationId), sourceId);
    touch(t, entityIndex_);
}

std::vector<uint64_t> Box::relationTargetIds(Transaction &txn, obx_schema_id relationId,
                                             uint64_t sourceId) const {
    std::vector<uint64_t> ids;
    // The 'o' keys are sorted by position, so targets come in the order in which they were linked.
    for (const auto &[seq, target] :
         linksUnder(txnImpl(txn), store_->relation(entityIndex_, relationId), 'o', sourceId))
        ids.push_back(target);
    return ids;
}

std::vector<uint64_t> Box::relationSourceIds(Transaction &txn, obx_schema_id relationId,
                                             uint64_t targetId) const {
    std::vector<uint64_t> ids;
    // The 'r' keys are sorted by source, so these ids come in ascending order and not in the order
    // of linking.
    for (const auto &[source, seq] :
         linksUnder(txnImpl(txn), store_->relation(entityIndex_, relationId), 'r', targetId))
        ids.push_back(source);
    return ids;
}

uint64_t Box::put(std::span<uint8_t> record) {
    // Each call runs in a transaction of its own. For many records the other form in one shared
    // transaction saves a commit per record.
    return store_->owner->write([&](Transaction &txn) { return put(txn, record); });
}

uint64_t Box::count() const {
    return store_->owner->read([&](Transaction &txn) { return count(txn); });
}

bool Box::remove(uint64_t id) {
    return store_->owner->write([&](Transaction &txn) { return remove(txn, id); });
}

}  // namespace kelvaro::store
