#pragma once
// Text searches over columns the cache leaves out: their rows found in the records themselves,
// only those the substring index names when it can, and kept as marks (ColumnCache::searches).

#include <functional>
#include <string_view>
#include <vector>

#include "data/store/store_internal.h"

namespace kelvaro::store {

struct RecordSearch {
    obx_schema_id property = 0;
    std::string_view operand;
    const std::vector<uint32_t> *candidates = nullptr;  // cache rows, ascending; none: every row
    std::vector<uint64_t> bits;                         // the answer: the rows whose text holds it
};

// Runs work(txn, part) for parts 0 … parts-1 at once, each on a thread and in a read transaction
// of its own; false when one of them saw another snapshot than `snapshot` (someone committed
// meanwhile), when their work must be done again in the caller's transaction. A part's error
// is thrown.
bool runInSnapshotParts(MDB_env *env, uint64_t snapshot, size_t parts,
                        const std::function<void(MDB_txn *, size_t)> &work);

// Fills every search's bits from the records of its candidate rows, each record read once for
// all of them; many are read in a few parts at once, each in a read transaction of the cache's
// snapshot. The cache must be current for t.
void searchRecords(StoreImpl &s, TxnImpl &t, const EntityInfo &info, std::vector<RecordSearch> &searches);

}  // namespace kelvaro::store
