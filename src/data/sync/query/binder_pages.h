#pragma once
// Read-only views of the local store shared by the home desk, the cabinet screens and the
// file lists: the cabinet tree with its binder tiles, the binder picker of one cabinet, and
// the pages of files behind one binder or merged over several.
//
// Each call reads the store afresh and runs on the interface thread; the feature services
// that offer them to screens wrap them as they need.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/sync/query/file_query.h"

namespace kelvaro::sync {

// One tile of a binder list: the binder and the repository it was read through.
struct KelvaroListItem {
    db::Kelvaro kelvaro;
    const KelvaroRepository *repository = nullptr;
};

// One cabinet of the tree with its tiles in display order.
struct ShelfNode {
    db::Shelves shelf;
    std::vector<KelvaroListItem> items;
};

struct BinderPageMerge {
    std::vector<db::FileItem> items;  // at most one page
    bool hasFullPage = false;         // another page follows
};

struct BinderPageOptions {
    std::optional<QString> keyword;
    std::optional<QString> orderField;
    std::optional<QString> orderType;
};

// Colour codes of the pseudo-binders (never stored; local id 0).
inline constexpr std::int64_t contactsTile = -2000;
inline constexpr std::int64_t addBinderTile = -3000;

// A binder's stored filters as enabled filter entries, in store order.
std::vector<db::FilterItem> binderFilterItems(const db::Kelvaro &binder);

// Page `page` of one binder's files (sortFilesLocally).
std::vector<db::FileItem> loadBinderProperties(const FileRepository &files,
                                               const std::vector<db::FilterItem> &filters, int page,
                                               std::int64_t propertyType, std::int64_t tradeType,
                                               const BinderPageOptions &options = {});

// The files of any of the binders: each binder's selection (its filters after the extra
// entries, its trade and property type, the keyword) joined by OR, so each file counts once.
// Selects nothing without binders.
store::Condition bindersSelection(const FileRepository &files, const std::vector<KelvaroListItem> &binders,
                                  const std::vector<db::FilterItem> &extraFilters,
                                  const std::optional<QString> &keyword = std::nullopt);

// Page `page` of the files of several binders together: one query over bindersSelection in the
// order of orderFileQuery (ties by local id), so a file reached through two binders appears
// once and no file is lost or repeated between pages; hasFullPage when another page follows.
BinderPageMerge refreshBinderProperties(const FileRepository &files,
                                        const std::vector<KelvaroListItem> &binders,
                                        const std::vector<db::FilterItem> &extraFilters, int page,
                                        const BinderPageOptions &options = {});

// Cabinets of the owner account, ascending position.
std::vector<db::Shelves> loadShelvesOfOwner(const ShelvesRepository &shelves, Id ownerId);
// The cabinets the current user may see, ascending position.
std::vector<db::Shelves> loadVisibleShelves(const ShelvesRepository &shelves);
// The binders of a cabinet the current user may see, in position order.
std::vector<db::Kelvaro> loadBindersOfShelf(const ShelvesRepository &shelves, Id shelfId);
// Every visible cabinet with its visible binders, then the contacts and add tiles as the
// user's role allows. Throws std::logic_error when no current user is cached.
std::vector<ShelfNode> buildShelfTree(const LocalStore &local);
// The tiles of the whole tree, one per binder id, where each id first appeared.
std::vector<KelvaroListItem> allShelfBinderTiles(const LocalStore &local);

// Every binder of the owner account, in store order.
std::vector<db::Kelvaro> loadAllBinders(const KelvaroRepository &binders);
// The first form card of that trade and property type.
std::optional<db::FormCard> findFormCardByTypes(const FormRepository &forms, std::int64_t tradeType,
                                                std::int64_t propertyType);
// The trade types of the stored form structure (the toggles of the parent "trade"), in store order.
std::vector<db::FormToggle> loadTradeTypes(const FormRepository &forms);
// Colour of a new binder of that trade type in the picker.
std::int64_t defaultBinderColor(std::int64_t tradeType);
// The binder picker of a cabinet: one tile per trade type and property option (an unfiltered
// binder of that kind when there is one, else a new unsaved binder), then every other binder.
// Binders already on the cabinet have `selected` and `onShelf` set.
std::vector<KelvaroListItem> buildShelfBinderTiles(const LocalStore &local,
                                                   const std::optional<db::Shelves> &shelf);

}  // namespace kelvaro::sync
