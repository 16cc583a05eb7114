#pragma once
// Helpers of the store tests: a fresh store of the real model in the sandbox, and records
// written from a property-id → value map by the entity's model.

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/store/store.h"

namespace kelvaro::test {

using Value = std::variant<int64_t, double, bool, std::string, std::vector<std::string>>;
using Fields = std::map<std::string, Value>;  // by property name

// A new folder under the sandbox, unique per call.
std::string freshStoreFolder();

std::unique_ptr<store::Store> openModelStore(const std::string &folder,
                                             size_t columnCacheBytes = store::StoreOptions{}.columnCacheBytes);

// Writes a record of `entity` with the id and the given fields (relation targets as int64_t).
std::span<uint8_t> writeRecord(store::RecordBuilder &builder, const store::EntityModel &entity, uint64_t id,
                               const Fields &fields);

// put in the given transaction, from a field map.
uint64_t putFields(store::Store &store, store::Transaction &txn, const std::string &entity, uint64_t id,
                   const Fields &fields);
// put in a transaction of its own.
uint64_t putFields(store::Store &store, const std::string &entity, uint64_t id, const Fields &fields);

// Every present property of a record, read back by the model.
Fields readFields(const store::EntityModel &entity, const store::RecordView &rec);

}  // namespace kelvaro::test
