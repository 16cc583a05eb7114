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

namespace kelvaro::sync {

namespace {

QString shelfPath(const QString &serverId) {
    // Two slashes follow the resource name, as the service expects.
    return QStringLiteral("shelf/") + QStringLiteral("/") + serverId;
}

struct NoteCountProps {
    store::TextProperty userServerId;
    store::IntegerProperty alarmDate;
};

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
};

const TaskCountProps &taskCountProps() {
    static const TaskCountProps p = [] {
        const auto &e = db::modelEntity("Task");
        return TaskCountProps{{e, "userId"}, {e, "isDone"}};
    }();
    return p;
}

KelvaroListItem pseudoBinder(std::int64_t colour, const KelvaroRepository *repo) {
    db::Kelvaro k;
    k.color = colour;
    return KelvaroListItem{std::move(k), repo};
}

}  // namespace

SessionTokens currentSessionTokens(LocalStore &local) {
    const std::optional<db::User> &user = local.currentUser;
    if (!user) return {};
    return SessionTokens{user->accessToken.value_or(QString()), user->refreshToken.value_or(QString())};
}

QCoro::Task<std::optional<Json>> CommonApi::fetchCommonCounts() {
    const SessionTokens t = currentSessionTokens(*local_);
    ApiRequestOptions options;
    options.accessToken = t.accessToken;
    options.refreshToken = t.refreshToken;
    options.method = QStringLiteral("GET");
    auto request = hub_->apiClient().apiRequest(QStringLiteral("common/count"), std::move(options));
    std::optional<Json> answer = co_await std::move(request);
    if (!answer || !answer->is_object()) co_return std::nullopt;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) co_return std::nullopt;
    const auto count = data->find("count");
    if (count == data->end() || !count->is_object()) co_return std::nullopt;
    co_return *count;
}

QCoro::Task<std::optional<Json>> CommonApi::fetchLatestAnnouncements() {
    const SessionTokens t = currentSessionTokens(*local_);
    ApiRequestOptions options;
    options.accessToken = t.accessToken;
    options.refreshToken = t.refreshToken;
    options.method = QStringLiteral("GET");
    options.query = Json{{"version", kAnnouncementVersion}, {"platform", kAnnouncementPlatform}};
    auto request = hub_->apiClient().apiRequest(QStringLiteral("announcement/latest"), std::move(options));
    std::optional<Json> answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<> CommonApi::markAnnouncementSeen(QString id) {
    const SessionTokens t = currentSessionTokens(*local_);
    auto request = hub_->apiClient().requestWithTokens(QStringLiteral("announcement/seen/") + id,
                                                       QStringLiteral("POST"), Json::object(), t);
    co_await std::move(request);
}

QCoro::Task<UnreadCounts> CommonService::commonCounts() {
    auto request = api_.fetchCommonCounts();
    const std::optional<Json> count = co_await std::move(request);
    if (!count) co_return UnreadCounts{};
    co_return UnreadCounts::fromJson(*count);
}

QCoro::Task<AnnouncementList> CommonService::latestAnnouncements() {
    auto request = api_.fetchLatestAnnouncements();
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer || !answer->is_object()) co_return AnnouncementList{};
    co_return AnnouncementList::fromJson(*answer);
}

QCoro::Task<bool> ShelvesApi::deleteShelf(QString serverId) {
    auto request = hub_->apiClient().requestWithTokens(shelfPath(serverId), QStringLiteral("DELETE"),
                                                       Json::object(), currentSessionTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    co_return answer.has_value();
}

QCoro::Task<bool> ShelvesApi::setShelfAccess(QString serverId, QStringList removed, QStringList added) {
    Json body = Json::object();
    body["agent_remove"] = Json::array();
    for (const QString &id : removed) body["agent_remove"].push_back(id.toStdString());
    body["agent_add"] = Json::array();
    for (const QString &id : added) body["agent_add"].push_back(id.toStdString());
    auto request = hub_->apiClient().requestWithTokens(shelfPath(serverId) + QStringLiteral("/access"),
                                                       QStringLiteral("PUT"), std::move(body),
                                                       currentSessionTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    co_return answer.has_value();
}

QCoro::Task<ShelfDeletion> ShelvesService::deleteShelf(QString serverId) {
    if (hub_ == nullptr) co_return ShelfDeletion{};
    ShelvesApi api(*hub_, *local_);
    auto request = api.deleteShelf(serverId);
    const bool answered = co_await std::move(request);
    if (!answered) co_return ShelfDeletion{};
    co_return ShelfDeletion{true, deleteStoredShelf(*local_, serverId)};
}

QCoro::Task<bool> ShelvesService::setShelfAccess(QString serverId, QStringList removed, QStringList added) {
    if (hub_ == nullptr) co_return false;
    ShelvesApi api(*hub_, *local_);
    auto request = api.setShelfAccess(serverId, removed, added);
    const bool answered = co_await std::move(request);
    if (!answered) co_return false;
    const auto &shelves = local_->entityBox<ShelvesRepository>();
    std::optional<db::Shelves> stored = findShelvesByServerId(shelves, serverId);
    if (!stored) co_return false;
    // Access lists are sets: every occurrence goes, an added id joins once.
    QStringList access = stored->access.value_or(QStringList());
    for (const QString &id : removed) access.removeAll(id);
    for (const QString &id : added)
        if (!access.contains(id)) access << id;
    stored->access = access;
    shelves.box<db::Shelves>().put(*stored);
    co_return true;
}

std::optional<CabinetSlot> ShelvesService::loadShelfSlot(db::Id shelfId) const {
    const auto &shelves = local_->entityBox<ShelvesRepository>();
    const std::optional<db::Shelves> shelf = shelves.box<db::Shelves>().get(shelfId);
    if (!shelf) return std::nullopt;
    CabinetSlot slot;
    slot.shelf = *shelf;
    const auto *repo = &local_->entityBox<KelvaroRepository>();
    for (db::Kelvaro &k : loadBindersOfShelf(shelves, shelfId)) slot.binders.push_back({std::move(k), repo});
    const AccountScope account = currentAccountScope(*local_);
    if (account.users != nullptr && canUsePhoneBook(*account.users, account.account))
        slot.binders.push_back(pseudoBinder(contactsTile, repo));
    if (isManagerLevel(account)) slot.binders.push_back(pseudoBinder(addBinderTile, repo));
    return slot;
}

std::vector<CabinetSlot> shelfTreeSlots(const LocalStore &local) {
    std::vector<CabinetSlot> out;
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
    const store::Condition c =
        p.isDone.equals(isDone) && p.userId.equals(owner ? std::int64_t(owner->id) : 0);
    if (!me || me->accountKind != db::AccountKind::agent) return tasks.box<db::Task>().count(c);
    // A member counts only the tasks given to them.
    std::uint64_t n = 0;
    for (const db::Task &t : tasks.box<db::Task>().find(c)) {
        const auto &users = t.assignedTo.items();
        if (std::any_of(users.begin(), users.end(), [&](const auto &u) { return u && u->id == me->id; })) ++n;
    }
    return n;
}

std::uint64_t countNotes(LocalStore &local, std::int64_t nowMillis, bool todayOnly) {
    const std::optional<db::User> &me = local.currentUser;
    const std::string serverId = me ? me->serverId.value_or(QString()).toStdString() : std::string();
    const NoteCountProps &p = noteCountProps();
    store::Condition c = p.userServerId.equals(serverId);
    if (todayOnly) {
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
    store::Condition c = f.userId.equals(owner ? std::int64_t(owner->id) : 0) && f.tradeType.equals(10) &&
                         f.recycleBin.equals(false) && f.draft.equals(false) &&
                         f.date.between(nowMillis - 34186659000LL, nowMillis - 28927173000LL);
    if (!files.isManagerRole())
        c = c && (f.isPrivate.equals(false) || f.agentId.equals(me ? std::int64_t(me->id) : 0));
    return files.box<db::File>().count(c);
}

std::uint64_t countOldFiles(LocalStore &local, std::int64_t nowMillis) {
    const std::optional<db::User> me = local.currentUser;
    if (!me) return 0;
    const std::optional<db::User> owner = currentOwnerUser(local);
    const db::FileProps &f = db::fileProps();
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
    std::optional<db::Wallpapers> chosen = box.get(id);
    if (!chosen) return;
    for (db::Wallpapers &w : box.getAll()) {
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
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    return path.startsWith(folder + QLatin1Char('/'));
}

bool cabinetPositionsPresent(LocalStore &local) {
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
        if (!stored) continue;
        stored->position = p.position;
        box.put(*stored);
    }
    return true;
}

}  // namespace kelvaro::sync
