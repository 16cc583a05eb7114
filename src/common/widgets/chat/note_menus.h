#pragma once
// The pop-up menus of a file's note bubbles, opened at the tap point: reply (0), copy (1), edit
// (2) and delete (3). Which appear depends on the kind of note and on whether it is the user's
// own; choosing one runs the bubble's matching action.

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/popup_menu.h"

namespace kelvaro {

enum class NoteMenuValue { reply = 0, copy = 1, edit = 2, remove = 3 };

// The bubble's actions; one that is not given does nothing when chosen.
struct NoteMenuActions {
    std::function<void()> reply;
    std::function<void()> copy;
    std::function<void()> edit;
    std::function<void()> remove;
};

// What decides the entries: whether the copy entry applies and whether the note is the user's own.
struct NoteMenuSubject {
    bool copyable = false;
    bool own = false;
};

// The entries in value order, leaving out those that do not apply.
std::vector<PopupMenuItem> noteMenuItems(const NoteMenuSubject &subject, const NoteMenuActions &actions);
// A note screen's entries: copy when the note has a message text, edit and delete when its author
// is the user.
std::vector<PopupMenuItem> buildNoteMenuItems(const std::optional<QString> &message, bool own,
                                              const NoteMenuActions &actions);

// Reply and copy always; edit and delete for the user's own note.
PopupMenu *showTextNoteMenu(QWidget *bubble, const QPoint &globalTap, bool own, const NoteMenuActions &actions);
// Reply always; copy only for a caption that is present and not empty; edit and delete for the
// user's own note.
PopupMenu *showImageNoteMenu(QWidget *bubble, const QPoint &globalTap, const std::optional<QString> &message,
                             bool own, const NoteMenuActions &actions);
PopupMenu *showVideoNoteMenu(QWidget *bubble, const QPoint &globalTap, const std::optional<QString> &message,
                             bool own, const NoteMenuActions &actions);
// The notes screen's menu, with the entries of buildNoteMenuItems.
PopupMenu *showNoteActionsMenuAt(QWidget *screen, const QPoint &globalTap, const std::optional<QString> &message,
                                 bool own, const NoteMenuActions &actions);

}  // namespace kelvaro
