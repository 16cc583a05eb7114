/*
 * Turns page events and live notices into new page states. A handler typically copies state(),
 * edits the copy and hands it to publish(), which fills in the completers and emits it; the
 * file-code lookup writes into the current state instead. NotesPageStarted comes first, because it
 * creates the search controller and registers the listeners. Create and edit notices re-enter
 * through add() as NotesItemSaved, so they follow the same path as a save from an editor. Deleting
 * and completing wait for the service, then look at the state afresh before changing it.
 */
#include "features/notes/notes_holder.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>

#include "data/sync/repositories.h"
#include "data/sync/store_access.h"

namespace kelvaro::notes {

namespace {

// Gives an index rather than an iterator, so callers can search one copy of the state and apply
// the result to another that has the same list.
template <class T>
std::optional<std::size_t> positionOfId(const std::vector<T> &list, db::Id id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return i;
    return std::nullopt;
}

template <class T>
std::optional<std::size_t> positionOfServerId(const std::vector<T> &list, const QString &serverId) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].serverId.value_or(QString()) == serverId) return i;
    return std::nullopt;
}

// Yields text only for a string member of a JSON object. With {"type":"edit","id":7} the type is
// read but the id gives nullopt, since numbers are not converted, and the notice is then dropped.
std::optional<QString> noticeText(const std::optional<Json> &value, const char *key) {
    if (!value || !value->is_object()) return std::nullopt;
    const auto it = value->find(key);
    if (it == value->end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

// The local store and hub must be non-null, as both are dereferenced here; the emitter and clock
// may be left unset. The services are built from services_, not from the moved-from parameter,
// which relies on services_ being declared before them.
NotesStateHolder::NotesStateHolder(NotesServices services, QObject *parent)
    : StateHolder(NotesState{}, parent),
      services_(std::move(services)),
      notes_(std::make_shared<sync::NoteService>(*services_.local, *services_.hub)),
      tasks_(std::make_shared<sync::TaskService>(*services_.local, *services_.hub)) {}

NotesStateHolder::~NotesStateHolder() {
    closeHolder();
}

void NotesStateHolder::closeHolder() {
    // There are no subscriptions if the page was never started or no emitter was given.
    if (subscriptions_) subscriptions_->close();
    close();
}

void NotesStateHolder::publish(NotesState next) {
    // The copy still carries the previous completers, and emplace does not replace an existing
    // key, so without this clear a changed completer or a task no longer listed would linger.
    next.completedBy.clear();
    for (const db::Task &task : next.tasks) {
        if (!services_.local || !task.completedById.hasTarget()) continue;
        auto users = services_.local->entityBox<sync::UserRepository>().box<db::User>();
        if (auto who = users.get(task.completedById.targetId())) next.completedBy.emplace(task.id, *who);
    }
    emitState(std::move(next));
}

// In place: the card opens the file at once, and a new state would rebuild the cards.
void NotesStateHolder::handle(const FileCodeTapped &e) {
    const auto file = sync::findRecordByIdText(services_.local->entityBox<sync::FileRepository>(), e.code);
    // A failed lookup resets the field, so the file found by an earlier tap cannot be taken for
    // this one.
    mutableState().codeFile = file ? std::optional<db::Id>(file->id) : std::nullopt;
}

std::int64_t NotesStateHolder::now() const {
    return services_.now ? services_.now() : QDateTime::currentMSecsSinceEpoch();
}

void NotesStateHolder::readCounts(NotesState &s) const {
    // One clock reading serves both note counts, so they agree on the day even when midnight
    // passes between the calls.
    const std::int64_t t = now();
    s.todayNotesCount = notes_->countNotes(true, t);
    s.allNotesCount = notes_->countNotes(false, t);
    s.doneTasksCount = tasks_->countTasks(true);
    s.openTasksCount = tasks_->countTasks(false);
}

void NotesStateHolder::handle(const NotesPageStarted &) {
    NotesState next = state();
    next.notes = notes_->listNotes(true, std::nullopt, now());
    readCounts(next);
    next.account = sync::currentAccount(*services_.local);
    // A repeated start reloads the lists but keeps the existing subscriptions, so a notice is not
    // handled twice.
    if (services_.emitter && !subscriptions_) {
        subscriptions_ = std::make_unique<PageSubscriptions>(*services_.emitter,
                                                             QString::fromLatin1(listener_id::kNoteTaskPage));
        // The callbacks hold a guarded pointer, which turns null when the holder is destroyed.
        QPointer<NotesStateHolder> self(this);
        subscriptions_->on(QString::fromLatin1(notify::kTask), [self](const std::optional<Json> &v) {
            if (self) self->onTaskNotice(v);
        });
        subscriptions_->on(QString::fromLatin1(notify::kNote), [self](const std::optional<Json> &v) {
            if (self) self->onNoteNotice(v);
        });
    }
    next.status = NotesPageStatus::normal;
    next.kind = 0;
    next.filter = 0;
    next.gridView = 1;
    next.tasks.clear();
    next.searchController = std::make_shared<TextController>();
    publish(std::move(next));
}

// The filter's meaning depends on the kind: for notes 0 selects today's, for tasks 1 selects the
// done ones. Kind 1 with filter 1 therefore loads done tasks and empties the notes. The text in
// the search field is not applied here.
void NotesStateHolder::handle(const NotesTabChosen &e) {
    NotesState next = state();
    if (e.kind != 0) {
        next.tasks = tasks_->listTasks(e.filter == 1, std::nullopt);
        next.notes.clear();
    } else {
        next.notes = notes_->listNotes(e.filter == 0, std::nullopt, now());
        next.tasks.clear();
    }
    next.status = NotesPageStatus::normal;
    next.kind = e.kind;
    next.filter = e.filter;
    publish(std::move(next));
}

void NotesStateHolder::handle(const NotesSearchRequested &) {
    NotesState next = state();
    // The controller is null until the page has started; the list is then read without a search
    // text.
    const std::optional<QString> text =
        next.searchController ? std::optional<QString>(next.searchController->text) : std::nullopt;
    if (next.kind != 0) {
        next.tasks = tasks_->listTasks(next.filter == 1, text);
        next.notes.clear();
    } else {
        next.notes = notes_->listNotes(next.filter == 0, text, now());
        next.tasks.clear();
    }
    publish(std::move(next));
}

void NotesStateHolder::handle(const NotesViewModeToggled &) {
    NotesState next = state();
    next.gridView = next.gridView == 0 ? 1 : 0;
    publish(std::move(next));
}

// The index only tells an edit from a new record. Its value is not used: the position is found
// again by id, and an edited record that is not in the list is not added.
void NotesStateHolder::handle(const NotesItemSaved &e) {
    NotesState next = state();
    if (e.note) {
        if (!e.index) {
            // In today's list a new note needs an alarm within today; a missing alarm is tested as
            // -1, a millisecond before the epoch.
            if (next.filter != 0 || sync::withinToday(e.note->alarmDate.value_or(-1), now()))
                next.notes.insert(next.notes.begin(), *e.note);
        } else if (auto at = positionOfId(next.notes, e.note->id)) {
            next.notes[*at] = *e.note;
        }
    }
    if (e.task) {
        if (!e.index) {
            // An open task is kept out of the done list (filter 1).
            if (next.filter != 1 || e.task->isDone) next.tasks.insert(next.tasks.begin(), *e.task);
        } else if (auto at = positionOfId(next.tasks, e.task->id)) {
            // Must be read before the erase. In an open list, an edit of the task at position 2
            // puts it back at 2 if it is still open; if it is now done, it stays out.
            const bool wasDone = next.tasks[*at].isDone;
            next.tasks.erase(next.tasks.begin() + std::ptrdiff_t(*at));
            // A task whose done flag changed leaves the list.
            if (e.task->isDone == wasDone) next.tasks.insert(next.tasks.begin() + std::ptrdiff_t(*at), *e.task);
        }
    }
    // Counted from the store, so the totals are refreshed even when the visible list did not
    // change.
    readCounts(next);
    next.status = NotesPageStatus::normal;
    publish(std::move(next));
}

QCoro::Task<> NotesStateHolder::handle(const NotesItemDeleteConfirmed &e) {
    QPointer<NotesStateHolder> self(this);
    // The record is taken by its identity: the list may have changed since the card was drawn.
    QString serverId;
    if (e.isNote) {
        const auto at = positionOfId(state().notes, e.id);
        if (!at) co_return;
        serverId = state().notes[*at].serverId.value_or(QString());
        // This copy lives in the coroutine and keeps the service alive during the wait, even if
        // the holder is destroyed.
        auto notes = notes_;
        auto call = notes->deleteNote(serverId);
        const bool ok = co_await std::move(call);
        // The holder may be gone after the wait, so self is tested before any member is used. A
        // refused deletion leaves the list as it was.
        if (!self || !ok) co_return;
        NotesState next = state();
        // Searched again because other events may have moved or removed the record during the
        // wait.
        if (auto now = positionOfId(next.notes, e.id)) next.notes.erase(next.notes.begin() + std::ptrdiff_t(*now));
        next.status = NotesPageStatus::normal;
        publish(std::move(next));
    } else {
        const auto at = positionOfId(state().tasks, e.id);
        if (!at) co_return;
        serverId = state().tasks[*at].serverId.value_or(QString());
        auto tasks = tasks_;
        auto call = tasks->deleteTask(serverId);
        const bool ok = co_await std::move(call);
        if (!self || !ok) co_return;
        NotesState next = state();
        if (auto now = positionOfId(next.tasks, e.id)) next.tasks.erase(next.tasks.begin() + std::ptrdiff_t(*now));
        next.status = NotesPageStatus::normal;
        publish(std::move(next));
    }
}

QCoro::Task<> NotesStateHolder::handle(const TaskDoneConfirmed &e) {
    QPointer<NotesStateHolder> self(this);
    // Copied before the wait, so the code after it does not need the event.
    const db::Id id = e.task.id;
    auto tasks = tasks_;
    auto call = tasks->completeTask(e.description, e.task.serverId.value_or(QString()));
    const bool ok = co_await std::move(call);
    if (!self || !ok) co_return;
    NotesState next = state();
    if (auto at = positionOfId(next.tasks, id)) next.tasks.erase(next.tasks.begin() + std::ptrdiff_t(*at));
    // The counts are adjusted by hand, whether or not the task is still listed: 4 done and 1 open
    // become 5 and 0. The open count stops at zero.
    next.doneTasksCount += 1;
    if (next.openTasksCount > 0) next.openTasksCount -= 1;
    next.status = NotesPageStatus::normal;
    publish(std::move(next));
}

void NotesStateHolder::onTaskNotice(const std::optional<Json> &value) {
    const std::optional<QString> type = noticeText(value, "type");
    const std::optional<QString> id = noticeText(value, "id");
    if (!type || !id) return;
    // Loaded from the local store, since the notice itself supplies only the type and id used
    // here.
    const std::optional<db::Task> task = tasks_->loadTaskByServerId(*id);
    if (*type == QLatin1String("create")) {
        if (task) add(NotesItemSaved{std::nullopt, task, std::nullopt});
        return;
    }
    const auto at = positionOfServerId(state().tasks, *id);
    if (!at) return;
    if (*type == QLatin1String("edit") || *type == QLatin1String("done")) {
        // If the record could not be loaded, the event carries no task and merely refreshes the
        // counts.
        add(NotesItemSaved{std::nullopt, task, int(*at)});
    } else if (*type == QLatin1String("remove")) {
        NotesState next = state();
        // The position is still valid for this copy, as nothing changes the state between the
        // search and here.
        next.tasks.erase(next.tasks.begin() + std::ptrdiff_t(*at));
        next.status = NotesPageStatus::normal;
        publish(std::move(next));
    }
}

// Works like the task notices, except that notes have no "done" type; an unknown type is ignored.
void NotesStateHolder::onNoteNotice(const std::optional<Json> &value) {
    const std::optional<QString> type = noticeText(value, "type");
    const std::optional<QString> id = noticeText(value, "id");
    if (!type || !id) return;
    const std::optional<db::Note> note = notes_->loadNoteByServerId(*id);
    if (*type == QLatin1String("create")) {
        if (note) add(NotesItemSaved{note, std::nullopt, std::nullopt});
        return;
    }
    const auto at = positionOfServerId(state().notes, *id);
    if (!at) return;
    if (*type == QLatin1String("edit")) {
        add(NotesItemSaved{note, std::nullopt, int(*at)});
    } else if (*type == QLatin1String("remove")) {
        NotesState next = state();
        next.notes.erase(next.notes.begin() + std::ptrdiff_t(*at));
        next.status = NotesPageStatus::normal;
        publish(std::move(next));
    }
}

}  // namespace kelvaro::notes
