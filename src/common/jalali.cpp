/*
 * Converts between Jalali dates, Gregorian dates and millisecond moments, and writes and reads
 * Jalali dates as text. The conversions meet in the Julian day: yearInfo finds the March day on
 * which a Jalali year begins, and days are counted from there in both directions. Moments are read
 * in the local time zone, so one millisecond value can give different dates in different zones.
 * Dates outside the calendar throw std::out_of_range, except where a function reports them by an
 * empty optional, empty text or -1.
 */
#include "common/jalali.h"

#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <stdexcept>
#include <string>

#include "common/digits.h"

namespace kelvaro {
namespace {

// Borkowski's break years: the leap pattern restarts at each of these.
constexpr std::array<int, 20> kBreaks = {-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                                         1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};

struct YearInfo {
    int leap;       // years since the last leap year; 0 for a leap year
    int gregorian;  // the Gregorian year in which the Jalali year begins
    int marchDay;   // the day of March of 1 Farvardin
};

[[noreturn]] void outOfRange(const char *what, int value) {
    throw std::out_of_range(std::string("Jalali ") + what + " out of range: " + std::to_string(value));
}

// Truncating division and remainder, as the published arithmetic uses them.
constexpr int tdiv(int a, int b) {
    return a / b;
}
constexpr int tmod(int a, int b) {
    return a % b;
}

// Counts the leap days of both calendars up to the year; their difference moves 1 Farvardin around
// 20 March. For 1403 the spans before 1210 bring leapJ to 294, and the 193 years after it add 47,
// making 341; leapG for 2024 is also 341, so the year begins on 20 March. The leap count is (194 %
// 33 - 1) % 4 = 0, a leap year.
YearInfo yearInfo(int jy) {
    if (jy < kBreaks.front() || jy >= kBreaks.back()) {
        outOfRange("year", jy);
    }
    const int gy = jy + 621;
    int leapJ = -14;
    int jp = kBreaks.front();
    int jump = 0;
    for (std::size_t i = 1; i < kBreaks.size(); ++i) {
        const int jm = kBreaks[i];
        jump = jm - jp;
        if (jy < jm) {
            break;
        }
        leapJ += tdiv(jump, 33) * 8 + tdiv(tmod(jump, 33), 4);
        jp = jm;
    }
    int n = jy - jp;
    leapJ += tdiv(n, 33) * 8 + tdiv(tmod(n, 33) + 3, 4);
    // Applies four years before the end of a span such as 1111 to 1181, whose 70 years leave 4
    // over 33. Without the extra day, 1177 would begin a day early.
    if (tmod(jump, 33) == 4 && jump - n == 4) {
        leapJ += 1;
    }
    const int leapG = tdiv(gy, 4) - tdiv((tdiv(gy, 100) + 1) * 3, 4) - 150;
    const int march = 20 + leapJ - leapG;
    // Near the end of a span the leap count must lead up to the next break. 1209 has n = 28, which
    // would make it a leap year right before the leap year 1210; here n becomes 32, and the count
    // 4.
    if (jump - n < 6) {
        n = n - jump + tdiv(jump + 4, 33) * 33;
    }
    int leap = tmod(tmod(n + 1, 33) - 1, 4);
    // When n + 1 is a multiple of 33 the remainder is -1, which stands for a fourth year without a
    // leap day: 1407 gets 4, and 1408 is the next leap year.
    if (leap == -1) {
        leap = 4;
    }
    return {leap, gy, march};
}

qint64 farvardinFirstJulianDay(const YearInfo &info) {
    return QDate(info.gregorian, 3, info.marchDay).toJulianDay();
}

// The year is looked at only for month 12, so callers check its range themselves before asking
// about the other months.
int monthLengthOf(int year, int month) {
    if (month < 1 || month > 12) {
        outOfRange("month", month);
    }
    if (month <= 6) {
        return 31;
    }
    if (month <= 11) {
        return 30;
    }
    return isJalaliLeapYear(year) ? 30 : 29;
}

}  // namespace

bool JalaliDate::isValid(int year, int month, int day) {
    // These checks come first because monthLengthOf throws on a bad month, and this function must
    // answer false instead.
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1) {
        return false;
    }
    return day <= monthLengthOf(year, month);
}

JalaliDate::JalaliDate(int year, int month, int day) : year_(year), month_(month), day_(day) {
    if (year < kMinYear || year > kMaxYear) {
        outOfRange("year", year);
    }
    if (month < 1 || month > 12) {
        outOfRange("month", month);
    }
    if (day < 1 || day > monthLengthOf(year, month)) {
        outOfRange("day", day);
    }
}

std::optional<JalaliDate> JalaliDate::tryMake(int year, int month, int day) {
    if (!isValid(year, month, day)) {
        return std::nullopt;
    }
    return JalaliDate(year, month, day);
}

JalaliDate JalaliDate::fromJulianDay(qint64 julianDay) {
    const QDate gregorian = QDate::fromJulianDay(julianDay);
    if (!gregorian.isValid()) {
        throw std::out_of_range("Jalali date out of range: julian day " + std::to_string(julianDay));
    }
    // The Jalali year that begins in this Gregorian year; days before its 1 Farvardin belong to
    // the one before.
    int jy = gregorian.year() - 621;
    if (jy == kMaxYear + 1) {
        // The winter of the last year lies in a Gregorian year whose own Jalali year has no table.
        const qint64 k = julianDay - farvardinFirstJulianDay(yearInfo(kMaxYear));
        if (k <= 185) {
            return JalaliDate(kMaxYear, 1 + int(k / 31), int(k % 31) + 1);
        }
        // A day past the end of the last year comes out as a month above 12 or a day 30 too many,
        // which the constructor rejects.
        return JalaliDate(kMaxYear, 7 + int((k - 186) / 30), int((k - 186) % 30) + 1);
    }
    if (jy < kMinYear || jy > kMaxYear) {
        outOfRange("year", jy);
    }
    const YearInfo info = yearInfo(jy);
    qint64 k = julianDay - farvardinFirstJulianDay(info);
    if (k >= 0) {
        if (k <= 185) {
            return JalaliDate(jy, 1 + int(k / 31), int(k % 31) + 1);
        }
        k -= 186;
    } else {
        // Before 1 Farvardin: the last months of the previous year.
        jy -= 1;
        // Counts from 1 Mehr of the previous year, whose second half has 179 days, or 180 when
        // that year was leap (leap is 1 here). 1 January 2024 lies 79 days before 1 Farvardin
        // 1403, so k becomes 100 and the date 1402/10/11.
        k += 179;
        if (info.leap == 1) {
            k += 1;
        }
    }
    return JalaliDate(jy, 7 + int(k / 30), int(k % 30) + 1);
}

JalaliDate JalaliDate::fromGregorian(const QDate &date) {
    if (!date.isValid()) {
        throw std::out_of_range("Jalali date of an invalid Gregorian date");
    }
    return fromJulianDay(date.toJulianDay());
}

JalaliDate JalaliDate::fromMillis(qint64 millis) {
    if (millis > kMaxMomentMillis || millis < -kMaxMomentMillis) {
        throw std::out_of_range("moment out of range: " + std::to_string(millis));
    }
    return fromGregorian(QDateTime::fromMSecsSinceEpoch(millis).date());
}

// Counts every earlier month as 31 days, then takes one off for each 30-day month already passed.
// For month 12 that is 341 - 5 = 336 days, the same as 6 × 31 + 5 × 30.
qint64 JalaliDate::julianDay() const {
    const qint64 first = farvardinFirstJulianDay(yearInfo(year_));
    return first + (month_ - 1) * 31 - (month_ / 7) * (month_ - 7) + day_ - 1;
}

QDate JalaliDate::toGregorian() const {
    return QDate::fromJulianDay(julianDay());
}

// startOfDay gives the first moment that exists, which is later than 00:00 where a clock change
// skips midnight.
qint64 JalaliDate::localMidnightMillis() const {
    return toGregorian().startOfDay().toMSecsSinceEpoch();
}

// 0 is Saturday: 1 January 2000, a Saturday, has Julian day 2451545, and adding 2 makes it
// divisible by 7. A negative remainder is lifted back into 0 to 6.
int JalaliDate::weekday() const {
    const qint64 r = (julianDay() + 2) % 7;
    return int(r < 0 ? r + 7 : r);
}

bool JalaliDate::isLeapYear() const {
    return isJalaliLeapYear(year_);
}

int JalaliDate::monthLength() const {
    return monthLengthOf(year_, month_);
}

QString JalaliDate::formatted() const {
    return QStringLiteral("%1/%2/%3")
        .arg(year_, 4, 10, QLatin1Char('0'))
        .arg(month_, 2, 10, QLatin1Char('0'))
        .arg(day_, 2, 10, QLatin1Char('0'));
}

bool isJalaliLeapYear(int year) {
    return yearInfo(year).leap == 0;
}

int daysInJalaliMonth(int year, int month) {
    if (year < JalaliDate::kMinYear || year > JalaliDate::kMaxYear) {
        outOfRange("year", year);
    }
    return monthLengthOf(year, month);
}

int firstWeekdayOfMonth(int year, int month) {
    return JalaliDate(year, month, 1).weekday();
}

// The day is dropped, so a short month cannot make the result invalid. Month 2 shifted by -3 gives
// k = -2 and m = 10, that is month 11 of the previous year.
JalaliDate shiftMonth(const JalaliDate &date, int n) {
    if (n == 0) {
        return date.firstOfMonth();
    }
    const int k = (date.month() - 1) + n;
    const int m = ((k % 12) + 12) % 12;
    return JalaliDate(date.year() + (k - m) / 12, m + 1, 1);
}

JalaliDate jalaliToday() {
    return JalaliDate::fromGregorian(QDate::currentDate());
}

// The local date and the milliseconds of the moment are kept; only hour, minute and second are
// replaced.
qint64 dateWithDay(qint64 millis, int hour, int minute, int second) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis).toLocalTime();
    const QTime time(hour, minute, second, local.time().msec());
    return QDateTime(local.date(), time, Qt::LocalTime).toMSecsSinceEpoch();
}

QString padTwoDigits(int value) {
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

QString jalaliDateText(std::optional<qint64> millis, bool withTime) {
    if (!millis) {
        return {};
    }
    if (*millis > kMaxMomentMillis || *millis < -kMaxMomentMillis) {
        qWarning("jalaliDateText: moment %lld out of range", static_cast<long long>(*millis));
        return {};
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(*millis);
    std::optional<JalaliDate> date;
    // A day outside the calendar ends in a warning and empty text here, not in an exception for
    // the caller.
    try {
        date = JalaliDate::fromGregorian(local.date());
    } catch (const std::out_of_range &) {
    }
    if (!date || date->year() < 0 || date->year() > 9999) {
        qWarning("jalaliDateText: moment %lld outside the calendar", static_cast<long long>(*millis));
        return {};
    }
    QString text = date->formatted();
    if (withTime) {
        const QTime time = local.time();
        text +=
            QStringLiteral("  ") + padTwoDigits(time.hour()) + QLatin1Char(':') + padTwoDigits(time.minute());
    }
    return text;
}

int jalaliFromTimestamp(qint64 millis) {
    return JalaliDate::fromMillis(millis).year();
}

qint64 jalaliYearStartMillis(int year) {
    return JalaliDate(year, 1, 1).localMidnightMillis();
}

// Parts after the third are ignored. The failure value -1 cannot be mistaken for a date, since a
// local midnight falls on a whole second.
qint64 parseJalaliDateText(const QString &text) {
    const QStringList parts = toAsciiDigits(text).split(QLatin1Char('/'));
    if (parts.size() < 3) {
        return -1;
    }
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok, 10);
        if (!ok) {
            return -1;
        }
    }
    const std::optional<JalaliDate> date = JalaliDate::tryMake(numbers[0], numbers[1], numbers[2]);
    if (!date) {
        return -1;
    }
    return date->localMidnightMillis();
}

// Month names are indexed by the month itself, 1 to 12, while weekday names are indexed from 0.
QString monthTitleText(const JalaliDate &date) {
    return QString::fromUtf8(jalaliMonthNames[date.month()]) + QStringLiteral("   ") +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString yearMonthText(const JalaliDate &date) {
    return QStringLiteral("%1/%2").arg(date.year(), 4, 10, QLatin1Char('0')).arg(padTwoDigits(date.month()));
}

QString dateSemanticsLabel(const JalaliDate &date) {
    return QString::fromUtf8(jalaliWeekdayNames[date.weekday()]) + QLatin1Char(' ') +
           QString::number(date.day()) + QLatin1Char(' ') +
           QString::fromUtf8(jalaliMonthNames[date.month()]) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

// One more than weekday(), so Saturday is 1 and Friday 7; persianWeekdayName takes the one off
// again.
int jalaliWeekday(const JalaliDate &date) {
    const qint64 r = (date.julianDay() + 2) % 7;
    return int(r < 0 ? r + 7 : r) + 1;
}

QString persianWeekdayName(const JalaliDate &date) {
    return QString::fromUtf8(jalaliWeekdayNames[std::size_t(jalaliWeekday(date) - 1)]);
}

QString jalaliFullDateText(const JalaliDate &date) {
    return persianWeekdayName(date) + QStringLiteral(", ") + QString::number(date.month()) + QLatin1Char(' ') +
           QString::number(date.day()) + QStringLiteral(", ") + QString::number(date.year());
}

}  // namespace kelvaro
