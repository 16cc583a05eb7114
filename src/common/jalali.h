#pragma once
// Solar Hijri (Jalali) calendar: Borkowski's arithmetic calendar (33-year cycles with a table
// of break years), converting through the Julian day number of the proleptic Gregorian date.
// Every date the interface shows or picks goes through here; stored moments are milliseconds
// since 1970-01-01 UTC and are read in the machine's local time.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>
#include <compare>
#include <optional>

namespace kelvaro {

class JalaliDate {
public:
    // Years the break table covers; outside them the arithmetic has no answer.
    static constexpr int kMinYear = -61;
    static constexpr int kMaxYear = 3177;

    // 0001/01/01, so the type can live in containers and signals.
    JalaliDate() = default;
    // Throws std::out_of_range when the year, month or day is outside the calendar.
    JalaliDate(int year, int month, int day = 1);

    static bool isValid(int year, int month, int day = 1);
    static std::optional<JalaliDate> tryMake(int year, int month, int day = 1);
    // Both throw std::out_of_range when the result falls outside the computable years.
    static JalaliDate fromJulianDay(qint64 julianDay);
    static JalaliDate fromGregorian(const QDate &date);
    // The local date of the moment (milliseconds since the epoch).
    static JalaliDate fromMillis(qint64 millis);

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

    qint64 julianDay() const;
    QDate toGregorian() const;
    // Milliseconds since the epoch of the start of this day in local time (the first valid
    // instant when a clock change skips midnight).
    qint64 localMidnightMillis() const;
    // 0 Saturday … 6 Friday.
    int weekday() const;
    bool isLeapYear() const;
    int monthLength() const;
    // Day 1 of this date's month.
    JalaliDate firstOfMonth() const { return JalaliDate(year_, month_, 1); }
    // Same year and month, ignoring the day.
    bool sameMonth(const JalaliDate &other) const { return year_ == other.year_ && month_ == other.month_; }

    // 1403/05/06: the year padded to four digits, month and day to two.
    QString formatted() const;

    // Year, then month, then day.
    friend auto operator<=>(const JalaliDate &, const JalaliDate &) = default;

private:
    int year_ = 1;
    int month_ = 1;
    int day_ = 1;
};

// Indexed by month 1 to 12 (index 0 is empty).
inline constexpr std::array<const char *, 13> jalaliMonthNames = {
    "",    "فروردین", "اردیبهشت", "خرداد", "تیر",  "مرداد", "شهریور",
    "مهر", "آبان",    "آذر",      "دی",    "بهمن", "اسفند"};
// Indexed by weekday 0 (Saturday) to 6 (Friday).
inline constexpr std::array<const char *, 7> jalaliWeekdayNames = {
    "شنبه", "یک شنبه", "دو شنبه", "سه شنبه", "چهار شنبه", "پنج شنبه", "جمعه"};
inline constexpr std::array<const char *, 7> weekdayInitials = {"ش", "ی", "د", "س", "چ", "پ", "ج"};

// The weekly holiday.
inline constexpr int kFridayIndex = 6;

// Throws std::out_of_range for a year outside the calendar.
bool isJalaliLeapYear(int year);
// 31 for months 1–6, 30 for 7–11, 30 or 29 for month 12; throws for a bad year or month.
int daysInJalaliMonth(int year, int month);
// Weekday index of day 1 of the month.
int firstWeekdayOfMonth(int year, int month);
// Day 1 of the month n months after the date's month (n may be negative).
JalaliDate shiftMonth(const JalaliDate &date, int n);
// Today's date in local time.
JalaliDate jalaliToday();

// The moment's local date at hour:minute:second, keeping the moment's milliseconds.
qint64 dateWithDay(qint64 millis, int hour, int minute, int second);

// "05" for 5, "10" for 10.
QString padTwoDigits(int value);

// Largest magnitude of a moment the date-time type accepts.
inline constexpr qint64 kMaxMomentMillis = 8'640'000'000'000'000;

// "1403/05/06", or "1403/05/06  09:05" with the local time; empty for an absent moment.
// A moment the calendar cannot show (beyond ±8.64e15 ms or outside the computable years) also
// gives the empty text, so a broken stored value never takes a list down.
QString jalaliDateText(std::optional<qint64> millis, bool withTime = false);
// The Jalali year of the local date at the moment; throws std::out_of_range outside the calendar.
int jalaliFromTimestamp(qint64 millis);
// Local midnight at the start of 1 Farvardin of the year; throws std::out_of_range for a year
// outside the calendar.
qint64 jalaliYearStartMillis(int year);
// Local midnight at the start of a day written year/month/day ("1402/07/15", "1402/7/15"; parts
// after the third are ignored); -1 for any text that is not such a date. Never throws.
qint64 parseJalaliDateText(const QString &text);

// Month name, three blanks, four-digit year.
QString monthTitleText(const JalaliDate &date);
// "1403/05".
QString yearMonthText(const JalaliDate &date);
// Weekday name, day without leading zero, month name, four-digit year, one blank apart.
QString dateSemanticsLabel(const JalaliDate &date);

// 1 Saturday … 7 Friday, from the Julian day number.
int jalaliWeekday(const JalaliDate &date);
// "شنبه" … "جمعه".
QString persianWeekdayName(const JalaliDate &date);
// Weekday name, ", ", month, a blank, day, ", ", year; Western digits, no leading zeros.
QString jalaliFullDateText(const JalaliDate &date);

}  // namespace kelvaro
