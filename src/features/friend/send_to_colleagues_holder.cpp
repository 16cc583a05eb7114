/*
 * Turns the page's events into new states: each handler builds a changed copy of the current state
 * and emits it. The friend and shown lists hold shared pointers to the same records, so marks are
 * changed in place and survive filtering. Loading, adding and removing are coroutines that work on
 * a copy of the service and look at the holder again only after checking that it still exists.
 * Sending delivers the marked ids and then emits the close status, on which the page acts.
 */
#include "features/friend/send_to_colleagues_holder.h"

#include <QPointer>
#include <algorithm>

namespace kelvaro::friends {

namespace {

// A field is replaced only if the optional is set and the function in it is callable; otherwise
// the old value stays. Wrapping values in functions lets a caller set false or an empty list,
// which differs from leaving the field out.
template <class T>
T provided(const ValueProvider<T> &provider, const T &old) {
    return provider && *provider ? (*provider)() : old;
}

}  // namespace

SendToColleaguesState sendToColleaguesStateCopyWith(
    const SendToColleaguesState &state, ValueProvider<FriendStatus> status,
    ValueProvider<std::vector<ColleagueRef>> colleagues, ValueProvider<std::vector<ColleagueRef>> shown,
    ValueProvider<std::shared_ptr<ColleagueSearchText>> searchController, ValueProvider<bool> selectAll) {
    SendToColleaguesState next;
    next.status = provided(status, state.status);
    next.colleagues = provided(colleagues, state.colleagues);
    next.shown = provided(shown, state.shown);
    next.searchController = provided(searchController, state.searchController);
    next.selectAll = provided(selectAll, state.selectAll);
    return next;
}

// An empty text matches every colleague that has a name or a mobile, since contains() is true for
// it; one with neither stays out even then.
std::vector<ColleagueRef> filterColleagues(const std::vector<ColleagueRef> &colleagues, const QString &text) {
    std::vector<ColleagueRef> out;
    for (const ColleagueRef &c : colleagues) {
        const bool byName = c->fullName && c->fullName->contains(text, Qt::CaseSensitive);
        const bool byMobile = c->mobile && c->mobile->contains(text, Qt::CaseSensitive);
        if (byName || byMobile) out.push_back(c);
    }
    return out;
}

QStringList markedColleagueIds(const std::vector<ColleagueRef> &colleagues) {
    QStringList ids;
    for (const ColleagueRef &c : colleagues)
        if (c->selected) ids << c->serverId.value_or(QString());
    return ids;
}

// The state keeps the status open until the load queued here has been answered.
SendToColleaguesHolder::SendToColleaguesHolder(ApiHub &hub, sync::LocalStore &local, QString query,
                                                       DeliverResult deliver, QObject *parent)
    : StateHolder(SendToColleaguesState{}, parent), service_(hub, local), deliver_(std::move(deliver)) {
    add(LoadColleagues{std::move(query)});
}

QCoro::Task<> SendToColleaguesHolder::handle(const LoadColleagues &) {
    // The page (and this holder) may close while the service answers: the call runs on a copy.
    QPointer<SendToColleaguesHolder> self(this);
    sync::FriendService service = service_;
    auto fetch = service.fetchFriends();
    std::vector<db::User> friends = co_await std::move(fetch);
    // Has to come before state() or emitState(), because both belong to an object that may have
    // been destroyed during the await.
    if (!self) co_return;
    std::vector<ColleagueRef> list;
    list.reserve(friends.size());
    for (db::User &u : friends) list.push_back(std::make_shared<db::User>(std::move(u)));
    // Both lists receive copies of the same pointers, not of the records. The fresh search
    // controller is what tells the page to empty its search box.
    emitState(sendToColleaguesStateCopyWith(
        state(), [] { return FriendStatus::normal; }, [list] { return list; }, [list] { return list; },
        [] { return std::make_shared<ColleagueSearchText>(); }));
}

void SendToColleaguesHolder::handle(const SelectAllColleagues &e) {
    // Runs over the whole friend list and not the shown part, so colleagues hidden by a search are
    // marked or unmarked too.
    for (const ColleagueRef &c : state().colleagues) c->selected = e.value;
    const bool value = e.value;
    emitState(sendToColleaguesStateCopyWith(state(), [] { return FriendStatus::normal; }, std::nullopt,
                                            std::nullopt, std::nullopt, [value] { return value; }));
}

void SendToColleaguesHolder::handle(const FilterColleagues &e) {
    // Filters the full list each time, so shortening the search text brings rows back that a
    // longer text had hidden.
    auto shown = filterColleagues(state().colleagues, e.text);
    emitState(sendToColleaguesStateCopyWith(state(), [] { return FriendStatus::normal; }, std::nullopt,
                                            [shown] { return shown; }));
}

QCoro::Task<> SendToColleaguesHolder::handle(const AddColleague &e) {
    QPointer<SendToColleaguesHolder> self(this);
    sync::FriendService service = service_;
    // The coroutine frame keeps only the reference e, not the event behind it, so what is needed
    // after the await is copied first.
    const db::User user = e.user;
    auto adding = service.addFriend(user.serverId.value_or(QString()));
    const bool added = co_await std::move(adding);
    if (!self || !added) co_return;
    // The state as it stands now: another handler may have emitted while the service was asked.
    std::vector<ColleagueRef> list = state().colleagues;
    auto colleague = std::make_shared<db::User>(user);
    // The found user's record may carry a mark of its own; a new colleague starts unmarked.
    colleague->selected = false;
    list.push_back(std::move(colleague));
    emitState(sendToColleaguesStateCopyWith(state(), [] { return FriendStatus::normal; }, [list] { return list; },
                                            [list] { return list; }));
}

QCoro::Task<> SendToColleaguesHolder::handle(const RemoveColleague &e) {
    const QString id = e.user.serverId.value_or(QString());
    QPointer<SendToColleaguesHolder> self(this);
    sync::FriendService service = service_;
    auto removing = service.removeFriend(id);
    const bool removed = co_await std::move(removing);
    if (!self || !removed) co_return;
    std::vector<ColleagueRef> list = state().colleagues;
    // The match goes by server id because the event holds a copy of the record, not the shared
    // pointer in the list. If no id matches, the list is emitted with its entries unchanged.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const ColleagueRef &c) { return c->serverId.value_or(QString()) == id; });
    if (it != list.end()) list.erase(it);
    emitState(sendToColleaguesStateCopyWith(state(), [] { return FriendStatus::normal; }, [list] { return list; },
                                            [list] { return list; }));
}

// Ids come from the full friend list, so marked colleagues that a search hides are sent as well.
// Delivery goes before the close status, while the page is still there to pass the result on; the
// state closes even if the delivery returns false.
void SendToColleaguesHolder::handle(const SendToSelectedColleagues &) {
    // Delivering empties the opener's slot: the callback runs once, and no later page reaches it.
    if (deliver_) deliver_(QVariant(markedColleagueIds(state().colleagues)));
    emitState(sendToColleaguesStateCopyWith(state(), [] { return FriendStatus::close; }));
}

QCoro::Task<std::optional<db::User>> SendToColleaguesHolder::findUserByMobile(QString mobile) const {
    // A copy of the service: the dialog may outlive the page and its holder.
    sync::FriendService friends = service_;
    auto lookUp = friends.findUserByMobile(std::move(mobile));
    co_return co_await std::move(lookUp);
}

}  // namespace kelvaro::friends
