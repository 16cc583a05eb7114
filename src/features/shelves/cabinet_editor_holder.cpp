/*
 * Turns the cabinet editor's events into new states and saves the result. Each handler copies the
 * current state, changes the copy and emits it. The start event has to come first, because it
 * supplies the name controller and the normal status that a submit relies on. The submit handler
 * is a coroutine: it emits a busy state, waits for the service, then hands over the saved cabinet
 * and emits the closing state.
 */
#include "features/shelves/cabinet_editor_holder.h"

#include <QPointer>

#include "data/sync/account_members.h"
#include "data/sync/account_scope.h"
#include "data/sync/repositories.h"
#include "features/shared/routes/home_routes.h"

namespace kelvaro::shelves {

// Gives positions in users, not ids: for the names "Sara", none and "Samir" the text "Sa" gives 0
// and 2. The match respects case, and an empty text matches whoever has a name.
std::vector<int> matchingMembers(const std::vector<db::User> &users, const QString &text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (users[i].fullName && users[i].fullName->contains(text)) out.push_back(int(i));
    }
    return out;
}

// shelves_ is built from services_, which works because the header declares services_ first.
// services_.local is dereferenced here and so must not be null.
CabinetEditorHolder::CabinetEditorHolder(CabinetEditorServices services, QObject *parent)
    : StateHolder(CabinetEditorState{}, parent),
      services_(std::move(services)),
      shelves_(std::make_shared<sync::ShelvesService>(*services_.local, services_.hub)) {}

void CabinetEditorHolder::handle(const CabinetEditorStarted &e) {
    const sync::AccountScope account = sync::currentAccount(*services_.local);
    const std::optional<routes::FirstCabinetQuery> read = routes::readCabinetEditorRoute(e.query);
    // Not a cabinet query: the editor stays closed to input and shows nothing.
    if (!read) return;
    const routes::FirstCabinetQuery &query = *read;
    std::optional<db::Shelves> cabinet;
    // Without an id in the query cabinet stays empty, and the editor starts as one for a new
    // cabinet.
    if (query.shelves_id) cabinet = shelves_->getShelfById(*query.shelves_id);
    std::vector<db::User> users;
    const bool members = sync::agencyHasMembers(account);
    if (members) users = sync::getUsers(*services_.local, sync::managingAccountOf(account));
    for (db::User &u : users) u.selected = false;

    CabinetEditorState next = state();
    next.status = CabinetEditorStatus::normal;
    // State copies share this controller, so text typed into it reaches the submit handler without
    // a new state being emitted.
    next.nameController =
        std::make_shared<TextController>(cabinet ? cabinet->title.value_or(QString()) : QString());
    next.shelfId = cabinet ? std::optional<db::Id>(cabinet->id) : std::nullopt;
    next.style = cabinet && cabinet->type ? *cabinet->type : 3;
    next.boardColor = cabinet && cabinet->bannerColor ? *cabinet->bannerColor : 3;
    next.showUserStep = members && !cabinet;
    next.allUsers = std::move(users);
    next.shownUsers.clear();
    // shownUsers holds indices into allUsers, so the order of allUsers must not change while they
    // are in use.
    for (std::size_t i = 0; i < next.allUsers.size(); ++i) next.shownUsers.push_back(int(i));
    next.firstCabinet = query.first_shelves;
    emitState(std::move(next));
}

void CabinetEditorHolder::handle(const CabinetBoardColorChosen &e) {
    CabinetEditorState next = state();
    next.boardColor = e.color;
    emitState(std::move(next));
}

void CabinetEditorHolder::handle(const CabinetStyleChosen &e) {
    CabinetEditorState next = state();
    next.style = e.style;
    emitState(std::move(next));
}

void CabinetEditorHolder::handle(const CabinetUserToggled &e) {
    CabinetEditorState next = state();
    for (db::User &u : next.allUsers) {
        if (u.id == e.userId) {
            u.selected = e.selected;
            break;
        }
    }
    emitState(std::move(next));
}

void CabinetEditorHolder::handle(const CabinetAllUsersToggled &e) {
    CabinetEditorState next = state();
    // Members the search hides are ticked too.
    for (db::User &u : next.allUsers) u.selected = e.selected;
    next.allSelected = e.selected;
    emitState(std::move(next));
}

void CabinetEditorHolder::handle(const CabinetUserSearchChanged &e) {
    CabinetEditorState next = state();
    // Filters the full list, not the rows now shown, so that shortening the text brings members
    // back.
    next.shownUsers = matchingMembers(next.allUsers, e.text);
    emitState(std::move(next));
}

QCoro::Task<> CabinetEditorHolder::handle(const CabinetSubmitRequested &) {
    // A second tap during a save ends here, since submitting is set before the coroutine first
    // waits.
    if (state().submitting || state().status == CabinetEditorStatus::close) co_return;
    if (!state().nameController || state().nameController->text.isEmpty()) {
        if (services_.showMessage) services_.showMessage(kCabinetNameMissing, true);
        co_return;
    }
    // The page may be destroyed during the save; self tells the resumed coroutine whether its
    // members can still be touched.
    QPointer<CabinetEditorHolder> self(this);
    CabinetEditorState busy = state();
    busy.submitting = true;
    emitState(busy);

    // Access stays unset for an existing cabinet. For a new one it is set even when nobody is
    // ticked, as an empty list.
    std::optional<QStringList> access;
    if (!busy.shelfId) {
        QStringList ids;
        for (const db::User &u : busy.allUsers)
            if (u.selected) ids.push_back(u.serverId.value_or(QString()));
        access = ids;
    }
    // This copy lives in the coroutine's frame and keeps the service alive until the save is over,
    // even if the holder goes first.
    auto shelves = shelves_;
    auto save =
        shelves->saveShelf(access, busy.boardColor, busy.style, busy.shelfId, busy.nameController->text);
    const std::optional<sync::CabinetSlot> slot = co_await std::move(save);
    if (!self) co_return;
    // The state is read again because choices made during the wait would be lost if busy were
    // emitted back.
    CabinetEditorState next = state();
    next.submitting = false;
    // A save that gives no slot keeps the page open with the user's choices, ready for another
    // try.
    if (!slot) {
        emitState(std::move(next));
        co_return;
    }
    // The result goes out before the closing state, which makes the page leave.
    if (services_.deliverResult) services_.deliverResult(*slot);
    next.status = CabinetEditorStatus::close;
    emitState(std::move(next));
}

}  // namespace kelvaro::shelves
