#pragma once
// EditorHolder: the state holder of the note and task editors (routes `note_create` and
// `task_create`), one per kind. It reads the opener's arguments when it starts (a task also the
// signed-in account and the agency's users), keeps the form's choices and saves through the
// kind's service; the stored record goes to the opener, then the state closes the page.
//
//   EditorHolder holder(EditorKind::note, {&local, &hub, deliver});
//   holder.add(EditorStarted{query});

#include <QVariant>
#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/sync/notes/note_task_service.h"
#include "features/shared/note_form/editor_state.h"
#include "features/shared/routes/note_routes.h"

namespace kelvaro::note_form {

struct EditorServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // Hands the stored record (a db::Note or db::Task in the variant) to whoever waits for the page.
    std::function<void(const QVariant &)> deliverResult;
};

class EditorHolder
    : public StateHolder<EditorHolder, EditorState, EditorStarted, ColorChosen, SaveRequested, QuickTitleChosen,
                         ReminderDateRequested, ReminderDatePicked, ReminderTimeRequested, ReminderTimePicked,
                         AssigneePickerRequested, AssigneesChosen, AssigneeRemoved> {
    Q_OBJECT
public:
    EditorHolder(EditorKind kind, EditorServices services, QObject *parent = nullptr);

    EditorKind kind() const { return state().kind; }

    void handle(const EditorStarted &e);
    void handle(const ColorChosen &e);
    QCoro::Task<> handle(const SaveRequested &);
    void handle(const QuickTitleChosen &e);
    void handle(const ReminderDateRequested &);
    void handle(const ReminderDatePicked &e);
    void handle(const ReminderTimeRequested &);
    void handle(const ReminderTimePicked &e);
    void handle(const AssigneePickerRequested &);
    void handle(const AssigneesChosen &e);
    void handle(const AssigneeRemoved &e);

private:
    EditorState withStatus(EditorStatus status) const;
    bool is(EditorKind kind) const { return state().kind == kind; }
    void startNote(const routes::NoteFormArgs &args, EditorState &next) const;
    void startTask(const routes::TaskFormArgs &args, EditorState &next) const;

    EditorServices services_;
    // The kind's service, shared with a save still awaiting it, so it may outlive the page.
    std::shared_ptr<sync::NoteService> notes_;
    std::shared_ptr<sync::TaskService> tasks_;
};

}  // namespace kelvaro::note_form
