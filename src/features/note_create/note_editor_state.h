#pragma once
// The note editor is the editor of the kind note; its state and events under the note route's
// names.

#include "features/shared/note_form/editor_state.h"

namespace kelvaro::note_create {

using NoteCreateStatus = note_form::EditorStatus;
using NoteEditorState = note_form::EditorState;
using NoteEditorStarted = note_form::EditorStarted;
using NoteColorChosen = note_form::ColorChosen;
using NoteSaveRequested = note_form::SaveRequested;
using note_form::kQuickTitles;
using note_form::QuickTitleChosen;
using note_form::ReminderDatePicked;
using note_form::ReminderDateRequested;
using note_form::reminderWithDay;
using note_form::reminderWithTime;
using note_form::ReminderTimePicked;
using note_form::ReminderTimeRequested;

}  // namespace kelvaro::note_create
