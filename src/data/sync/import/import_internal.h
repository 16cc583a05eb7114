#pragma once
// Pieces the importers share between their source files.

#include "data/sync/import/record_import.h"

namespace kelvaro::sync {

// Puts the file in `txn` and removes the part rows its stored version linked and it no longer does.
Id putFileReplacingParts(db::ObjectStore &store, store::Transaction &txn, db::File &file);

// Puts a binder in `txn`, removing the filter rows its stored version had.
Id putKelvaroReplacingFilters(db::ObjectStore &store, store::Transaction &txn, db::Kelvaro &binder);

// Where binders go in one cabinet, decided from the rows read before the write: each
// candidate once, none already placed at 0 or above, the negative rows of those placed again
// removed, and the new rows numbered on from the cabinet's last remaining position.
struct ShelfPlacement {
    std::vector<db::Kelvaro *> queue;
    std::vector<Id> rowsToRemove;
    std::int64_t nextPosition = 0;
};
// rows: the cabinet's position rows; leaving: binders whose rows there go (removed from it).
ShelfPlacement planShelfPlacement(const std::vector<db::KelvaroPosition> &rows,
                                  const std::vector<Id> &leaving,
                                  const std::vector<db::Kelvaro *> &candidates);
// In `txn`, after the queued binders were put: the rows go, each queued binder gets its row
// and joins the cabinet's binders. The caller puts the cabinet.
void applyShelfPlacement(db::ObjectStore &store, store::Transaction &txn, db::Shelves &shelf,
                         const ShelfPlacement &placement);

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
