// The calendar helper against known dates, the leap rule and the texts the screens show.

#include <gtest/gtest.h>

#include <QCalendar>
#include <QDateTime>
#include <QTime>
#include <ctime>
#include <stdexcept>

#include "common/jalali.h"

using kelvaro::JalaliDate;

namespace {

struct Known {
    int gy, gm, gd;
    int jy, jm, jd;
    int weekday;  // 0 Saturday … 6 Friday
};

// Dates whose Jalali form is fixed by the civil calendar, including both sides of the
// year ends of the leap years 1399 and 1403.
const Known kKnown[] = {
    {1970, 1, 1, 1348, 10, 11, 5},  {1979, 2, 11, 1357, 11, 22, 1}, {1981, 8, 17, 1360, 5, 26, 2},
    {2013, 1, 10, 1391, 10, 21, 5}, {2014, 8, 4, 1393, 5, 13, 2},   {2021, 3, 20, 1399, 12, 30, 0},
    {2021, 3, 21, 1400, 1, 1, 1},   {2024, 3, 20, 1403, 1, 1, 4},   {2024, 7, 27, 1403, 5, 6, 0},
    {2025, 3, 20, 1403, 12, 30, 5}, {2025, 3, 21, 1404, 1, 1, 6},   {2026, 12, 30, 1405, 10, 9, 4},
    {2030, 3, 20, 1408, 12, 30, 4}, {2030, 3, 21, 1409, 1, 1, 5},
};

}  // namespace

TEST(JalaliConversion, KnownDatesBothWays) {
    for (const Known &k : kKnown) {
        SCOPED_TRACE(QString("%1-%2-%3").arg(k.gy).arg(k.gm).arg(k.gd).toStdString());
        const JalaliDate j = JalaliDate::fromGregorian(QDate(k.gy, k.gm, k.gd));
        EXPECT_EQ(j.year(), k.jy);
        EXPECT_EQ(j.month(), k.jm);
        EXPECT_EQ(j.day(), k.jd);
        EXPECT_EQ(JalaliDate(k.jy, k.jm, k.jd).toGregorian(), QDate(k.gy, k.gm, k.gd));
        EXPECT_EQ(j.weekday(), k.weekday);
    }
}

TEST(JalaliConversion, LeapYearsFollowTheBreakTable) {
    // Leap years of 1370–1420: mostly four apart, five apart where the cycle says so.
    const int leaps[] = {1370, 1375, 1379, 1383, 1387, 1391, 1395, 1399, 1403, 1408, 1412, 1416, 1420};
    for (int y = 1370; y <= 1420; ++y) {
        const bool expected = std::find(std::begin(leaps), std::end(leaps), y) != std::end(leaps);
        EXPECT_EQ(kelvaro::isJalaliLeapYear(y), expected) << y;
        EXPECT_EQ(kelvaro::daysInJalaliMonth(y, 12), expected ? 30 : 29) << y;
        EXPECT_EQ(JalaliDate::isValid(y, 12, 30), expected) << y;
    }
}

TEST(JalaliConversion, EveryDayOfTheComputableRangeIsOneDayAfterTheLast) {
    // Walks the whole table from its first to its last day: the Julian day numbers must run
    // without a gap or a repeat, each year must be 365 or 366 days, and every day must convert
    // back to itself.
    qint64 expected = JalaliDate(JalaliDate::kMinYear, 1, 1).julianDay();
    for (int y = JalaliDate::kMinYear; y <= JalaliDate::kMaxYear; ++y) {
        const qint64 yearStart = expected;
        for (int m = 1; m <= 12; ++m) {
            const int length = kelvaro::daysInJalaliMonth(y, m);
            for (int d = 1; d <= length; ++d) {
                const JalaliDate date(y, m, d);
                ASSERT_EQ(date.julianDay(), expected) << date.formatted().toStdString();
                ASSERT_EQ(JalaliDate::fromJulianDay(expected), date) << date.formatted().toStdString();
                ++expected;
            }
        }
        ASSERT_EQ(expected - yearStart, kelvaro::isJalaliLeapYear(y) ? 366 : 365) << y;
    }
}

TEST(JalaliConversion, AgreesWithQtsCalendarWhereTheSimpleCycleHolds) {
    // Qt's Jalali calendar is the plain 33-year cycle; it matches the break table from 1277 to
    // 1435 and parts from it in 1436/1437, where the table puts the leap year one earlier.
    const QCalendar qt(QCalendar::System::Jalali);
    for (qint64 jd = JalaliDate(1277, 1, 1).julianDay(); jd < JalaliDate(1436, 1, 1).julianDay(); ++jd) {
        const QCalendar::YearMonthDay parts = qt.partsFromDate(QDate::fromJulianDay(jd));
        const JalaliDate ours = JalaliDate::fromJulianDay(jd);
        ASSERT_EQ(ours.year(), parts.year) << jd;
        ASSERT_EQ(ours.month(), parts.month) << jd;
        ASSERT_EQ(ours.day(), parts.day) << jd;
    }
    EXPECT_TRUE(kelvaro::isJalaliLeapYear(1436));
    EXPECT_FALSE(kelvaro::isJalaliLeapYear(1437));
    EXPECT_TRUE(qt.isLeapYear(1437));
}

TEST(JalaliConversion, WeekdayMatchesTheGregorianWeek) {
    // Qt numbers Monday 1 … Sunday 7; Saturday is 6 there and 0 here.
    for (qint64 jd = JalaliDate(1300, 1, 1).julianDay(); jd < JalaliDate(1500, 1, 1).julianDay(); jd += 13) {
        const QDate g = QDate::fromJulianDay(jd);
        EXPECT_EQ(JalaliDate::fromJulianDay(jd).weekday(),
                  g.dayOfWeek() % 7 == 6 ? 0 : (g.dayOfWeek() + 1) % 7)
            << g.toString(Qt::ISODate).toStdString();
    }
}

TEST(JalaliConversion, RefusesWhatTheCalendarCannotHold) {
    EXPECT_NO_THROW(JalaliDate(-61, 1, 1));
    EXPECT_NO_THROW(JalaliDate(3177, 12, kelvaro::daysInJalaliMonth(3177, 12)));
    EXPECT_THROW(JalaliDate(-62, 12, 1), std::out_of_range);
    EXPECT_THROW(JalaliDate(3178, 1, 1), std::out_of_range);
    EXPECT_THROW(JalaliDate(1403, 13, 1), std::out_of_range);
    EXPECT_THROW(JalaliDate(1403, 0, 1), std::out_of_range);
    EXPECT_THROW(JalaliDate(1403, 7, 31), std::out_of_range);
    EXPECT_THROW(JalaliDate(1402, 12, 30), std::out_of_range);
    EXPECT_THROW(JalaliDate(1403, 1, 0), std::out_of_range);
    EXPECT_FALSE(JalaliDate::tryMake(1404, 12, 30).has_value());
    EXPECT_EQ(JalaliDate::tryMake(1403, 12, 30), JalaliDate(1403, 12, 30));
    EXPECT_THROW(kelvaro::daysInJalaliMonth(1403, 13), std::out_of_range);
    EXPECT_THROW(kelvaro::isJalaliLeapYear(5000), std::out_of_range);

    // One day before the first and one after the last day of the table.
    EXPECT_THROW(JalaliDate::fromJulianDay(JalaliDate(-61, 1, 1).julianDay() - 1), std::out_of_range);
    EXPECT_THROW(
        JalaliDate::fromJulianDay(JalaliDate(3177, 12, kelvaro::daysInJalaliMonth(3177, 12)).julianDay() + 1),
        std::out_of_range);
}

TEST(JalaliConversion, MillisecondsGoThroughLocalTime) {
    const JalaliDate d(1403, 5, 6);
    const qint64 midnight = d.localMidnightMillis();
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(midnight).date(), QDate(2024, 7, 27));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(midnight).time(), QTime(0, 0));
    EXPECT_EQ(JalaliDate::fromMillis(midnight), d);
    EXPECT_EQ(JalaliDate::fromMillis(midnight - 1), JalaliDate(1403, 5, 5));
    EXPECT_EQ(JalaliDate::fromMillis(midnight + 86'400'000 - 1), d);
    EXPECT_THROW(JalaliDate::fromMillis(kelvaro::kMaxMomentMillis + 1), std::out_of_range);
}

TEST(JalaliConversion, MidnightThatTheClockSkips) {
    // Tehran moved its clocks from 00:00 to 01:00 on 2 Farvardin 1401 (22 March 2022): that day
    // starts at 01:00, and its moment must still read as that day.
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Asia/Tehran");
    tzset();
    const JalaliDate day(1401, 1, 2);
    const qint64 start = day.localMidnightMillis();
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(start).time(), QTime(1, 0));
    EXPECT_EQ(JalaliDate::fromMillis(start), day);
    EXPECT_EQ(JalaliDate::fromMillis(start - 1), JalaliDate(1401, 1, 1));
    EXPECT_EQ(kelvaro::jalaliDateText(start, true), "1401/01/02  01:00");
    if (hadTz) {
        qputenv("TZ", oldTz);
    } else {
        qunsetenv("TZ");
    }
    tzset();
}

TEST(JalaliDates, MonthLengthsAndFirstWeekdays) {
    struct Row {
        int y, m, length, first;
    };
    const Row rows[] = {
        {1403, 1, 31, 4},                     // starts on Wednesday 20 March 2024
        {1403, 6, 31, 5},                     // Shahrivar
        {1403, 7, 30, 1},                     // Mehr, starts on Sunday 22 September 2024
        {1403, 12, 30, 4},                    // Esfand of a leap year
        {1404, 12, 29, 6},                    // starts on Friday 20 February 2026
        {1402, 12, 29, 3}, {1404, 6, 31, 0},  // starts on Saturday 23 August 2025
    };
    for (const Row &r : rows) {
        EXPECT_EQ(kelvaro::daysInJalaliMonth(r.y, r.m), r.length) << r.y << "/" << r.m;
        EXPECT_EQ(kelvaro::firstWeekdayOfMonth(r.y, r.m), r.first) << r.y << "/" << r.m;
    }
}

TEST(JalaliDates, ShiftMonth) {
    struct Row {
        JalaliDate from;
        int n;
        JalaliDate to;
    };
    const Row rows[] = {
        {JalaliDate(1402, 12, 15), 1, JalaliDate(1403, 1, 1)},
        {JalaliDate(1403, 1, 20), -1, JalaliDate(1402, 12, 1)},
        {JalaliDate(1403, 5, 6), 0, JalaliDate(1403, 5, 1)},
        {JalaliDate(1403, 5, 6), 12, JalaliDate(1404, 5, 1)},
        {JalaliDate(1403, 5, 6), -17, JalaliDate(1401, 12, 1)},
        {JalaliDate(1370, 8, 1), 460, JalaliDate(1408, 12, 1)},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(kelvaro::shiftMonth(r.from, r.n), r.to) << r.from.formatted().toStdString() << " " << r.n;
    }
}

TEST(JalaliTexts, PadAndShortForms) {
    EXPECT_EQ(kelvaro::padTwoDigits(0), "00");
    EXPECT_EQ(kelvaro::padTwoDigits(9), "09");
    EXPECT_EQ(kelvaro::padTwoDigits(10), "10");
    EXPECT_EQ(kelvaro::padTwoDigits(123), "123");
    EXPECT_EQ(JalaliDate(1403, 5, 6).formatted(), "1403/05/06");
    EXPECT_EQ(JalaliDate(999, 1, 2).formatted(), "0999/01/02");
    EXPECT_EQ(kelvaro::yearMonthText(JalaliDate(1403, 5, 6)), "1403/05");
    EXPECT_EQ(kelvaro::monthTitleText(JalaliDate(1403, 5)), QString::fromUtf8("مرداد   1403"));
    EXPECT_EQ(kelvaro::dateSemanticsLabel(JalaliDate(1403, 5, 6)), QString::fromUtf8("شنبه 6 مرداد 1403"));
    EXPECT_EQ(kelvaro::dateSemanticsLabel(JalaliDate(1403, 12, 30)),
              QString::fromUtf8("پنج شنبه 30 اسفند 1403"));
    EXPECT_EQ(kelvaro::dateSemanticsLabel(JalaliDate(1403, 1, 1)),
              QString::fromUtf8("چهار شنبه 1 فروردین 1403"));
}

TEST(JalaliTexts, DateTextOfStoredMoments) {
    const auto local = [](int y, int m, int d, int hh, int mm) {
        return QDateTime(QDate(y, m, d), QTime(hh, mm)).toMSecsSinceEpoch();
    };
    EXPECT_EQ(kelvaro::jalaliDateText(std::nullopt), "");
    EXPECT_EQ(kelvaro::jalaliDateText(std::nullopt, true), "");
    EXPECT_EQ(kelvaro::jalaliDateText(local(2024, 7, 27, 9, 5)), "1403/05/06");
    EXPECT_EQ(kelvaro::jalaliDateText(local(2024, 7, 27, 9, 5), true), "1403/05/06  09:05");
    EXPECT_EQ(kelvaro::jalaliDateText(local(2024, 7, 27, 0, 0), true), "1403/05/06  00:00");
    EXPECT_EQ(kelvaro::jalaliDateText(local(2024, 7, 27, 23, 59), true), "1403/05/06  23:59");
    EXPECT_EQ(kelvaro::jalaliDateText(local(2025, 3, 20, 12, 0)), "1403/12/30");
    EXPECT_EQ(kelvaro::jalaliDateText(JalaliDate(1403, 5, 6).localMidnightMillis(), true),
              "1403/05/06  00:00");
    // Beyond what the calendar can show: empty, never a crash.
    EXPECT_EQ(kelvaro::jalaliDateText(kelvaro::kMaxMomentMillis), "");
    EXPECT_EQ(kelvaro::jalaliDateText(kelvaro::kMaxMomentMillis + 1), "");
    EXPECT_EQ(kelvaro::jalaliDateText(-kelvaro::kMaxMomentMillis - 1), "");
}

TEST(JalaliTexts, NameTables) {
    EXPECT_STREQ(kelvaro::jalaliMonthNames[1], "فروردین");
    EXPECT_STREQ(kelvaro::jalaliMonthNames[12], "اسفند");
    EXPECT_STREQ(kelvaro::jalaliWeekdayNames[0], "شنبه");
    EXPECT_STREQ(kelvaro::jalaliWeekdayNames[1], "یک شنبه");
    EXPECT_STREQ(kelvaro::jalaliWeekdayNames[6], "جمعه");
    EXPECT_STREQ(kelvaro::weekdayInitials[4], "چ");
}

namespace {

// Runs the body with the process's local time zone set to the zone.
template <class Body>
void inZone(const char *zone, Body body) {
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    tzset();
    body();
    if (hadTz) {
        qputenv("TZ", oldTz);
    } else {
        qunsetenv("TZ");
    }
    tzset();
}

// The start of the Gregorian day in local time, as Qt computes it on its own.
qint64 localStart(int y, int m, int d) {
    return QDate(y, m, d).startOfDay().toMSecsSinceEpoch();
}

const char *const kZones[] = {"Asia/Tehran", "America/Sao_Paulo"};

}  // namespace

TEST(JalaliTextConversion, DateTextsInZonesWithSummerTime) {
    struct Row {
        const char *text;
        int gy, gm, gd;
    };
    // Leap years 1399 and 1403 end on day 30 of Esfand; 1401/01/02 in Tehran and 1397/08/13 in
    // São Paulo began at 01:00 (the clocks skipped midnight); 1340 lies before the epoch.
    const Row rows[] = {
        {"1402/07/15", 2023, 10, 7},   {"1402/7/15", 2023, 10, 7},    {"1402/01/01", 2023, 3, 21},
        {"1402/1/1", 2023, 3, 21},     {"۱۴۰۲/۰۱/۰۱", 2023, 3, 21},   {"1402/01/01/09:30", 2023, 3, 21},
        {"1399/12/30", 2021, 3, 20},   {"1400/01/01", 2021, 3, 21},   {"1403/12/30", 2025, 3, 20},
        {"1404/12/29", 2026, 3, 20},   {"1401/01/02", 2022, 3, 22},   {"1397/08/13", 2018, 11, 4},
        {"1348/10/11", 1970, 1, 1},    {"1340/01/01", 1961, 3, 21},   {"1370/08/01", 1991, 10, 23},
        {"1408/12/01", 2030, 2, 19},   {" 1402 / 07 / 15 ", 2023, 10, 7},
    };
    for (const char *zone : kZones) {
        inZone(zone, [&] {
            for (const Row &r : rows) {
                const qint64 millis = kelvaro::parseJalaliDateText(QString::fromUtf8(r.text));
                EXPECT_EQ(millis, localStart(r.gy, r.gm, r.gd)) << zone << " " << r.text;
                EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(millis).date(), QDate(r.gy, r.gm, r.gd))
                    << zone << " " << r.text;
            }
            // The clock skipped midnight on these days: the day starts at the first valid instant.
            if (QByteArray(zone) == "Asia/Tehran") {
                EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(kelvaro::parseJalaliDateText("1401/01/02")).time(),
                          QTime(1, 0));
            } else {
                EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(kelvaro::parseJalaliDateText("1397/08/13")).time(),
                          QTime(1, 0));
            }
        });
    }
}

TEST(JalaliTextConversion, AnythingElseGivesMinusOne) {
    const char *const bad[] = {
        "1402/13/01", "1402-01-01", "abcd",       "1402/01",    "",           "1402/00/10", "1402/01/32",
        "1402/07/31", "1402/12/30", "1401/12/30", "1402/ab/01", "1402//01",   "/01/01",     "99999/01/01",
        "-100/01/01", "1402/01/1.5", "1402/+-1/01", "1402/01/0",  "3178/01/01",
    };
    for (const char *text : bad) {
        EXPECT_EQ(kelvaro::parseJalaliDateText(QString::fromUtf8(text)), -1) << text;
    }
}

TEST(JalaliTextConversion, YearStartsAndYearsOfMoments) {
    for (const char *zone : kZones) {
        inZone(zone, [&] {
            struct Row {
                int year, gy, gm, gd;
            };
            const Row rows[] = {{1370, 1991, 3, 21}, {1399, 2020, 3, 20}, {1400, 2021, 3, 21},
                                {1403, 2024, 3, 20}, {1404, 2025, 3, 21}, {1408, 2029, 3, 20},
                                {1340, 1961, 3, 21}};
            for (const Row &r : rows) {
                const qint64 start = kelvaro::jalaliYearStartMillis(r.year);
                EXPECT_EQ(start, localStart(r.gy, r.gm, r.gd)) << zone << " " << r.year;
                EXPECT_EQ(start, kelvaro::parseJalaliDateText(QStringLiteral("%1/01/01").arg(r.year)));
                EXPECT_EQ(kelvaro::jalaliFromTimestamp(start), r.year) << zone;
                EXPECT_EQ(kelvaro::jalaliFromTimestamp(start - 1), r.year - 1) << zone;
            }
            // The last instant of a leap year's day 30 of Esfand still belongs to that year.
            EXPECT_EQ(kelvaro::jalaliFromTimestamp(localStart(2025, 3, 21) - 1), 1403);
            EXPECT_EQ(kelvaro::jalaliFromTimestamp(localStart(2025, 3, 21)), 1404);
        });
    }
    EXPECT_THROW(kelvaro::jalaliYearStartMillis(JalaliDate::kMaxYear + 1), std::out_of_range);
    EXPECT_THROW(kelvaro::jalaliFromTimestamp(kelvaro::kMaxMomentMillis + 1), std::out_of_range);
}
