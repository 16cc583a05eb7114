#pragma once
// NoteEditorStateHolder: the state holder of the route `note_create`. It reads the opener's
// arguments when it starts, keeps the form's choices and saves through NoteService; the stored
// note goes to the opener, then the state closes the page.
//
//   NoteEditorStateHolder holder({&local, &hub, deliver});
//   holder.add(NoteEditorStarted{query});

#include <QVariant>
#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/sync/notes/note_task_service.h"
#include "features/note_create/note_editor_state.h"

namespace kelvaro::note_create {

struct NoteEditorServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // Hands the stored note (a db::Note in the variant) to whoever waits for this page's result.
    std::function<void(const QVariant &)> deliverResult;
};

class NoteEditorStateHolder
    : public StateHolder<NoteEditorStateHolder, NoteEditorState, NoteEditorStarted, QuickTitleChosen,
                         NoteColorChosen, ReminderDateRequested, ReminderDatePicked, ReminderTimeRequested,
                         ReminderTimePicked, NoteSaveRequested> {
    Q_OBJECT
public:
    explicit NoteEditorStateHolder(NoteEditorServices services, QObject *parent = nullptr);

    void handle(const NoteEditorStarted &e);
    void handle(const QuickTitleChosen &e);
    void handle(const NoteColorChosen &e);
    void handle(const ReminderDateRequested &);
    void handle(const ReminderDatePicked &e);
    void handle(const ReminderTimeRequested &);
    void handle(const ReminderTimePicked &e);
    QCoro::Task<> handle(const NoteSaveRequested &);

private:
    NoteEditorState withStatus(NoteCreateStatus status) const;

    NoteEditorServices services_;
    // Shared with a save still awaiting the service, so it may outlive the page.
    std::shared_ptr<sync::NoteService> notes_;
};

}  // namespace kelvaro::note_create
