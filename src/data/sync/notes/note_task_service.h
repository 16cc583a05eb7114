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
#include <vector>

#include "data/sync/local_store.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

inline const QString kNoteNotFound = QStringLiteral("یادداشت مورد نظر یافت نشد.");
inline const QString kTaskNotFound = QStringLiteral("وظیفه مورد نظر یافت نشد.");

// The notes page reads at most this many records of a list.
inline constexpr std::uint64_t kNoteListLimit = 300;
inline constexpr std::uint64_t kTaskListLimit = 100;

// The signed-in user's notes, newest reminder first, at most kNoteListLimit. With today, only
// reminders between today 00:00:00 and 23:59:00 (local, both included) of the day of nowMillis;
// a search text (its digits made ASCII) must be held by the body or the title.
std::vector<db::Note> queryNotes(LocalStore &local, bool today, const std::optional<QString> &search,
                                 std::int64_t nowMillis);
// The owner account's tasks that are done (or open), newest first, at most kTaskListLimit; a
// search text as for notes. A plain agent (not the vice manager) gets only the tasks assigned
// to them.
std::vector<db::Task> queryTasks(LocalStore &local, bool done, const std::optional<QString> &search);
// Whether the moment lies between 00:00:00 and 23:59:59 (inclusive) of the day of nowMillis.
bool withinToday(std::int64_t millis, std::int64_t nowMillis);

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
    // DELETE note/<server id>; on an answer the stored notes with that server id go. True when
    // the service answered and at least one stored note went. An empty id sends nothing.
    QCoro::Task<bool> deleteNote(QString serverId);
    std::vector<db::Note> listNotes(bool today, const std::optional<QString> &search, std::int64_t nowMillis) const {
        return queryNotes(*local_, today, search, nowMillis);
    }
    std::optional<db::Note> loadNoteByServerId(const QString &serverId) const;
    std::uint64_t countNotes(bool today, std::int64_t nowMillis) const;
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
    // PUT task/done; the answer's record is stored. True when it came and was stored.
    QCoro::Task<bool> completeTask(QString description, QString serverId);
    // As deleteNote, for tasks.
    QCoro::Task<bool> deleteTask(QString serverId);
    std::vector<db::Task> listTasks(bool done, const std::optional<QString> &search) const {
        return queryTasks(*local_, done, search);
    }
    std::optional<db::Task> loadTaskByServerId(const QString &serverId) const;
    std::uint64_t countTasks(bool done) const;
    const TaskLocalSource &localSource() const { return source_; }

private:
    LocalStore *local_;
    ApiHub *hub_;
    TaskLocalSource source_;
};

}  // namespace kelvaro::sync

Q_DECLARE_METATYPE(kelvaro::db::Note)
Q_DECLARE_METATYPE(kelvaro::db::Task)
