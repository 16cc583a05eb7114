#pragma once
// The note and task editor's state and events. Both kinds have a title, a body, a palette colour
// and the one save flow; a note adds the quick titles and the reminder moment, a task the agency
// users it is assigned to. Events of the other kind change nothing.

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/text_controller.h"
#include "data/db/entities.h"
#include "data/sync/account_scope.h"

namespace kelvaro::note_form {

enum class EditorKind { note, task };

// date and time are a note's pickers, assign a task's.
enum class EditorStatus { open, normal, date, time, assign, close };

struct EditorState {
    EditorKind kind = EditorKind::note;
    EditorStatus status = EditorStatus::open;
    // The local id of the note or task edited; none for a new one.
    std::optional<db::Id> id;
    QColor color = QColor(0xFF, 0xFF, 0xFF);
    TextControllerRef titleController;
    TextControllerRef bodyController;
    // A save is under way: another press of "ثبت" sends nothing.
    bool saving = false;

    // A note's.
    std::optional<int> selectedQuickTitle;
    std::int64_t alarm = 0;

    // A task's.
    std::optional<sync::AccountScope> account;
    std::vector<db::User> assignees;
    std::vector<db::User> agencyUsers;
    bool done = false;
};

// The six quick titles of a note; a title's index is its palette colour code.
inline const std::array<QString, 6> kQuickTitles{
    QStringLiteral("قرار بازدید"), QStringLiteral("تنظیم قرارداد"), QStringLiteral("کارشناسی"),
    QStringLiteral("پیگیری"),      QStringLiteral("تماس مهم"),      QStringLiteral("خیلی مهم"),
};

struct EditorStarted {
    QString query;
};
struct ColorChosen {
    QColor color;
};
struct SaveRequested {};

struct QuickTitleChosen {
    int index = 0;
    QString text;
};
struct ReminderDateRequested {};
struct ReminderDatePicked {
    std::int64_t day = 0;
};
struct ReminderTimeRequested {};
struct ReminderTimePicked {
    int hour = 0;
    int minute = 0;
};

struct AssigneePickerRequested {};
struct AssigneesChosen {
    std::vector<db::User> users;
};
struct AssigneeRemoved {
    db::User user;
};

// The local moment with the day's date and the alarm's time of day (seconds and milliseconds too).
std::int64_t reminderWithDay(std::int64_t alarm, std::int64_t day);
// The local moment on the alarm's day at hour:minute, keeping the alarm's seconds and milliseconds.
std::int64_t reminderWithTime(std::int64_t alarm, int hour, int minute);

// A task's assign and save buttons: a manager-level account and a task that is not done.
bool mayAssignAndSave(const EditorState &state);

}  // namespace kelvaro::note_form
