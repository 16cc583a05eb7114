/*
 * Keeps a substring index over text properties of an entity and answers which rows may hold a
 * searched text. Row ids are cut into chunks of 4096, and an index entry says which rows of one
 * chunk hold one trigram in one property. Puts and removals only note their chunks in the
 * transaction; the flush, which has to run before the commit, stores a mark for each noted chunk
 * and writes the marked chunks anew except the one holding the last row. A search intersects the
 * entries of the operand's trigrams in unmarked chunks and takes the rows of marked chunks unread.
 * The results are candidates, whose texts still have to be compared with the operand.
 */
#include "data/store/text_index.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kelvaro::store {

namespace {

// The low 12 bits of an id are its offset in the chunk and the rest is the chunk number: id 5000
// is offset 904 of chunk 1. Stored keys and values depend on this split, so changing it calls for
// a rebuild of existing indexes.
constexpr unsigned kChunkBits = 12;
constexpr uint32_t kChunkRows = 1u << kChunkBits;
constexpr size_t kWords = kChunkRows / 64;
constexpr size_t kMapBytes = kChunkRows / 8;
// A list of offsets takes two bytes a row: past this many rows the map is shorter.
constexpr uint32_t kListMax = kMapBytes / 2 - 1;
// Trigrams of one operand looked up; more narrow little further.
constexpr size_t kMaxOperandTrigrams = 8;
// A tag byte and the 8-byte chunk number. This is the whole of a mark's key and also the prefix
// shared by the trigram entries of one chunk.
constexpr size_t kMarkKeyLength = 9;
// The tag, the chunk number and one byte for the property's place.
constexpr size_t kEntryPrefix = 10;
// A code point takes up to four bytes in UTF-8, so the longest key is 10 + 12 = 22 bytes.
constexpr size_t kMaxKey = kEntryPrefix + 3 * 4;

using Trigram = uint64_t;  // three code points of 21 bits each

// The first code point sits in the highest bits, so comparing two packed trigrams as integers
// compares them code point by code point. The top bit of the 64 stays clear.
Trigram pack(char32_t a, char32_t b, char32_t c) {
    return (uint64_t(a) << 42) | (uint64_t(b) << 21) | uint64_t(c);
}

// Stands for a byte that starts no well-formed sequence: no operand holds it (operands are
// strict UTF-8, at most U+10FFFF), and it fits the 21 bits a trigram gives each code point.
constexpr char32_t kNoCharacter = 0x1FFFFF;

// The code points of a stored text. The store keeps texts as given, so a byte that starts no
// sequence of a lead byte and its continuation bytes stands alone as kNoCharacter. Only
// continuation bytes are ever taken into a sequence, so every well-formed sequence of the text,
// and so every place an operand occurs, decodes as it would alone.
template <class F>
void forEachPoint(std::string_view s, F &&f) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = uint8_t(s[i]);
        size_t len = 1;
        char32_t c = b;
        if (b >= 0xF0 && b <= 0xF4) {
            len = 4, c = b & 0x07;
        } else if (b >= 0xE0 && b < 0xF0) {
            len = 3, c = b & 0x0F;
        } else if (b >= 0xC2 && b < 0xE0) {
            len = 2, c = b & 0x1F;
        } else if (b >= 0x80) {
            f(kNoCharacter);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is not whole, and the test keeps the loop
        // below from reading past the end.
        bool whole = i + len <= s.size();
        for (size_t k = 1; whole && k < len; ++k) {
            const auto next = uint8_t(s[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!whole) {
            f(kNoCharacter);
            // Only the lead byte is given up; the bytes after it are looked at again, since one of
            // them may start a sequence of its own.
            ++i;
            continue;
        }
        f(c);
        i += len;
    }
}

void decode(std::string_view s, std::vector<char32_t> &out) {
    out.clear();
    forEachPoint(s, [&](char32_t c) { out.push_back(c); });
}

// Writes one to four bytes at p and returns how many. kNoCharacter lies past U+10FFFF but still
// fits the four-byte form, as F7 BF BF BF, so it gets a key like other code points.
size_t encode(char32_t c, uint8_t *p) {
    if (c < 0x80) {
        p[0] = uint8_t(c);
        return 1;
    }
    if (c < 0x800) {
        p[0] = uint8_t(0xC0 | (c >> 6));
        p[1] = uint8_t(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        p[0] = uint8_t(0xE0 | (c >> 12));
        p[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
        p[2] = uint8_t(0x80 | (c & 0x3F));
        return 3;
    }
    p[0] = uint8_t(0xF0 | (c >> 18));
    p[1] = uint8_t(0x80 | ((c >> 12) & 0x3F));
    p[2] = uint8_t(0x80 | ((c >> 6) & 0x3F));
    p[3] = uint8_t(0x80 | (c & 0x3F));
    return 4;
}

// 'm' + chunk: the chunk has changed since its trigrams were written.
void markKey(uint8_t *key, uint64_t chunk) {
    // 'm' sorts before 't', so the marks lie together ahead of the trigram entries. One scan from
    // 'm' finds them, and they never stand after an entry that is to be appended.
    key[0] = 'm';
    putBigEndian64(key + 1, chunk);
}

// 't' + chunk + the property's place in the index + the trigram's UTF-8: the chunk's rows
// whose text of that property holds it. Packed trigrams sort as their UTF-8 does.
size_t trigramKey(uint8_t *key, uint64_t chunk, uint8_t slot, Trigram t) {
    // The chunk number is big-endian because LMDB compares keys byte by byte: entries of one chunk
    // stay together and chunks follow in number order. The key buffer needs room for kMaxKey
    // bytes.
    key[0] = 't';
    putBigEndian64(key + 1, chunk);
    key[9] = slot;
    size_t n = kEntryPrefix;
    n += encode(char32_t((t >> 42) & 0x1FFFFF), key + n);
    n += encode(char32_t((t >> 21) & 0x1FFFFF), key + n);
    n += encode(char32_t(t & 0x1FFFFF), key + n);
    return n;
}

// Wraps the bytes without copying them, so they must outlive the LMDB call. The const is cast away
// only because MDB_val has no const pointer; a cursor read replaces the pointer with one into the
// database rather than writing through it.
MDB_val val(const void *data, size_t size) {
    return MDB_val{size, const_cast<void *>(data)};
}

bool hasPrefix(const MDB_val &k, const uint8_t *prefix, size_t n) {
    return k.mv_size >= n && std::memcmp(k.mv_data, prefix, n) == 0;
}

// Closes the LMDB cursor at the end of its scope, so in a write transaction that scope has to end
// before the transaction does.
struct Cursor {
    MDB_cursor *c = nullptr;
    Cursor(MDB_txn *txn, MDB_dbi dbi) { checkMdb(mdb_cursor_open(txn, dbi, &c), "open cursor"); }
    ~Cursor() { mdb_cursor_close(c); }
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;
    int get(MDB_val &k, MDB_val &v, MDB_cursor_op op) { return mdb_cursor_get(c, &k, &v, op); }
};

// Expands a stored value of either form into kWords words, one bit per offset.
void readRows(const MDB_val &v, uint64_t *words) {
    const auto *p = static_cast<const uint8_t *>(v.mv_data);
    std::fill(words, words + kWords, 0);
    // The length alone tells the two forms apart: a list holds at most 255 offsets, which is 510
    // bytes, and a map is 512.
    if (v.mv_size == kMapBytes) {
        for (size_t i = 0; i < kMapBytes; ++i) words[i / 8] |= uint64_t(p[i]) << (8 * (i % 8));
        return;
    }
    if (v.mv_size % 2 || v.mv_size > 2 * kListMax) throwCorrupt("bad substring index entry");
    for (size_t i = 0; i < v.mv_size; i += 2) {
        const uint32_t off = uint32_t(p[i]) | (uint32_t(p[i + 1]) << 8);
        // An offset past the chunk would set a bit outside the words array.
        if (off >= kChunkRows) throwCorrupt("bad substring index entry");
        words[off / 64] |= uint64_t(1) << (off % 64);
    }
}

// The trigrams of one chunk's rows, each with its entry's stored value built as its rows come:
// the rows' offsets (ascending, once each) while they are few, the chunk's map once that is
// shorter.
class ChunkTrigrams {
public:
    struct Entry {
        Trigram trigram = 0;
        uint32_t count = 0;
        // Starts at a value no offset can have, so the first row is never taken for a repeat.
        uint32_t lastOffset = ~0u;
        std::vector<uint8_t> value;
    };

    // Has to run before the first add, because find needs a table that is not empty. The entries
    // and their buffers stay allocated for the next chunk.
    void clear() {
        used_ = 0;
        // The table keeps the size the last chunk needed: growing it again costs rehashes.
        if (table_.empty()) table_.resize(4096);
        std::fill(table_.begin(), table_.end(), Slot{});
    }

    // Rows come in ascending order.
    void add(Trigram t, uint32_t offset) {
        Entry &e = entries_[find(t)];
        // A text may hold the same trigram many times, but its row counts once. Comparing with the
        // last offset is enough because a row's trigrams all come before the next row's.
        if (e.lastOffset == offset) return;
        e.lastOffset = offset;
        if (++e.count <= kListMax) {
            // Low byte first, as readRows expects: offset 300 is stored as 2C 01.
            e.value.push_back(uint8_t(offset));
            e.value.push_back(uint8_t(offset >> 8));
            return;
        }
        // The 256th row would make the list as long as a map, so the 255 listed offsets are turned
        // into bits here and the new row's bit is set below. Offset 300 becomes bit 4 of byte 37.
        if (e.count == kListMax + 1) {
            uint8_t map[kMapBytes] = {};
            for (size_t i = 0; i < e.value.size(); i += 2) {
                const uint32_t listed = uint32_t(e.value[i]) | (uint32_t(e.value[i + 1]) << 8);
                map[listed / 8] |= uint8_t(1u << (listed % 8));
            }
            e.value.assign(map, map + kMapBytes);
        }
        e.value[offset / 8] |= uint8_t(1u << (offset % 8));
    }

    // The entries' places by trigram, so their keys ascend.
    const std::vector<std::pair<Trigram, uint32_t>> &sorted() {
        order_.resize(used_);
        for (uint32_t i = 0; i < used_; ++i) order_[i] = {entries_[i].trigram, i};
        std::sort(order_.begin(), order_.end());
        return order_;
    }
    const Entry &entry(uint32_t i) const { return entries_[i]; }

private:
    struct Slot {
        Trigram trigram = 0;
        uint32_t at = 0;  // entry + 1, 0 when free
    };

    // The mask is the table size less one, which works because the size starts at 4096 and only
    // doubles, staying a power of two.
    static size_t slotOf(Trigram t, size_t mask) { return size_t((t * 0x9E3779B97F4A7C15ull) >> 20) & mask; }

    // Returns the index of the trigram's entry, making an empty one when there is none. A new
    // entry may move entries_, so references taken before the call must not be used after it.
    uint32_t find(Trigram t) {
        size_t mask = table_.size() - 1;
        size_t s = slotOf(t, mask);
        // Linear probing. The loop ends because the table is kept at most half full, so a free
        // slot is always met.
        for (;; s = (s + 1) & mask) {
            const Slot &slot = table_[s];
            if (slot.at == 0) break;
            if (slot.trigram == t) return slot.at - 1;
        }
        // With 4096 slots, the 2049th entry doubles the table. The entries are placed again from
        // entries_, and the free slot found above is then out of date and is searched for anew.
        if ((used_ + 1) * 2 > table_.size()) {
            table_.assign(table_.size() * 2, Slot{});
            mask = table_.size() - 1;
            for (uint32_t i = 0; i < used_; ++i) {
                size_t place = slotOf(entries_[i].trigram, mask);
                while (table_[place].at) place = (place + 1) & mask;
                table_[place] = Slot{entries_[i].trigram, i + 1};
            }
            s = slotOf(t, mask);
            while (table_[s].at) s = (s + 1) & mask;
        }
        // Entries of earlier chunks are taken again with the room their values had.
        if (used_ == entries_.size()) entries_.emplace_back();
        Entry &e = entries_[used_++];
        e.trigram = t;
        e.count = 0;
        e.lastOffset = ~0u;
        e.value.clear();
        // used_ has already been raised, so it equals the entry's index plus one, the form in
        // which a slot keeps it.
        table_[s] = Slot{t, used_};
        return used_ - 1;
    }

    std::vector<Entry> entries_;  // the first used_ are this chunk's
    uint32_t used_ = 0;
    std::vector<std::pair<Trigram, uint32_t>> order_;
    std::vector<Slot> table_;
};

// Writes one chunk's entries from its rows as they are in txn, and clears its mark. Only
// entries that differ are written, so an edit of one row rewrites few of them.
void rewriteChunk(MDB_txn *txn, const EntityInfo &info, const TextIndexInfo &ix, uint64_t chunk) {
    // Kept per thread, so chunk after chunk reuses the same tables and buffers. There is one
    // collector per indexed property, in the model's order, which is also the slot order in the
    // keys.
    static thread_local std::vector<ChunkTrigrams> found;
    const auto &properties = ix.model->properties;
    found.resize(properties.size());
    for (auto &f : found) f.clear();
    {
        uint8_t from[8];
        putBigEndian64(from, chunk << kChunkBits);
        const uint64_t end = (chunk + 1) << kChunkBits;
        Cursor rows(txn, info.dbi);
        MDB_val k = val(from, 8), v;
        for (int rc = rows.get(k, v, MDB_SET_RANGE); rc == MDB_SUCCESS; rc = rows.get(k, v, MDB_NEXT)) {
            if (k.mv_size != 8) throwCorrupt("bad row key");
            const uint64_t id = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
            if (id >= end) break;
            const RecordView rec(std::span<const uint8_t>(static_cast<const uint8_t *>(v.mv_data), v.mv_size));
            const uint32_t offset = uint32_t(id & (kChunkRows - 1));
            for (size_t slot = 0; slot < properties.size(); ++slot) {
                const auto text = rec.getStringView(properties[slot]);
                // Fewer than three bytes cannot hold three code points.
                if (!text || text->size() < 3) continue;
                // Each code point with the two before it makes a trigram.
                Trigram window = 0;
                size_t seen = 0;
                ChunkTrigrams &trigrams = found[slot];
                forEachPoint(*text, [&](char32_t c) {
                    // The mask drops the oldest code point, leaving what pack gives for the last
                    // three. For "abcd", the third point yields abc and the fourth bcd; before the
                    // third the window is incomplete and is not added.
                    window = ((window << 21) | c) & ((uint64_t(1) << 63) - 1);
                    if (++seen >= 3) trigrams.add(window, offset);
                });
            }
        }
    }

    // The entries there now.
    uint8_t prefix[kMarkKeyLength];
    prefix[0] = 't';
    putBigEndian64(prefix + 1, chunk);
    // Copies, because the puts and deletes below may change or reuse the pages the cursor's
    // pointers lead to.
    std::vector<std::string> oldKeys, oldValues;
    bool appendAtEnd = false;
    {
        Cursor cur(txn, ix.dbi);
        MDB_val k = val(prefix, kMarkKeyLength), v;
        int rc = cur.get(k, v, MDB_SET_RANGE);
        for (; rc == MDB_SUCCESS && hasPrefix(k, prefix, kMarkKeyLength); rc = cur.get(k, v, MDB_NEXT)) {
            oldKeys.emplace_back(static_cast<const char *>(k.mv_data), k.mv_size);
            oldValues.emplace_back(static_cast<const char *>(v.mv_data), v.mv_size);
        }
        // Nothing of this chunk and nothing after it: the keys go at the end in order.
        appendAtEnd = oldKeys.empty() && rc == MDB_NOTFOUND;
    }

    uint8_t key[kMaxKey];
    size_t old = 0;
    // The old keys are merged with the new ones, both ascending. `old` is the first old key not
    // yet dealt with; those passed over have no new counterpart and are deleted.
    auto dropOld = [&](size_t upTo) {
        for (; old < upTo; ++old) {
            MDB_val dk = val(oldKeys[old].data(), oldKeys[old].size());
            checkMdb(mdb_del(txn, ix.dbi, &dk, nullptr), "delete substring index entry");
        }
    };
    // Relies on being called in ascending key order, since the search for the old key starts at
    // `old` and MDB_APPEND refuses a key that is not past the last one.
    auto write = [&](uint8_t slot, const ChunkTrigrams::Entry &e) {
        const size_t keyLength = trigramKey(key, chunk, slot, e.trigram);
        const size_t valueLength = e.value.size();
        const uint8_t *value = e.value.data();
        const std::string_view keyText(reinterpret_cast<const char *>(key), keyLength);
        const size_t at = size_t(std::lower_bound(oldKeys.begin() + ptrdiff_t(old), oldKeys.end(), keyText,
                                                  [](const std::string &a, std::string_view b) { return a < b; }) -
                                 oldKeys.begin());
        dropOld(at);
        const bool same = old < oldKeys.size() && oldKeys[old] == keyText;
        // The key lives on, so step past it before dropOld could delete it.
        if (same) ++old;
        if (same && oldValues[old - 1] == std::string_view(reinterpret_cast<const char *>(value), valueLength))
            return;
        MDB_val pk = val(key, keyLength), pv = val(value, valueLength);
        checkMdb(mdb_put(txn, ix.dbi, &pk, &pv, appendAtEnd ? MDB_APPEND : 0u), "write substring index entry");
    };
    // Slots ascend, and trigrams ascend within a slot, which together is the order of the keys.
    for (size_t slot = 0; slot < properties.size(); ++slot) {
        ChunkTrigrams &all = found[slot];
        for (const auto &[trigram, at] : all.sorted()) write(uint8_t(slot), all.entry(at));
    }
    // The old keys left over sort after the last new one. When the chunk's rows yield no trigram,
    // this deletes its entries altogether.
    dropOld(oldKeys.size());

    uint8_t mark[kMarkKeyLength];
    markKey(mark, chunk);
    MDB_val mk = val(mark, kMarkKeyLength);
    // A missing mark is fine: a rebuild writes chunks that were never marked.
    const int rc = mdb_del(txn, ix.dbi, &mk, nullptr);
    if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND) throwMdb(rc, "clear substring index mark");
}

// The chunks come out ascending and once each, because their keys are big-endian and unique;
// textCandidateRows searches the result by bisection without sorting it.
std::vector<uint64_t> markedChunks(MDB_txn *txn, const TextIndexInfo &ix) {
    std::vector<uint64_t> chunks;
    const uint8_t tag = 'm';
    Cursor cur(txn, ix.dbi);
    MDB_val k = val(&tag, 1), v;
    for (int rc = cur.get(k, v, MDB_SET_RANGE); rc == MDB_SUCCESS && hasPrefix(k, &tag, 1);
         rc = cur.get(k, v, MDB_NEXT)) {
        if (k.mv_size != kMarkKeyLength) throwCorrupt("bad substring index mark");
        chunks.push_back(getBigEndian64(static_cast<const uint8_t *>(k.mv_data) + 1));
    }
    return chunks;
}

void rebuildTextIndex(MDB_txn *txn, const EntityInfo &info, const TextIndexInfo &ix);

}  // namespace

void noteTextChange(TxnImpl &t, uint32_t entity, uint64_t id) {
    std::vector<uint64_t> &chunks = t.textChunks[entity];
    const uint64_t chunk = id >> kChunkBits;
    // Skips only immediate repeats, which is cheap and keeps a run of neighbouring ids to one
    // entry. Chunks visited in turn may still repeat, and the flush sorts and removes those.
    if (chunks.empty() || chunks.back() != chunk) chunks.push_back(chunk);
}

void flushTextIndexes(TxnImpl &t) {
    for (auto &[e, chunks] : t.textChunks) {
        const EntityInfo &info = t.store->entities[e];
        std::sort(chunks.begin(), chunks.end());
        chunks.erase(std::unique(chunks.begin(), chunks.end()), chunks.end());
        for (const TextIndexInfo &ix : info.textIndexes) {
            for (uint64_t chunk : chunks) {
                uint8_t mark[kMarkKeyLength];
                markKey(mark, chunk);
                MDB_val k = val(mark, kMarkKeyLength), v = val("1", 1);
                // A chunk left marked by an earlier commit already has its key, so MDB_KEYEXIST is
                // no error.
                const int rc = mdb_put(t.txn, ix.dbi, &k, &v, MDB_NOOVERWRITE);
                if (rc != MDB_SUCCESS && rc != MDB_KEYEXIST) throwMdb(rc, "mark substring index chunk");
            }
            // The last chunk, where new rows go, waits until it is full.
            uint64_t last = ~uint64_t(0);
            {
                Cursor rows(t.txn, info.dbi);
                MDB_val k, v;
                if (rows.get(k, v, MDB_LAST) == MDB_SUCCESS && k.mv_size == 8)
                    last = getBigEndian64(static_cast<const uint8_t *>(k.mv_data)) >> kChunkBits;
            }
            // Goes through the stored marks, not just this transaction's chunks: a chunk that was
            // last in an earlier commit is written once rows exist beyond it. With no rows, `last`
            // keeps a value no chunk number reaches, so no marked chunk is held back.
            for (uint64_t chunk : markedChunks(t.txn, ix)) {
                if (chunk != last) rewriteChunk(t.txn, info, ix, chunk);
            }
        }
    }
    t.textChunks.clear();
}

// The key in the meta table: 'x' and the four bytes of the index id, highest first, so id 258
// gives 'x' 00 00 01 02.
std::string extraIndexBuiltKey(obx_schema_id indexId) {
    std::string k = "x....";
    for (int i = 0; i < 4; ++i) k[size_t(1 + i)] = char(uint8_t(indexId >> (24 - 8 * i)));
    return k;
}

void buildTextIndexIfMissing(MDB_txn *txn, MDB_dbi meta, const EntityInfo &info, const TextIndexInfo &ix) {
    const std::string builtKey = extraIndexBuiltKey(ix.model->id.id);
    uint8_t uid[8];
    putBigEndian64(uid, ix.model->id.uid);
    MDB_val bk = val(builtKey.data(), builtKey.size()), bv;
    const int rc = mdb_get(txn, meta, &bk, &bv);
    // The stored uid must match as well as the key, so an index that takes over the id of another
    // with a different uid is built anew.
    if (rc == MDB_SUCCESS && bv.mv_size == 8 && std::memcmp(bv.mv_data, uid, 8) == 0) return;
    if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND) throwMdb(rc, "read the built indexes");
    rebuildTextIndex(txn, info, ix);
    // Written after the rebuild and in the same transaction, so the note and the entries are
    // committed together or not at all.
    MDB_val uv = val(uid, 8);
    checkMdb(mdb_put(txn, meta, &bk, &uv, 0), "mark index");
}

namespace {

void rebuildTextIndex(MDB_txn *txn, const EntityInfo &info, const TextIndexInfo &ix) {
    // The 0 empties the table, marks included, and keeps its handle usable.
    checkMdb(mdb_drop(txn, ix.dbi, 0), "clear substring index");
    uint64_t next = 0;
    for (;;) {
        uint8_t from[8];
        putBigEndian64(from, next);
        uint64_t id;
        {
            Cursor rows(txn, info.dbi);
            MDB_val k = val(from, 8), v;
            if (rows.get(k, v, MDB_SET_RANGE) != MDB_SUCCESS) return;
            if (k.mv_size != 8) throwCorrupt("bad row key");
            id = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
        }
        const uint64_t chunk = id >> kChunkBits;
        rewriteChunk(txn, info, ix, chunk);
        // Gaps between ids are jumped over by the next range lookup: with rows 5 and 1000000,
        // chunk 0 is followed directly by chunk 244.
        next = (chunk + 1) << kChunkBits;
        if (next == 0) return;  // the last chunk of the id range
    }
}

}  // namespace

// Empties entries and marks alike. Chunks already noted in the transaction stay noted, and the
// flush handles them by the rows stored at that time.
void clearTextIndexes(TxnImpl &t, uint32_t entity) {
    for (const TextIndexInfo &ix : t.store->entities[entity].textIndexes)
        checkMdb(mdb_drop(t.txn, ix.dbi, 0), "clear substring index");
}

namespace {

// One operand of one property, as the index is asked for it.
struct Lookup {
    uint8_t slot = 0;
    std::vector<Trigram> wanted;
};

// Gives nothing when the index cannot narrow the search: the property is not in it, the operand is
// not valid UTF-8, or it has fewer than three code points and so no trigram.
std::optional<Lookup> lookupOf(const TextIndexInfo &ix, obx_schema_id propertyId, std::string_view operand) {
    const auto &properties = ix.model->properties;
    const auto place = std::find(properties.begin(), properties.end(), propertyId);
    if (place == properties.end()) return std::nullopt;
    Lookup l;
    l.slot = uint8_t(place - properties.begin());
    if (!isValidUtf8(operand)) return std::nullopt;
    std::vector<char32_t> points;
    decode(operand, points);
    if (points.size() < 3) return std::nullopt;
    std::vector<Trigram> &wanted = l.wanted;
    for (size_t i = 0; i + 2 < points.size(); ++i) wanted.push_back(pack(points[i], points[i + 1], points[i + 2]));
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // Takes eight spread evenly over the sorted trigrams, first and last included: of 15, those at
    // 0, 2, 4 and so on to 14. Leaving some out can only let more candidates through, never lose a
    // row.
    if (wanted.size() > kMaxOperandTrigrams) {
        std::vector<Trigram> some;
        for (size_t i = 0; i < kMaxOperandTrigrams; ++i)
            some.push_back(wanted[i * (wanted.size() - 1) / (kMaxOperandTrigrams - 1)]);
        wanted.swap(some);
    }
    return l;
}

// The offsets in one unmarked chunk whose rows hold every trigram wanted; false when none does.
bool chunkRows(Cursor &cur, uint64_t chunk, const Lookup &l, uint64_t *acc) {
    uint8_t key[kMaxKey];
    uint64_t part[kWords];
    // Starts with all rows and narrows by each trigram. This needs at least one trigram, which
    // lookupOf ensures; with none, the whole chunk would pass.
    std::fill(acc, acc + kWords, ~uint64_t(0));
    for (Trigram tri : l.wanted) {
        MDB_val k = val(key, trigramKey(key, chunk, l.slot, tri)), v;
        const int rc = cur.get(k, v, MDB_SET_KEY);
        if (rc == MDB_NOTFOUND) return false;
        checkMdb(rc, "read substring index");
        readRows(v, part);
        uint64_t left = 0;
        // Holding all the trigrams does not mean holding the operand: "bcd abc" has both trigrams
        // of "abcd" but not the text itself.
        for (size_t w = 0; w < kWords; ++w) left |= (acc[w] &= part[w]);
        if (!left) return false;
    }
    return true;
}

}  // namespace

// Returns positions in the cache's ids, ascending, so the cache must be current for t's snapshot.
// No value means the index cannot answer and the rows must be found another way; an empty list
// means no candidates. Chunks noted in t.textChunks are not consulted here, unlike in
// textCandidateIds.
std::optional<std::vector<uint32_t>> textCandidateRows(TxnImpl &t, const EntityInfo &info,
                                                       const TextIndexInfo &ix, obx_schema_id propertyId,
                                                       std::string_view operand) {
    const auto lookup = lookupOf(ix, propertyId, operand);
    if (!lookup) return std::nullopt;
    const std::vector<uint64_t> marked = markedChunks(t.txn, ix);
    const std::vector<uint64_t> &ids = info.cache.ids;
    const size_t n = ids.size();
    std::vector<uint32_t> rows;
    Cursor cur(t.txn, ix.dbi);
    uint64_t acc[kWords];
    size_t r = 0;
    while (r < n) {
        const uint64_t chunk = ids[r] >> kChunkBits;
        const uint64_t end = (chunk + 1) << kChunkBits;
        const size_t last =
            end == 0 ? n : size_t(std::lower_bound(ids.begin() + ptrdiff_t(r), ids.end(), end) - ids.begin());
        if (std::binary_search(marked.begin(), marked.end(), chunk)) {
            // The entries of a marked chunk may be out of date, so its rows are all candidates.
            for (; r < last; ++r) rows.push_back(uint32_t(r));
            continue;
        }
        if (chunkRows(cur, chunk, *lookup, acc)) {
            for (; r < last; ++r) {
                const uint64_t off = ids[r] & (kChunkRows - 1);
                if ((acc[off / 64] >> (off % 64)) & 1) rows.push_back(uint32_t(r));
            }
        }
        r = last;
    }
    return rows;
}

// Works from the stored rows instead of the cache, and so also serves a write that has not been
// flushed. The ids come out ascending, and no value has the same meaning as in textCandidateRows.
std::optional<std::vector<uint64_t>> textCandidateIds(TxnImpl &t, uint32_t entity, const TextIndexInfo &ix,
                                                      obx_schema_id propertyId, std::string_view operand) {
    const auto lookup = lookupOf(ix, propertyId, operand);
    if (!lookup) return std::nullopt;
    const EntityInfo &info = t.store->entities[entity];
    // Chunks this write changed are written anew only when it commits.
    std::vector<uint64_t> marked = markedChunks(t.txn, ix);
    if (auto it = t.textChunks.find(entity); it != t.textChunks.end())
        marked.insert(marked.end(), it->second.begin(), it->second.end());
    // The noted chunks were added in no particular order, and the bisection below needs one.
    // Repeats do no harm to it.
    std::sort(marked.begin(), marked.end());
    std::vector<uint64_t> ids;
    Cursor rows(t.txn, info.dbi);
    Cursor cur(t.txn, ix.dbi);
    uint64_t acc[kWords];
    uint64_t next = 0;
    for (;;) {
        // The chunk of the next stored row at or after `next`.
        uint8_t from[8];
        putBigEndian64(from, next);
        MDB_val k = val(from, 8), v;
        if (rows.get(k, v, MDB_SET_RANGE) != MDB_SUCCESS) break;
        if (k.mv_size != 8) throwCorrupt("bad row key");
        const uint64_t chunk = getBigEndian64(static_cast<const uint8_t *>(k.mv_data)) >> kChunkBits;
        const uint64_t end = (chunk + 1) << kChunkBits;
        if (std::binary_search(marked.begin(), marked.end(), chunk)) {
            // The cursor already stands on the chunk's first row, so that row is taken before the
            // first MDB_NEXT.
            for (int rc = MDB_SUCCESS; rc == MDB_SUCCESS; rc = rows.get(k, v, MDB_NEXT)) {
                if (k.mv_size != 8) throwCorrupt("bad row key");
                const uint64_t id = getBigEndian64(static_cast<const uint8_t *>(k.mv_data));
                // For the last chunk of the id range `end` wraps to 0, and then no id can lie
                // beyond it.
                if (end != 0 && id >= end) break;
                ids.push_back(id);
            }
        } else if (chunkRows(cur, chunk, *lookup, acc)) {
            for (size_t w = 0; w < kWords; ++w) {
                // Each round takes the lowest set bit and clears it, so ids ascend. In chunk 1,
                // bit 8 of word 14 is offset 904, which gives id 5000.
                for (uint64_t word = acc[w]; word; word &= word - 1)
                    ids.push_back((chunk << kChunkBits) | (w * 64 + size_t(__builtin_ctzll(word))));
            }
        }
        if (end == 0) break;  // the last chunk of the id range
        next = end;
    }
    return ids;
}

}  // namespace kelvaro::store
