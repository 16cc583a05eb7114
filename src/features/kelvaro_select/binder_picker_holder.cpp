/*
 * Turns picker events into states: a cabinet's binders are loaded once, filtered by kind and
 * search text, then saved or deleted through the list service. The started event has to come
 * first, since it creates the list and the search text the later handlers use. States share one
 * list by pointer and carry the shown items as indices into it, so ticks survive a change of
 * filter.
 */
#include "features/kelvaro_select/binder_picker_holder.h"

#include <QPointer>

namespace kelvaro::kelvaro_select {

using sync::filterCabinetBinders;

CabinetBinderPickerHolder::CabinetBinderPickerHolder(
    sync::LocalStore &local, ApiHub &hub, std::function<void(const QString &, bool)> showMessage,
    QObject *parent)
    : StateHolder(CabinetBinderPickerState{}, parent),
      local_(&local),
      showMessage_(std::move(showMessage)),
      list_(std::make_shared<sync::KelvaroListService>(local, hub)) {}

QString CabinetBinderPickerHolder::searchText() const {
    return state().searchController ? state().searchController->text : QString();
}

void CabinetBinderPickerHolder::handle(const CabinetBinderPickerStarted &e) {
    // Text that is no whole number gives id 0; outer spaces are ignored, so " 3 " asks for cabinet
    // 3.
    bool number = false;
    const db::Id id = e.shelfId.trimmed().toLongLong(&number);
    const std::optional<db::Shelves> cabinet = list_->shelvesService().getShelfById(number ? id : 0);
    CabinetBinderPickerState next = state();
    next.status = CabinetBinderPickerStatus::normal;
    next.cabinet = cabinet;
    next.choices = std::make_shared<CabinetBinderChoices>(sync::readCabinetBinderChoices(*local_, cabinet));
    next.kind = offerKind;
    next.shownItems = filterCabinetBinders(*next.choices, offerKind, QString());
    // A new controller object on each start is what tells the page to bind its search field again.
    next.searchController = std::make_shared<TextController>();
    emitState(std::move(next));
}

void CabinetBinderPickerHolder::handle(const CabinetBinderKindChosen &e) {
    CabinetBinderPickerState next = state();
    next.status = CabinetBinderPickerStatus::normal;
    next.kind = e.kind;
    next.shownItems = filterCabinetBinders(*next.choices, e.kind, searchText());
    emitState(std::move(next));
}

void CabinetBinderPickerHolder::handle(const CabinetBinderSearchChanged &) {
    CabinetBinderPickerState next = state();
    next.status = CabinetBinderPickerStatus::normal;
    next.shownItems = filterCabinetBinders(*next.choices, next.kind, searchText());
    emitState(std::move(next));
}

QCoro::Task<> CabinetBinderPickerHolder::handle(const CabinetBindersSaveRequested &) {
    // One save at a time: two PUTs with the same new kinds would make each binder twice.
    if (state().saving || state().status != CabinetBinderPickerStatus::normal) co_return;
    QPointer<CabinetBinderPickerHolder> self(this);
    QStringList remove;
    Json add = Json::array();
    for (const KelvaroListItem &item : state().allItems()) {
        const db::Kelvaro &k = item.kelvaro;
        // Only differences are sent: a binder on the shelf but unticked is removed, one off the
        // shelf but ticked is added, and one that is on the shelf and still ticked goes into
        // neither list.
        if (k.onShelf && !k.selected) remove.push_back(k.serverId.value_or(QString()));
        if (!k.onShelf && k.selected) add.push_back(sync::binderPlacementToJson(item));
    }
    const QString shelfServerId = state().cabinet ? state().cabinet->serverId.value_or(QString()) : QString();
    CabinetBinderPickerState busy = state();
    // Emitted before the wait, so a second request stops at the check above.
    busy.saving = true;
    emitState(std::move(busy));
    auto list = list_;
    auto request = list->setShelfBinders(std::move(add), remove, shelfServerId);
    const bool saved = co_await std::move(request);
    if (!self) co_return;
    // Read afresh, because the kind or search may have changed during the wait. After a failure
    // the status stays as it is, and the user can try again.
    CabinetBinderPickerState next = state();
    next.saving = false;
    if (saved) next.status = CabinetBinderPickerStatus::close;
    emitState(std::move(next));
}

QCoro::Task<> CabinetBinderPickerHolder::handle(const CabinetBinderDeleteRequested &e) {
    const auto &items = state().allItems();
    bool found = false;
    for (int i : state().shownItems) {
        if (items[std::size_t(i)].kelvaro.serverId.value_or(QString()) == e.binderServerId) {
            found = true;
            break;
        }
    }
    if (!found) co_return;
    QPointer<CabinetBinderPickerHolder> self(this);
    auto list = list_;
    auto request = list->deleteBinder(e.binderServerId);
    const bool done = co_await std::move(request);
    if (!self || !done) co_return;
    CabinetBinderPickerState next = state();
    // This edits the shared list in place. The pointer stays the same, so the grid notices the
    // deletion by the shorter length.
    auto &choices = *next.choices;
    for (std::size_t i = 0; i < choices.allItems.size(); ++i) {
        if (choices.allItems[i].kelvaro.serverId.value_or(QString()) == e.binderServerId) {
            choices.allItems.erase(choices.allItems.begin() + std::ptrdiff_t(i));
            // Both vectors are matched by index and must shrink together.
            choices.titleLines.erase(choices.titleLines.begin() + std::ptrdiff_t(i));
            break;
        }
    }
    next.status = CabinetBinderPickerStatus::normal;
    // Old indices are stale after the erase: with item 2 gone, the former item 3 is now 2.
    next.shownItems = filterCabinetBinders(choices, next.kind, searchText());
    emitState(std::move(next));
}

}  // namespace kelvaro::kelvaro_select
