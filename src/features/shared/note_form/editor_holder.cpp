/*
 * Holds the state of one editor form, which is either a note or a task for its whole life, and
 * answers the form's events. Each handler copies the current state, changes the copy and emits it,
 * and handlers for the other kind's events return without emitting. The status in the state tells
 * the view what to do next, such as opening a picker or closing. EditorStarted has to come first,
 * as it creates the text controllers that saving reads.
 */
#include "features/shared/note_form/editor_holder.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <stdexcept>

#include "common/color_utils.h"
#include "common/widgets/palette.h"
#include "data/sync/account_members.h"
#include "data/sync/repositories.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::note_form {

namespace {

// Note and task saves return different task types; wrapping both as a variant lets one expression
// choose between them. An empty result stays empty, so a failed save can still be told from a
// stored record.
template <class Record>
QCoro::Task<std::optional<QVariant>> storedAsVariant(QCoro::Task<std::optional<Record>> request) {
    const std::optional<Record> stored = co_await std::move(request);
    if (!stored) co_return std::nullopt;
    co_return QVariant::fromValue(*stored);
}

}  // namespace

// Takes the date from day and the time from alarm, both in local time: an alarm on 3 May at 14:30
// and a day of 9 May give 9 May at 14:30. Joining them in UTC could land on the neighbouring date.
std::int64_t reminderWithDay(std::int64_t alarm, std::int64_t day) {
    const QDateTime a = QDateTime::fromMSecsSinceEpoch(alarm).toLocalTime();
    const QDateTime d = QDateTime::fromMSecsSinceEpoch(day).toLocalTime();
    return QDateTime(d.date(), a.time(), Qt::LocalTime).toMSecsSinceEpoch();
}

std::int64_t reminderWithTime(std::int64_t alarm, int hour, int minute) {
    const QDateTime a = QDateTime::fromMSecsSinceEpoch(alarm).toLocalTime();
    // Seconds and milliseconds are carried over: 14:30:12 set to 9:05 becomes 09:05:12.
    const QTime t(hour, minute, a.time().second(), a.time().msec());
    return QDateTime(a.date(), t, Qt::LocalTime).toMSecsSinceEpoch();
}

bool mayAssignAndSave(const EditorState &state) {
    return !state.done && state.account && sync::isManagerLevel(*state.account);
}

// Exactly one of the two services is created and the other stays null, which is how saving tells
// the kinds apart. Both local and hub are dereferenced here, so they must not be null.
EditorHolder::EditorHolder(EditorKind kind, EditorServices services, QObject *parent)
    : StateHolder(EditorState{}, parent), services_(std::move(services)) {
    mutableState().kind = kind;
    if (kind == EditorKind::note) {
        notes_ = std::make_shared<sync::NoteService>(*services_.local, *services_.hub);
    } else {
        tasks_ = std::make_shared<sync::TaskService>(*services_.local, *services_.hub);
    }
}

// Passing normal also clears an earlier picker request, so an ordinary edit does not repeat it.
EditorState EditorHolder::withStatus(EditorStatus status) const {
    EditorState next = state();
    next.status = status;
    return next;
}

void EditorHolder::handle(const EditorStarted &e) {
    // Without the opener's arguments the form never opens (the error is reported by the holder).
    EditorState next = withStatus(EditorStatus::normal);
    if (is(EditorKind::note)) {
        const std::optional<routes::NoteFormArgs> args = routes::readNoteEditorRoute(e.query);
        // Thrown before anything is emitted, so unreadable arguments leave the state as it was.
        if (!args) throw std::runtime_error("note editor: the query is not the editor's arguments");
        startNote(*args, next);
    } else {
        const std::optional<routes::TaskFormArgs> args = routes::readTaskEditorRoute(e.query);
        if (!args) throw std::runtime_error("task editor: the query is not the editor's arguments");
        startTask(*args, next);
    }
    emitState(std::move(next));
}

// Everything comes from the route's arguments; nothing is read from the database.
void EditorHolder::startNote(const routes::NoteFormArgs &a, EditorState &next) const {
    next.id = a.note_id;
    next.color = parseHexColor(a.color);
    next.alarm = a.date;
    next.titleController = std::make_shared<TextController>(a.title.value_or(QString()));
    next.bodyController = std::make_shared<TextController>(a.body.value_or(QString()));
}

void EditorHolder::startTask(const routes::TaskFormArgs &args, EditorState &next) const {
    const std::optional<db::Id> taskId = args.note_id;
    sync::AccountScope account = sync::currentAccount(*services_.local);
    const std::optional<db::User> managing = sync::managingAccountOf(account.account);
    std::vector<db::User> users;
    // Without a managing account the list of users to assign stays empty.
    if (managing) users = sync::membersOfAccount(*services_.local, *managing);
    std::optional<db::Task> task;
    if (taskId) task = tasks_->loadTask(*taskId);

    // Moved only now, after the managing account has been worked out from it.
    next.account = std::move(account);
    next.id = taskId;
    // A new task has no colour of its own, so normalisation is given an empty value and supplies
    // the starting one.
    next.color = noteThemeColor(normalizeNoteColor(task ? task->color : std::nullopt));
    next.titleController = std::make_shared<TextController>(task ? task->title.value_or(QString()) : QString());
    next.bodyController = std::make_shared<TextController>(task ? task->body.value_or(QString()) : QString());
    next.assignees.clear();
    if (task)
        for (const auto &u : task->assignedTo.items())
            if (u) next.assignees.push_back(*u);
    next.agencyUsers = std::move(users);
    next.done = task && task->isDone;
}

void EditorHolder::handle(const ColorChosen &e) {
    EditorState next = withStatus(EditorStatus::normal);
    next.color = e.color;
    emitState(std::move(next));
}

QCoro::Task<> EditorHolder::handle(const SaveRequested &) {
    const EditorState &now = state();
    // A second press while a save is running, or once the form is closing, is ignored, so one
    // record is not saved twice.
    if (now.saving || now.status == EditorStatus::open || now.status == EditorStatus::close) co_return;
    // The values are copied out before the busy state is emitted, because now refers to the live
    // state, which that emit replaces.
    const QString title = now.titleController ? now.titleController->text : QString();
    const QString body = now.bodyController ? now.bodyController->text : QString();
    const QString colour = colorToHexString(now.color, false);
    const std::optional<db::Id> id = now.id;
    const std::int64_t alarm = now.alarm;
    QStringList assigned;
    // A user without a server id adds an empty string, so the list keeps one entry per assignee.
    for (const db::User &u : now.assignees) assigned << u.serverId.value_or(QString());
    // Normal, so a picker dismissed before the press does not open again.
    EditorState busy = withStatus(EditorStatus::normal);
    busy.saving = true;
    emitState(busy);

    // The holder may be destroyed while the save is awaited. The guarded pointer detects that, and
    // the local copies keep the service alive until the save ends.
    QPointer<EditorHolder> self(this);
    auto notes = notes_;
    auto tasks = tasks_;
    auto save = notes ? storedAsVariant(notes->saveNote(alarm, body, colour, id, title))
                      : storedAsVariant(tasks->saveTask(assigned, body, colour, id, title));
    const std::optional<QVariant> stored = co_await std::move(save);
    if (!self) co_return;
    // Read afresh rather than reusing busy, so edits made during the save are not overwritten.
    EditorState next = state();
    next.saving = false;
    if (!stored) {
        // The form stays as typed; the user has been told why.
        emitState(std::move(next));
        co_return;
    }
    // The result is handed over before the close status, so the opener has the record by the time
    // the form goes away.
    if (services_.deliverResult) services_.deliverResult(*stored);
    next.status = EditorStatus::close;
    emitState(std::move(next));
}

void EditorHolder::handle(const QuickTitleChosen &e) {
    if (!is(EditorKind::note)) return;
    EditorState next = withStatus(EditorStatus::normal);
    // A new controller: the view shows the quick title in place of what was typed.
    next.titleController = std::make_shared<TextController>(e.text);
    next.selectedQuickTitle = e.index;
    // The same index picks both the highlighted quick title and its colour, replacing any colour
    // chosen before.
    next.color = paletteColor(e.index);
    emitState(std::move(next));
}

// Only asks the view for the date picker; the alarm changes when ReminderDatePicked arrives.
void EditorHolder::handle(const ReminderDateRequested &) {
    if (is(EditorKind::note)) emitState(withStatus(EditorStatus::date));
}

void EditorHolder::handle(const ReminderDatePicked &e) {
    if (!is(EditorKind::note)) return;
    EditorState next = withStatus(EditorStatus::normal);
    next.alarm = reminderWithDay(next.alarm, e.day);
    emitState(std::move(next));
}

void EditorHolder::handle(const ReminderTimeRequested &) {
    if (is(EditorKind::note)) emitState(withStatus(EditorStatus::time));
}

void EditorHolder::handle(const ReminderTimePicked &e) {
    if (!is(EditorKind::note)) return;
    EditorState next = withStatus(EditorStatus::normal);
    next.alarm = reminderWithTime(next.alarm, e.hour, e.minute);
    emitState(std::move(next));
}

void EditorHolder::handle(const AssigneePickerRequested &) {
    if (is(EditorKind::task)) emitState(withStatus(EditorStatus::assign));
}

void EditorHolder::handle(const AssigneesChosen &e) {
    if (!is(EditorKind::task)) return;
    EditorState next = withStatus(EditorStatus::normal);
    // Replaces the whole list, so the event has to carry everyone who stays assigned.
    next.assignees = e.users;
    emitState(std::move(next));
}

void EditorHolder::handle(const AssigneeRemoved &e) {
    if (!is(EditorKind::task)) return;
    EditorState next = withStatus(EditorStatus::normal);
    auto &list = next.assignees;
    // Matches by local id and removes each entry that has it; an id not in the list changes
    // nothing.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const db::User &u) { return u.id == e.user.id; }),
               list.end());
    emitState(std::move(next));
}

}  // namespace kelvaro::note_form
