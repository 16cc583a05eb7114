#pragma once
// NoteEditorStateHolder: the editor's holder of the kind note, for the route `note_create`.
//
//   NoteEditorStateHolder holder({&local, &hub, deliver});
//   holder.add(NoteEditorStarted{query});

#include "features/note_create/note_editor_state.h"
#include "features/shared/note_form/editor_holder.h"

namespace kelvaro::note_create {

using NoteEditorServices = note_form::EditorServices;

class NoteEditorStateHolder : public note_form::EditorHolder {
public:
    explicit NoteEditorStateHolder(NoteEditorServices services, QObject *parent = nullptr)
        : EditorHolder(note_form::EditorKind::note, std::move(services), parent) {}
};

}  // namespace kelvaro::note_create
