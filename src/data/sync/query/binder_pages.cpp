/*
 * Answers the binder screens from the local store in three steps that build on each other: which
 * cabinets and binders the current user may see, the tiles made from them, and the pages of files
 * those tiles select. Visibility rests on the cached current user and the owner account, so both
 * are looked up again on each call. The tree feeds the flat tile list, while the picker starts
 * from the owner's whole binder set instead and marks what a cabinet already holds. File pages
 * turn each binder into a condition, so several binders can be paged by a single query.
 */
#include "data/sync/query/binder_pages.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_set>

#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/query/file_list_services.h"

namespace kelvaro::sync {

using store::Condition;

namespace {

// Ties binders to cabinets: each KelvaroPosition row names one cabinet, one binder and the
// binder's place there.
struct PositionProps {
    store::RelationProperty shelvesId, kelvaroId;
    store::IntegerProperty position;
};
// Built on first use and then kept, so the entity model is searched for these properties once.
const PositionProps &positionProps() {
    static const PositionProps p = [] {
        const auto &e = db::modelEntity("KelvaroPosition");
        return PositionProps{{e, "shelvesId"}, {e, "kelvaroId"}, {e, "position"}};
    }();
    return p;
}

const store::IntegerProperty &shelvesPosition() {
    static const store::IntegerProperty p(db::modelEntity("Shelves"), "position");
    return p;
}

// Gives 0 when there is no owner account; the callers pass that 0 on as an ordinary userId to
// match.
Id ownerIdOf(const StoreRepository &repo) {
    const auto owner = repo.ownerAccountOf();
    return owner ? owner->id : 0;
}

// The binders of a cabinet the current user may see, in position order.
std::vector<db::Kelvaro> visibleBinders(const StoreRepository &repo, Id shelfId) {
    const auto me = repo.cachedCurrentUser();
    if (!me) return {};
    // A standalone user or a vice manager skips the access test below. For others a binder needs
    // an access list that holds their server id, and one without a list stays hidden.
    const bool seesAll = repo.isStandaloneUser(me) || me->agencyUserType == db::AgencyUserType::viceManager;
    const QString mine = me->serverId.value_or(QString());
    const auto &pp = positionProps();
    auto positions = repo.box<db::KelvaroPosition>();
    const auto rows = positions.find(positions.query(pp.shelvesId.equals(shelfId)).orderBy(pp.position));
    // The ids keep the order of the position rows. The last loop walks them rather than the
    // fetched records, so the result stays in position order whatever order getMany answers in,
    // and an id with no binder behind it is skipped.
    std::vector<Id> ids;
    for (const auto &row : rows)
        if (row.kelvaroId.targetId() != 0) ids.push_back(row.kelvaroId.targetId());
    std::vector<db::Kelvaro> found = repo.box<db::Kelvaro>().getMany(ids);
    // The map points into found, so found must not grow or be reordered while the map is in use.
    std::map<Id, db::Kelvaro *> byId;
    for (auto &k : found) byId[k.id] = &k;
    std::vector<db::Kelvaro> out;
    for (Id id : ids) {
        auto it = byId.find(id);
        if (it == byId.end()) continue;
        const db::Kelvaro &k = *it->second;
        if (seesAll || (k.access && k.access->contains(mine))) out.push_back(k);
    }
    return out;
}

db::Kelvaro pseudoBinder(std::int64_t color) {
    db::Kelvaro k;
    k.color = color;
    return k;
}

}  // namespace

// An entry without a key is kept with an empty key instead of being dropped, so the result has as
// many entries as the binder has filters.
std::vector<db::FilterItem> binderFilterItems(const db::Kelvaro &binder) {
    std::vector<db::FilterItem> out;
    for (const auto &f : binder.filters.items()) {
        db::FilterItem item;
        item.key = f->key.value_or(QString());
        item.value.value1 = f->value1;
        item.value.value2 = f->value2;
        item.enabled = true;
        out.push_back(std::move(item));
    }
    return out;
}

// ---- File pages ----------------------------------------------------------------------------

std::vector<db::FileItem> loadBinderProperties(const FileRepository &files,
                                               const std::vector<db::FilterItem> &filters, int page,
                                               std::int64_t propertyType, std::int64_t tradeType,
                                               const BinderPageOptions &options) {
    auto list = sortFilesLocally(files, filters, options.keyword, options.orderField, options.orderType, page,
                                 propertyType, tradeType);
    std::vector<db::FileItem> out;
    out.reserve(list.size());
    for (auto &f : list) out.push_back(db::FileItem{std::move(f)});
    return out;
}

// Trade and property type come from each binder, not from the caller, so binders of different
// kinds can share one selection. The extra entries are copied afresh for each binder, which keeps
// one binder's filters out of the next one's condition.
store::Condition bindersSelection(const FileRepository &files, const std::vector<KelvaroListItem> &binders,
                                  const std::vector<db::FilterItem> &extraFilters,
                                  const std::optional<QString> &keyword) {
    std::vector<Condition> each;
    each.reserve(binders.size());
    for (const KelvaroListItem &tile : binders) {
        std::vector<db::FilterItem> filters = extraFilters;
        for (auto &f : binderFilterItems(tile.kelvaro)) filters.push_back(std::move(f));
        each.push_back(fileSelection(files, filters, keyword, tile.kelvaro.propertyType, tile.kelvaro.tradeType));
    }
    // An OR of nothing matches no row.
    return store::any(std::move(each));
}

BinderPageMerge refreshBinderProperties(const FileRepository &files,
                                        const std::vector<KelvaroListItem> &binders,
                                        const std::vector<db::FilterItem> &extraFilters, int page,
                                        const BinderPageOptions &options) {
    BinderPageMerge out;
    if (binders.empty()) return out;
    // Pages count from 1 and anything lower reads as page 1; page 3 skips two pages of rows.
    // Widening before the multiplication keeps a large page number from overflowing int.
    const std::uint64_t first = std::uint64_t(std::max(page, 1) - 1) * kFilePageSize;
    auto box = files.box<db::File>();
    store::Query q = box.query(bindersSelection(files, binders, extraFilters, options.keyword));
    orderFileQuery(q, options.orderField, options.orderType);
    // One more than a page tells whether another follows.
    q.offset(first).limit(kFilePageSize + 1);
    std::vector<db::File> found = box.find(q);
    // The probe row is only evidence of a next page and is cut off before the items are built. A
    // last page that is exactly full brings no extra row, so the flag stays false.
    out.hasFullPage = found.size() > std::size_t(kFilePageSize);
    if (out.hasFullPage) found.resize(kFilePageSize);
    out.items.reserve(found.size());
    for (db::File &f : found) out.items.push_back(db::FileItem{std::move(f)});
    return out;
}

// ---- Cabinets -------------------------------------------------------------------------------

std::vector<db::Shelves> loadShelvesOfOwner(const ShelvesRepository &shelves, Id ownerId) {
    auto box = shelves.box<db::Shelves>();
    return box.find(box.query(db::shelvesProps().userId.equals(ownerId)).orderBy(shelvesPosition()));
}

// Managers get the owner's whole cabinet list. Other users get only those of the owner's cabinets
// whose access list contains their server id.
std::vector<db::Shelves> loadVisibleShelves(const ShelvesRepository &shelves) {
    const Id ownerId = ownerIdOf(shelves);
    if (shelves.isManagerRole()) return loadShelvesOfOwner(shelves, ownerId);
    const auto me = shelves.cachedCurrentUser();
    const std::string mine = me ? me->serverId.value_or(QString()).toStdString() : std::string();
    const auto &sp = db::shelvesProps();
    auto box = shelves.box<db::Shelves>();
    return box.find(
        box.query(sp.userId.equals(ownerId) && sp.access.containsElement(mine)).orderBy(shelvesPosition()));
}

std::vector<db::Kelvaro> loadBindersOfShelf(const ShelvesRepository &shelves, Id shelfId) {
    return visibleBinders(shelves, shelfId);
}

std::vector<ShelfNode> buildShelfTree(const LocalStore &local) {
    const auto &shelves = local.entityBox<ShelvesRepository>();
    const auto &binders = local.entityBox<KelvaroRepository>();
    const auto me = shelves.cachedCurrentUser();
    // Contacts and manager rights are judged from this user, so an empty cache ends the call here.
    // A caller that prefers an empty result has to test the cached user first.
    if (!me) throw std::logic_error("the cabinet tree needs a signed-in user");
    const bool contacts = canUsePhoneBook(shelves, me);
    const bool manager = shelves.isManagerRole(me);
    std::vector<ShelfNode> tree;
    for (db::Shelves &shelf : loadVisibleShelves(shelves)) {
        ShelfNode node;
        for (db::Kelvaro &k : visibleBinders(shelves, shelf.id))
            node.items.push_back({std::move(k), &binders});
        if (contacts) node.items.push_back({pseudoBinder(contactsTile), &binders});
        if (manager) node.items.push_back({pseudoBinder(addBinderTile), &binders});
        // The cabinet is moved last because its id is still needed above to load the binders.
        node.shelf = std::move(shelf);
        tree.push_back(std::move(node));
    }
    return tree;
}

std::vector<KelvaroListItem> allShelfBinderTiles(const LocalStore &local) {
    std::vector<KelvaroListItem> out;
    std::map<Id, std::size_t> place;
    for (ShelfNode &node : buildShelfTree(local)) {
        for (KelvaroListItem &item : node.items) {
            // A repeated id keeps its first place but takes the contents of its latest tile: ids
            // 7, 9, 7 give two tiles, the second 7 followed by 9. Pseudo-binders share id 0, so at
            // most one of them is left in this list.
            auto [it, fresh] = place.try_emplace(item.kelvaro.id, out.size());
            if (fresh)
                out.push_back(std::move(item));
            else
                out[it->second] = std::move(item);
        }
    }
    return out;
}

// ---- Binder picker --------------------------------------------------------------------------

std::vector<db::Kelvaro> loadAllBinders(const KelvaroRepository &binders) {
    return binders.box<db::Kelvaro>().find(db::kelvaroProps().userId.equals(ownerIdOf(binders)));
}

std::optional<db::FormCard> findFormCardByTypes(const FormRepository &forms, std::int64_t tradeType,
                                                std::int64_t propertyType) {
    const auto &p = db::formCardProps();
    return forms.box<db::FormCard>().findFirst(p.tradeType.equals(tradeType) &&
                                               p.propertyType.equals(propertyType));
}

std::vector<db::FormToggle> loadTradeTypes(const FormRepository &forms) {
    return loadOptionsByParentKey(forms, QStringLiteral("trade"));
}

// An offer and its matching request share a colour, so trades 2 and 6 both give 16. Archived
// trades 9 to 16 all give 20, and a code outside 1 to 16 gives 0.
std::int64_t defaultBinderColor(std::int64_t tradeType) {
    switch (tradeType) {
        case 1:
        case 5:
            return 4;
        case 2:
        case 6:
            return 16;
        case 3:
        case 7:
            return 9;
        case 4:
        case 8:
            return 13;
        default:
            return tradeType >= 9 && tradeType <= 16 ? 20 : 0;
    }
}

// Works by elimination: each kind the form cards offer claims one stored binder out of remaining,
// and what is left unclaimed is appended at the end. No stored binder is therefore lost or listed
// twice.
std::vector<KelvaroListItem> buildShelfBinderTiles(const LocalStore &local,
                                                   const std::optional<db::Shelves> &shelf) {
    if (!shelf) return {};
    const auto &binders = local.entityBox<KelvaroRepository>();
    const auto &forms = local.entityBox<FormRepository>();
    std::vector<db::Kelvaro> remaining = loadAllBinders(binders);
    std::unordered_set<Id> onShelf;
    for (const auto &k : shelf->kelvaros.items()) onShelf.insert(k->id);
    // The marks are set before any tile is made, because the tiles below are moved out of this
    // list and carry the marks along. Binders created fresh in the loop do not get them.
    for (db::Kelvaro &k : remaining) {
        if (onShelf.count(k.id)) {
            k.selected = true;
            k.onShelf = true;
        }
    }

    std::vector<KelvaroListItem> tiles;
    for (std::int64_t t = 1; t <= 16; ++t) {
        // Archived trades use the form cards of their live counterparts. For t = 14 kind is 6,
        // which looks up the card with property type -2, while the binder is still matched and
        // created with trade 14.
        const std::int64_t kind = t <= 8 ? t : t - 8;
        const auto card = findFormCardByTypes(forms, kind, kind <= 4 ? -1 : -2);
        if (!card) continue;
        for (const auto &option : card->toggles.items()) {
            const std::int64_t propertyType = option->key.value_or(0);
            // Only a stored binder without filters can stand for the plain kind. When two fit, the
            // first is taken and the other falls to the end of the picker.
            auto it = std::find_if(remaining.begin(), remaining.end(), [&](const db::Kelvaro &k) {
                return k.tradeType == t && k.propertyType == propertyType && k.id != 0 && k.filters.empty();
            });
            if (it != remaining.end()) {
                tiles.push_back({std::move(*it), &binders});
                // Erasing the moved-from entry keeps it from being matched again or appended
                // below. The iterator is invalid afterwards, and the continue leaves before it
                // could be used.
                remaining.erase(it);
                continue;
            }
            db::Kelvaro fresh;
            fresh.tradeType = t;
            fresh.propertyType = propertyType;
            fresh.color = defaultBinderColor(t);
            tiles.push_back({std::move(fresh), &binders});
        }
    }
    // What remains are binders with filters, further binders of a kind already claimed, and those
    // whose kind no form card offers.
    for (db::Kelvaro &k : remaining) tiles.push_back({std::move(k), &binders});
    return tiles;
}

}  // namespace kelvaro::sync
