#pragma once
// The visit hours of a property file as the visit-hours dialog edits them: free visits, a morning
// and an afternoon range ("10:00"), and the days of presence as a bit set in which 254 means
// every day (bit 1 is never used). The store's record is converted in data/sync.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace kelvaro {

inline constexpr qint64 kAllVisitDays = 254;

// The dialog's working copy; absent times read as "not chosen".
struct VisitHoursValue {
    qint64 id = 0;
    bool free = false;
    qint64 days = kAllVisitDays;
    std::optional<QString> morningFrom;
    std::optional<QString> morningTo;
    std::optional<QString> eveningFrom;
    std::optional<QString> eveningTo;

    friend bool operator==(const VisitHoursValue &, const VisitHoursValue &) = default;
};

// Saturday first; `unknown` for a number outside 1 to 7.
enum class VisitDay { saturday, sunday, monday, tuesday, wednesday, thursday, friday, unknown };

// Day number 1 (Saturday) to 7 (Friday): the position in the days grid plus one.
VisitDay visitDayOf(int number);
// 2 for Saturday … 128 for Friday, 1000 for `unknown`.
qint64 visitDayBit(VisitDay day);
// "شنبه" … "جمعه"; empty for `unknown`.
QString visitDayTitle(VisitDay day);
bool isVisitDayPresent(qint64 days, VisitDay day);
// Takes the day's bit out when present, else puts it in.
qint64 toggleVisitDay(qint64 days, VisitDay day);

// The offered hours of a range and its times when none is stored.
struct VisitTimeRange {
    QString title;
    int firstHour = 0;
    int lastHour = 0;
    QString defaultFrom;
    QString defaultTo;
};
// "قبل از ظهر": 06 to 15, "10:00" to "11:00".
VisitTimeRange morningVisitRange();
// "بعد از ظهر": 12 to 24, "17:00" to "20:00".
VisitTimeRange afternoonVisitRange();

// Quarter hours: "15" → 1, "30" → 2, "45" → 3, anything else (read as a whole number) → 0.
int minuteIndexOf(const QString &minute);
// "00", "15", "30", "45" by wheel position.
QString minuteTextAt(int index);

// "از 10:00 تا 11:00", or "انتخاب کنید" while the range is unset or visits are free.
QString visitRangeButtonText(const std::optional<QString> &from, const std::optional<QString> &to, bool free);

}  // namespace kelvaro
