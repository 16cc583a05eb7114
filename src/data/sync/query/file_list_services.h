#pragma once
// The local-store reads and writes behind a file list: whether a stored file still belongs to
// a list, the property-type tabs with their counts, the conditions of a related-files list, the
// binders the user may see with the files they hold, a binder's bin count, scroll position and
// sort order. Requests to the service go through FileService (property_actions.h), never here;
// who may act on a file is decided by file_rules.h.
//
//   auto tabs = loadPropertyTypeTabs(local, filters, tradeType);
//   recountTabsForVisibleBinders(local, tabs, tradeType, filters);   // an agent's tabs
//   auto n = countFilesInVisibleBinders(local, filters, std::nullopt, tradeType);

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "common/enums.h"
#include "data/sync/account_scope.h"
#include "data/sync/query/binder_pages.h"

namespace kelvaro::sync {

// One property-type tab of a list: the form toggle's key (0 when it has none) and title.
struct PropertyTypeTab {
    std::int64_t key = 0;
    QString title;
    std::uint64_t count = 0;
    bool selected = false;
    friend bool operator==(const PropertyTypeTab &, const PropertyTypeTab &) = default;
};

// The key of a file across binders: its server id, or "local-" and its local id without one.
QString fileKey(const db::File &file);

// The stored file with that server id when the list's query (types above 0, conditions, the
// quick-search text with its digits made ASCII) keeps it; none otherwise.
std::optional<db::FileItem> findMatchingFile(const FileRepository &files, const QString &serverId,
                                             const std::vector<db::FilterItem> &conditions,
                                             const std::optional<QString> &keyword, std::int64_t propertyType,
                                             std::int64_t tradeType);
// The stored file with that server id, not selected; none when it is not stored.
std::optional<db::FileItem> findFileItem(const FileRepository &files, const QString &serverId);
// The stored file with that local id, not selected; none when there is no such row.
std::optional<db::FileItem> getFileById(const FileRepository &files, Id id);

// The stored files the conditions and the two types (each only above 0) select; with
// unseenOnly only those the current user has not seen.
std::uint64_t countFilesQuery(const FileRepository &files, const std::vector<db::FilterItem> &conditions,
                              std::int64_t tradeType, std::int64_t propertyType,
                              std::optional<bool> unseenOnly = std::nullopt);
// The district's files, those in the recycle bin too (a district without a server id names none).
std::uint64_t countDistrictFiles(const FileRepository &files, const db::District &district);
// The stored files that name this server id under `refKey` ("district_ref", "hashtag_ref"),
// those in the recycle bin too.
std::uint64_t countFilesReferring(const FileRepository &files, const char *refKey, const QString &serverId);

// The stored form toggles of that parent key ("property", "trade"), in store order.
std::vector<db::FormToggle> loadOptionsByParentKey(const FormRepository &forms, const QString &parentKey);

// One tab per stored form toggle of the parent "property", in store order, each counted in one
// shared read transaction (a toggle without a key counts with no property condition).
std::vector<PropertyTypeTab> loadPropertyTypeTabs(const LocalStore &local,
                                                  const std::vector<db::FilterItem> &conditions,
                                                  std::int64_t tradeType);

// The number the text holds (commas dropped) times 0.9, resp. 1.1, rounded; the empty text when
// the text holds no number.
QString priceRangeLow(const QString &text);
QString priceRangeHigh(const QString &text);

// The conditions of the related-files list of a file: its prices within 10 % (the first price and
// the total price for rents only) and any of its districts.
std::vector<db::FilterItem> buildMatchFilters(const db::FileItem &source, std::int64_t tradeType);

// A copy of the conditions whose first "district_array" entry becomes, in its place, an enabled
// "district_match" entry with the same values (a related file may also have no district).
std::vector<db::FilterItem> withDistrictMatchFilter(const std::vector<db::FilterItem> &conditions);

// The visit result stored for the pair of the file and the other file (the file on its side by
// its trade group: 1–4 and 9–12 offers, 5–8 and 13–16 requests; a file of code 0 puts the
// other file on both sides); unknown when none.
db::VisitResult matchVisitResult(const StoreRepository &repo, const db::File &file, const QString &otherServerId);

// The trade code a file's counterparts carry: archived codes fold first (less 8 above 8), then a
// request (5–8) takes the offer 4 below, any other code the request 4 above.
std::int64_t counterpartTradeType(std::int64_t tradeType);
// The conditions a counterpart meets: its prices within 10 % of the file's (a missing price
// reads as 0; a rent counterpart compares the first, second and total price, any other only the
// second), then any of the file's districts.
std::vector<db::FilterItem> matchCountFilters(const db::File &file, std::int64_t counterpartTrade);
// How many stored files are the file's counterparts of its property type; 0 without a first or
// second price. The count is kept on the file and given again while that record lives, so a
// loaded file is counted once however often it is drawn.
std::int64_t countMatchingFiles(const FileRepository &files, db::File &file);

// Every binder of the cabinets the signed-in user sees, once each by local id, in tree order;
// the contacts and add tiles are no binders and hold no files. Empty when nobody is signed in.
std::vector<KelvaroListItem> visibleBinders(const LocalStore &local);

// Whether a list of that kind, seen by that account, pages through the binders the account may
// see: filtered, search, related-files and channel lists of a user below the manager level (or
// of nobody signed in).
bool listPagesThroughBinders(FileListPageType kind, const std::optional<AccountScope> &account);

// The visible binders of that property and trade type; a code not above 0 matches any.
std::vector<KelvaroListItem> visibleBindersOfTypes(const LocalStore &local, std::int64_t propertyType,
                                                   std::int64_t tradeType);

// One page of a file list as the list itself loads it: through the visible binders, merged,
// when listPagesThroughBinders holds, else the paged query of the conditions and types.
BinderPageMerge loadFileListPage(const LocalStore &local, FileListPageType kind,
                                 const std::optional<AccountScope> &account,
                                 const std::vector<db::FilterItem> &conditions, int page,
                                 std::int64_t propertyType, std::int64_t tradeType,
                                 const BinderPageOptions &options = {});

// The keys of the files any of the binders selects with the conditions joined before each
// binder's own: one query, each file once.
std::set<QString> fileKeysInBinders(const FileRepository &files, const std::vector<KelvaroListItem> &binders,
                                    const std::vector<db::FilterItem> &conditions);

// Whether the stored file with that server id is one of the files the binders select with the
// conditions joined before each binder's own (and the keyword, when not empty).
bool fileInBinders(const FileRepository &files, const std::vector<KelvaroListItem> &binders,
                   const std::vector<db::FilterItem> &conditions, const std::optional<QString> &keyword,
                   const QString &serverId);

// The distinct files of the visible binders of that trade type (absent or -1: any) and property
// type (absent: any).
std::uint64_t countFilesInVisibleBinders(const LocalStore &local, const std::vector<db::FilterItem> &conditions,
                                         std::optional<std::int64_t> propertyType,
                                         std::optional<std::int64_t> tradeType);

// Each tab's count becomes the distinct files of the visible binders of its property type and
// of the trade type (-1: any); 0 when no such binder is visible.
void recountTabsForVisibleBinders(const LocalStore &local, std::vector<PropertyTypeTab> &tabs,
                                  std::int64_t tradeType, const std::vector<db::FilterItem> &conditions);

// The files of the selection that lie in the recycle bin.
std::uint64_t binderBinCount(const FileRepository &files, const std::vector<db::FilterItem> &conditions,
                             std::int64_t propertyType, std::int64_t tradeType);

// The stored scroll position of the binder's list; none when it never stored one.
std::optional<db::ScrollPosition> binderScrollPosition(const StoreRepository &repo, Id kelvaroId);
// Keeps the binder's one scroll row at that offset: the stored row is changed in place, or a new
// one is made. A binder id below 1 stores nothing.
void upsertScrollPosition(const StoreRepository &repo, Id kelvaroId, double offset);
// upsertScrollPosition in the store's repository; nothing while the store is closed.
void saveBinderScrollPosition(const LocalStore &local, Id kelvaroId, double offset);
// The binder's sort order, stored; nothing changes when the binder is not stored.
void saveBinderOrder(const KelvaroRepository &binders, const std::optional<QString> &orderField,
                     const std::optional<QString> &orderType, Id kelvaroId);

}  // namespace kelvaro::sync
