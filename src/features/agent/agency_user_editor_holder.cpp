/*
 * Drives the member editor: it fills the state from the route's form and the local store, applies
 * each event to a copy of that state and emits the copy. The constructor queues LoadEditor, which
 * builds the option lists and the pager that later events work on. Option objects are shared
 * between the full and shown lists and between successive states, so ticks survive searching.
 * SubmitUser sends the collected choices to the agency service and closes the editor once the
 * opener has taken the stored member.
 */
#include "features/agent/agency_user_editor_holder.h"

#include <algorithm>

#include "data/sync/binders/binder_titles.h"
#include "data/sync/query/binder_pages.h"
#include "features/shared/routes/route_text.h"

namespace kelvaro::agent {

QString optionId(const EditorOption &option) { return option->payload.toString(); }

// An empty text is contained in every title, so clearing the search brings the whole list back.
// The result holds the same option objects, not copies.
std::vector<EditorOption> filterOptions(const std::vector<EditorOption> &options, const QString &text) {
    std::vector<EditorOption> out;
    for (const EditorOption &o : options)
        if (o->title.contains(text, Qt::CaseSensitive)) out.push_back(o);
    return out;
}

QStringList chosenOptionIds(const std::vector<EditorOption> &options) {
    QStringList ids;
    for (const EditorOption &o : options)
        if (o->selected) ids << optionId(o);
    return ids;
}

namespace {

EditorOption makeOption(const std::optional<QString> &id, QString title) {
    auto option = std::make_shared<SelectOption>();
    option->title = std::move(title);
    // A record without a server id still gets an option, with an empty id as its payload.
    option->payload = id.value_or(QString());
    return option;
}

}  // namespace

AgencyUserEditorHolder::AgencyUserEditorHolder(ApiHub &hub, sync::LocalStore &local, QString query,
                                               DeliverResult deliver, QObject *parent)
    : StateHolder(AgencyUserEditorState{}, parent), hub_(&hub), local_(&local), deliver_(std::move(deliver)) {
    add(LoadEditor{std::move(query)});
}

void AgencyUserEditorHolder::handle(const LoadEditor &e) {
    const std::optional<AgencyUserForm> read =
        routes::readRoute<AgencyUserForm>("agent", e.query, &AgencyUserForm::fromJson);
    // The editor stays unopened; the holder reports why.
    if (!read) throw std::runtime_error("agency user editor: the query is not the editor's form");
    const AgencyUserForm &form = *read;
    std::vector<EditorOption> binders;
    const auto &binderRepo = local_->entityBox<sync::KelvaroRepository>();
    for (db::Kelvaro &k : sync::loadAllBinders(binderRepo)) {
        // The id is copied out before the next line moves the record away; the loop variable is a
        // non-const reference for that move.
        const std::optional<QString> id = k.serverId;
        sync::KelvaroListItem item{std::move(k), &binderRepo};
        binders.push_back(makeOption(id, sync::binderTitleLine(item)));
    }
    std::vector<EditorOption> cabinets;
    for (const sync::ShelfNode &node : sync::buildShelfTree(*local_))
        cabinets.push_back(makeOption(node.shelf.serverId, node.shelf.title.value_or(QString())));

    AgencyUserEditorState next = state();
    next.status = AgencyUserEditorStatus::normal;
    next.isEditing = form.isEditing;
    next.userType = form.type;
    next.access = form.access;
    next.image = form.image;
    next.fullName = form.fullName;
    next.mobile = form.mobile;
    next.agentId = form.agentId;
    next.pager = std::make_shared<EditorPager>();
    next.step = 0;
    // The shown lists are copied before the full lists are moved into the state below; the other
    // way round they would start empty.
    next.shownBinders = binders;
    next.shownCabinets = cabinets;
    next.binders = std::move(binders);
    next.cabinets = std::move(cabinets);
    emitState(std::move(next));
}

void AgencyUserEditorHolder::handle(const ChooseUserType &e) {
    AgencyUserEditorState next = state();
    next.userType = e.type;
    // Changing the type replaces the whole mask with that type's default, so rights ticked earlier
    // are lost.
    next.access = db::defaultAccessMask(e.type);
    emitState(std::move(next));
}

void AgencyUserEditorHolder::handle(const ToggleRight &e) {
    AgencyUserEditorState next = state();
    next.access = db::withRight(next.access, e.right, e.ticked);
    emitState(std::move(next));
}

void AgencyUserEditorHolder::handle(const GoToStep &e) {
    // Out-of-range steps are pulled to the nearest end: with three steps, 5 becomes 2 and -1
    // becomes 0.
    const int step = std::clamp(e.step, 0, kEditorStepCount - 1);
    // There is no pager until LoadEditor has run, hence the check.
    if (state().pager) state().pager->animateTo(step, kStepSlideMs);
    AgencyUserEditorState next = state();
    next.step = step;
    emitState(std::move(next));
}

void AgencyUserEditorHolder::handle(const SearchOptions &e) {
    // Step 1 filters the binders, step 2 the cabinets and step 0 both; a list that is skipped
    // keeps its last filter.
    AgencyUserEditorState next = state();
    // Each list is searched among its own options.
    if (next.step != 2) next.shownBinders = filterOptions(next.binders, e.text);
    if (next.step != 1) next.shownCabinets = filterOptions(next.cabinets, e.text);
    emitState(std::move(next));
}

void AgencyUserEditorHolder::handle(const ChooseAllOptions &e) {
    AgencyUserEditorState next = state();
    // The whole list, the options the search hides included.
    if (next.step != 2) {
        // Writes through the shared pointers, so the shown list changes too without being rebuilt.
        for (const EditorOption &o : next.binders) o->selected = e.value;
        next.allBindersChosen = e.value;
    }
    if (next.step != 1) {
        for (const EditorOption &o : next.cabinets) o->selected = e.value;
        next.allCabinetsChosen = e.value;
    }
    emitState(std::move(next));
}

QCoro::Task<> AgencyUserEditorHolder::handle(const SubmitUser &) {
    // One request at a time: a second press while the first waits would add the member twice.
    if (submitting_) co_return;
    // This reference into the state is used only before the wait; everything the request needs is
    // copied into `change`.
    const AgencyUserEditorState &s = state();
    sync::AgencyUserChange change;
    change.editing = s.isEditing;
    change.agentId = s.agentId;
    change.access = s.access;
    change.type = s.userType;
    // Binder and cabinet choices are sent only for a new member. They come from the full lists, so
    // options ticked and then hidden by a search still count.
    if (!s.isEditing) {
        change.binderIds = chosenOptionIds(s.binders);
        change.cabinetIds = chosenOptionIds(s.cabinets);
    }
    submitting_ = true;
    QPointer<AgencyUserEditorHolder> self(this);
    // Kept in this frame: the page (and this holder) may go while the service is asked.
    sync::AgencyService service(*hub_, *local_);
    auto request = service.submitAgencyUser(std::move(change));
    std::optional<db::User> stored = co_await std::move(request);
    // Must come before any member is touched, since the holder may have been destroyed during the
    // wait.
    if (!self) co_return;
    submitting_ = false;
    // Without a stored member the editor stays open as it was, and with the flag already cleared
    // the user can submit again.
    if (!stored) co_return;
    if (deliver_ && deliver_(QVariant::fromValue(*stored))) {
        // The state is read afresh because other events may have changed it during the wait.
        AgencyUserEditorState next = state();
        next.status = AgencyUserEditorStatus::close;
        emitState(std::move(next));
    }
}

}  // namespace kelvaro::agent
