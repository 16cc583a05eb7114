#pragma once
// Counts, pages and batch echoes of property files, all answered by the local store. The
// selection itself comes from buildFileFilterQuery and quickSearchCondition (store_access.h);
// this layer adds the order, the paging, the unseen badge and the writes.
//
//   auto &files = local.entityBox<FileRepository>();
//   auto n = countFiles(files, binderFilters, propertyType, tradeType);
//   auto page = sortFilesLocally(files, filters, keyword, "price.price_1", "desc", 1, 0, 2);
//   applyFileBatchResult(files, "status.delete", items);   // after the service said yes

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/db/filter_item.h"
#include "data/db/json_maps.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

// Files per page of every list.
inline constexpr int kFilePageSize = 100;

// The operation keys of a confirmed batch request.
namespace FileBatchOperation {
inline constexpr const char *statusDelete = "status.delete";
inline constexpr const char *statusPin = "status.pin";
inline constexpr const char *agentPin = "agent_pin";
inline constexpr const char *assignTo = "assign_to";
inline constexpr const char *tradeRef = "trade_ref";
inline constexpr const char *statusAd = "status.ad";
inline constexpr const char *label = "label";
inline constexpr const char *dateRegister = "date.register";
inline constexpr const char *die = "die";
inline constexpr const char *empty = "empty";
}  // namespace FileBatchOperation

// A batch result item whose fields do not have the types the operation reads.
class FileBatchTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The files the filters select; with unseenOnly only those the current user has not seen
// (none when nobody is signed in).
std::uint64_t countFiles(const FileRepository &files, const std::vector<db::FilterItem> &filters,
                         std::int64_t propertyType, std::int64_t tradeType,
                         std::optional<bool> unseenOnly = std::nullopt);
// The same inside the caller's read transaction, so many counts share one view of the store.
std::uint64_t countFiles(store::Transaction &txn, const FileRepository &files,
                         const std::vector<db::FilterItem> &filters, std::int64_t propertyType,
                         std::int64_t tradeType, std::optional<bool> unseenOnly = std::nullopt);

// The filter query with the keyword (digits made ASCII; ignored when empty) and the info
// conditions attached: the whole selection of a list.
store::Condition fileSelection(const FileRepository &files, const std::vector<db::FilterItem> &filters,
                               const std::optional<QString> &keyword, std::int64_t propertyType,
                               std::int64_t tradeType);

// The stored property an order field names ("_id" editDate, "date.register" date, "code.auto"
// autoCode, "meter.home", "meter.area", "info.room", "price.price_2", "price.price_1"); none
// for any other field.
const store::PropertyHandle *fileOrderProperty(const std::optional<QString> &orderField);

// Orders a file query: by the property the field names, descending for "desc" (a field that
// names none keeps the store's order); without a field or a type newest first. The store keeps
// ties in local-id order, so the single and the merged lists page one order.
void orderFileQuery(store::Query &query, const std::optional<QString> &orderField,
                    const std::optional<QString> &orderType);

// Page `page` (1 for the first; lower numbers count as 1) of the selection: at most 100 files
// ordered by orderFileQuery.
std::vector<db::File> sortFilesLocally(const FileRepository &files,
                                       const std::vector<db::FilterItem> &filters,
                                       const std::optional<QString> &keyword,
                                       const std::optional<QString> &orderField,
                                       const std::optional<QString> &orderType, int page,
                                       std::int64_t propertyType, std::int64_t tradeType);

// Negative, 0 or positive as a sorts before, with or after b: by the value the order field
// names (any other field: the register date); a missing value first; reversed for "desc".
// Without a field or a direction: the register date, newest first, like sortFilesLocally.
int compareFileItemsByOrder(const std::optional<QString> &orderField, const std::optional<QString> &orderType,
                            const db::FileItem &a, const db::FileItem &b);

// The edges of a box on the map, in degrees.
struct MapBox {
    double north = 0;
    double east = 0;
    double south = 0;
    double west = 0;
};

// The files the filters select whose location lies in the box, both bounds of each side
// included; without a trade type only offers (trade type 4 or less). Files without a location
// never match. Store order, no limit.
std::vector<db::File> findFilesInBox(const FileRepository &files, const std::vector<db::FilterItem> &filters,
                                     std::optional<std::int64_t> propertyType,
                                     std::optional<std::int64_t> tradeType, const MapBox &box);

// Echoes a batch operation the service accepted onto the stored files: the changed files are
// written in one batch, then the "die" files removed in one call ("die" with the value false
// keeps the file; "trade_ref" moves the date only when the item carries one other than 0). Throws
// FileBatchTypeError before anything is written when an item's fields have the wrong types. Always true.
bool applyFileBatchResult(const FileRepository &files, const QString &operation, const db::Json &items);

// Removes every binned file the selection names. The caller's list gains the entry
// "status.delete" = "true". True when the removal ran.
bool emptyTrashLocally(const FileRepository &files, std::int64_t tradeType, std::int64_t propertyType,
                       std::vector<db::FilterItem> &filters);

}  // namespace kelvaro::sync
