/*
 * Turns the events of one cabinet's binders into new states: a handler copies the current state,
 * changes the copy and emits it whole. Handlers that wait on the list service hold a QPointer to
 * the holder and test it after the wait, because the holder may be destroyed meanwhile. The list
 * may change during a wait as well, so most handlers find their binder again by id through
 * currentIndexOf. readCabinet puts the stored binders first and the pseudo tiles last, and
 * inserting and moving rely on that order. The listeners exist only once BindersStarted has been
 * handled; from then on a notification queues a reload instead of touching the state itself.
 */
#include "features/shared/binders/binders_holder.h"

#include <QPointer>
#include <algorithm>

#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/toast.h"
#include "data/sync/account_members.h"
#include "data/sync/query/file_query.h"
#include "data/sync/settings_service.h"
#include "data/sync/store_access.h"

namespace kelvaro::binders {

namespace {

// Only the colour is set, so the colour value alone tells such a tile from a stored binder and
// says which pseudo tile it is.
KelvaroListItem pseudoBinder(std::int64_t colour, const sync::KelvaroRepository *repo) {
    db::Kelvaro k;
    k.color = colour;
    return KelvaroListItem{std::move(k), repo};
}

// Settings without a list type give 0, the size that listTypeOfSize stores as normal.
int tileSizeOf(const db::Settings &settings) {
    if (!settings.binderListType) return 0;
    return static_cast<int>(db::dbCode(*settings.binderListType));
}

// A size outside 0 to 2 is not clamped: 3 gives unknown, not xLarge.
db::BinderListType listTypeOfSize(int size) {
    switch (size) {
        case 0:
            return db::BinderListType::normal;
        case 1:
            return db::BinderListType::large;
        case 2:
            return db::BinderListType::xLarge;
        default:
            return db::BinderListType::unknown;
    }
}

}  // namespace

// Worked out from the account, not by looking at the list, so the two conditions must stay the
// same as those under which readCabinet appends its tiles. With both true and 7 items in the list,
// the stored binders are at 0 to 4. Without an account or its users the count is 0.
int pseudoBinderCount(const BindersState &state) {
    if (!state.account || state.account->users == nullptr) return 0;
    const sync::StoreRepository &repo = *state.account->users;
    return (sync::canUsePhoneBook(repo, state.account->account) ? 1 : 0) +
           (sync::isManagerLevel(*state.account) ? 1 : 0);
}

bool isManagerLevelState(const BindersState &state) {
    return state.account && sync::isManagerLevel(*state.account);
}

// An index outside the list is kept but paired with id 0, which currentIndexOf answers with -1.
BinderRef binderRefAt(const BindersState &state, int index) {
    if (index < 0 || index >= static_cast<int>(state.binders.size())) return BinderRef{index, 0};
    return BinderRef{index, state.binders[static_cast<std::size_t>(index)].kelvaro.id};
}

// Only the addresses of the store, hub and emitter are kept, so all three must outlive every
// holder made from the result.
BindersServices bindersServices(sync::LocalStore &local, ApiHub &hub, EventEmitter &emitter,
                                std::function<void(const db::Settings &)> settingsChanged) {
    BindersServices s;
    s.local = &local;
    s.hub = &hub;
    s.emitter = &emitter;
    s.settingsChanged = std::move(settingsChanged);
    s.showMessage = [](const QString &text, bool error) { showToast(text, error); };
    return s;
}

// The shelf id is the one thing known at this point; the read started by BindersStarted takes it
// from here to find the cabinet.
BindersState pageFirstState(db::Id shelfId) {
    BindersState s;
    s.status = BindersStatus::open;
    s.shelfId = shelfId;
    return s;
}

// Starts in the normal status with the binders given, so there is a list before the first read
// ends. A null account leaves the state without one, and pseudoBinderCount then gives 0.
BindersState gridFirstState(const sync::AccountScope *account, db::Id shelfId,
                            std::vector<KelvaroListItem> binders) {
    BindersState s;
    s.status = BindersStatus::normal;
    if (account != nullptr) s.account = *account;
    s.shelfId = shelfId;
    s.binders = std::move(binders);
    s.agencyHasMembers = account != nullptr && sync::agencyHasMembers(*account);
    return s;
}

// A payload that is absent, is not an object or has no text type never reloads. An "action" also
// needs one of the listed keys: type "action" with key "bin" reloads, the same type without a key
// does not.
bool propertyChangeReloadsBinders(const std::optional<Json> &payload) {
    if (!payload || !payload->is_object()) return false;
    const auto type = payload->find("type");
    if (type == payload->end() || !type->is_string()) return false;
    const std::string t = type->get<std::string>();
    if (t == "action") {
        const auto key = payload->find("key");
        if (key == payload->end() || !key->is_string()) return false;
        static const std::vector<std::string> keys{"archive",   "delete", "die",
                                                   "trade_ref", "bin",    "status.delete"};
        return std::find(keys.begin(), keys.end(), key->get<std::string>()) != keys.end();
    }
    return t == "create" || t == "edit" || t == "copy" || t == "send";
}

// The parameter is moved into services_, so the later initialisers read the member instead. That
// works because services_ is declared before list_ and subscriptions_ in the class; keep that
// order. The local, hub and emitter pointers are dereferenced here and must not be null.
BindersHolder::BindersHolder(BindersServices services, BindersState first, QObject *parent)
    : StateHolder(std::move(first), parent),
      services_(std::move(services)),
      list_(std::make_shared<sync::KelvaroListService>(*services_.local, *services_.hub)),
      subscriptions_(*services_.emitter, timedListenerId(kBindersListenerPrefix)) {}

// Drops the listeners even when the view never called closeController itself.
BindersHolder::~BindersHolder() {
    closeController();
}

// The subscriptions go first, so no notification can add an event to a holder that is already
// closed.
void BindersHolder::closeController() {
    subscriptions_.close();
    close();
}

// Without a showMessage callback the text is dropped.
void BindersHolder::message(const QString &text, bool error) const {
    if (services_.showMessage) services_.showMessage(text, error);
}

// Builds the next state without emitting it; that is left to the caller. If the holder goes away
// during the wait the result is an empty state, so a caller must test its own QPointer before
// using it.
QCoro::Task<BindersState> BindersHolder::readCabinet() {
    QPointer<BindersHolder> self(this);
    // This copy of the shared pointer keeps the service alive through the wait even if the holder
    // is destroyed.
    auto list = list_;
    const db::Id shelfId = state().shelfId;
    const std::optional<db::Shelves> cabinet = list->shelvesService().getShelfById(shelfId);
    auto read = list->bindersOfShelf(shelfId);
    std::vector<KelvaroListItem> binders = co_await std::move(read);
    if (!self) co_return BindersState{};
    // Copied after the wait, not before, so that fields not set below, such as the tile size, keep
    // changes made meanwhile.
    BindersState next = state();
    const sync::AccountScope account = sync::currentAccount(*services_.local);
    const auto *repo = &services_.local->entityBox<sync::KelvaroRepository>();
    // The phone book tile comes before the add tile, and both come after the stored binders. A
    // change to either condition belongs in pseudoBinderCount too.
    if (sync::canUsePhoneBook(*account.users, account.account))
        binders.push_back(pseudoBinder(sync::contactsTile, repo));
    if (sync::isManagerLevel(account)) binders.push_back(pseudoBinder(sync::addBinderTile, repo));

    next.status = BindersStatus::normal;
    next.binders = std::move(binders);
    // A cabinet not found in the store gives type 0, id 0 and an empty server id.
    next.shelfType = cabinet ? cabinet->type.value_or(0) : 0;
    next.shelfId = cabinet ? cabinet->id : 0;
    next.shelfServerId = cabinet ? cabinet->serverId.value_or(QString()) : QString();
    next.bannerColor = cabinetBannerColour(cabinet ? static_cast<int>(cabinet->bannerColor.value_or(0)) : 0);
    next.title =
        QStringLiteral("کمد") + QLatin1Char(' ') + (cabinet ? cabinet->title.value_or(QString()) : QString());
    next.account = account;
    next.agencyHasMembers = sync::agencyHasMembers(account);
    co_return next;
}

// Subscribes only after the first read, and not at all if the holder was destroyed or closed
// during it.
QCoro::Task<> BindersHolder::handle(const BindersStarted &) {
    QPointer<BindersHolder> self(this);
    auto read = readCabinet();
    BindersState next = co_await std::move(read);
    if (!self || isClosed()) co_return;
    // The payload is ignored: each notification on this channel reloads. The captured QPointer
    // turns a late call into a no-op.
    subscriptions_.on(QString::fromLatin1(notify::kKelvaro), [self](const std::optional<Json> &) {
        if (self) self->add(BindersReloadRequested{});
    });
    // The id is compared with the server id in the state at the time of the notification, so it
    // follows what the last read found.
    subscriptions_.on(QString::fromLatin1(notify::kShelf), [self](const std::optional<Json> &payload) {
        if (!self || !payload || !payload->is_object()) return;
        const auto id = payload->find("id");
        if (id == payload->end() || !id->is_string()) return;
        if (QString::fromStdString(id->get<std::string>()) == self->state().shelfServerId)
            self->add(BindersReloadRequested{});
    });
    subscriptions_.on(QString::fromLatin1(notify::kProperty), [self](const std::optional<Json> &payload) {
        if (self && propertyChangeReloadsBinders(payload)) self->add(BindersReloadRequested{});
    });
    // The stored size is read only at the start; reloads keep the one in the state.
    next.tileSize = tileSizeOf(sync::getSettings(services_.local->entityBox<sync::SettingsRepository>()));
    emitState(std::move(next));
}

// readCabinet sets the normal status, so a reload also ends a colour or reorder mode that is under
// way.
QCoro::Task<> BindersHolder::handle(const BindersReloadRequested &) {
    QPointer<BindersHolder> self(this);
    auto read = readCabinet();
    BindersState next = co_await std::move(read);
    if (!self) co_return;
    // Only the size and the chosen binder stay as they were.
    next.tileSize = state().tileSize;
    next.selectedIndex = state().selectedIndex;
    next.selectedBinderId = state().selectedBinderId;
    emitState(std::move(next));
}

// Writes into the binder passed in, so callers count before they move the item into the list. Both
// counts use the same filter items and types.
void BindersHolder::countBinder(db::Kelvaro &binder) const {
    const auto &files = services_.local->entityBox<sync::FileRepository>();
    const std::vector<db::FilterItem> items = sync::binderFilterItems(binder);
    binder.count = std::int64_t(sync::countFiles(files, items, binder.propertyType, binder.tradeType));
    binder.unseenCount =
        std::int64_t(sync::countFiles(files, items, binder.propertyType, binder.tradeType, true));
}

QCoro::Task<> BindersHolder::handle(const BinderCountsRefreshRequested &e) {
    QPointer<BindersHolder> self(this);
    const auto &binders = state().binders;
    const auto found = std::find_if(binders.begin(), binders.end(),
                                    [&](const KelvaroListItem &i) { return i.kelvaro.id == e.binderId; });
    // Id 0 names no binder, as in currentIndexOf.
    if (e.binderId == 0 || found == binders.end()) co_return;
    // Copied out before the wait, because the iterator points into the state's list, which another
    // event may replace.
    const QString serverId = found->kelvaro.serverId.value_or(QString());
    auto list = list_;
    auto load = list->loadBinderWithBox(serverId);
    std::optional<KelvaroListItem> item = co_await std::move(load);
    if (!self || !item) co_return;
    countBinder(item->kelvaro);
    // The list may have changed meanwhile: the binder is found again by its id.
    BindersState next = state();
    // Index -1 is never a valid position, so the lookup goes straight to the search by id.
    const int index = currentIndexOf(BinderRef{-1, e.binderId});
    if (index < 0) co_return;
    next.binders[static_cast<std::size_t>(index)] = std::move(*item);
    next.status = BindersStatus::normal;
    emitState(std::move(next));
}

// The new binder goes after the stored ones and before the pseudo tiles: with 7 items, 2 of them
// pseudo, it lands at 5. The clamp covers a list shorter than the pseudo count, where 1 item minus
// 2 would give -1 and becomes 0.
void BindersHolder::handle(const BinderInserted &e) {
    BindersState next = state();
    const int n = static_cast<int>(next.binders.size());
    const int at = std::clamp(n - pseudoBinderCount(next), 0, n);
    KelvaroListItem item = e.item;
    countBinder(item.kelvaro);
    next.binders.insert(next.binders.begin() + at, std::move(item));
    next.status = BindersStatus::normal;
    emitState(std::move(next));
}

// The selection is kept in the state because BinderRecolored brings only a colour; its handler
// reads the binder from here.
void BindersHolder::handle(const BinderColorModeRequested &e) {
    BindersState next = state();
    next.status = BindersStatus::color;
    next.selectedIndex = e.binder.index;
    next.selectedBinderId = e.binder.binderId;
    emitState(std::move(next));
}

// Ends the colour and reorder modes alike; the selected binder stays in the state.
void BindersHolder::handle(const BindersModeEnded &) {
    BindersState next = state();
    next.status = BindersStatus::normal;
    emitState(std::move(next));
}

// The index is only a hint, tried first and trusted only if the id there matches. A reference with
// index 2 and id 40 still finds its binder at 1 after the one at 0 was taken off, through the
// search below.
int BindersHolder::currentIndexOf(const BinderRef &ref) const {
    if (ref.binderId == 0) return -1;
    const auto &binders = state().binders;
    if (ref.index >= 0 && ref.index < static_cast<int>(binders.size()) &&
        binders[static_cast<std::size_t>(ref.index)].kelvaro.id == ref.binderId)
        return ref.index;
    for (std::size_t i = 0; i < binders.size(); ++i)
        if (binders[i].kelvaro.id == ref.binderId) return static_cast<int>(i);
    return -1;
}

// The index must be valid in the current list. The counts are carried over from the old binder, as
// a new colour or name does not enter into countBinder's filters.
void BindersHolder::replaceAt(int index, KelvaroListItem item, const db::Kelvaro &old) {
    BindersState next = state();
    item.kelvaro.count = old.count;
    item.kelvaro.unseenCount = old.unseenCount;
    next.binders[static_cast<std::size_t>(index)] = std::move(item);
    next.status = BindersStatus::normal;
    emitState(std::move(next));
}

// The index must be valid when called. An absent colour or name is sent as the binder's present
// value, so a rename passes the old colour along. If the service returns no item, or the binder
// has left the list by then, the state stays as it was.
QCoro::Task<> BindersHolder::updateAt(int index, std::optional<std::int64_t> colour,
                                          std::optional<QString> name) {
    QPointer<BindersHolder> self(this);
    const db::Kelvaro old = state().binders[static_cast<std::size_t>(index)].kelvaro;
    auto list = list_;
    auto update = list->updateBinder(colour.value_or(old.color), name.value_or(old.name.value_or(QString())),
                                     old.serverId.value_or(QString()));
    std::optional<KelvaroListItem> item = co_await std::move(update);
    if (!self || !item) co_return;
    const int now = currentIndexOf(BinderRef{index, old.id});
    if (now < 0) co_return;
    replaceAt(now, std::move(*item), old);
}

// Works on the binder chosen by BinderColorModeRequested. With none selected, or the chosen one
// gone, nothing is sent.
QCoro::Task<> BindersHolder::handle(const BinderRecolored &e) {
    const int index = currentIndexOf(BinderRef{state().selectedIndex, state().selectedBinderId});
    if (index < 0) co_return;
    auto update = updateAt(index, e.color, std::nullopt);
    co_await std::move(update);
}

QCoro::Task<> BindersHolder::handle(const BinderRenamed &e) {
    const int index = currentIndexOf(e.binder);
    if (index < 0) co_return;
    auto update = updateAt(index, std::nullopt, e.name);
    co_await std::move(update);
}

// Takes the server id before the request, so the handler needs nothing from the list while it
// waits.
std::optional<BindersHolder::Target> BindersHolder::targetOf(const BinderRef &ref) const {
    const int index = currentIndexOf(ref);
    if (index < 0) return std::nullopt;
    return Target{index, ref.binderId,
                  state().binders[static_cast<std::size_t>(index)].kelvaro.serverId.value_or(QString())};
}

void BindersHolder::takeOff(const Target &target) {
    // Found again: the list may have changed while the service answered.
    const int now = currentIndexOf(BinderRef{target.index, target.binderId});
    if (now < 0) return;
    BindersState next = state();
    next.binders.erase(next.binders.begin() + now);
    next.status = BindersStatus::normal;
    emitState(std::move(next));
}

// The binder leaves the list only after the service confirms; a refusal shows the error text and
// leaves the list unchanged.
QCoro::Task<> BindersHolder::handle(const BinderDeleteRequested &e) {
    QPointer<BindersHolder> self(this);
    const std::optional<Target> target = targetOf(e.binder);
    if (!target) co_return;
    auto list = list_;
    auto request = list->deleteBinder(target->serverId);
    const bool done = co_await std::move(request);
    if (!self) co_return;
    if (!done) {
        message(kBinderErrorText, true);
        co_return;
    }
    takeOff(*target);
}

// The binder is taken off this cabinet's list only on success; a refusal leaves the state as it
// was, with no message.
QCoro::Task<> BindersHolder::handle(const BinderRemoveFromCabinetRequested &e) {
    QPointer<BindersHolder> self(this);
    const std::optional<Target> target = targetOf(e.binder);
    if (!target) co_return;
    auto list = list_;
    auto request = list->removeBinderFromShelf(target->serverId, state().shelfServerId);
    const bool done = co_await std::move(request);
    if (self && done) takeOff(*target);
}

QCoro::Task<> BindersHolder::handle(const BinderAccessChanged &e) {
    QPointer<BindersHolder> self(this);
    if (currentIndexOf(e.binder) < 0) co_return;
    auto list = list_;
    auto request = list->setBinderAccess(e.added, e.binderServerId, e.removed);
    const bool done = co_await std::move(request);
    if (!self) co_return;
    if (!done) {
        message(kBinderErrorText, true);
        co_return;
    }
    const int now = currentIndexOf(e.binder);
    if (now < 0) co_return;
    BindersState next = state();
    db::Kelvaro &k = next.binders[static_cast<std::size_t>(now)].kelvaro;
    // A binder without an access list stays without one. Removals run before additions: a and b,
    // with a removed and b and c added, become b and c. An id in both lists therefore ends up
    // present.
    if (k.access) {
        QStringList access = *k.access;
        for (const QString &gone : e.removed) access.removeAll(gone);
        // A set, as everywhere: an id already there is not added twice.
        for (const QString &joined : e.added)
            if (!access.contains(joined)) access.push_back(joined);
        k.access = access;
    }
    next.status = BindersStatus::normal;
    emitState(std::move(next));
}

// The status lasts across moves, since BinderMoved does not set it.
void BindersHolder::handle(const BindersReorderStarted &) {
    BindersState next = state();
    next.status = BindersStatus::reorder;
    emitState(std::move(next));
}

QCoro::Task<> BindersHolder::handle(const BinderMoved &e) {
    QPointer<BindersHolder> self(this);
    // Pseudo tiles can be neither moved nor used as a destination: of 7 items with 2 pseudo tiles,
    // only positions 0 to 4 are accepted.
    const int real = static_cast<int>(state().binders.size()) - pseudoBinderCount(state());
    if (e.from < 0 || e.to < 0 || e.from >= real || e.to >= real) co_return;
    auto list = list_;
    auto move = list->moveBinder(e.to, e.from, state().shelfId);
    co_await std::move(move);
    if (!self) co_return;
    BindersState next = state();
    // The list may have become shorter during the wait, so both positions are checked again before
    // they are used.
    if (e.from >= static_cast<int>(next.binders.size()) || e.to >= static_cast<int>(next.binders.size()))
        co_return;
    KelvaroListItem moving = std::move(next.binders[static_cast<std::size_t>(e.from)]);
    next.binders.erase(next.binders.begin() + e.from);
    // The destination counts in the list after the erase: moving 0 to 2 in A, B, C, D gives B, C,
    // A, D.
    next.binders.insert(next.binders.begin() + e.to, std::move(moving));
    emitState(std::move(next));
}

void BindersHolder::handle(const BinderTileSizeChosen &e) {
    // Starts from the stored row, so saving the new size leaves the other settings as they are.
    db::Settings row = sync::getSettings(services_.local->entityBox<sync::SettingsRepository>());
    row.binderListType = listTypeOfSize(e.size);
    sync::SettingsService(*services_.local, services_.settingsChanged).saveSettingsAndNotify(std::move(row));
    BindersState next = state();
    next.status = BindersStatus::normal;
    next.tileSize = e.size;
    emitState(std::move(next));
}

sync::CabinetPickerTiles BindersHolder::cabinetPickerTiles(db::Id shelfId) {
    sync::CabinetPickerTiles picker;
    sync::loadCabinetPickerTiles(picker, *list_, shelfId);
    return picker;
}

// The lambda captures nothing and takes everything as parameters, because a coroutine keeps its
// parameters but not the captures of a lambda object, which is gone after this statement. The
// callback may run after the holder is destroyed, so it must guard whatever it refers to.
void BindersHolder::saveCabinetBinders(db::Id shelfId, std::vector<KelvaroListItem> items,
                                       std::function<void(sync::ShelfBindersSave)> done) const {
    // The service goes with the request, which may outlive this holder.
    [](std::shared_ptr<sync::KelvaroListService> service, db::Id shelfId, std::vector<KelvaroListItem> items,
       std::function<void(sync::ShelfBindersSave)> done) -> QCoro::Task<> {
        auto task = service->saveCabinetBinderChoice(shelfId, std::move(items), std::move(done));
        co_await std::move(task);
    }(list_, shelfId, std::move(items), std::move(done));
}

// Uses the account held in the state, which is the one found by the last read or given with the
// first state.
std::vector<db::User> BindersHolder::accountMembers() const {
    const BindersState &s = state();
    if (!s.account || s.account->users == nullptr) return {};
    return sync::membersOfAccount(s.account->users->localStore(), sync::managingAccountOf(*s.account));
}

}  // namespace kelvaro::binders
