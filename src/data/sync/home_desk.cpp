/*
 * Backs the home desk with service requests for cabinets and with queries and small updates on the
 * local store. A cabinet request first waits for the service, and the stored row is changed only
 * once an answer has come. The counts are built as store conditions from the signed-in user, the
 * owner account and the caller's clock, so they run inside the store without loading records.
 * Wallpaper marks and cabinet positions are read and written in the store alone, with no request.
 */
#include "data/sync/home_desk.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/account_scope.h"
#include "data/sync/repositories.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/store_access.h"
#include "network/shelves_api.h"

namespace kelvaro::sync {

namespace {

struct NoteCountProps {
    store::TextProperty userServerId;
    store::IntegerProperty alarmDate;
};

// The property handles are looked up in the model on the first call and kept for the life of the
// program, so the model must be ready before the first count.
const NoteCountProps &noteCountProps() {
    static const NoteCountProps p = [] {
        const auto &e = db::modelEntity("Note");
        return NoteCountProps{{e, "userServerId"}, {e, "alarmDate"}};
    }();
    return p;
}

struct TaskCountProps {
    store::RelationProperty userId;
    store::BoolProperty isDone;
    store::IntegerProperty id;
};

const TaskCountProps &taskCountProps() {
    static const TaskCountProps p = [] {
        const auto &e = db::modelEntity("Task");
        return TaskCountProps{{e, "userId"}, {e, "isDone"}, {e, "id"}};
    }();
    return p;
}

// Only the colour is set. It carries the tile constant by which such an entry can be told from a
// stored binder, and the remaining fields keep their defaults.
KelvaroListItem pseudoBinder(std::int64_t colour, const KelvaroRepository *repo) {
    db::Kelvaro k;
    k.color = colour;
    return KelvaroListItem{std::move(k), repo};
}

}  // namespace

// serverId is taken by value, so it lives in the coroutine's frame and is still valid for the
// store step after the suspension. Without a hub or an answer the default result is returned and
// the stored cabinet stays.
QCoro::Task<ShelfDeletion> ShelvesService::deleteShelf(QString serverId) {
    if (hub_ == nullptr) co_return ShelfDeletion{};
    ShelvesApi api(hub_->apiClient());
    auto request = api.deleteShelf(serverId, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return ShelfDeletion{};
    co_return ShelfDeletion{true, deleteStoredShelf(*local_, serverId)};
}

QCoro::Task<bool> ShelvesService::setShelfAccess(QString serverId, QStringList removed, QStringList added) {
    if (hub_ == nullptr) co_return false;
    ShelvesApi api(hub_->apiClient());
    auto request = api.setShelfAccess(serverId, removed, added, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    const auto &shelves = local_->entityBox<ShelvesRepository>();
    std::optional<db::Shelves> stored = findShelvesByServerId(shelves, serverId);
    // The service has answered at this point, so false can also mean that no stored cabinet
    // carries this server id.
    if (!stored) co_return false;
    // Access lists are sets: every occurrence goes, an added id joins once.
    QStringList access = stored->access.value_or(QStringList());
    // Removals run before additions, so an id in both lists ends up present. With access a, b, a,
    // removed a and added c, c, b, the result is b, c.
    for (const QString &id : removed) access.removeAll(id);
    for (const QString &id : added)
        if (!access.contains(id)) access << id;
    stored->access = access;
    shelves.box<db::Shelves>().put(*stored);
    co_return true;
}

// Stored binders come first, then the contacts tile if the account may use the phone book, then
// the add tile for manager level. The order of the push_back calls is the order of the tiles.
std::optional<CabinetSlot> ShelvesService::loadShelfSlot(db::Id shelfId) const {
    const auto &shelves = local_->entityBox<ShelvesRepository>();
    const std::optional<db::Shelves> shelf = shelves.box<db::Shelves>().get(shelfId);
    if (!shelf) return std::nullopt;
    CabinetSlot slot;
    slot.shelf = *shelf;
    const auto *repo = &local_->entityBox<KelvaroRepository>();
    for (db::Kelvaro &k : loadBindersOfShelf(shelves, shelfId)) slot.binders.push_back({std::move(k), repo});
    const AccountScope account = currentAccount(*local_);
    if (account.users != nullptr && canUsePhoneBook(*account.users, account.account))
        slot.binders.push_back(pseudoBinder(contactsTile, repo));
    if (isManagerLevel(account)) slot.binders.push_back(pseudoBinder(addBinderTile, repo));
    return slot;
}

std::vector<CabinetSlot> shelfTreeSlots(const LocalStore &local) {
    std::vector<CabinetSlot> out;
    // The nodes belong to the temporary tree, so their contents can be moved out. The announcement
    // fields stay unset, which makes holdsAnnouncement() false for each of these slots.
    for (ShelfNode &node : buildShelfTree(local)) {
        CabinetSlot slot;
        slot.shelf = std::move(node.shelf);
        slot.binders = std::move(node.items);
        out.push_back(std::move(slot));
    }
    return out;
}

std::uint64_t countTasks(LocalStore &local, bool isDone) {
    const std::optional<db::User> owner = currentOwnerUser(local);
    const std::optional<db::User> me = local.currentUser;
    const auto &tasks = local.entityBox<TaskRepository>();
    const TaskCountProps &p = taskCountProps();
    // Tasks are tied to the owner account, also when a member is signed in. Without an owner the
    // condition compares with id 0.
    const store::Condition c =
        p.isDone.equals(isDone) && p.userId.equals(owner ? std::int64_t(owner->id) : 0);
    if (!me || me->accountKind != db::AccountKind::agent) return tasks.box<db::Task>().count(c);
    // A member counts only the tasks given to them, found through the relation's reverse index.
    std::vector<std::uint64_t> assigned;
    {
        // The inner block limits the read transaction to this look-up; only the collected ids
        // outlive it. The blank Task serves just to supply the id of its assignedTo relation.
        auto txn = local.store()->raw().beginRead();
        assigned = local.store()->rawBox<db::Task>().relationSourceIds(txn, db::Task{}.assignedTo.key(0).id,
                                                                       std::uint64_t(me->id));
    }
    if (assigned.empty()) return 0;
    std::vector<store::Condition> ids;
    ids.reserve(assigned.size());
    // With assigned ids 4 and 9 the final condition reads: done state and owner match, and the id
    // is 4 or 9.
    for (std::uint64_t id : assigned) ids.push_back(p.id.equals(std::int64_t(id)));
    return tasks.box<db::Task>().count(c && store::any(std::move(ids)));
}

std::uint64_t countNotes(LocalStore &local, std::int64_t nowMillis, bool todayOnly) {
    const std::optional<db::User> &me = local.currentUser;
    const std::string serverId = me ? me->serverId.value_or(QString()).toStdString() : std::string();
    const NoteCountProps &p = noteCountProps();
    store::Condition c = p.userServerId.equals(serverId);
    if (todayOnly) {
        // The date is taken in the local time zone, so "today" changes at local midnight and not
        // at midnight UTC. With todayOnly false, nowMillis plays no part.
        const QDate today = QDateTime::fromMSecsSinceEpoch(nowMillis).date();
        const std::int64_t start = QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch();
        const std::int64_t end = QDateTime(today, QTime(23, 59)).toMSecsSinceEpoch();
        c = c && p.alarmDate.between(start, end);
    }
    return local.entityBox<NoteRepository>().box<db::Note>().count(c);
}

std::uint64_t countRentDue(LocalStore &local, std::int64_t nowMillis) {
    const std::optional<db::User> owner = currentOwnerUser(local);
    const std::optional<db::User> me = local.currentUser;
    const auto &files = local.entityBox<FileRepository>();
    const db::FileProps &f = db::fileProps();
    // The two offsets are 13 and 11 times kMonthMillis, so a file counts when its date lies
    // between 13 and 11 such months before now. One dated 12 months back is counted, one dated 10
    // months back is not.
    store::Condition c = f.userId.equals(owner ? std::int64_t(owner->id) : 0) && f.tradeType.equals(10) &&
                         f.recycleBin.equals(false) && f.draft.equals(false) &&
                         f.date.between(nowMillis - 34186659000LL, nowMillis - 28927173000LL);
    // Without the manager role, private files count only when they are assigned to the signed-in
    // user.
    if (!files.isManagerRole())
        c = c && (f.isPrivate.equals(false) || f.agentId.equals(me ? std::int64_t(me->id) : 0));
    return files.box<db::File>().count(c);
}

std::uint64_t countOldFiles(LocalStore &local, std::int64_t nowMillis) {
    const std::optional<db::User> me = local.currentUser;
    if (!me) return 0;
    const std::optional<db::User> owner = currentOwnerUser(local);
    const db::FileProps &f = db::fileProps();
    // For an independent account the count covers files whose agent id is 0; other accounts count
    // those under their own id.
    const std::int64_t agent = isIndependentAccount(*me) ? 0 : std::int64_t(me->id);
    const store::Condition c = f.userId.equals(owner ? std::int64_t(owner->id) : 0) &&
                               f.agentId.equals(agent) && f.date.lessOrEqual(nowMillis - kMonthMillis) &&
                               f.tradeType.lessOrEqual(8) && f.recycleBin.equals(false);
    return local.entityBox<FileRepository>().box<db::File>().count(c);
}

std::vector<db::Wallpapers> loadWallpapers(LocalStore &local) {
    return local.entityBox<WallpaperRepository>().box<db::Wallpapers>().getAll();
}

db::Id activeWallpaperId(const std::vector<db::Wallpapers> &wallpapers) {
    for (const db::Wallpapers &w : wallpapers)
        if (w.active) return w.id;
    return 0;
}

void markActiveWallpaper(LocalStore &local, db::Id id) {
    const auto box = local.entityBox<WallpaperRepository>().box<db::Wallpapers>();
    // Looked up before any mark is touched: an id that is not stored returns here and leaves the
    // marks as they were.
    std::optional<db::Wallpapers> chosen = box.get(id);
    if (!chosen) return;
    for (db::Wallpapers &w : box.getAll()) {
        // Only rows whose mark really changes are written. The chosen row is left to the put after
        // the loop.
        if (w.active && w.id != id) {
            w.active = false;
            box.put(w);
        }
    }
    chosen->active = true;
    box.put(*chosen);
}

bool isSafeWallpaperName(const QString &name, const QString &assetsFolder) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QStringLiteral("..")) || name.contains(QChar(0)))
        return false;
    const QString folder =
        QDir::cleanPath(QDir(assetsFolder).absolutePath() + QStringLiteral("/image/wallpaper"));
    // The name "." passes the checks above but resolves to the folder itself. It fails the
    // comparison below, which asks for a slash after the folder; that slash also keeps a sibling
    // such as "wallpaper2" from matching.
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    return path.startsWith(folder + QLatin1Char('/'));
}

bool cabinetPositionsPresent(LocalStore &local) {
    // Position 0 does not count as present. After numbering, a second visible cabinet holds 1 and
    // makes this true.
    for (const db::Shelves &s : loadVisibleShelves(local.entityBox<ShelvesRepository>()))
        if (s.position > 0) return true;
    return false;
}

void numberCabinetPositions(LocalStore &local) {
    const auto &shelves = local.entityBox<ShelvesRepository>();
    std::vector<db::Shelves> visible = loadVisibleShelves(shelves);
    for (std::size_t i = 0; i < visible.size(); ++i) visible[i].position = std::int64_t(i);
    shelves.box<db::Shelves>().putMany(visible);
}

bool applyCabinetPositions(LocalStore &local, const std::vector<CabinetPosition> &positions) {
    const auto box = local.entityBox<ShelvesRepository>().box<db::Shelves>();
    for (const CabinetPosition &p : positions) {
        std::optional<db::Shelves> stored = box.get(p.id);
        // Rows missing from the store do not stop the rest: each remaining position is still
        // written with its own put.
        if (!stored) continue;
        stored->position = p.position;
        box.put(*stored);
    }
    return true;
}

}  // namespace kelvaro::sync
