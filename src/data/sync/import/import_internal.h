#pragma once
// Pieces the importers share between their source files.

#include <array>
#include <optional>
#include <string_view>

#include "data/sync/import/record_import.h"

namespace kelvaro::sync {

// Puts the file in `txn` and removes the part rows its stored version linked and it no longer does.
Id putFileReplacingParts(db::ObjectStore &store, store::Transaction &txn, db::File &file);

// The part rows a file links, by kind: info, meter, tenant, visit, location.
using FilePartIds = std::array<Id, 5>;
FilePartIds filePartIds(const db::File &file);
// In `txn`: removes the part rows `stored` linked and `now` no longer does.
void removeReplacedParts(db::ObjectStore &store, store::Transaction &txn, const db::File &stored,
                         const FilePartIds &now);

// Pieces of a file record. The identifier a reference names: an object's "_id", or the value
// as text.
QString referenceId(const Json &value);
// A value of a record's section (code, info, meter, price, tenant): none for null; another type
// throws JsonTypeError naming the key.
std::optional<std::string_view> sectionTextView(const Json &v, std::string_view key);
std::optional<std::int64_t> sectionInt(const Json &v, std::string_view key);
std::optional<double> sectionReal(const Json &v, std::string_view key);
// The total price a file of this trade type shows, none for trade types without one.
std::optional<std::int64_t> fileTotalPrice(std::int64_t tradeType, std::optional<std::int64_t> price1,
                                           std::optional<std::int64_t> price2);
// The toggle lists of a file record, in the order their entries are stored.
extern const std::array<const char *, 18> kFileToggleGroups;

// The bulk write of a page of property-file records (the "data" list of a page reply) in one
// write transaction: every record is read first (a bad one throws JsonTypeError and nothing is
// written), a server id named twice keeps its first place with the later values, and the
// stored rows are encoded straight from the records' values.
void importFileRecords(LocalStore &local, const Json &data, FileLookupMaps &maps,
                       const std::optional<db::User> &owner);

// Records read without writing: the stored row of the record's "_id" brought up to date, or a
// new row.
db::Contact readContact(const StoreRepository &repo, const Json &record);
db::District readDistrict(const StoreRepository &repo, const Json &record);
db::Hashtag readHashtag(const StoreRepository &repo, const Json &record);
// The title a district or hashtag record gives (a missing one reads as empty).
QString vocabularyTitle(const Json &record);

// In `txn`: the files whose customer the contact is take its name and mobile; the files carrying
// the district (or hashtag) of this server id show `newTitle` where they showed `oldTitle`.
void refreshContactInFiles(db::ObjectStore &store, store::Transaction &txn, const db::Contact &contact);
void renameInFiles(db::ObjectStore &store, store::Transaction &txn, const QString &serverId,
                   const QString &oldTitle, const QString &newTitle, bool district);

// A cabinet of the bulk load with its binder places, read from its record; not put.
struct NewShelf {
    db::Shelves shelf;
    std::vector<db::KelvaroPosition> rows;
};
NewShelf newShelfRows(const StoreRepository &repo, const Json &record,
                      const std::map<QString, db::Kelvaro> &binders);
// Puts it in `txn`; a cabinet of its server id stored before (or earlier in the same write) is
// replaced, its old places with it.
void putNewShelf(db::ObjectStore &store, store::Transaction &txn, NewShelf &shelf);

// Puts the side rows of a file record in `txn` (before the file itself).
void putFileSideRows(db::ObjectStore &store, store::Transaction &txn, FileSideRows &side);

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

// The id of the first row of T whose serverId equals the text, as `txn` sees the store.
std::optional<Id> serverIdRowIn(db::ObjectStore &store, store::Transaction &txn,
                                const store::TextProperty &prop, const QString &serverId);

// The owner account's local id (0 when none).
Id ownerIdOf(const StoreRepository &repo);

}  // namespace kelvaro::sync
