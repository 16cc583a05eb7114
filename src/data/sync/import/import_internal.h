#pragma once
// Pieces the importers share between their source files.

#include "data/sync/import/record_import.h"

namespace kelvaro::sync {

// Puts the file in `txn` and removes the part rows its stored version linked and it no longer does.
Id putFileReplacingParts(db::ObjectStore &store, store::Transaction &txn, db::File &file);

// Puts a binder in `txn`, removing the filter rows its stored version had.
Id putKelvaroReplacingFilters(db::ObjectStore &store, store::Transaction &txn, db::Kelvaro &binder);

// newFileFromRecord with an owner object shared by every file of a page.
std::pair<db::File, std::vector<db::MatchTag>> newFileFromRecordShared(const StoreRepository &files,
                                                                       const Json &record,
                                                                       const std::shared_ptr<db::User> &owner,
                                                                       FileLookupMaps &maps);

// The id of the first row of T whose serverId equals the text, as `txn` sees the store.
std::optional<Id> serverIdRowIn(db::ObjectStore &store, store::Transaction &txn,
                                const store::TextProperty &prop, const QString &serverId);

// The owner account's local id (0 when none).
Id ownerIdOf(const StoreRepository &repo);

}  // namespace kelvaro::sync
