#pragma once
// Notes and tasks: their local sources over the store and the services that send an editor's
// save to the REST service and store the record it answers with. The notes page and both
// editors use them.
//
//   NoteService notes(local, hub);
//   std::optional<db::Note> saved = co_await notes.saveNote(alarm, body, "#f9afa8", noteId, title);
//
// Requests carry the signed-in user's tokens. A request that gets no answer, an answer whose
// record cannot be read, and an edit of a record that has left the store give none; the user
// has then been told why (by the REST client or here), and the store is as it was.

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "data/sync/local_store.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

inline const QString kNoteNotFound = QStringLiteral("یادداشت مورد نظر یافت نشد.");
inline const QString kTaskNotFound = QStringLiteral("وظیفه مورد نظر یافت نشد.");

class NoteLocalSource {
public:
    explicit NoteLocalSource(LocalStore &local) : local_(&local) {}
    std::optional<db::Note> getLocalNoteById(db::Id id) const;
    // Stores the service's note record (found by its "_id" or new) and gives it as stored.
    // Throws JsonTypeError for a record it cannot read; nothing is written then.
    db::Note saveNoteFromServer(const Json &record) const;

private:
    LocalStore *local_;
};

class TaskLocalSource {
public:
    explicit TaskLocalSource(LocalStore &local) : local_(&local) {}
    std::optional<db::Task> getLocalTaskById(db::Id id) const;
    // As saveNoteFromServer, for a task record ("_id" and "create" required).
    db::Task saveTaskFromServer(const Json &record) const;

private:
    LocalStore *local_;
};

class NoteService {
public:
    NoteService(LocalStore &local, ApiHub &hub) : local_(&local), hub_(&hub), source_(local) {}

    // Without a note id POST note, with one PUT note/<its server id>; the answer's data is
    // stored and given back.
    QCoro::Task<std::optional<db::Note>> saveNote(std::int64_t alarm, QString body, QString color,
                                                  std::optional<db::Id> noteId, QString title);
    const NoteLocalSource &localSource() const { return source_; }

private:
    LocalStore *local_;
    ApiHub *hub_;
    NoteLocalSource source_;
};

class TaskService {
public:
    TaskService(LocalStore &local, ApiHub &hub) : local_(&local), hub_(&hub), source_(local) {}

    // As saveNote: POST task or PUT task/<server id> with the assignees' server ids.
    QCoro::Task<std::optional<db::Task>> saveTask(QStringList assignedTo, QString body, QString color,
                                                  std::optional<db::Id> taskId, QString title);
    std::optional<db::Task> loadTask(db::Id id) const { return source_.getLocalTaskById(id); }
    const TaskLocalSource &localSource() const { return source_; }

private:
    LocalStore *local_;
    ApiHub *hub_;
    TaskLocalSource source_;
};

}  // namespace kelvaro::sync

Q_DECLARE_METATYPE(kelvaro::db::Note)
Q_DECLARE_METATYPE(kelvaro::db::Task)
