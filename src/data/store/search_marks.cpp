/*
 * Answers text searches from the stored records and keeps the answers as bitmaps, one bit per
 * cache row. searchRecords merges the candidate rows of several searches, reads each such row
 * once, in parallel threads when there are many, and turns the hits into bits. findSearch and
 * keepSearch look up and store such bitmaps in a small least-recently-used list, and the three row
 * methods keep them in step with single row changes. Bits are numbered by position in the cache's
 * ids, so a row's bit and its id have to move together.
 */
#include "data/store/search_marks.h"

#include <exception>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kelvaro::store {

namespace {

// The rule by which every bit here is set: a record without the field does not match. The scan and
// the later row updates share it, so a kept mark and a new search agree.
bool holds(const RecordView &rec, obx_schema_id property, std::string_view text) {
    const auto v = rec.getStringView(property);
    return v && v->find(text) != std::string_view::npos;
}

// More than this many rows to read are read in parts.
constexpr size_t kRowsForParts = 16384;

}  // namespace

const RowMark *ColumnCache::findSearch(obx_schema_id property, std::string_view text) const {
    for (SearchMark &s : searches) {
        if (s.property == property && s.mark.text == text) {
            // The clock orders the marks by use for the eviction in keepSearch, which may erase
            // the mark this pointer leads to.
            s.mark.lastUse = ++searchClock;
            return &s.mark;
        }
    }
    return nullptr;
}

const RowMark &ColumnCache::keepSearch(obx_schema_id property, RowMark &&made) const {
    // Six texts of a few keywords; each mark holds a bit per row.
    constexpr size_t kMaxSearches = 36;
    if (searches.size() >= kMaxSearches) {
        auto oldest = searches.begin();
        for (auto it = searches.begin(); it != searches.end(); ++it) {
            if (it->mark.lastUse < oldest->mark.lastUse) oldest = it;
        }
        // A full list gives up the mark used longest ago before the new one is added, so it does
        // not grow past kMaxSearches.
        searches.erase(oldest);
    }
    made.kind = RowMark::Kind::Contains;
    made.lastUse = ++searchClock;
    searches.push_back({property, std::move(made)});
    return searches.back().mark;
}

void ColumnCache::searchesEraseRow(size_t row) {
    // ids.size() is passed as the count before the change, so this has to run while ids still
    // holds the row.
    for (SearchMark &s : searches) eraseBit(s.mark.bits, ids.size(), row);
}

void ColumnCache::searchesInsertRow(size_t row, const RecordView &rec) {
    for (SearchMark &s : searches)
        insertBit(s.mark.bits, ids.size(), row, holds(rec, s.property, s.mark.text));
}

void ColumnCache::searchesSetRow(size_t row, const RecordView &rec) {
    for (SearchMark &s : searches) s.mark.assign(row, holds(rec, s.property, s.mark.text));
}

bool runInSnapshotParts(MDB_env *env, uint64_t snapshot, size_t parts,
                        const std::function<void(MDB_txn *, size_t)> &work) {
    struct Part {
        std::exception_ptr error;
        bool otherSnapshot = false;
    };
    // Sized before the threads start: each writes to its own element, so no lock is needed.
    std::vector<Part> found(parts);
    std::vector<std::thread> workers;
    for (size_t p = 0; p < parts; ++p) {
        workers.emplace_back([&, p] {
            MDB_txn *rtxn = nullptr;
            try {
                checkMdb(mdb_txn_begin(env, nullptr, MDB_RDONLY, &rtxn), "begin read");
                // A commit since the caller's snapshot gives this thread a newer one, whose rows
                // may not fit the row numbers of the caller.
                if (mdb_txn_id(rtxn) != snapshot)
                    found[p].otherSnapshot = true;
                else
                    work(rtxn, p);
            } catch (...) {
                found[p].error = std::current_exception();
            }
            if (rtxn) mdb_txn_abort(rtxn);
        });
    }
    for (auto &w : workers) w.join();
    // Looked at before the errors: when a snapshot differs the whole work is repeated, so an error
    // from one part no longer matters.
    for (const Part &part : found) {
        if (part.otherSnapshot) return false;
    }
    for (const Part &part : found) {
        if (part.error) std::rethrow_exception(part.error);
    }
    return true;
}

void searchRecords(StoreImpl &s, TxnImpl &t, const EntityInfo &info, std::vector<RecordSearch> &searches) {
    const std::vector<uint64_t> &ids = info.cache.ids;
    const size_t n = ids.size();
    // Rounded up to whole words: 130 rows need (130 + 63) / 64 = 3.
    const size_t words = (n + 63) / 64;
    // Each search's candidates as bits, and the rows any of them names.
    std::vector<std::vector<uint64_t>> wanted(searches.size());
    std::vector<uint64_t> any(words, 0);
    for (size_t i = 0; i < searches.size(); ++i) {
        std::vector<uint64_t> &bits = wanted[i];
        if (searches[i].candidates) {
            bits.assign(words, 0);
            for (uint32_t r : *searches[i].candidates) bits[r >> 6] |= uint64_t(1) << (r & 63);
        } else {
            bits.assign(words, ~uint64_t(0));
            // Clears the bits past the last row: with 130 rows the last word keeps 130 % 64 = 2
            // bits, the value 3. They would otherwise become row numbers beyond ids.
            if (n % 64) bits.back() = (uint64_t(1) << (n % 64)) - 1;
        }
        for (size_t w = 0; w < words; ++w) any[w] |= bits[w];
    }
    std::vector<uint32_t> rows;
    for (size_t w = 0; w < words; ++w) {
        // word & (word - 1) clears the lowest set bit, so rows come out ascending: the value 5 in
        // word 1 gives rows 64 and 66.
        for (uint64_t word = any[w]; word; word &= word - 1)
            rows.push_back(uint32_t(w * 64 + size_t(__builtin_ctzll(word))));
    }

    using Hits = std::vector<std::vector<uint32_t>>;  // by search
    auto read = [&](MDB_txn *txn, size_t from, size_t to, Hits &hits) {
        hits.assign(searches.size(), {});
        MDB_cursor *cur;
        checkMdb(mdb_cursor_open(txn, info.dbi, &cur), "open cursor");
        try {
            // No 32-bit row number equals this start value, so the first row is looked up by key.
            uint64_t following = UINT64_MAX;  // the row at the cursor's next entry
            for (size_t i = from; i < to; ++i) {
                const uint32_t r = rows[i];
                MDB_val k, v;
                int rc = MDB_NOTFOUND;
                // The row after the last one read is the cursor's next; another is looked up (ascending
                // keys: one on the cursor's page is found without a search from the root).
                if (r == following) {
                    rc = mdb_cursor_get(cur, &k, &v, MDB_NEXT);
                    if (rc == MDB_SUCCESS &&
                        (k.mv_size != 8 || getBigEndian64(static_cast<const uint8_t *>(k.mv_data)) != ids[r]))
                        rc = MDB_NOTFOUND;
                }
                if (rc != MDB_SUCCESS) {
                    uint8_t key[8];
                    putBigEndian64(key, ids[r]);
                    k = MDB_val{8, key};
                    rc = mdb_cursor_get(cur, &k, &v, MDB_SET_KEY);
                }
                if (rc == MDB_NOTFOUND) throwCorrupt("a cached row is missing from its snapshot");
                checkMdb(rc, "read row");
                following = uint64_t(r) + 1;
                const RecordView rec(
                    std::span<const uint8_t>(static_cast<const uint8_t *>(v.mv_data), v.mv_size));
                for (size_t q = 0; q < searches.size(); ++q) {
                    // The row was read because some search names it; each search counts it only if
                    // its own candidates do.
                    if (((wanted[q][r >> 6] >> (r & 63)) & 1) &&
                        holds(rec, searches[q].property, searches[q].operand))
                        hits[q].push_back(r);
                }
            }
        } catch (...) {
            mdb_cursor_close(cur);
            throw;
        }
        mdb_cursor_close(cur);
    };

    const size_t parts = rows.size() < kRowsForParts
                             ? 1
                             : std::min<size_t>(4, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<Hits> found(parts);
    const bool inParts =
        parts > 1 && runInSnapshotParts(s.env, info.cache.txnId, parts, [&](MDB_txn *txn, size_t p) {
            // Neighbouring parts share a bound, so no row is lost or read twice: 20000 rows in 3
            // parts split at 6666 and 13333.
            read(txn, rows.size() * p / parts, rows.size() * (p + 1) / parts, found[p]);
        });
    if (!inParts) {
        // Throws away what the parts may have found before the snapshot was seen to differ.
        found.assign(1, Hits());
        read(t.txn, 0, rows.size(), found[0]);
    }
    for (size_t q = 0; q < searches.size(); ++q) {
        std::vector<uint64_t> &bits = searches[q].bits;
        bits.assign(words, 0);
        for (const Hits &hits : found) {
            for (uint32_t r : hits[q]) bits[r >> 6] |= uint64_t(1) << (r & 63);
        }
    }
    if (inParts) {
        // The reading threads' heaps keep what they freed; give it back.
        found.clear();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }
}

}  // namespace kelvaro::store
