#pragma once
// The task editor is the editor of the kind task; its state and events under the task route's
// names.

#include "features/shared/note_form/editor_state.h"

namespace kelvaro::task_create {

using TaskCreateStatus = note_form::EditorStatus;
using TaskEditorState = note_form::EditorState;
using TaskEditorStarted = note_form::EditorStarted;
using TaskColorChosen = note_form::ColorChosen;
using TaskSaveRequested = note_form::SaveRequested;
using note_form::AssigneePickerRequested;
using note_form::AssigneeRemoved;
using note_form::AssigneesChosen;
using note_form::mayAssignAndSave;

}  // namespace kelvaro::task_create
