#pragma once
// The task editor's assignee picker, under the task route's names.

#include "features/shared/note_form/assignee_picker.h"

namespace kelvaro::task_create {

using note_form::assigneeOptions;
using note_form::kAssigneePickerTitle;
using note_form::tickedAssignees;

}  // namespace kelvaro::task_create
