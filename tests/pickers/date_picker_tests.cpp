// The date picker and its parts, offscreen and right to left, driven with QTest clicks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QPointer>
#include <limits>
#include <memory>

#include "../widgets/kit_fixture.h"
#include "common/widgets/icons.h"
#include "common/widgets/search_dialog.h"

#include "common/pickers/date_picker_sheet.h"
#include "common/pickers/jalali_date_picker.h"
#include "common/pickers/jalali_day_grid.h"
#include "common/pickers/year_grid.h"

using kelvaro::JalaliDate;
using namespace kelvaro::pickers;

namespace {

// Drives the calendar from its smallest parts up to the dialog: the day grid, the year grid, the
// picker that swaps between them, and the sheet that returns a moment in milliseconds. The grids
// and the picker are built directly with a fixed range and a fixed today, while the sheet tests
// open a real dialog over a host window and collect its answers. Clicks go to real cells, and
// signal spies or callbacks record what comes out. Page turns are animated, so a slide has to
// finish before the new month is checked.
const JalaliDate kMin(1370, 8, 1);
// The range starts and ends inside a year. 1370 offers months 8 to 12, and the last month,
// 1408/12, offers its first day alone, which lets the tests reach both ends of the pager and of a
// month.
const JalaliDate kMax(1408, 12, 1);
// Handed to the widgets as their today, so the expected looks and titles do not depend on the
// clock. It is a Saturday, 27 July 2024.
const JalaliDate kToday(1403, 5, 6);

// The direction belongs to the whole application and is set before each test body builds its
// widgets, since the column positions and the paging direction depend on it. The aliases below
// give three suites their own names over this one class.
class RightToLeft : public ::testing::Test {
protected:
    void SetUp() override { QApplication::setLayoutDirection(Qt::RightToLeft); }
};

// Takes the widget over and hands the same object back once its window is exposed, so that
// geometry and clicks work on a laid-out widget. The check is an EXPECT because a fatal gtest
// assertion cannot be used in a function that returns a value.
template <class W>
std::unique_ptr<W> shown(std::unique_ptr<W> widget, QSize size = {550, 385}) {
    widget->resize(size);
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    return widget;
}

// A day outside the month has no cell, so the pointer is checked before the click. A failed ASSERT
// leaves this helper but not the test that called it.
void clickDay(JalaliDayGrid *grid, int day) {
    ASSERT_NE(grid->cellForDay(day), nullptr);
    QTest::mouseClick(grid->cellForDay(day), Qt::LeftButton);
}

// qWaitFor runs the event loop, which the animation needs in order to advance; a plain sleep would
// leave it where it is. Five seconds is the limit, not the usual wait.
void finishSlide(MonthPager *pager) {
    ASSERT_TRUE(QTest::qWaitFor([pager] { return !pager->animating(); }, 5000));
}

}  // namespace

using DayGridTest = RightToLeft;
using YearGridTest = RightToLeft;
using DatePickerTest = RightToLeft;

// The week starts on Saturday, so the number of empty cells is the first day's distance from
// Saturday. 1403/07/01 is a Sunday and gives 1, 1403/01/01 is a Wednesday and gives 4, and
// 1404/12/01 is a Friday and gives 6. Month 12 appears twice because it has 30 days in the leap
// year 1403 and 29 in 1404.
TEST_F(DayGridTest, MonthLengthsAndLeadingCells) {
    struct Row {
        int y, m, days, empty;
    };
    const Row rows[] = {
        {1403, 1, 31, 4}, {1403, 12, 30, 4}, {1404, 12, 29, 6}, {1403, 7, 30, 1}, {1403, 6, 31, 5}};
    for (const Row &r : rows) {
        // The arguments are the shown month, the selected day, today, and the first and last day
        // allowed.
        JalaliDayGrid grid(JalaliDate(r.y, r.m), kToday, kToday, kMin, kMax);
        EXPECT_EQ(grid.dayCount(), r.days) << r.y << "/" << r.m;
        EXPECT_EQ(grid.leadingEmptyCells(), r.empty) << r.y << "/" << r.m;
        // Asking for the day after the month's end gives null, not a cell of the next month: day
        // 30 of 1404/12, for example.
        EXPECT_EQ(grid.cellForDay(r.days + 1), nullptr);
    }
}

TEST_F(DayGridTest, SaturdayIsTheRightmostColumn) {
    // Farvardin 1403 opens on a Wednesday: four empty cells, then days 1–3 end the first row
    // on its left, and day 4, a Saturday, opens the second row on the right.
    auto grid =
        shown(std::make_unique<JalaliDayGrid>(JalaliDate(1403, 1), kToday, kToday, kMin, kMax), {366, 270});
    const QRect d1 = grid->cellForDay(1)->geometry();
    const QRect d3 = grid->cellForDay(3)->geometry();
    const QRect d4 = grid->cellForDay(4)->geometry();
    EXPECT_LT(d3.x(), d1.x());
    // Day 3 closes the first row, so its left edge touches the left margin exactly.
    EXPECT_EQ(d3.left(), JalaliDayGrid::kSideMargin);
    EXPECT_EQ(d1.y(), d3.y());
    EXPECT_GT(d4.y(), d1.y());
    // QRect::right() is left + width − 1, so 1 is added to get the cell's real edge.
    EXPECT_EQ(d4.right() + 1, grid->width() - JalaliDayGrid::kSideMargin);
}

// A day can meet several conditions at once, and one look has to win. Selected beats disabled,
// today and holiday; disabled beats today; today beats holiday. Each block builds a grid in which
// such conditions fall on the same day.
TEST_F(DayGridTest, LooksFollowTheirOrder) {
    // 1403/05/06 is a Saturday; 1403/05/05 and 1403/05/12 are Fridays.
    const JalaliDate month(1403, 5);
    {
        JalaliDayGrid grid(month, kToday, kToday, kMin, kMax);
        EXPECT_EQ(grid.lookOf(6), DayLook::selected);  // selected and today
        EXPECT_EQ(grid.lookOf(5), DayLook::holiday);
        EXPECT_EQ(grid.lookOf(7), DayLook::normal);
        EXPECT_TRUE(grid.cellForDay(6)->isChecked());
        EXPECT_FALSE(grid.cellForDay(7)->isChecked());
    }
    {
        // A selected Friday looks selected; a Friday that is today looks like today.
        JalaliDayGrid grid(month, JalaliDate(1403, 5, 12), JalaliDate(1403, 5, 5), kMin, kMax);
        EXPECT_EQ(grid.lookOf(12), DayLook::selected);
        EXPECT_EQ(grid.lookOf(5), DayLook::today);
        EXPECT_EQ(grid.lookOf(6), DayLook::normal);
    }
    {
        // A today outside the range looks disabled; a selection outside it still looks selected.
        JalaliDayGrid grid(month, JalaliDate(1403, 5, 28), JalaliDate(1403, 5, 25), JalaliDate(1403, 5, 10),
                           JalaliDate(1403, 5, 20));
        EXPECT_EQ(grid.lookOf(25), DayLook::disabled);
        EXPECT_EQ(grid.lookOf(9), DayLook::disabled);
        // Both ends of the range belong to it: 10 and 20 are normal, while 9 and 21 are disabled.
        EXPECT_EQ(grid.lookOf(10), DayLook::normal);
        EXPECT_EQ(grid.lookOf(20), DayLook::normal);
        EXPECT_EQ(grid.lookOf(21), DayLook::disabled);
        EXPECT_EQ(grid.lookOf(28), DayLook::selected);
        // Look and enabled state are separate. Day 28 is drawn as selected but stays disabled,
        // because it lies after day 20.
        EXPECT_FALSE(grid.cellForDay(28)->isEnabled());
    }
}

TEST_F(DayGridTest, TapsReachOnlyDaysInRange) {
    auto grid = shown(std::make_unique<JalaliDayGrid>(JalaliDate(1403, 5), JalaliDate(1403, 5, 28), kToday,
                                                      JalaliDate(1403, 5, 10), JalaliDate(1403, 5, 20)),
                      {366, 270});
    QSignalSpy chosen(grid.get(), &JalaliDayGrid::dayChosen);
    clickDay(grid.get(), 15);
    clickDay(grid.get(), 9);   // before the range
    clickDay(grid.get(), 28);  // selected, but after the range
    clickDay(grid.get(), 20);
    // Four clicks give two signals, in click order. Day 20 counts because the range includes its
    // last day.
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).value<JalaliDate>(), JalaliDate(1403, 5, 15));
    EXPECT_EQ(chosen.at(1).at(0).value<JalaliDate>(), JalaliDate(1403, 5, 20));
}

TEST_F(DayGridTest, AccessibleLabelsAndThePulse) {
    auto grid =
        shown(std::make_unique<JalaliDayGrid>(JalaliDate(1403, 5), kToday, kToday, kMin, kMax), {366, 270});
    EXPECT_EQ(grid->cellForDay(6)->accessibleName(), QString::fromUtf8("6, شنبه 6 مرداد 1403"));
    DayCell *selected = grid->cellForDay(6);
    // The scale changes while the pulse runs, so it is read after the end, where it rests at 1.3 ×
    // 0.7 = 0.91 and does not return to 1.
    EXPECT_TRUE(QTest::qWaitFor([selected] { return !selected->pulseRunning(); }, 5000));
    // Grows 0.9 → 1.3, then shrinks by 1.0 → 0.7 on top of that.
    EXPECT_NEAR(selected->drawnScale(), 1.3 * 0.7, 1e-6);
    // A day that is not selected has no pulse and keeps its full size.
    EXPECT_EQ(grid->cellForDay(7)->drawnScale(), 1.0);
}

// Both ends count, so 1370 to 1408 gives 39 years, enough to need no filler places. The expected
// offset fits rows of three years, 52 pixels high: 1403 is item 33 and so in row 11, and with two
// rows kept above it the view starts at row 9, 9 × 52 = 468.
TEST_F(YearGridTest, LongRangeStartsWithTheSelectedRowThird) {
    auto grid =
        shown(std::make_unique<YearGrid>(kToday, kMin, kMax, JalaliDate(1403, 5), JalaliDate(1403, 5), true));
    EXPECT_EQ(grid->yearCount(), 39);
    EXPECT_EQ(grid->itemCount(), 39);
    EXPECT_EQ(grid->item(0)->year(), 1370);
    EXPECT_EQ(grid->item(38)->year(), 1408);
    EXPECT_EQ(grid->startOffset(), 468);
    QScrollBar *bar = grid->scrollArea()->verticalScrollBar();
    // A scroll bar cuts its value to its maximum, which depends on the height of the view, so the
    // expected value is cut the same way.
    EXPECT_EQ(bar->value(), qMin(468, bar->maximum()));
    // Rules out a bar with no room to scroll, where the line above would pass with 0 on both
    // sides.
    EXPECT_GT(bar->value(), 0);
    // Today's year is also the selected one: it shows the selected style only.
    EXPECT_EQ(grid->itemForYear(1403)->look(), YearLook::selected);
    EXPECT_EQ(grid->itemForYear(1404)->look(), YearLook::normal);
}

// Ten years leave eight of the 18 places free, and (18 − 10) / 2 = 4 of them go in front. Item 0
// is therefore 1400 − 4 = 1396 and item 17 is 1396 + 17 = 1413. The filler years are drawn
// disabled, and the view starts at the top.
TEST_F(YearGridTest, ShortRangeIsCentredAmongEighteenPlaces) {
    auto grid =
        shown(std::make_unique<YearGrid>(JalaliDate(1405, 1), JalaliDate(1400, 1), JalaliDate(1409, 12),
                                         JalaliDate(1402, 7), JalaliDate(1402, 7), false));
    EXPECT_EQ(grid->yearCount(), 10);
    ASSERT_EQ(grid->itemCount(), 18);
    EXPECT_EQ(grid->item(0)->year(), 1396);
    EXPECT_EQ(grid->item(4)->year(), 1400);
    EXPECT_EQ(grid->item(17)->year(), 1413);
    EXPECT_EQ(grid->startOffset(), 0);
    EXPECT_EQ(grid->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(grid->item(0)->look(), YearLook::disabled);
    EXPECT_EQ(grid->itemForYear(1410)->look(), YearLook::disabled);
    EXPECT_EQ(grid->itemForYear(1402)->look(), YearLook::selected);
    EXPECT_EQ(grid->itemForYear(1405)->look(), YearLook::current);

    QSignalSpy chosen(grid.get(), &YearGrid::yearChosen);
    // 1396 is a filler year outside the range, so this click must send nothing.
    QTest::mouseClick(grid->item(0), Qt::LeftButton);
    QTest::mouseClick(grid->itemForYear(1407), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    // The grid keeps the month it was given and takes day 1: month 7 with the tapped 1407 gives
    // 1407/07/01.
    EXPECT_EQ(chosen.at(0).at(0).value<JalaliDate>(), JalaliDate(1407, 7, 1));
}

TEST_F(DatePickerTest, PagesArrowsAndTheLastMonth) {
    auto picker =
        shown(std::make_unique<JalaliDatePicker>(kToday, kMin, kMax, CalendarMode::day, nullptr, kToday));
    MonthPager *pager = picker->monthPager();
    ASSERT_NE(pager, nullptr);
    // Pages are months, counted from 1370/08 to 1408/12 with both included: 38 × 12 + 12 − 8 + 1 =
    // 461. Page 0 is the first month, so the next line expects 33 × 12 + 5 − 8 = 393 for 1403/05.
    EXPECT_EQ(pager->pageCount(), 461);
    EXPECT_EQ(pager->currentPage(), (1403 - 1370) * 12 + 5 - 8);
    EXPECT_EQ(pager->previousButton()->toolTip(), QString::fromUtf8("ماه قبل 1403/04"));
    EXPECT_EQ(pager->nextButton()->toolTip(), QString::fromUtf8("ماه بعد 1403/06"));
    EXPECT_EQ(picker->modeToggle()->text(), QString::fromUtf8("مرداد   1403"));

    QSignalSpy announced(picker.get(), &JalaliDatePicker::announced);
    QSignalSpy picked(picker.get(), &JalaliDatePicker::picked);
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    finishSlide(pager);
    EXPECT_EQ(picker->displayedMonth(), JalaliDate(1403, 6));
    EXPECT_EQ(pager->dayGrid()->displayedMonth(), JalaliDate(1403, 6));
    EXPECT_EQ(picker->modeToggle()->text(), QString::fromUtf8("شهریور   1403"));
    // One page turn makes one announcement, with the same text as the title.
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).toString(), QString::fromUtf8("شهریور   1403"));
    EXPECT_EQ(picked.count(), 0);  // paging in day mode picks nothing
    EXPECT_EQ(picker->selectedDate(), kToday);

    picker->goToDate(JalaliDate(1408, 12, 1));
    finishSlide(pager);
    EXPECT_EQ(pager->currentPage(), 460);
    // At either end the arrow that would leave the range is disabled and loses its tooltip, as
    // there is no month left to name.
    EXPECT_FALSE(pager->nextButton()->isEnabled());
    EXPECT_TRUE(pager->nextButton()->toolTip().isEmpty());
    EXPECT_TRUE(pager->previousButton()->isEnabled());
    // The range ends on the first of this month, so day 2 is already disabled. Day 1 is selected
    // because goToDate selects the date as well as showing its month.
    EXPECT_EQ(pager->dayGrid()->lookOf(2), DayLook::disabled);
    EXPECT_EQ(pager->dayGrid()->lookOf(1), DayLook::selected);

    picker->goToDate(JalaliDate(1370, 8, 1));
    finishSlide(pager);
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_FALSE(pager->previousButton()->isEnabled());
    EXPECT_TRUE(pager->previousButton()->toolTip().isEmpty());
}

// A date outside the range is replaced by the nearer end before it is selected, shown and
// reported. The callback therefore receives kMax for 1410/01/01 and kMin for 1360/01/01, never the
// date that was asked for.
TEST_F(DatePickerTest, GoToDateClampsIntoTheRange) {
    auto picker =
        shown(std::make_unique<JalaliDatePicker>(kToday, kMin, kMax, CalendarMode::day, nullptr, kToday));
    std::vector<JalaliDate> reported;
    picker->setOnPicked([&](const JalaliDate &d) { reported.push_back(d); });
    picker->goToDate(JalaliDate(1410, 1, 1));
    finishSlide(picker->monthPager());
    EXPECT_EQ(picker->selectedDate(), kMax);
    EXPECT_EQ(picker->displayedMonth(), JalaliDate(1408, 12));
    picker->goToDate(JalaliDate(1360, 1, 1));
    finishSlide(picker->monthPager());
    EXPECT_EQ(picker->selectedDate(), kMin);
    EXPECT_EQ(picker->displayedMonth(), JalaliDate(1370, 8));
    EXPECT_EQ(reported, (std::vector<JalaliDate>{kMax, kMin}));
}

TEST_F(DatePickerTest, DayTapReportsAtOnce) {
    auto picker =
        shown(std::make_unique<JalaliDatePicker>(kToday, kMin, kMax, CalendarMode::day, nullptr, kToday));
    QSignalSpy picked(picker.get(), &JalaliDatePicker::picked);
    clickDay(picker->monthPager()->dayGrid(), 20);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).value<JalaliDate>(), JalaliDate(1403, 5, 20));
    EXPECT_EQ(picker->selectedDate(), JalaliDate(1403, 5, 20));
    EXPECT_EQ(picker->monthPager()->dayGrid()->lookOf(20), DayLook::selected);
    // Day 6 was both selected and today. Once the selection moves to day 20, its today look shows
    // again.
    EXPECT_EQ(picker->monthPager()->dayGrid()->lookOf(6), DayLook::today);
}

TEST_F(DatePickerTest, TitleSwitchesToYearsAndAYearBringsTheDaysBack) {
    auto picker =
        shown(std::make_unique<JalaliDatePicker>(kToday, kMin, kMax, CalendarMode::day, nullptr, kToday));
    QSignalSpy picked(picker.get(), &JalaliDatePicker::picked);
    QSignalSpy announced(picker.get(), &JalaliDatePicker::announced);
    QTest::mouseClick(picker->modeToggle(), Qt::LeftButton);
    EXPECT_EQ(picker->mode(), CalendarMode::year);
    ASSERT_NE(picker->yearGrid(), nullptr);
    // The picker holds one of the two views at a time, and the accessor of the other returns null.
    // A pager or year grid pointer must be fetched again after each change of mode.
    EXPECT_EQ(picker->monthPager(), nullptr);
    ASSERT_EQ(announced.count(), 1);
    // The text fits the last two digits of the year 1403; the shown month is 05.
    EXPECT_EQ(announced.at(0).at(0).toString(), "03");

    QTest::mouseClick(picker->yearGrid()->itemForYear(1390), Qt::LeftButton);
    EXPECT_EQ(picker->mode(), CalendarMode::day);
    ASSERT_NE(picker->monthPager(), nullptr);
    // The year changes and the month stays: 1403/05 becomes 1390/05. In day mode this moves the
    // view alone, so nothing is picked and the selection remains kToday.
    EXPECT_EQ(picker->displayedMonth(), JalaliDate(1390, 5));
    EXPECT_EQ(picker->monthPager()->dayGrid()->displayedMonth(), JalaliDate(1390, 5));
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(picker->selectedDate(), kToday);

    // Back in years and on to a year whose shown month lies before the range: clamped to its start.
    picker->handleModeChanged(CalendarMode::year);
    // Sets the shown month to 2. Year 1370 would then give 1370/02, which is before 1370/08.
    picker->goToDate(JalaliDate(1403, 2, 1));
    // Asks for the year view again after goToDate, because the next click needs the year grid.
    picker->handleModeChanged(CalendarMode::year);
    QTest::mouseClick(picker->yearGrid()->itemForYear(1370), Qt::LeftButton);
    EXPECT_EQ(picker->displayedMonth(), JalaliDate(1370, 8));
}

// A picker opened in year mode has no day view to go on to, so tapping a year is itself the pick.
// It reports the shown month of that year on day 1, here month 1 from the initial 1390/01/01, and
// stays in year mode.
TEST_F(DatePickerTest, YearOnlyUseReportsTheShownMonthOfAnotherYear) {
    auto picker = shown(std::make_unique<JalaliDatePicker>(JalaliDate(1390, 1, 1), kMin, kMax,
                                                           CalendarMode::year, nullptr, kToday));
    EXPECT_EQ(picker->modeToggle(), nullptr);
    ASSERT_NE(picker->yearGrid(), nullptr);
    QSignalSpy picked(picker.get(), &JalaliDatePicker::picked);
    QTest::mouseClick(picker->yearGrid()->itemForYear(1390), Qt::LeftButton);
    // Tapping the year that is already selected changes nothing, so nothing is reported.
    EXPECT_EQ(picked.count(), 0);
    QTest::mouseClick(picker->yearGrid()->itemForYear(1401), Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).value<JalaliDate>(), JalaliDate(1401, 1, 1));
    EXPECT_EQ(picker->mode(), CalendarMode::year);
    EXPECT_EQ(picker->yearGrid()->itemForYear(1401)->look(), YearLook::selected);
    EXPECT_EQ(picker->yearGrid()->itemForYear(1390)->look(), YearLook::normal);
    // Farvardin 1370 lies before 1370/08/01: the year's pick is clamped to the range's start.
    QTest::mouseClick(picker->yearGrid()->itemForYear(1370), Qt::LeftButton);
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.at(1).at(0).value<JalaliDate>(), JalaliDate(1370, 8, 1));
}

// The sheet opened over a window, as screens open it.
class SheetTest : public kelvaro::test::KitTest {
protected:
    // The QPointer turns null if the dialog is deleted after closing. The sheet is a plain pointer
    // to a child of the dialog, so it may be used only while the dialog lives.
    struct Opened {
        QPointer<kelvaro::SearchDialog> dialog;
        DatePickerSheet *sheet = nullptr;
    };
    // Opens the sheet over the fixture's host, waits until it is open and finds the sheet inside
    // it. The answer callback appends to the fixture's list, so a test can tell no answer from one
    // or several. Passing nullopt as today leaves the sheet without a fixed date.
    Opened open(const QString &title, DatePickerMode mode, std::optional<qint64> initial,
                std::optional<JalaliDate> today = kToday) {
        Opened o;
        o.dialog = showDatePickerSheet(
            host.get(), title, mode, initial, [this](qint64 v) { answers.push_back(v); }, today);
        EXPECT_TRUE(o.dialog);
        EXPECT_TRUE(waitOpen(o.dialog));
        o.sheet = o.dialog->findChild<DatePickerSheet *>();
        EXPECT_NE(o.sheet, nullptr);
        return o;
    }
    // A dialog that is closing and one already deleted both count as closed, since the deletion
    // can happen during the wait.
    static bool closed(const Opened &o) {
        return kelvaro::test::waitUntil([&] { return !o.dialog || o.dialog->isClosing(); });
    }
    // Each test starts with an empty list, but all openings within one test share it.
    std::vector<qint64> answers;
};

TEST_F(SheetTest, SearchDialogFrameAndAnUntouchedAnswer) {
    // The time of day is deliberately not midnight: an answer cut to the start of the day would
    // differ from this value.
    const qint64 initial = QDateTime(QDate(2024, 7, 27), QTime(15, 42, 7)).toMSecsSinceEpoch();
    const Opened o = open(QString::fromUtf8("انتخاب تاریخ"), DatePickerMode::day, initial);
    const kelvaro::SearchDialogOptions &options = o.dialog->options();
    EXPECT_EQ(options.width, DatePickerSheet::kWidth);
    EXPECT_EQ(options.title, QString::fromUtf8("انتخاب تاریخ"));
    EXPECT_TRUE(options.showHeader && options.showDivider && options.showBackButton);
    EXPECT_TRUE(options.barrierDismissible);
    // The dialog frame is used here without its search field.
    EXPECT_EQ(o.dialog->searchInput(), nullptr);
    ASSERT_NE(o.dialog->divider(), nullptr);
    ASSERT_NE(o.dialog->backButton(), nullptr);
    auto *icon = o.dialog->header()->findChild<kelvaro::IconView *>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->icon(), kelvaro::AppIcon::calendar);
    EXPECT_EQ(icon->size(), QSize(22, 22));

    EXPECT_EQ(o.sheet->calendar()->height(), DatePickerSheet::kCalendarHeight);
    ASSERT_NE(o.sheet->todayButton(), nullptr);
    EXPECT_EQ(o.sheet->todayButton()->size(), QSize(200, 50));
    EXPECT_EQ(o.sheet->chooseButton()->height(), 55);
    EXPECT_EQ(o.sheet->calendar()->selectedDate(), JalaliDate(1403, 5, 6));

    // Untouched, "انتخاب" answers with the initial moment as it was, once.
    QTest::mouseClick(o.sheet->chooseButton(), Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], initial);
    EXPECT_TRUE(closed(o));
}

// The given today decides which month opens, so tapping day 20 means 1405/10/20. The value before
// any tap comes from the real clock, which is why it is checked between two clock readings. A pick
// or the today button replaces it with a local midnight.
TEST_F(SheetTest, TodayAndPicksAnswerWithLocalMidnight) {
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const Opened o = open(QString::fromUtf8("انتخاب تاریخ"), DatePickerMode::day, std::nullopt,
                          JalaliDate(1405, 10, 9));
    EXPECT_LE(o.sheet->value(), QDateTime::currentMSecsSinceEpoch());
    EXPECT_GE(o.sheet->value(), before);

    clickDay(o.sheet->calendar()->monthPager()->dayGrid(), 20);
    EXPECT_EQ(o.sheet->value(), JalaliDate(1405, 10, 20).localMidnightMillis());
    QTest::mouseClick(o.sheet->todayButton(), Qt::LeftButton);
    EXPECT_EQ(o.sheet->value(), JalaliDate(1405, 10, 9).localMidnightMillis());
    EXPECT_FALSE(o.dialog->isClosing());  // picks never close the sheet
    EXPECT_TRUE(answers.empty());
    QTest::mouseClick(o.sheet->chooseButton(), Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(answers[0]).time(), QTime(0, 0));
    EXPECT_EQ(JalaliDate::fromMillis(answers[0]), JalaliDate(1405, 10, 9));
}

// With neither an initial moment nor a fixed today, the sheet answers with the clock's moment,
// time of day included. Midnight of the same day would fall before the lower bound.
TEST_F(SheetTest, UntouchedWithoutInitialAnswersThePresentMoment) {
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const Opened o = open(QString::fromUtf8("انتخاب تاریخ"), DatePickerMode::day, std::nullopt, std::nullopt);
    QTest::mouseClick(o.sheet->chooseButton(), Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_GE(answers[0], before);
    EXPECT_LE(answers[0], QDateTime::currentMSecsSinceEpoch());
}

TEST_F(SheetTest, YearModeAndTheTwoWaysToCloseWithoutAnswer) {
    {
        const Opened o = open(QString::fromUtf8("انتخاب سال ساخت"), DatePickerMode::year,
                              JalaliDate(1390, 1, 1).localMidnightMillis());
        EXPECT_EQ(o.sheet->todayButton(), nullptr);
        ASSERT_NE(o.sheet->calendar()->yearGrid(), nullptr);
        QTest::mouseClick(o.sheet->calendar()->yearGrid()->itemForYear(1401), Qt::LeftButton);
        EXPECT_EQ(o.sheet->value(), JalaliDate(1401, 1, 1).localMidnightMillis());
        // The year was picked, but the back button leaves without handing the value over.
        kelvaro::test::clickAt(o.dialog->backButton());
        EXPECT_TRUE(closed(o));
    }
    {
        // A tap on the barrier, outside the panel.
        const Opened o = open(QString::fromUtf8("انتخاب تاریخ"), DatePickerMode::day, std::nullopt);
        clickDay(o.sheet->calendar()->monthPager()->dayGrid(), 20);
        // The point is in the dialog's corner, away from the panel, so the barrier takes the
        // click.
        kelvaro::test::clickAt(o.dialog, QPoint(5, 5));
        EXPECT_TRUE(closed(o));
    }
    // Checked after both openings: each had a pick, and neither way of closing sent it.
    EXPECT_TRUE(answers.empty());
}

TEST_F(SheetTest, MomentsOutsideTheRangeOpenClampedAndNeverThrow) {
    struct Row {
        qint64 initial;
        JalaliDate shown;
    };
    const JalaliDate first = DatePickerSheet::firstDate();
    const JalaliDate last = DatePickerSheet::lastDate();
    // The rows sit just outside the range and at the far ends of the number type. Midnight of
    // 1408/12/02 is the first millisecond after the last allowed day, and one millisecond before
    // the first day's midnight still belongs to 1370/07/30.
    const Row rows[] = {
        {JalaliDate(1370, 7, 30).localMidnightMillis(), first},
        {first.localMidnightMillis() - 1, first},
        {JalaliDate(1408, 12, 2).localMidnightMillis(), last},
        {-kelvaro::kMaxMomentMillis, first},
        {std::numeric_limits<qint64>::min(), first},
        {std::numeric_limits<qint64>::max(), last},
    };
    for (const Row &r : rows) {
        // The list grows with each answer, so it is emptied for the check that this row gave
        // exactly one.
        answers.clear();
        EXPECT_EQ(datePickerStartDate(r.initial), r.shown) << r.initial;
        const Opened o = open(QString::fromUtf8("انتخاب تاریخ"), DatePickerMode::day, r.initial);
        EXPECT_EQ(o.sheet->calendar()->selectedDate(), r.shown) << r.initial;
        QTest::mouseClick(o.sheet->chooseButton(), Qt::LeftButton);
        ASSERT_EQ(answers.size(), 1u);
        // What the sheet showed is what it answers.
        EXPECT_EQ(answers[0], r.shown.localMidnightMillis()) << r.initial;
        // The dialog must be on its way out before the next row opens another over the same host.
        EXPECT_TRUE(closed(o));
    }
    // The range's own ends are kept as given.
    EXPECT_EQ(datePickerStartDate(first.localMidnightMillis()), first);
    // The last day counts to its final millisecond: one before midnight of 1408/12/02 is still
    // 1408/12/01.
    EXPECT_EQ(datePickerStartDate(JalaliDate(1408, 12, 2).localMidnightMillis() - 1), last);
}

TEST_F(DatePickerTest, SidewaysScrollTurnsPagesAndFirstShowAnnouncesTheDate) {
    auto picker = std::make_unique<JalaliDatePicker>(kToday, kMin, kMax, CalendarMode::day, nullptr, kToday);
    // The spy is attached before the first show, because the opening announcement would otherwise
    // be missed. Moving the pointer through shown() keeps the same object, so the spy stays
    // connected.
    QSignalSpy announced(picker.get(), &JalaliDatePicker::announced);
    picker = shown(std::move(picker));
    ASSERT_GE(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).toString(), QString::fromUtf8("شنبه 6 مرداد 1403"));

    MonthPager *pager = picker->monthPager();
    const QPointF centre = QRectF(pager->rect()).center();
    // Towards the left edge: later months, right to left.
    QWheelEvent left(centre, pager->mapToGlobal(centre), QPoint(), QPoint(120, 0), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pager, &left);
    finishSlide(pager);
    EXPECT_EQ(picker->displayedMonth(), JalaliDate(1403, 6));
    // A full wheel step is 120 units. Two events of −60 add up to one step back, from month 6 to
    // month 5, so the pager must keep the remainder between events.
    QWheelEvent right(centre, pager->mapToGlobal(centre), QPoint(), QPoint(-60, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pager, &right);
    EXPECT_FALSE(pager->animating());  // half a step moves nothing yet
    QApplication::sendEvent(pager, &right);
    finishSlide(pager);
    EXPECT_EQ(picker->displayedMonth(), JalaliDate(1403, 5));
}
