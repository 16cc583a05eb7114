#pragma once
// The note editor's state and events: a title (typed, or a quick title that also sets the
// colour), a body, a palette colour and the reminder moment.

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "common/text_controller.h"
#include "data/db/entities.h"

namespace kelvaro::note_create {

enum class NoteCreateStatus { open, normal, date, time, close };

struct NoteEditorState {
    NoteCreateStatus status = NoteCreateStatus::open;
    std::optional<db::Id> noteId;
    QColor color = QColor(0xFF, 0xFF, 0xFF);
    std::optional<int> selectedQuickTitle;
    std::int64_t alarm = 0;
    TextControllerRef titleController;
    TextControllerRef bodyController;
    // A save is under way: another press of "ثبت" sends nothing.
    bool saving = false;
};

// The six quick titles; a title's index is its palette colour code.
inline const std::array<QString, 6> kQuickTitles{
    QStringLiteral("قرار بازدید"), QStringLiteral("تنظیم قرارداد"), QStringLiteral("کارشناسی"),
    QStringLiteral("پیگیری"),      QStringLiteral("تماس مهم"),      QStringLiteral("خیلی مهم"),
};

struct NoteEditorStarted {
    QString query;
};
struct QuickTitleChosen {
    int index = 0;
    QString text;
};
struct NoteColorChosen {
    QColor color;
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
struct NoteSaveRequested {};

// The local moment with the day's date and the alarm's time of day (seconds and milliseconds too).
std::int64_t reminderWithDay(std::int64_t alarm, std::int64_t day);
// The local moment on the alarm's day at hour:minute, keeping the alarm's seconds and milliseconds.
std::int64_t reminderWithTime(std::int64_t alarm, int hour, int minute);

}  // namespace kelvaro::note_create
