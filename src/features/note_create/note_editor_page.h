#pragma once
// The page of the route `note_create`: the editor's page of the kind note.

#include "features/note_create/note_editor_holder.h"
#include "features/shared/note_form/editor_page.h"

namespace kelvaro::note_create {

using note_form::kEditNoteTitle;
using note_form::kNewNoteTitle;
using note_form::kReminderHelp;
using note_form::QuickTitleButton;
using note_form::reminderTimeText;

class NoteEditorPage : public note_form::EditorPage {
public:
    // Sends the start with the route's query text at once.
    NoteEditorPage(NoteEditorServices services, const QString &query, QWidget *parent = nullptr)
        : EditorPage(note_form::EditorKind::note, std::move(services), query, parent) {}
};

}  // namespace kelvaro::note_create
