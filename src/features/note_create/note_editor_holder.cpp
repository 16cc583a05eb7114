/*
 * Turns the note editor's events into new states: a handler copies the current state, changes the
 * copy and emits it. The start has to come first, since it creates the title and body controllers
 * and loads the colour and alarm from the query. A date or time request only sets a status that
 * asks for a picker, and the picked value returns as another event that restores the normal
 * status. Saving reads the typed text from the controllers, waits for the note service and, on
 * success, ends with the status close.
 */
#include "features/note_create/note_editor_holder.h"

#include <QDateTime>
#include <QPointer>
#include <stdexcept>

#include "common/color_utils.h"
#include "common/widgets/palette.h"
#include "data/sync/notes/note_form_args.h"

namespace kelvaro::note_create {

// Joins the local date of the day to the local time of the alarm: an alarm on 5 May at 14:30 and a
// day anywhere in 9 May give 9 May at 14:30.
std::int64_t reminderWithDay(std::int64_t alarm, std::int64_t day) {
    const QDateTime a = QDateTime::fromMSecsSinceEpoch(alarm).toLocalTime();
    const QDateTime d = QDateTime::fromMSecsSinceEpoch(day).toLocalTime();
    return QDateTime(d.date(), a.time(), Qt::LocalTime).toMSecsSinceEpoch();
}

std::int64_t reminderWithTime(std::int64_t alarm, int hour, int minute) {
    const QDateTime a = QDateTime::fromMSecsSinceEpoch(alarm).toLocalTime();
    // Seconds and milliseconds come from the old alarm: 14:30:15.250 with hour 9 and minute 5
    // becomes 09:05:15.250 on the same local day.
    const QTime t(hour, minute, a.time().second(), a.time().msec());
    return QDateTime(a.date(), t, Qt::LocalTime).toMSecsSinceEpoch();
}

NoteEditorStateHolder::NoteEditorStateHolder(NoteEditorServices services, QObject *parent)
    : StateHolder(NoteEditorState{}, parent),
      services_(std::move(services)),
      notes_(std::make_shared<sync::NoteService>(*services_.local, *services_.hub)) {}

NoteEditorState NoteEditorStateHolder::withStatus(NoteCreateStatus status) const {
    NoteEditorState next = state();
    next.status = status;
    return next;
}

void NoteEditorStateHolder::handle(const NoteEditorStarted &e) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the same throw as an array or a number.
    const Json args = Json::parse(e.query.toStdString(), nullptr, false);
    // Without the opener's arguments the form never opens (the error is reported by the holder).
    if (!args.is_object()) throw std::runtime_error("note editor: the query is not a JSON object");
    const sync::NoteFormArgs a = sync::NoteFormArgs::fromJson(args);
    NoteEditorState next = withStatus(NoteCreateStatus::normal);
    next.noteId = a.note_id;
    next.color = parseHexColor(a.color);
    next.alarm = a.date;
    next.titleController = std::make_shared<TextController>(a.title.value_or(QString()));
    next.bodyController = std::make_shared<TextController>(a.body.value_or(QString()));
    emitState(std::move(next));
}

void NoteEditorStateHolder::handle(const QuickTitleChosen &e) {
    NoteEditorState next = withStatus(NoteCreateStatus::normal);
    // A new controller: the view shows the quick title in place of what was typed.
    next.titleController = std::make_shared<TextController>(e.text);
    next.selectedQuickTitle = e.index;
    next.color = paletteColor(e.index);
    emitState(std::move(next));
}

void NoteEditorStateHolder::handle(const NoteColorChosen &e) {
    NoteEditorState next = withStatus(NoteCreateStatus::normal);
    next.color = e.color;
    emitState(std::move(next));
}

void NoteEditorStateHolder::handle(const ReminderDateRequested &) {
    emitState(withStatus(NoteCreateStatus::date));
}

void NoteEditorStateHolder::handle(const ReminderDatePicked &e) {
    NoteEditorState next = withStatus(NoteCreateStatus::normal);
    next.alarm = reminderWithDay(next.alarm, e.day);
    emitState(std::move(next));
}

void NoteEditorStateHolder::handle(const ReminderTimeRequested &) {
    emitState(withStatus(NoteCreateStatus::time));
}

void NoteEditorStateHolder::handle(const ReminderTimePicked &e) {
    NoteEditorState next = withStatus(NoteCreateStatus::normal);
    next.alarm = reminderWithTime(next.alarm, e.hour, e.minute);
    emitState(std::move(next));
}

QCoro::Task<> NoteEditorStateHolder::handle(const NoteSaveRequested &) {
    const NoteEditorState &now = state();
    // Drops a press made during a running save, before the form has opened or after it has closed.
    if (now.saving || now.status == NoteCreateStatus::open || now.status == NoteCreateStatus::close) co_return;
    // These values are copied out before the busy state is emitted, because now refers to the
    // holder's live state.
    const QString title = now.titleController ? now.titleController->text : QString();
    const QString body = now.bodyController ? now.bodyController->text : QString();
    const QString colour = colorToHexString(now.color, false);
    const std::int64_t alarm = now.alarm;
    const std::optional<db::Id> noteId = now.noteId;
    // Normal, so a picker dismissed before the press does not open again.
    NoteEditorState busy = withStatus(NoteCreateStatus::normal);
    busy.saving = true;
    emitState(busy);

    // The holder may be destroyed during the wait: self shows whether it still exists, and the
    // local notes pointer keeps the service alive for the coroutine.
    QPointer<NoteEditorStateHolder> self(this);
    auto notes = notes_;
    auto save = notes->saveNote(alarm, body, colour, noteId, title);
    const std::optional<db::Note> stored = co_await std::move(save);
    if (!self) co_return;
    // Read again after the wait, so a colour or alarm changed meanwhile is not overwritten by the
    // older busy copy.
    NoteEditorState next = state();
    next.saving = false;
    if (!stored) {
        // The form stays as typed; the user has been told why.
        emitState(std::move(next));
        co_return;
    }
    // The result goes out before the status close, because the page answers that status by leaving
    // the screen.
    if (services_.deliverResult) services_.deliverResult(QVariant::fromValue(*stored));
    next.status = NoteCreateStatus::close;
    emitState(std::move(next));
}

}  // namespace kelvaro::note_create
