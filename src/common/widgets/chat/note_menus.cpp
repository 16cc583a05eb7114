/*
 * Turns what is known about a note into pop-up menu entries and opens the menu at the tapped
 * point. The show functions reduce their arguments to two flags, copyable and own; noteMenuItems
 * turns the flags into entries, and showPopupMenu receives the finished list. Nothing is kept
 * between calls.
 */
#include "common/widgets/chat/note_menus.h"

namespace kelvaro {

namespace {

// An absent message and an empty one both count as no text. A message of spaces alone still counts
// as text, since nothing is trimmed.
bool hasText(const std::optional<QString> &message) {
    return message && !message->isEmpty();
}

// The action is taken by value, so the entry owns its copy and does not depend on the caller's
// NoteMenuActions staying alive.
PopupMenuItem entry(NoteMenuValue value, const char *label, AppIcon icon, std::function<void()> action) {
    PopupMenuItem item;
    item.value = static_cast<int>(value);
    item.label = QString::fromUtf8(label);
    item.icon = icon;
    item.mirrorIcon = value == NoteMenuValue::reply;
    item.onChosen = std::move(action);
    return item;
}

}  // namespace

std::vector<PopupMenuItem> noteMenuItems(const NoteMenuSubject &subject, const NoteMenuActions &actions) {
    std::vector<PopupMenuItem> items;
    items.push_back(entry(NoteMenuValue::reply, "پاسخ به", AppIcon::reply, actions.reply));
    if (subject.copyable) {
        items.push_back(entry(NoteMenuValue::copy, "کپی", AppIcon::contentCopy, actions.copy));
    }
    // An entry's value is not its place in the list: an own note without text gives the values 0,
    // 2 and 3.
    if (subject.own) {
        items.push_back(entry(NoteMenuValue::edit, "ویرایش", AppIcon::pencil, actions.edit));
        items.push_back(entry(NoteMenuValue::remove, "حذف", AppIcon::deleteForever, actions.remove));
    }
    return items;
}

std::vector<PopupMenuItem> buildNoteMenuItems(const std::optional<QString> &message, bool own,
                                              const NoteMenuActions &actions) {
    return noteMenuItems({hasText(message), own}, actions);
}

PopupMenu *showTextNoteMenu(QWidget *bubble, const QPoint &globalTap, bool own, const NoteMenuActions &actions) {
    return showPopupMenu(bubble, globalTap, noteMenuItems({true, own}, actions));
}

PopupMenu *showImageNoteMenu(QWidget *bubble, const QPoint &globalTap, const std::optional<QString> &message,
                             bool own, const NoteMenuActions &actions) {
    return showPopupMenu(bubble, globalTap, noteMenuItems({hasText(message), own}, actions));
}

PopupMenu *showVideoNoteMenu(QWidget *bubble, const QPoint &globalTap, const std::optional<QString> &message,
                             bool own, const NoteMenuActions &actions) {
    // Videos follow the image rule, so a change there changes both.
    return showImageNoteMenu(bubble, globalTap, message, own, actions);
}

PopupMenu *showNoteActionsMenuAt(QWidget *screen, const QPoint &globalTap, const std::optional<QString> &message,
                                 bool own, const NoteMenuActions &actions) {
    return showPopupMenu(screen, globalTap, buildNoteMenuItems(message, own, actions));
}

}  // namespace kelvaro
