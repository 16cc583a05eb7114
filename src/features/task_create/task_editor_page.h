#pragma once
// The page of the route `task_create`: the editor's page of the kind task.

#include "features/shared/note_form/editor_page.h"
#include "features/task_create/assignee_picker.h"
#include "features/task_create/task_editor_holder.h"

namespace kelvaro::task_create {

using note_form::AssigneeChip;
using note_form::kEditTaskTitle;
using note_form::kNewTaskTitle;

class TaskEditorPage : public note_form::EditorPage {
public:
    TaskEditorPage(TaskEditorServices services, const QString &query, QWidget *parent = nullptr)
        : EditorPage(note_form::EditorKind::task, std::move(services), query, parent) {}
};

}  // namespace kelvaro::task_create
