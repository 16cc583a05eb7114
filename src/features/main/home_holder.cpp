/*
 * Drives the desk from events: a handler that changes it takes a copy of the state, edits the copy
 * and emits it whole. Start-up runs in a fixed order: the load fills the state and shows it, the
 * door follows after a pause, and activation then subscribes to notifications and chooses between
 * lock and loading. From then on notifications come back as reload or counts events. Handlers that
 * wait for the service check a QPointer to the holder before touching members again, since the
 * page may have gone meanwhile. Slots are addressed by SlotRef, because a reload or an
 * announcement can shift their positions.
 */
#include "features/main/home_holder.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "common/widgets/toast.h"
#include "data/db/agency_rights.h"
#include "data/sync/repositories.h"
#include "data/sync/store_access.h"
#include "features/shared/routes/home_routes.h"

namespace kelvaro::main {

// Pairs the position with an identity, so that currentIndexOf can find the slot again after the
// list has moved. An announcement is named by its id, a cabinet by its shelf id. An index outside
// the list gives a reference that carries the index alone.
SlotRef slotRefAt(const HomeState &state, int index) {
    SlotRef ref;
    ref.index = index;
    if (index < 0 || index >= int(state.shelfSlots.size())) return ref;
    const CabinetSlot &slot = state.shelfSlots[std::size_t(index)];
    if (slot.holdsAnnouncement()) {
        ref.announcementId = slot.announcement ? slot.announcement->_id.value_or(QString()) : QString();
    } else {
        ref.shelfId = slot.shelf.id;
    }
    return ref;
}

// Only the addresses are kept, so store, hub and emitter must outlive the holder. The hooks not
// set here stay empty, and the holder tests each before calling it.
HomeServices homeServices(sync::LocalStore &local, ApiHub &hub, EventEmitter &emitter) {
    HomeServices s;
    s.local = &local;
    s.hub = &hub;
    s.emitter = &emitter;
    s.showMessage = [](const QString &text, bool error) { showToast(text, error); };
    s.now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return s;
}

// The three pointers must be set, as they are dereferenced here without a check. services_ has to
// stay declared before common_, shelves_ and subscriptions_, which are built from it. The lambda
// is called on the spot, so openDoor is in the state before the first event.
HomeHolder::HomeHolder(HomeServices services, bool openDoor, QObject *parent)
    : StateHolder(
          [openDoor] {
              HomeState s;
              s.openDoor = openDoor;
              return s;
          }(),
          parent),
      services_(std::move(services)),
      common_(*services_.hub, *services_.local),
      shelves_(std::make_shared<sync::ShelvesService>(*services_.local, services_.hub)),
      subscriptions_(*services_.emitter, QString::fromLatin1(listener_id::kMainPage)) {
    add(HomeLoadRequested{});
}

HomeHolder::~HomeHolder() {
    closeController();
}

// Listeners go first, so that no notification adds an event to a closed holder. When the page is
// destroyed this runs twice, from its destructor and from the holder's, so it must stay
// repeatable.
void HomeHolder::closeController() {
    subscriptions_.close();
    close();
}

void HomeHolder::message(const QString &text, bool error) const {
    if (services_.showMessage) services_.showMessage(text, error);
}

std::int64_t HomeHolder::now() const {
    return services_.now ? services_.now() : QDateTime::currentMSecsSinceEpoch();
}

// Catches whatever the work throws, logs it under the name and gives false. Nothing is rolled
// back: a field keeps its old value only if the throw comes before its assignment, so do the
// reading first and assign last. The work is a plain call and cannot co_await.
template <class F>
bool HomeHolder::step(const char *name, F &&work) {
    try {
        work();
        return true;
    } catch (...) {
        qWarning().noquote() << "home desk:" << name << "not read:" << currentExceptionText();
        return false;
    }
}

void HomeHolder::readWallpapers(HomeState &next) {
    // The active id and the size are taken before the list is moved into the state. If loading
    // throws, all three fields stay as they were.
    step("wallpapers", [&] {
        std::vector<db::Wallpapers> all = sync::loadWallpapers(*services_.local);
        const std::int64_t active = std::int64_t(sync::activeWallpaperId(all));
        next.wallpaperCount = std::int64_t(all.size());
        next.activeWallpaperId = active;
        next.wallpapers = std::move(all);
    });
    // A step apart from the wallpapers, so that a failure there still leaves the account and
    // colour read.
    step("settings", [&] {
        const db::Settings row = sync::getSettings(services_.local->entityBox<sync::SettingsRepository>());
        next.wallpaperColour = row.wallpaperColor;
        next.chosenWallpaper = row.wallpaper;
        next.largeFileItems = row.largeFileItems;
        next.account = sync::currentAccount(*services_.local);
    });
}

// One sum for the single badge: 3 notes and 2 tasks give 5. Load, reload and counts all use it, so
// they agree.
std::int64_t HomeHolder::notesAndTasks() {
    return std::int64_t(sync::countNotes(*services_.local, now()) +
                        sync::countTasks(*services_.local, false));
}

// Call it only on a list that holds no announcements yet, or they would stand there twice. Those
// without a url are skipped. With cabinets A, B and the answer x, y, z, where y has no url, the
// list becomes z, x, A, B.
void HomeHolder::placeAnnouncements(HomeState &next, const sync::AnnouncementList &list) {
    if (!list.data) return;
    // Each goes to the front: the last of the answer stands first.
    for (const sync::Announcement &a : *list.data) {
        if (!a.url) continue;
        CabinetSlot slot;
        slot.isAnnouncement = true;
        slot.announcement = a;
        next.shelfSlots.insert(next.shelfSlots.begin(), std::move(slot));
    }
}

// Turns any failure into an empty optional, so callers can await it without a try of their own and
// still show the cabinets.
QCoro::Task<std::optional<sync::AnnouncementList>> HomeHolder::readAnnouncements() {
    try {
        auto latest = common_.latestAnnouncements();
        sync::AnnouncementList list = co_await std::move(latest);
        co_return list;
    } catch (...) {
        qWarning().noquote() << "home desk: announcements not read:" << currentExceptionText();
    }
    co_return std::nullopt;
}

// All results gather in one copy that is emitted once near the end, so the desk appears complete.
// A part that fails keeps the value the state had before.
QCoro::Task<> HomeHolder::handle(const HomeLoadRequested &) {
    QPointer<HomeHolder> self(this);
    HomeState next = state();
    step("cabinets", [&] { next.shelfSlots = sync::shelfTreeSlots(*services_.local); });
    readWallpapers(next);

    try {
        auto counts = common_.commonCounts();
        const sync::UnreadCounts c = co_await std::move(counts);
        if (!self) co_return;
        // An answer without the count means 0, which shows no badge; a failed request keeps the
        // earlier value instead.
        next.unreadConversations = c.conversation.value_or(0);
    } catch (...) {
        qWarning().noquote() << "home desk: counts not read:" << currentExceptionText();
    }
    // Needed a second time: the catch above can also be reached after the wait, when the holder
    // may be gone.
    if (!self) co_return;
    auto latest = readAnnouncements();
    std::optional<sync::AnnouncementList> announcements = co_await std::move(latest);
    if (!self) co_return;
    step("notes and tasks", [&] { next.notesAndTasks = notesAndTasks(); });
    if (services_.fetchMyChannel) step("channel", [&] { services_.fetchMyChannel(); });
    // Must follow readWallpapers, which supplies the active id. The row is read afresh, so its
    // other columns are written back unchanged.
    step("wallpaper setting", [&] {
        auto &settings = services_.local->entityBox<sync::SettingsRepository>();
        db::Settings row = sync::getSettings(settings);
        row.wallpaper = next.activeWallpaperId;
        storeSettings(row);
    });
    step("old files",
         [&] { next.oldFilesCount = std::int64_t(sync::countOldFiles(*services_.local, now())); });
    step("rent due", [&] { next.rentDueCount = std::int64_t(sync::countRentDue(*services_.local, now())); });
    if (announcements) placeAnnouncements(next, *announcements);
    next.openSlotClosers.clear();
    next.status = HomeStatus::open;
    emitState(next);

    co_await QCoro::sleepFor(std::chrono::milliseconds(services_.doorDelayMs));
    if (!self || isClosed()) co_return;
    // Copied anew from the state, since other events may have changed it during the pause.
    HomeState door = state();
    door.status = HomeStatus::door;
    emitState(std::move(door));
    // With the default delays, activation comes 500 ms after the desk is shown, or 500 + 2200 =
    // 2700 ms when openDoor is set.
    if (state().openDoor) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(services_.openDoorDelayMs));
        if (!self || isClosed()) co_return;
    }
    add(HomeActivated{});
}

QCoro::Task<> HomeHolder::handle(const HomeActivated &) {
    QPointer<HomeHolder> self(this);
    db::Settings settings;
    step("lock settings",
         [&] { settings = sync::getSettings(services_.local->entityBox<sync::SettingsRepository>()); });
    // Subscribing only now means that notifications start no reload while the first load is still
    // running. These two can change the cabinets, so they reload the desk.
    subscriptions_.on({QString::fromLatin1(notify::kShelf), QString::fromLatin1(notify::kKelvaro)},
                      [self](const std::optional<Json> &) {
                          if (self) self->add(HomeReloadRequested{});
                      });
    // Notes and tasks touch only the badges, so the cabinets and wallpapers are not read again.
    subscriptions_.on({QString::fromLatin1(notify::kTask), QString::fromLatin1(notify::kNote)},
                      [self](const std::optional<Json> &) {
                          if (self) self->add(HomeCountsRequested{});
                      });
    // Reloads only for the signed-in account. A payload that is no object, or whose id is missing
    // or not a string, is ignored.
    subscriptions_.on(QString::fromLatin1(notify::kAccount), [self](const std::optional<Json> &payload) {
        if (!self || !payload || !payload->is_object()) return;
        const auto id = payload->find("id");
        if (id == payload->end() || !id->is_string()) return;
        const auto &me = self->localStore().currentUser;
        if (me && me->serverId && QString::fromStdString(id->get<std::string>()) == *me->serverId)
            self->add(HomeReloadRequested{});
    });
    HomeState next = state();
    if (settings.locked) {
        next.status = HomeStatus::lock;
        // The row travels in the state because the page hands it to the lock it shows.
        next.lockSettings = settings;
    } else {
        next.status = HomeStatus::loadingData;
    }
    emitState(std::move(next));
    if (services_.takeStartLink) {
        std::optional<QString> link;
        step("start link", [&] { link = services_.takeStartLink(); });
        if (link) handleStartLink(*link);
    }
    auto check = afterChangeCheck();
    co_await std::move(check);
    (void)self;
}

// Links that create a file or request need the right to add files; without it the user gets a
// plain message. Search needs no right, and any other text is ignored.
void HomeHolder::handleStartLink(const QString &link) {
    if (!services_.performStartLink) return;
    if (link == QLatin1String("start_new_file") || link == QLatin1String("start_new_request")) {
        const sync::AccountScope account = sync::currentAccount(*services_.local);
        if (!sync::mayAddFiles(account.account)) {
            message(kRestrictedText, false);
            return;
        }
        services_.performStartLink(link);
    } else if (link == QLatin1String("start_search")) {
        services_.performStartLink(link);
    }
}

// Leads an independent account through what it still lacks: first the profile, while the name is
// empty or the city id is 0, then a first cabinet. With a name, city 0 and one cabinet, only the
// profile opens. One reload at the end covers both pages, and none follows if neither was opened.
QCoro::Task<> HomeHolder::afterChangeCheck() {
    QPointer<HomeHolder> self(this);
    const sync::AccountScope account = sync::currentAccount(*services_.local);
    if (!sync::isIndependentAccount(account) || !services_.openAndWait) co_return;
    std::vector<CabinetSlot> cabinets;
    try {
        cabinets = sync::shelfTreeSlots(*services_.local);
    } catch (...) {
        // A failed read must not pass for an empty desk, which would open the cabinet editor.
        co_return;
    }
    bool opened = false;
    if (account.account.fullName.value_or(QString()).isEmpty() || account.account.cityId.targetId() == 0) {
        auto open = services_.openAndWait(QStringLiteral("profile"), {});
        const bool done = co_await std::move(open);
        if (!self) co_return;
        opened = opened || done;
    }
    if (cabinets.empty()) {
        const PageQuery query = routes::cabinetEditorQuery(routes::FirstCabinetQuery{true, std::nullopt});
        auto open = services_.openAndWait(QStringLiteral("shelves"), query);
        const bool done = co_await std::move(open);
        if (!self) co_return;
        opened = opened || done;
    }
    if (opened && !isClosed()) add(HomeReloadRequested{});
}

QCoro::Task<> HomeHolder::handle(const HomeReloadRequested &) {
    QPointer<HomeHolder> self(this);
    HomeState next = state();
    next.shelfSlots = sync::shelfTreeSlots(*services_.local);
    readWallpapers(next);
    // A malformed announcement costs only the announcements, as in the load.
    auto latest = readAnnouncements();
    std::optional<sync::AnnouncementList> announcements = co_await std::move(latest);
    if (!self) co_return;
    next.notesAndTasks = notesAndTasks();
    next.rentDueCount = std::int64_t(sync::countRentDue(*services_.local, now()));
    if (services_.fetchMyChannel) services_.fetchMyChannel();
    if (announcements) placeAnnouncements(next, *announcements);
    // What came meanwhile from elsewhere stays.
    HomeState current = state();
    // Only what the reload read is carried over. The unread conversations, for one, are not read
    // here, so a counts event handled during the wait keeps its result.
    current.account = next.account;
    current.shelfSlots = std::move(next.shelfSlots);
    current.wallpaperCount = next.wallpaperCount;
    current.wallpapers = std::move(next.wallpapers);
    current.activeWallpaperId = next.activeWallpaperId;
    current.wallpaperColour = next.wallpaperColour;
    current.notesAndTasks = next.notesAndTasks;
    current.rentDueCount = next.rentDueCount;
    current.status = HomeStatus::normal;
    emitState(std::move(current));
}

QCoro::Task<> HomeHolder::handle(const HomeCountsRequested &) {
    QPointer<HomeHolder> self(this);
    auto counts = common_.commonCounts();
    const sync::UnreadCounts c = co_await std::move(counts);
    if (!self) co_return;
    // Taken after the wait, so that changes made during it are not overwritten.
    HomeState next = state();
    next.unreadConversations = c.conversation.value_or(0);
    next.notesAndTasks = notesAndTasks();
    emitState(std::move(next));
}

void HomeHolder::handle(const HomeStatusCleared &) {
    HomeState next = state();
    next.status = HomeStatus::normal;
    emitState(std::move(next));
}

// Tries the remembered position first, then searches by identity. A reference with index 2 and
// shelf 7 still finds its cabinet at 3 after an announcement was put in front. Trying the position
// first also picks the right one among announcements that share an id or have none.
int HomeHolder::currentIndexOf(const SlotRef &ref) const {
    const auto &list = state().shelfSlots;
    const auto matches = [&](const CabinetSlot &s) {
        if (s.holdsAnnouncement())
            return ref.shelfId == 0 && s.announcement &&
                   s.announcement->_id.value_or(QString()) == ref.announcementId;
        return ref.shelfId != 0 && s.shelf.id == ref.shelfId;
    };
    if (ref.index >= 0 && ref.index < int(list.size()) && matches(list[std::size_t(ref.index)]))
        return ref.index;
    const auto found = std::find_if(list.begin(), list.end(), matches);
    return found == list.end() ? -1 : int(found - list.begin());
}

void HomeHolder::handle(const CabinetSlotAdded &e) {
    HomeState next = state();
    next.shelfSlots.push_back(e.slot);
    next.status = HomeStatus::normal;
    emitState(std::move(next));
}

void HomeHolder::handle(const CabinetSlotReplaced &e) {
    const auto &list = state().shelfSlots;
    if (e.index < 0 || e.index >= int(list.size())) return;
    // A different shelf at this index means the list has moved, and the event is dropped rather
    // than overwriting another cabinet.
    if (list[std::size_t(e.index)].shelf.id != e.slot.shelf.id) return;
    HomeState next = state();
    next.shelfSlots[std::size_t(e.index)] = e.slot;
    next.status = HomeStatus::normal;
    emitState(std::move(next));
}

// Reads the one cabinet again from the store. An announcement has no shelf to read, and a cabinet
// no longer stored leaves the list as it is.
void HomeHolder::handle(const CabinetSlotRefreshed &e) {
    const int index = currentIndexOf(e.ref);
    if (index < 0 || e.ref.shelfId == 0) return;
    std::optional<CabinetSlot> slot = shelves_->loadShelfSlot(e.ref.shelfId);
    if (!slot) return;
    HomeState next = state();
    next.shelfSlots[std::size_t(index)] = std::move(*slot);
    next.status = HomeStatus::normal;
    emitState(std::move(next));
}

QCoro::Task<> HomeHolder::handle(const CabinetSlotRemoved &e) {
    QPointer<HomeHolder> self(this);
    const int index = currentIndexOf(e.ref);
    if (index < 0) co_return;
    // An announcement is taken off the desk only, with no request, so a later reload shows it
    // again if the answer still holds it.
    if (state().shelfSlots[std::size_t(index)].holdsAnnouncement()) {
        HomeState next = state();
        next.shelfSlots.erase(next.shelfSlots.begin() + index);
        next.status = HomeStatus::normal;
        emitState(std::move(next));
        co_return;
    }
    const QString serverId = state().shelfSlots[std::size_t(index)].shelf.serverId.value_or(QString());
    // This copy keeps the service alive until the request ends, even if the holder is destroyed
    // meanwhile.
    auto shelves = shelves_;
    auto request = shelves->deleteShelf(serverId);
    const sync::ShelfDeletion deletion = co_await std::move(request);
    if (!self) co_return;
    if (deletion.answered) {
        // The list may have moved while the service answered.
        const int at = currentIndexOf(SlotRef{index, e.ref.shelfId, {}});
        // A reload may already have dropped the cabinet; then there is nothing left to erase.
        if (at >= 0) {
            HomeState next = state();
            next.shelfSlots.erase(next.shelfSlots.begin() + at);
            next.status = HomeStatus::normal;
            emitState(std::move(next));
        }
    } else {
        message(kHomeErrorText, true);
    }
    // Removing the last cabinet of an independent account leads straight to making a new one.
    auto check = afterChangeCheck();
    co_await std::move(check);
}

// Only records the request: the page opens the sheet when it sees this status, and the index stays
// for CabinetAccessChanged to find the slot.
void HomeHolder::handle(const CabinetAccessRequested &e) {
    const int index = currentIndexOf(e.ref);
    if (index < 0 || e.ref.shelfId == 0) return;
    HomeState next = state();
    next.status = HomeStatus::shelvesAccess;
    next.accessSlotIndex = index;
    emitState(std::move(next));
}

QCoro::Task<> HomeHolder::handle(const CabinetAccessChanged &e) {
    QPointer<HomeHolder> self(this);
    auto shelves = shelves_;
    auto request = shelves->setShelfAccess(e.shelfServerId, e.removed, e.added);
    const bool done = co_await std::move(request);
    if (!self) co_return;
    if (!done) {
        message(kHomeErrorText, true);
        co_return;
    }
    // The sheet has closed: the slot follows and the desk shows it as it is.
    HomeState next = state();
    const int index = next.accessSlotIndex;
    if (index >= 0 && index < int(next.shelfSlots.size())) {
        db::Shelves &shelf = next.shelfSlots[std::size_t(index)].shelf;
        // The index dates from the opening of the sheet, so the server id confirms that it still
        // means the same cabinet. Removals come first, so an id in both lists ends up with access:
        // a, b with a removed and b, c added gives b, c.
        if (shelf.access && shelf.serverId.value_or(QString()) == e.shelfServerId) {
            for (const QString &id : e.removed) shelf.access->removeAll(id);
            for (const QString &id : e.added)
                if (!shelf.access->contains(id)) shelf.access->append(id);
        }
    }
    next.status = HomeStatus::normal;
    emitState(std::move(next));
}

// Writes the whole row, so callers start from getSettings and change one field; a blank row would
// wipe the others. The hook comes last, when the stored row is already current.
void HomeHolder::storeSettings(db::Settings row) {
    auto &settings = services_.local->entityBox<sync::SettingsRepository>();
    sync::storeEntity(settings, row);
    sync::reloadSettings(settings);
    if (services_.settingsChanged) services_.settingsChanged(row);
}

void HomeHolder::handle(const WallpaperColourChosen &e) {
    db::Settings row = sync::getSettings(services_.local->entityBox<sync::SettingsRepository>());
    row.wallpaperColor = e.colour;
    storeSettings(row);
    HomeState next = state();
    next.wallpaperColour = e.colour;
    next.status = HomeStatus::normal;
    emitState(std::move(next));
}

void HomeHolder::handle(const WallpaperChosen &e) {
    db::Settings row = sync::getSettings(services_.local->entityBox<sync::SettingsRepository>());
    row.wallpaper = e.id;
    storeSettings(row);
    // Marked before the list is loaded again, so that the loaded records carry the new mark.
    sync::markActiveWallpaper(*services_.local, db::Id(e.id));
    HomeState next = state();
    next.chosenWallpaper = e.id;
    next.wallpapers = sync::loadWallpapers(*services_.local);
    next.wallpaperCount = std::int64_t(next.wallpapers.size());
    // An id without a record keeps the wallpaper shown.
    if (std::any_of(next.wallpapers.begin(), next.wallpapers.end(),
                    [&](const db::Wallpapers &w) { return std::int64_t(w.id) == e.id; }))
        next.activeWallpaperId = e.id;
    next.status = HomeStatus::normal;
    emitState(std::move(next));
}

// Tells the service only; the state is untouched and the announcement stays on the desk.
QCoro::Task<> HomeHolder::handle(const AnnouncementSeen &e) {
    co_await common_.sendAnnouncementSeen(e.id);
}

// The place in the list becomes the position: shelves 12, 5, 9 get 0, 1, 2. The state is not
// reordered here; the reload reads the saved order back and puts the announcements in front again.
void HomeHolder::handle(const CabinetOrderSaved &e) {
    bool saved = false;
    try {
        sync::LocalStore &local = *services_.local;
        if (!sync::cabinetPositionsPresent(local)) sync::numberCabinetPositions(local);
        std::vector<sync::CabinetPosition> order;
        for (std::size_t i = 0; i < e.order.size(); ++i) order.push_back({e.order[i], std::int64_t(i)});
        saved = sync::applyCabinetPositions(local, order);
    } catch (...) {
        message(kHomeErrorText, true);
    }
    if (saved) add(HomeReloadRequested{});
}

}  // namespace kelvaro::main
