#pragma once
// The task editor's state and events: a title, a body, a palette colour and the agency users
// the task is assigned to.

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

#include "common/text_controller.h"
#include "data/db/entities.h"
#include "data/sync/account_scope.h"

namespace kelvaro::task_create {

enum class TaskCreateStatus { open, normal, assign, close };

struct TaskEditorState {
    std::optional<sync::AccountScope> account;
    TaskCreateStatus status = TaskCreateStatus::open;
    std::optional<db::Id> taskId;
    QColor color = QColor(0xFF, 0xFF, 0xFF);
    TextControllerRef titleController;
    TextControllerRef bodyController;
    std::vector<db::User> assignees;
    std::vector<db::User> agencyUsers;
    bool done = false;
    // A save is under way: another press of "ثبت" sends nothing.
    bool saving = false;
};

struct TaskEditorStarted {
    QString query;
};
struct TaskColorChosen {
    QColor color;
};
struct AssigneePickerRequested {};
struct AssigneesChosen {
    std::vector<db::User> users;
};
struct AssigneeRemoved {
    db::User user;
};
struct TaskSaveRequested {};

// The assign and save buttons: a manager-level account and a task that is not done.
bool mayAssignAndSave(const TaskEditorState &state);

}  // namespace kelvaro::task_create
