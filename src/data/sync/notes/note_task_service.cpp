#include "data/sync/notes/note_task_service.h"

#include <QDebug>

#include "data/sync/account_scope.h"
#include "data/sync/import/record_import.h"
#include "network/note_task_api.h"

namespace kelvaro::sync {

namespace {

void tell(ApiHub *hub, const QString &text) {
    if (hub->showMessage) hub->showMessage(text);
}

// The answer's data record, or none (logged, and the user told) when it is missing or unreadable.
template <class Store>
auto storeAnswer(ApiHub *hub, const Json &answer, const char *kind, Store &&store)
    -> std::optional<decltype(store(answer))> {
    const auto it = answer.find("data");
    try {
        if (it == answer.end() || !it->is_object()) throw JsonTypeError("data");
        return store(*it);
    } catch (const std::exception &e) {
        qWarning().noquote() << kind << "answer not stored:" << e.what();
        tell(hub, api_texts::kServerError);
        return std::nullopt;
    }
}

}  // namespace

std::optional<db::Note> NoteLocalSource::getLocalNoteById(db::Id id) const {
    return local_->entityBox<NoteRepository>().box<db::Note>().get(id);
}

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

}  // namespace kelvaro::sync
