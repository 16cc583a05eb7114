#pragma once
// The substring index: for `contains` over a few String properties of one entity.
//
// Rows fall in chunks of 4096 ids. For every chunk the index keeps, per trigram (three
// consecutive code points of one property's text), the rows of the chunk that hold it: a list
// of 12-bit offsets, or a 4096-bit map once that is shorter; each property has entries of its
// own. A text that contains an operand holds every trigram of the operand, so the rows holding
// all of them are a superset of the matches; the query tests those rows against the texts as before, and the answer stays the
// scan's. Operands shorter than a trigram, or not UTF-8, are not narrowed.
//
// Writes stay cheap: a put or a removal marks its chunk as changed, and the commit writes the
// marked chunks' trigrams anew in the same transaction, all but the last chunk, where new rows
// go: it stays marked until it is full, so a batch of new rows costs no rewrite of the rows
// before it. Queries take every row of a marked chunk as a candidate. Keys sort by chunk, so
// a chunk's entries lie together and a growing box appends at the end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/store/store_internal.h"

namespace kelvaro::store {

// A put or removal of row `id` of entity `entity` in this write transaction.
void noteTextChange(TxnImpl &t, uint32_t entity, uint64_t id);

// Before the commit: marks the touched chunks and writes anew every marked chunk but the last.
void flushTextIndexes(TxnImpl &t);

// The key under which meta holds an extra index's uid once the index is built; another uid is
// another index, made anew.
std::string extraIndexBuiltKey(obx_schema_id indexId);

// At opening: the index made from every row when meta does not hold it as built.
void buildTextIndexIfMissing(MDB_txn *txn, MDB_dbi meta, const EntityInfo &info, const TextIndexInfo &index);

// Every row was removed in this transaction.
void clearTextIndexes(TxnImpl &t, uint32_t entity);

// The cache rows (ascending) whose text of one of the index's properties may hold `operand`,
// or nothing when the index cannot narrow that operand. The cache must be that of t's snapshot.
std::optional<std::vector<uint32_t>> textCandidateRows(TxnImpl &t, const EntityInfo &info,
                                                       const TextIndexInfo &index, obx_schema_id propertyId,
                                                       std::string_view operand);

// The same without the cache: the ids (ascending) that may hold it, every row this write
// transaction changed among them.
std::optional<std::vector<uint64_t>> textCandidateIds(TxnImpl &t, uint32_t entity, const TextIndexInfo &index,
                                                      obx_schema_id propertyId, std::string_view operand);

}  // namespace kelvaro::store
