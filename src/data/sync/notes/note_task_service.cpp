/*
 * Reads note and task lists from the local store and carries edits to the REST service and back. A
 * save, or the completion of a task, sends its request, waits, and lets storeAnswer hand the
 * returned record to a local source, which imports it, puts it and reads it back. Deletions remove
 * the local row only after the service has answered. The list queries never call the service: they
 * join an account condition with optional narrowing ones and let the store sort and cut the
 * result.
 */
#include "data/sync/notes/note_task_service.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>

#include "common/digits.h"
#include "data/db/store_model.h"
#include "data/sync/account_scope.h"
#include "data/sync/home_desk.h"
#include "data/sync/import/record_import.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/store_access.h"
#include "network/note_task_api.h"

namespace kelvaro::sync {

namespace {

// The message callback is optional; while it is unset the text is dropped.
void tell(ApiHub *hub, const QString &text) {
    if (hub->showMessage) hub->showMessage(text);
}

// The answer's data record, or none (logged, and the user told) when it is missing or unreadable.
template <class Store>
auto storeAnswer(ApiHub *hub, const Json &answer, const char *kind, Store &&store)
    -> std::optional<decltype(store(answer))> {
    const auto it = answer.find("data");
    try {
        // Throwing here sends a missing record down the same path as one the store function
        // rejects, so both end in one log line, one message and an empty result.
        if (it == answer.end() || !it->is_object()) throw JsonTypeError("data");
        return store(*it);
    } catch (const std::exception &e) {
        qWarning().noquote() << kind << "answer not stored:" << e.what();
        tell(hub, api_texts::kServerError);
        return std::nullopt;
    }
}

struct NoteListProps {
    store::TextProperty userServerId, title, body;
    store::IntegerProperty alarmDate;
};

const NoteListProps &noteListProps() {
    // The properties are looked up by name once, on the first call, and the same set then serves
    // every later query.
    static const NoteListProps p = [] {
        const auto &e = db::modelEntity("Note");
        return NoteListProps{{e, "userServerId"}, {e, "title"}, {e, "body"}, {e, "alarmDate"}};
    }();
    return p;
}

struct TaskListProps {
    store::IntegerProperty id;
    store::RelationProperty userId;
    store::BoolProperty isDone;
    store::TextProperty title, body;
    store::IntegerProperty create;
};

const TaskListProps &taskListProps() {
    static const TaskListProps p = [] {
        const auto &e = db::modelEntity("Task");
        return TaskListProps{{e, "id"}, {e, "userId"}, {e, "isDone"}, {e, "title"}, {e, "body"}, {e, "create"}};
    }();
    return p;
}

// The day is taken in local time, not UTC. In a zone at UTC+3:30, a nowMillis of 21:00 UTC is
// already 00:30 of the next day, so QTime(0, 0) gives 20:30 UTC of the same UTC date.
std::int64_t localMoment(std::int64_t nowMillis, QTime time) {
    const QDate day = QDateTime::fromMSecsSinceEpoch(nowMillis).toLocalTime().date();
    return QDateTime(day, time, Qt::LocalTime).toMSecsSinceEpoch();
}

// An absent or empty search gives nullopt, which callers take as no narrowing. Otherwise a hit in
// either property is enough. Only the search text has its digits converted here, so the stored
// text is compared as it is.
std::optional<store::Condition> searchCondition(const store::TextProperty &a, const store::TextProperty &b,
                                                const std::optional<QString> &search) {
    if (!search || search->isEmpty()) return std::nullopt;
    const std::string text = toAsciiDigits(*search).toStdString();
    return a.contains(text) || b.contains(text);
}

}  // namespace

bool withinToday(std::int64_t millis, std::int64_t nowMillis) {
    return millis >= localMoment(nowMillis, QTime(0, 0)) && millis <= localMoment(nowMillis, QTime(23, 59, 59));
}

std::vector<db::Note> queryNotes(LocalStore &local, bool today, const std::optional<QString> &search,
                                 std::int64_t nowMillis) {
    const NoteListProps &p = noteListProps();
    const std::optional<db::User> &me = local.currentUser;
    store::Condition c = p.userServerId.equals(me ? me->serverId.value_or(QString()).toStdString() : std::string());
    // Joined with &&, so a search can only narrow the user's own notes and never bring in those of
    // another account.
    if (auto s = searchCondition(p.body, p.title, search)) c = c && *s;
    if (today) c = c && p.alarmDate.between(localMoment(nowMillis, QTime(0, 0)), localMoment(nowMillis, QTime(23, 59)));
    const auto box = local.entityBox<NoteRepository>().box<db::Note>();
    store::Query q = box.query(c);
    // The cut comes after the sort: of 350 matching notes, the 300 with the latest alarms are
    // returned and the 50 earliest are left out.
    q.orderBy(p.alarmDate, true).offset(0).limit(kNoteListLimit);
    return box.find(q);
}

std::vector<db::Task> queryTasks(LocalStore &local, bool done, const std::optional<QString> &search) {
    const TaskListProps &p = taskListProps();
    const std::optional<db::User> owner = currentOwnerUser(local);
    store::Condition c = p.isDone.equals(done) && p.userId.equals(owner ? std::int64_t(owner->id) : 0);
    if (auto s = searchCondition(p.title, p.body, search)) c = c && *s;
    const std::optional<db::User> &me = local.currentUser;
    // The owner condition alone covers a whole account. Only an agent who is not vice manager is
    // narrowed further; a personal account and a vice manager skip this block.
    if (me && me->accountKind == db::AccountKind::agent && me->agencyUserType != db::AgencyUserType::viceManager) {
        // The tasks assigned to the user, from the relation's reverse index.
        std::vector<std::uint64_t> assigned;
        {
            // The inner braces end the read transaction as soon as the ids are copied out, before
            // the list query below runs.
            auto txn = local.store()->raw().beginRead();
            // The empty Task serves only to name the assignedTo relation; no task row is read
            // through it. The lookup runs backwards, from the user's id to the ids of the tasks
            // pointing at it.
            assigned = local.store()->rawBox<db::Task>().relationSourceIds(txn, db::Task{}.assignedTo.key(0).id,
                                                                           std::uint64_t(me->id));
        }
        // With nothing assigned the answer is known, so no condition is built from an empty id
        // list.
        if (assigned.empty()) return {};
        std::vector<store::Condition> ids;
        ids.reserve(assigned.size());
        for (std::uint64_t id : assigned) ids.push_back(p.id.equals(std::int64_t(id)));
        // The ids are alternatives among themselves but are added to the earlier conditions. With
        // tasks 4 and 9 assigned and done false, task 9 is still left out if it is finished.
        c = c && store::any(std::move(ids));
    }
    const auto box = local.entityBox<TaskRepository>().box<db::Task>();
    store::Query q = box.query(c);
    q.orderBy(p.create, true).offset(0).limit(kTaskListLimit);
    return box.find(q);
}

std::optional<db::Note> NoteLocalSource::getLocalNoteById(db::Id id) const {
    return local_->entityBox<NoteRepository>().box<db::Note>().get(id);
}

// The import runs before the put, so a record it rejects by throwing leaves the store unwritten.
// The row is then read back under the id put returned; the imported copy is used only if that read
// finds nothing.
db::Note NoteLocalSource::saveNoteFromServer(const Json &record) const {
    auto &notes = local_->entityBox<NoteRepository>();
    db::Note note = importNote(notes, record);
    const db::Id id = notes.box<db::Note>().put(note);
    return notes.box<db::Note>().get(id).value_or(note);
}

std::optional<db::Task> TaskLocalSource::getLocalTaskById(db::Id id) const {
    return local_->entityBox<TaskRepository>().box<db::Task>().get(id);
}

db::Task TaskLocalSource::saveTaskFromServer(const Json &record) const {
    auto &tasks = local_->entityBox<TaskRepository>();
    db::Task task = importTask(tasks, record);
    const db::Id id = tasks.box<db::Task>().put(task);
    return tasks.box<db::Task>().get(id).value_or(task);
}

// The service object is used again after the wait, to store the answer, so it must outlive the
// running task. The texts are plain QStrings in an order that differs from noteRequestBody's, so a
// swapped pair would still compile.
QCoro::Task<std::optional<db::Note>> NoteService::saveNote(std::int64_t alarm, QString body, QString color,
                                                           std::optional<db::Id> noteId, QString title) {
    NoteApi api(hub_->apiClient());
    Json request = noteRequestBody(title, body, color, alarm);
    const SessionTokens tokens = signedInTokens(*local_);
    std::optional<Json> answer;
    if (!noteId) {
        auto call = api.createNote(std::move(request), tokens);
        answer = co_await std::move(call);
    } else {
        // A note that has left the store has no server id to edit: nothing is sent.
        const std::optional<db::Note> stored = source_.getLocalNoteById(*noteId);
        // A row that exists but has no server id is treated like a missing one, since the edit
        // request is addressed by that id.
        if (!stored || !stored->serverId || stored->serverId->isEmpty()) {
            tell(hub_, kNoteNotFound);
            co_return std::nullopt;
        }
        auto call = api.editNote(*stored->serverId, std::move(request), tokens);
        answer = co_await std::move(call);
    }
    if (!answer) co_return std::nullopt;
    co_return storeAnswer(hub_, *answer, "note", [this](const Json &r) { return source_.saveNoteFromServer(r); });
}

// Works as saveNote does, including the need for the service to outlive the task. The local taskId
// only finds the stored row; the request itself carries that row's server id.
QCoro::Task<std::optional<db::Task>> TaskService::saveTask(QStringList assignedTo, QString body, QString color,
                                                           std::optional<db::Id> taskId, QString title) {
    TaskApi api(hub_->apiClient());
    Json request = taskRequestBody(title, body, color, assignedTo);
    const SessionTokens tokens = signedInTokens(*local_);
    std::optional<Json> answer;
    if (!taskId) {
        auto call = api.createTask(std::move(request), tokens);
        answer = co_await std::move(call);
    } else {
        const std::optional<db::Task> stored = source_.getLocalTaskById(*taskId);
        if (!stored || !stored->serverId || stored->serverId->isEmpty()) {
            tell(hub_, kTaskNotFound);
            co_return std::nullopt;
        }
        auto call = api.editTask(*stored->serverId, std::move(request), tokens);
        answer = co_await std::move(call);
    }
    if (!answer) co_return std::nullopt;
    co_return storeAnswer(hub_, *answer, "task", [this](const Json &r) { return source_.saveTaskFromServer(r); });
}

QCoro::Task<bool> NoteService::deleteNote(QString serverId) {
    // A note never stored on the service has nothing to delete there.
    if (serverId.isEmpty()) co_return false;
    NoteApi api(hub_->apiClient());
    auto call = api.deleteNote(serverId, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(call);
    if (!answer) co_return false;
    // The local row goes last, so a request without an answer leaves the note in place. False here
    // means that the service answered but no stored note was removed.
    co_return removeNoteByServerId(*local_, serverId);
}

std::optional<db::Note> NoteService::loadNoteByServerId(const QString &serverId) const {
    return findNoteByServerId(local_->entityBox<NoteRepository>(), serverId);
}

std::uint64_t NoteService::countNotes(bool today, std::int64_t nowMillis) const {
    // The qualification is needed: inside the class, the plain name finds this two-argument member
    // instead of the namespace function. That function takes the moment before the flag, and since
    // bool and integer convert into each other, a swap would compile.
    return sync::countNotes(*local_, nowMillis, today);
}

// The task is not marked done by hand: the record in the answer is stored as it came, so the local
// state follows what the service returned. The description comes first here but second in the API
// call, and both are QStrings.
QCoro::Task<bool> TaskService::completeTask(QString description, QString serverId) {
    if (serverId.isEmpty()) co_return false;
    TaskApi api(hub_->apiClient());
    auto call = api.completeTask(serverId, description, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(call);
    if (!answer) co_return false;
    const auto stored =
        storeAnswer(hub_, *answer, "task", [this](const Json &r) { return source_.saveTaskFromServer(r); });
    co_return stored.has_value();
}

QCoro::Task<bool> TaskService::deleteTask(QString serverId) {
    if (serverId.isEmpty()) co_return false;
    TaskApi api(hub_->apiClient());
    auto call = api.deleteTask(serverId, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(call);
    if (!answer) co_return false;
    // As with notes, the service is asked first and the stored row is touched only once it has
    // answered.
    co_return removeTaskByServerId(*local_, serverId);
}

std::optional<db::Task> TaskService::loadTaskByServerId(const QString &serverId) const {
    return findTaskByServerId(local_->entityBox<TaskRepository>(), serverId);
}

std::uint64_t TaskService::countTasks(bool done) const {
    // Without the namespace this would name the member itself, which takes one argument.
    return sync::countTasks(*local_, done);
}

}  // namespace kelvaro::sync
