#pragma once
// NotesStateHolder: the state holder of the route `notes`. Lists are read from the store at the
// start, on a tab change and on a search; saved records, deletions, completions and live
// updates change them in place. The task and note listeners live until close().
//
//   NotesStateHolder holder({&local, &hub, &emitter});
//   holder.add(NotesPageStarted{});

#include <functional>
#include <memory>

#include "common/event_emitter.h"
#include "common/screen_lifecycle.h"
#include "common/state_holder.h"
#include "data/sync/notes/note_task_service.h"
#include "features/notes/notes_state.h"

namespace kelvaro::notes {

struct NotesServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    EventEmitter *emitter = nullptr;
    // The clock of today's bounds (milliseconds since the epoch); the system clock when unset.
    std::function<std::int64_t()> now;
};

class NotesStateHolder
    : public StateHolder<NotesStateHolder, NotesState, NotesPageStarted, NotesTabChosen, NotesSearchRequested,
                         NotesViewModeToggled, NotesItemSaved, NotesItemDeleteConfirmed, TaskDoneConfirmed,
                         FileCodeTapped> {
    Q_OBJECT
public:
    explicit NotesStateHolder(NotesServices services, QObject *parent = nullptr);
    ~NotesStateHolder() override;

    void handle(const NotesPageStarted &);
    void handle(const NotesTabChosen &e);
    void handle(const NotesSearchRequested &);
    void handle(const NotesViewModeToggled &);
    void handle(const NotesItemSaved &e);
    QCoro::Task<> handle(const NotesItemDeleteConfirmed &e);
    QCoro::Task<> handle(const TaskDoneConfirmed &e);
    void handle(const FileCodeTapped &e);

    // Drops the listeners, then stops publishing.
    void closeHolder();

private:
    std::int64_t now() const;
    // Emits the state with the completers of its tasks read afresh.
    void publish(NotesState next);
    void readCounts(NotesState &s) const;
    void onTaskNotice(const std::optional<Json> &value);
    void onNoteNotice(const std::optional<Json> &value);

    NotesServices services_;
    // Shared with a request still awaiting the service, so it may outlive the page.
    std::shared_ptr<sync::NoteService> notes_;
    std::shared_ptr<sync::TaskService> tasks_;
    std::unique_ptr<PageSubscriptions> subscriptions_;
};

}  // namespace kelvaro::notes
