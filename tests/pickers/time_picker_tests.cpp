// The time dial and the time picker, offscreen, driven with QTest clicks, drags and keys.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "common/pickers/jalali_time_picker.h"
#include "common/pickers/time_dial.h"

using namespace kelvaro::pickers;

namespace {

// Common ground for the dial and the picker suites, which are two aliases of it. The layout
// direction belongs to the application, not to one widget, so it is set before each test builds
// its widgets.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { QApplication::setLayoutDirection(Qt::RightToLeft); }
};

// A dial wired the way the picker wires it: the host takes every change.
std::unique_ptr<TimeDial> hostedDial(QTime time, TimeDialMode mode, bool use24) {
    auto dial = std::make_unique<TimeDial>(time, mode, use24);
    // The dial is sender and receiver at once, so the connection ends with it and needs no
    // separate clean-up.
    QObject::connect(dial.get(), &TimeDial::timeChanged, dial.get(), &TimeDial::setSelectedTime);
    dial->resize(280, 280);
    dial->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dial.get()));
    return dial;
}

// Angles are in radians, counter-clockwise from three o'clock, while minutes run clockwise from
// the top. Minute 0 gives π/2, minute 15 gives 0 and minute 30 gives -π/2, so the result is not
// brought into the range 0 to 2π.
qreal minuteAngle(qreal minute) {
    return M_PI / 2 - minute / 60.0 * 2 * M_PI;
}

// Rounds to whole pixels, so the point clicked is slightly off the exact angle. The dial has to
// round to the nearest hour or minute for the tests to get exact times.
QPoint at(const TimeDial &dial, qreal theta) {
    return dial.pointAt(theta).toPoint();
}

// Moves in two steps, through the middle of the straight line and then to the end, so the dial
// gets an intermediate position before the one that counts. The release comes at the same point as
// the last move.
void drag(TimeDial &dial, QPoint from, QPoint to) {
    QTest::mousePress(&dial, Qt::LeftButton, {}, from);
    QTest::mouseMove(&dial, (from + to) / 2);
    QTest::mouseMove(&dial, to);
    QTest::mouseRelease(&dial, Qt::LeftButton, {}, to);
}

// An orientation the test leaves open becomes horizontal, so the frame size expected by the tests
// does not hang on the screen the suite runs on. The options are a copy, so the caller's own stay
// unchanged.
std::unique_ptr<JalaliTimePicker> shownPicker(QTime time, TimePickerOptions options = {}) {
    if (!options.orientation) {
        options.orientation = Qt::Horizontal;
    }
    auto picker = std::make_unique<JalaliTimePicker>(time, options);
    picker->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    return picker;
}

// Replaces the text of a field key by key, so the field's own key handling and limits apply. With
// submit false no Return follows, and the text stays typed but not yet confirmed.
void typeInto(QLineEdit *field, const QString &text, bool submit = true) {
    field->clear();
    QTest::keyClicks(field, text);
    if (submit) {
        QTest::keyClick(field, Qt::Key_Return);
    }
}

}  // namespace

using TimeDialTest = TimeTest;
using TimePickerTest = TimeTest;

TEST_F(TimeDialTest, AnglesAndTimesAgree) {
    // On the twelve-hour dial 02:20 and 14:20 share one angle, so the angle alone cannot give the
    // hour back. The time passed as the last argument settles the half of the day and also
    // supplies the 20 minutes.
    for (int h = 0; h < 24; ++h) {
        const QTime t(h, 20);
        for (const bool use24 : {false, true}) {
            const qreal theta = TimeDial::thetaForTime(t, TimeDialMode::hour, use24);
            EXPECT_GE(theta, 0);
            EXPECT_LT(theta, 2 * M_PI);
            EXPECT_EQ(TimeDial::timeForTheta(theta, false, TimeDialMode::hour, use24, t), t) << h << use24;
        }
    }
    // Passing false for the second argument must leave minutes unrounded: 10:07 has to come back
    // as 10:07 and not as 10:05.
    for (int m = 0; m < 60; ++m) {
        const QTime t(10, m);
        EXPECT_EQ(TimeDial::timeForTheta(TimeDial::thetaForTime(t, TimeDialMode::minute, false), false,
                                         TimeDialMode::minute, false, t),
                  t);
    }
    // Fixed points that a round trip would not catch if both directions were wrong in the same
    // way. On the 24-hour dial an hour is 15° wide, so 18 lies 270° clockwise from the top, which
    // is the left side, π. On the twelve-hour dial an hour is 30° wide, so 3 is already at the
    // right.
    EXPECT_NEAR(TimeDial::thetaForTime(QTime(0, 0), TimeDialMode::hour, false), M_PI / 2, 1e-9);
    EXPECT_NEAR(TimeDial::thetaForTime(QTime(3, 0), TimeDialMode::hour, false), 0, 1e-9);
    EXPECT_NEAR(TimeDial::thetaForTime(QTime(6, 0), TimeDialMode::hour, true), 0, 1e-9);
    EXPECT_NEAR(TimeDial::thetaForTime(QTime(18, 0), TimeDialMode::hour, true), M_PI, 1e-9);
}

TEST_F(TimeDialTest, TwelveHourTapKeepsTheHalfOfTheDay) {
    auto dial = hostedDial(QTime(14, 20), TimeDialMode::hour, false);
    QSignalSpy chosen(dial.get(), &TimeDial::hourChosen);
    QSignalSpy announced(dial.get(), &TimeDial::announced);
    QTest::mouseClick(dial.get(), Qt::LeftButton, {}, at(*dial, 0));  // the 3 o'clock label
    // The tap hits 3, and because the dial stood at 14:20 it means 3 + 12 = 15; the 20 minutes
    // stay.
    EXPECT_EQ(dial->selectedTime(), QTime(15, 20));
    EXPECT_EQ(chosen.count(), 1);
    ASSERT_EQ(announced.count(), 1);
    // What is announced is the number on the dial, 3, not the stored hour 15.
    EXPECT_EQ(announced.at(0).at(0).toString(), "3");
}

TEST_F(TimeDialTest, TapsRoundToFiveMinutesAndDragsDoNot) {
    auto dial = hostedDial(QTime(10, 30), TimeDialMode::minute, false);
    QSignalSpy chosen(dial.get(), &TimeDial::hourChosen);
    // Minute 7 is nearer to 5 than to 10, so the tap lands on 5.
    QTest::mouseClick(dial.get(), Qt::LeftButton, {}, at(*dial, minuteAngle(7)));
    EXPECT_EQ(dial->selectedTime(), QTime(10, 5));
    // Minute 58 rounds up to 60, which wraps to 0. The hour stays 10 and is not carried on to 11.
    QTest::mouseClick(dial.get(), Qt::LeftButton, {}, at(*dial, minuteAngle(58)));
    EXPECT_EQ(dial->selectedTime(), QTime(10, 0));

    // The same spot that a tap rounded to 5 gives exactly 7 at the end of a drag.
    drag(*dial, at(*dial, minuteAngle(30)), at(*dial, minuteAngle(7)));
    EXPECT_EQ(dial->selectedTime(), QTime(10, 7));
    EXPECT_FALSE(dial->dragging());
    EXPECT_EQ(chosen.count(), 0);  // only the hour dial moves on by itself
}

// Thirteen is reached by dragging from 8, and the 15 minutes survive the change of hour. The drag
// passes other hours on its way, yet hourChosen comes once for the whole gesture.
TEST_F(TimeDialTest, TwentyFourHourDialSelectsOddHoursByDrag) {
    auto dial = hostedDial(QTime(8, 15), TimeDialMode::hour, true);
    QSignalSpy chosen(dial.get(), &TimeDial::hourChosen);
    const qreal thirteen = TimeDial::thetaForTime(QTime(13, 0), TimeDialMode::hour, true);
    drag(*dial, at(*dial, TimeDial::thetaForTime(QTime(8, 0), TimeDialMode::hour, true)),
         at(*dial, thirteen));
    EXPECT_EQ(dial->selectedTime(), QTime(13, 15));
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(TimeDialTest, TurnsTheShortWayThroughTheTop) {
    // From 17 minutes (348°) to 13 minutes (12°): through 0°, never back round through 180°.
    auto dial = hostedDial(QTime(10, 17), TimeDialMode::minute, false);
    // Lets any movement left from showing the dial run out first, so the samples below belong to
    // the turn from 17 to 13 alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dial->animating(); }, 2000));
    dial->setSelectedTime(QTime(10, 13));
    qreal low = dial->theta();
    qreal high = dial->theta();
    // Each short wait runs the event loop, which drives the animation; without it the angle would
    // not move and the loop would not end. The lowest and highest angles seen show which way the
    // hand went.
    while (dial->animating()) {
        QTest::qWait(5);
        low = qMin(low, dial->theta());
        high = qMax(high, dial->theta());
    }
    const qreal twelveDegrees = 12 * M_PI / 180;
    // The bounds are on the raw angle, which has to run from -12° to 12°. A turn the long way
    // round would pass 180° and break one of them.
    EXPECT_GE(low, -twelveDegrees - 1e-6);
    EXPECT_LE(high, twelveDegrees + 1e-6);
    EXPECT_NEAR(dial->theta(), twelveDegrees, 1e-6);
}

TEST_F(TimePickerTest, FrameSizesFollowTheEntryMode) {
    auto picker = shownPicker(QTime(9, 0));
    EXPECT_EQ(picker->size(), QSize(528, 304));
    ASSERT_NE(picker->entryModeButton(), nullptr);
    // The tooltip names the mode the button leads to, not the one being shown.
    EXPECT_EQ(picker->entryModeButton()->toolTip(), QString::fromUtf8("تغییر به حالت ورود دستی"));
    QTest::mouseClick(picker->entryModeButton(), Qt::LeftButton);
    EXPECT_EQ(picker->entryMode(), TimeEntryMode::input);
    // The frame changes size over time after the switch, so its final size can be checked only
    // when resizing has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->resizing(); }, 2000));
    EXPECT_EQ(picker->size(), QSize(328, 226));
    EXPECT_EQ(picker->entryModeButton()->toolTip(), QString::fromUtf8("تغییر به حالت انتخاب از ساعت"));

    TimePickerOptions portrait;
    portrait.orientation = Qt::Vertical;
    auto upright = shownPicker(QTime(9, 0), portrait);
    EXPECT_EQ(upright->size(), QSize(328, 484));
    portrait.enlargedTapTargets = true;
    // Enlarged tap targets add 12 pixels to the upright frame's height, 484 to 496, and leave its
    // width alone.
    EXPECT_EQ(shownPicker(QTime(9, 0), portrait)->size(), QSize(328, 496));
}

TEST_F(TimePickerTest, DayPeriodControl) {
    auto picker = shownPicker(QTime(9, 0));
    std::vector<QTime> changes;
    picker->setOnTimeChanged([&](QTime t) { changes.push_back(t); });
    ASSERT_NE(picker->dayPeriodControl(), nullptr);
    EXPECT_EQ(picker->dayPeriodControl()->amButton()->text(), QString::fromUtf8("ق.ظ"));
    // 09:00 is already before noon, so this tap must report no change.
    QTest::mouseClick(picker->dayPeriodControl()->amButton(), Qt::LeftButton);
    EXPECT_TRUE(changes.empty());
    QTest::mouseClick(picker->dayPeriodControl()->pmButton(), Qt::LeftButton);
    // Switching to the afternoon adds twelve hours, 9 + 12 = 21, and is reported exactly once. The
    // dial has to follow to the same time.
    EXPECT_EQ(changes, std::vector<QTime>{QTime(21, 0)});
    EXPECT_EQ(picker->dial()->selectedTime(), QTime(21, 0));
    EXPECT_TRUE(picker->dayPeriodControl()->pmButton()->isChecked());

    TimePickerOptions h24;
    h24.use24HourFormat = true;
    // A 24-hour picker has no halves of the day to choose from, so the control is absent, not just
    // hidden, and callers have to allow for null.
    EXPECT_EQ(shownPicker(QTime(9, 0), h24)->dayPeriodControl(), nullptr);
}

TEST_F(TimePickerTest, HeaderControlsStepAndSwitchTheDial) {
    auto picker = shownPicker(QTime(11, 0));
    EXPECT_EQ(picker->hourControl()->text(), "11");
    EXPECT_EQ(picker->minuteControl()->text(), "00");
    picker->increaseHour();
    // Hours step within their half of the day: after 11 in the morning comes 12, which is stored
    // as hour 0 and shown as 12.
    EXPECT_EQ(picker->selectedTime(), QTime(0, 0));
    EXPECT_EQ(picker->hourControl()->text(), "12");
    picker->handleTimeChanged(QTime(10, 0));
    picker->decreaseMinute();
    // Minutes wrap from 0 to 59 without borrowing from the hour, so 10:00 becomes 10:59 and not
    // 09:59.
    EXPECT_EQ(picker->selectedTime(), QTime(10, 59));
    picker->handleTimeChanged(QTime(23, 0));
    picker->increaseHour();
    EXPECT_EQ(picker->selectedTime(), QTime(12, 0));  // stays after noon
    // The arrow keys on a focused tile are the same steps.
    picker->hourControl()->setFocus();
    QTest::keyClick(picker->hourControl(), Qt::Key_Down);
    // One step down from 12:00 goes back to 23:00, the reverse of the step before, again without
    // leaving the afternoon.
    EXPECT_EQ(picker->selectedTime(), QTime(23, 0));

    QSignalSpy announced(picker.get(), &JalaliTimePicker::announced);
    QTest::mouseClick(picker->minuteControl(), Qt::LeftButton);
    EXPECT_EQ(picker->dialMode(), TimeDialMode::minute);
    EXPECT_TRUE(picker->minuteControl()->selected());
    EXPECT_EQ(picker->dial()->mode(), TimeDialMode::minute);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).toString(), QString::fromUtf8("انتخاب دقیقه"));
    QTest::mouseClick(picker->minuteControl(), Qt::LeftButton);
    EXPECT_EQ(announced.count(), 1);  // the same mode is not announced twice

    // An hour chosen on the dial moves on to the minutes without a word.
    QTest::mouseClick(picker->hourControl(), Qt::LeftButton);
    // Drops what the return to the hours may have announced, so the count below covers the dial
    // tap alone.
    announced.clear();
    // Angle 0 is the 3 on the dial. The picker stood at 23:00, so the tap gives 15:00. That one
    // announcement is counted shows that the move to the minutes adds none of its own.
    QTest::mouseClick(picker->dial(), Qt::LeftButton, {}, picker->dial()->pointAt(0).toPoint());
    EXPECT_EQ(picker->selectedTime(), QTime(15, 0));
    EXPECT_EQ(picker->dialMode(), TimeDialMode::minute);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).toString(), "3");  // the dial's own announcement of the value
}

TEST_F(TimePickerTest, TypedHoursOnTheTwelveHourClock) {
    TimePickerOptions options;
    options.entryMode = TimeEntryMode::input;
    // One typed text and its outcome. An empty hour means the text is refused: the time keeps its
    // starting hour and the error shows.
    struct Row {
        QTime start;
        QString typed;
        std::optional<int> hour;
    };
    const Row rows[] = {
        {QTime(9, 30), "12", 0},  {QTime(15, 30), "12", 12}, {QTime(15, 30), "3", 15}, {QTime(9, 30), "7", 7},
        {QTime(9, 30), "13", {}}, {QTime(9, 30), "0", {}},   {QTime(9, 30), "x", {}},
    };
    for (const Row &r : rows) {
        // Each row gets a fresh picker, so an error or an hour from one row cannot colour the
        // next.
        auto picker = shownPicker(r.start, options);
        typeInto(picker->hourField(), r.typed);
        EXPECT_EQ(picker->selectedTime().hour(), r.hour.value_or(r.start.hour())) << r.typed.toStdString();
        EXPECT_EQ(picker->hourField()->hasError(), !r.hour) << r.typed.toStdString();
        EXPECT_EQ(picker->errorLabel()->isVisible(), !r.hour) << r.typed.toStdString();
        // The label carries its text whether or not there is an error; only its visibility
        // changes.
        EXPECT_EQ(picker->errorLabel()->text(), QString::fromUtf8("زمان معتبر نیست."));
    }
}

// With this preference the typed hour is taken as it stands. 24 is refused and leaves 13:30 in
// place, while 00 is valid, changes the hour to 0 and takes the earlier error away.
TEST_F(TimePickerTest, TypedHoursWithTheTwentyFourHourPreference) {
    TimePickerOptions options;
    options.entryMode = TimeEntryMode::input;
    options.use24HourFormat = true;
    auto picker = shownPicker(QTime(9, 30), options);
    typeInto(picker->hourField(), "13");
    EXPECT_EQ(picker->selectedTime(), QTime(13, 30));
    EXPECT_FALSE(picker->errorLabel()->isVisible());
    typeInto(picker->hourField(), "24");
    EXPECT_EQ(picker->selectedTime(), QTime(13, 30));
    EXPECT_TRUE(picker->errorLabel()->isVisible());
    typeInto(picker->hourField(), "00");
    EXPECT_EQ(picker->selectedTime(), QTime(0, 30));
    EXPECT_FALSE(picker->errorLabel()->isVisible());
}

// 60 is just past the last minute and leaves 09:30 unchanged. A single digit is enough: 7 gives
// 09:07 and clears the error.
TEST_F(TimePickerTest, TypedMinutes) {
    TimePickerOptions options;
    options.entryMode = TimeEntryMode::input;
    auto picker = shownPicker(QTime(9, 30), options);
    typeInto(picker->minuteField(), "60");
    EXPECT_EQ(picker->selectedTime(), QTime(9, 30));
    EXPECT_TRUE(picker->minuteField()->hasError());
    EXPECT_TRUE(picker->errorLabel()->isVisible());
    typeInto(picker->minuteField(), "7");
    EXPECT_EQ(picker->selectedTime(), QTime(9, 7));
    EXPECT_FALSE(picker->errorLabel()->isVisible());
}

TEST_F(TimePickerTest, SwitchingToTheDialAppliesWhatWasTyped) {
    auto picker = shownPicker(QTime(9, 30));
    std::vector<QTime> changes;
    picker->setOnTimeChanged([&](QTime t) { changes.push_back(t); });
    picker->toggleEntryMode();
    // No Return is pressed in either field, so it is the switch of modes that has to take the
    // texts over.
    typeInto(picker->hourField(), "11", false);
    typeInto(picker->minuteField(), "99", false);  // invalid: left as it was
    QTest::mouseClick(picker->entryModeButton(), Qt::LeftButton);
    EXPECT_EQ(picker->entryMode(), TimeEntryMode::dial);
    EXPECT_EQ(picker->selectedTime(), QTime(11, 30));
    // The switch reports a single change for both fields together. The hour becomes 11 and the
    // refused 99 leaves the minutes at 30.
    EXPECT_EQ(changes, std::vector<QTime>{QTime(11, 30)});
    ASSERT_NE(picker->dial(), nullptr);
    EXPECT_EQ(picker->dial()->selectedTime(), QTime(11, 30));
}

TEST_F(TimePickerTest, ATwoDigitHourMovesOnToTheMinutes) {
    TimePickerOptions options;
    options.entryMode = TimeEntryMode::input;
    auto picker = shownPicker(QTime(9, 30), options);
    // A field reports focus only while its window is the active one, so the window has to be
    // activated before focus can be checked.
    picker->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker.get()));
    picker->hourField()->setFocus();
    picker->hourField()->clear();
    // A lone 1 may still become 10, 11 or 12, so the focus stays; the second digit completes the
    // hour and moves it on.
    QTest::keyClicks(picker->hourField(), "1");
    EXPECT_TRUE(picker->hourField()->hasFocus());
    QTest::keyClicks(picker->hourField(), "0");
    EXPECT_TRUE(picker->minuteField()->hasFocus());
}
