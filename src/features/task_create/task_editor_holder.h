#pragma once
// TaskEditorStateHolder: the editor's holder of the kind task, for the route `task_create`.
//
//   TaskEditorStateHolder holder({&local, &hub, deliver});
//   holder.add(TaskEditorStarted{query});

#include "features/shared/note_form/editor_holder.h"
#include "features/task_create/task_editor_state.h"

namespace kelvaro::task_create {

using TaskEditorServices = note_form::EditorServices;

class TaskEditorStateHolder : public note_form::EditorHolder {
public:
    explicit TaskEditorStateHolder(TaskEditorServices services, QObject *parent = nullptr)
        : EditorHolder(note_form::EditorKind::task, std::move(services), parent) {}
};

}  // namespace kelvaro::task_create
