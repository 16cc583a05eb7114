#pragma once
// The notes and tasks page's state and events: the signed-in user's notes (today's or all) or
// the agency's tasks (open or done), the four counts of the side menu, the search input and
// the grid or list look of the cards.

#include <map>
#include <optional>
#include <vector>

#include "common/text_controller.h"
#include "data/db/entities.h"
#include "data/sync/account_scope.h"

namespace kelvaro::notes {

enum class NotesPageStatus { open, normal };

struct NotesState {
    NotesPageStatus status = NotesPageStatus::open;
    std::optional<sync::AccountScope> account;
    std::vector<db::Note> notes;
    std::vector<db::Task> tasks;
    int kind = 0;    // 0 notes, 1 tasks
    int filter = 0;  // notes: 0 today's, 1 all; tasks: 0 open, 1 done
    std::uint64_t todayNotesCount = 0;
    std::uint64_t allNotesCount = 0;
    std::uint64_t doneTasksCount = 0;
    std::uint64_t openTasksCount = 0;
    TextControllerRef searchController;
    int gridView = 0;
    // Who completed each listed done task, by the task's local id.
    std::map<db::Id, db::User> completedBy;
    // The local id of the file the last tapped "#code" names; none when no visible file has it.
    std::optional<db::Id> codeFile;
};

struct NotesPageStarted {};
struct NotesTabChosen {
    int kind = 0;
    int filter = 0;
};
struct NotesSearchRequested {};
// A "#code" link in a card's text.
struct FileCodeTapped {
    QString code;
};
struct NotesViewModeToggled {};
// A stored note or task from an editor or a live update. With an index the record replaces the
// card of the same local id (the index is where that card was when the event was sent; the
// handler looks the card up by its id, so a list that changed meanwhile keeps its other cards).
struct NotesItemSaved {
    std::optional<db::Note> note;
    std::optional<db::Task> task;
    std::optional<int> index;
};
// The card's record goes with the event: the handler deletes that record, wherever it then is.
struct NotesItemDeleteConfirmed {
    int index = 0;
    bool isNote = true;
    db::Id id = 0;
};
struct TaskDoneConfirmed {
    db::Task task;
    int index = 0;
    QString description;
};

}  // namespace kelvaro::notes
