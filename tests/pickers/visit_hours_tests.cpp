// The visit-hours and time-range dialogs over a window, driven with clicks and keys.

#include <QPointer>

#include "../widgets/kit_fixture.h"
#include "common/pickers/visit_hours_picker.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"

using namespace kelvaro;
using namespace kelvaro::pickers;
using namespace kelvaro::test;

// Checks the day table in both directions. Days are numbered from Saturday as 1, and a day's bit
// is 2 to the power of its number, so Friday, 7, gives 128. Numbers on either side of 1 to 7 map
// to the unknown day with an empty title.
TEST(VisitDays, NumbersBitsTitlesAndToggles) {
    struct Row {
        int number;
        VisitDay day;
        qint64 bit;
        const char *title;
    };
    const Row rows[] = {{1, VisitDay::saturday, 2, "شنبه"},      {2, VisitDay::sunday, 4, "یکشنبه"},
                        {3, VisitDay::monday, 8, "دوشنبه"},      {4, VisitDay::tuesday, 16, "سه شنبه"},
                        {5, VisitDay::wednesday, 32, "چهارشنبه"}, {6, VisitDay::thursday, 64, "پنجشنبه"},
                        {7, VisitDay::friday, 128, "جمعه"},      {0, VisitDay::unknown, 1000, ""},
                        {8, VisitDay::unknown, 1000, ""}};
    // Adds up the bits of the real days: 2 + 4 + 8 + 16 + 32 + 64 + 128 = 254. The lowest bit
    // belongs to no day, so a full week is 254 and not 255.
    qint64 all = 0;
    for (const Row &r : rows) {
        EXPECT_EQ(visitDayOf(r.number), r.day) << r.number;
        EXPECT_EQ(visitDayBit(r.day), r.bit) << r.number;
        EXPECT_EQ(visitDayTitle(r.day), QString::fromUtf8(r.title)) << r.number;
        // The unknown day stands for no bit of the set, so it takes no part in the sum or the
        // toggling.
        if (r.day != VisitDay::unknown) {
            all += r.bit;
            EXPECT_TRUE(isVisitDayPresent(kAllVisitDays, r.day));
            EXPECT_EQ(toggleVisitDay(toggleVisitDay(kAllVisitDays, r.day), r.day), kAllVisitDays);
            EXPECT_FALSE(isVisitDayPresent(toggleVisitDay(kAllVisitDays, r.day), r.day));
        }
    }
    EXPECT_EQ(all, kAllVisitDays);
}

TEST(VisitTimes, MinuteAndHourPositions) {
    // The wheel offers quarters of an hour, so 45 is position 3. The text is read as a number,
    // which is why 015 counts as 15. Texts that are no quarter, empty or not numeric fall back to
    // position 0.
    const std::pair<const char *, int> minutes[] = {{"15", 1}, {"30", 2}, {"45", 3}, {"00", 0}, {"0", 0},
                                                    {"", 0},   {"ab", 0}, {"20", 0}, {"015", 1}};
    for (auto [text, index] : minutes) {
        EXPECT_EQ(minuteIndexOf(QString::fromLatin1(text)), index) << text;
    }
    // An hour outside the offered ones starts the wheel at its first or last hour.
    const VisitTimeRange morning = morningVisitRange();
    const VisitTimeRange afternoon = afternoonVisitRange();
    // The morning wheel starts at 6, so 10:00 is position 10 - 6 = 4. Hour 5 is held at the first
    // position and 23 at the last, 9. The afternoon runs from 12 to 24, so 24:00 is position 12.
    EXPECT_EQ(hourIndexOf("10:00", morning), 4);
    EXPECT_EQ(hourIndexOf("05:30", morning), 0);
    EXPECT_EQ(hourIndexOf("23:00", morning), 9);
    EXPECT_EQ(hourIndexOf("xx:15", morning), 0);
    EXPECT_EQ(hourIndexOf("24:00", afternoon), 12);
    EXPECT_EQ(hourIndexOf("99", afternoon), 12);
    EXPECT_EQ(visitRangeButtonText(QStringLiteral("10:00"), QStringLiteral("11:00"), false),
              QString::fromUtf8("از 10:00 تا 11:00"));
    // With the last argument true the prompt is shown even though both times are present; missing
    // times give the same prompt.
    EXPECT_EQ(visitRangeButtonText(QStringLiteral("10:00"), QStringLiteral("11:00"), true),
              QString::fromUtf8("انتخاب کنید"));
    EXPECT_EQ(visitRangeButtonText(std::nullopt, std::nullopt, false), QString::fromUtf8("انتخاب کنید"));
}

class VisitDialogTest : public KitTest {
protected:
    // Waits for the dialog to be open and then looks up its content by type. It uses EXPECT
    // because ASSERT can return only from functions without a result. The lookup gives null when
    // the dialog holds no such body.
    template <class Body>
    Body *bodyOf(SearchDialog *dialog) {
        EXPECT_TRUE(dialog);
        EXPECT_TRUE(waitOpen(dialog));
        return dialog->findChild<Body *>();
    }
    // The dialogs open over the window, newest last.
    QList<SearchDialog *> dialogs() const {
        // A dialog that is closing can still be a child of the host, so it is left out; otherwise
        // the counts in the tests would depend on how far its closing has come.
        QList<SearchDialog *> open;
        for (SearchDialog *d : host->findChildren<SearchDialog *>()) {
            if (!d->isClosing()) open << d;
        }
        return open;
    }
    bool closesAll() {
        return waitUntil([this] { return dialogs().isEmpty(); });
    }
    // Opens the visit-hours dialog and hands back its body, leaving the dialog itself in the
    // fixture. A read-only dialog gets no submit callback, so submitted cannot grow from it.
    VisitHoursBody *open(VisitHoursValue value, bool readOnly = false) {
        VisitHoursPicker picker;
        picker.value = std::move(value);
        picker.readOnly = readOnly;
        if (!readOnly) {
            picker.onSubmit = [this](const VisitHoursValue &v) { submitted.push_back(v); };
        }
        dialog = showVisitHoursDialog(std::move(picker), host.get());
        return bodyOf<VisitHoursBody>(dialog);
    }
    // Turns null by itself once the dialog is deleted, so it does not dangle after a test has
    // closed the dialog.
    QPointer<SearchDialog> dialog;
    // Collects each value handed out through onSubmit. While it is empty, nothing chosen has left
    // the dialog.
    std::vector<VisitHoursValue> submitted;
};

TEST_F(VisitDialogTest, ANewFileOpensFreeOffEveryDayAndNothingChosen) {
    VisitHoursBody *body = open(VisitHoursValue{});
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(dialog->options().width, 550);
    EXPECT_EQ(dialog->options().title, QString::fromUtf8("ساعت بازدید"));
    // The visit hours are shown in a SearchDialog, but without its search field.
    EXPECT_EQ(dialog->searchInput(), nullptr);
    ASSERT_NE(dialog->header()->findChild<IconView *>(), nullptr);
    EXPECT_EQ(dialog->header()->findChild<IconView *>()->icon(), AppIcon::clock);
    EXPECT_FALSE(body->freeSwitch()->value());
    EXPECT_EQ(body->morningButton()->text(), QString::fromUtf8("انتخاب کنید"));
    EXPECT_EQ(body->afternoonButton()->text(), QString::fromUtf8("انتخاب کنید"));
    // A new value starts with the full week chosen, not with an empty one.
    for (int n = 1; n <= 7; ++n) {
        EXPECT_TRUE(body->dayCell(n)->present()) << n;
    }
    EXPECT_EQ(body->dayCell(1)->accessibleName(), QString::fromUtf8("شنبه"));
    ASSERT_NE(body->submitButton(), nullptr);
    EXPECT_EQ(body->submitButton()->height(), 45);
}

TEST_F(VisitDialogTest, FreeGreysTheRangesButKeepsThem) {
    VisitHoursValue stored;
    stored.morningFrom = QStringLiteral("09:00");
    stored.morningTo = QStringLiteral("12:30");
    VisitHoursBody *body = open(stored);
    EXPECT_EQ(body->morningButton()->text(), QString::fromUtf8("از 09:00 تا 12:30"));
    clickAt(body->freeSwitch());
    // Switching to free changes what the range buttons show and whether they react, while the
    // stored times stay in the value. That is why switching back brings 09:00 to 12:30 up again.
    EXPECT_TRUE(body->value().free);
    EXPECT_FALSE(body->morningButton()->isButtonEnabled());
    EXPECT_FALSE(body->afternoonButton()->isButtonEnabled());
    EXPECT_EQ(body->morningButton()->text(), QString::fromUtf8("انتخاب کنید"));
    // A greyed range opens nothing.
    clickAt(body->morningButton());
    EXPECT_EQ(dialogs().size(), 1);
    clickAt(body->freeSwitch());
    EXPECT_TRUE(body->morningButton()->isButtonEnabled());
    EXPECT_EQ(body->morningButton()->text(), QString::fromUtf8("از 09:00 تا 12:30"));
    EXPECT_EQ(body->value().morningFrom, QStringLiteral("09:00"));
}

TEST_F(VisitDialogTest, DaysAndARangeLeaveOnlyThroughSubmit) {
    VisitHoursBody *body = open(VisitHoursValue{});
    // The first tap takes Saturday's bit out, 254 - 2 = 252, and the second puts it back.
    clickAt(body->dayCell(1));
    clickAt(body->dayCell(1));
    EXPECT_EQ(body->value().days, 254);  // twice gives back what it was
    clickAt(body->dayCell(7));
    // Without Friday's bit the set is 254 - 128 = 126.
    EXPECT_EQ(body->value().days, 126);
    EXPECT_FALSE(body->dayCell(7)->present());

    // The morning dialog starts at 10:00 and 11:00 without a stored range.
    clickAt(body->morningButton());
    // The range dialog opens over the visit-hours dialog, which stays open below it, so two are
    // counted and the range dialog is the last.
    ASSERT_EQ(dialogs().size(), 2);
    SearchDialog *range = dialogs().last();
    EXPECT_EQ(range->options().title, QString::fromUtf8("انتخاب بازه زمانی"));
    auto *times = bodyOf<TimeRangeBody>(range);
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->fromText(), QStringLiteral("10:00"));
    EXPECT_EQ(times->toText(), QStringLiteral("11:00"));
    EXPECT_EQ(times->fromHourWheel()->items().front(), QStringLiteral("06"));
    EXPECT_EQ(times->fromHourWheel()->items().back(), QStringLiteral("15"));
    // Keys turn the wheels; a click on the item below the middle brings it up.
    times->fromHourWheel()->setFocus();
    // Two steps down take the hour from 10 to 12, and the click one item below the middle moves
    // the minutes from 00 to 15. Three steps up on the other wheel take 11 to 08.
    QTest::keyClick(times->fromHourWheel(), Qt::Key_Down);
    QTest::keyClick(times->fromHourWheel(), Qt::Key_Down);
    clickAt(times->fromMinuteWheel(), QPoint(times->fromMinuteWheel()->width() / 2, 150));
    QTest::keyClick(times->toHourWheel(), Qt::Key_Up);
    QTest::keyClick(times->toHourWheel(), Qt::Key_Up);
    QTest::keyClick(times->toHourWheel(), Qt::Key_Up);
    EXPECT_EQ(times->fromText(), QStringLiteral("12:15"));
    EXPECT_EQ(times->toText(), QStringLiteral("08:00"));  // earlier than from: accepted as chosen
    clickAt(times->submitButton());
    ASSERT_TRUE(waitUntil([this] { return dialogs().size() == 1; }));
    EXPECT_EQ(body->morningButton()->text(), QString::fromUtf8("از 12:15 تا 08:00"));
    // Submitting the range only changes the body below; nothing goes to the outside until the
    // body's own submit button is clicked.
    EXPECT_TRUE(submitted.empty());

    clickAt(body->submitButton());
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].days, 126);
    EXPECT_EQ(submitted[0].morningFrom, QStringLiteral("12:15"));
    EXPECT_EQ(submitted[0].morningTo, QStringLiteral("08:00"));
    // The afternoon was not touched, so its start stays empty and is not filled with the wheel's
    // default.
    EXPECT_FALSE(submitted[0].eveningFrom);
    EXPECT_TRUE(closesAll());
}

TEST_F(VisitDialogTest, DismissingChangesNothingOutside) {
    VisitHoursBody *body = open(VisitHoursValue{});
    clickAt(body->dayCell(3));
    // Free is switched on here and off again below, because a greyed afternoon button would not
    // open the range dialog.
    clickAt(body->freeSwitch());
    // The range dialog dismissed by its close button hands nothing back either.
    clickAt(body->freeSwitch());
    clickAt(body->afternoonButton());
    SearchDialog *range = dialogs().last();
    auto *times = bodyOf<TimeRangeBody>(range);
    QTest::keyClick(times->fromHourWheel(), Qt::Key_Down);
    clickAt(range->backButton());
    ASSERT_TRUE(waitUntil([this] { return dialogs().size() == 1; }));
    // Turning a wheel changes the range dialog alone; without its submit the body keeps an empty
    // afternoon.
    EXPECT_FALSE(body->value().eveningFrom);
    clickAt(dialog, QPoint(4, 4));  // a tap outside
    EXPECT_TRUE(closesAll());
    EXPECT_TRUE(submitted.empty());
}

TEST_F(VisitDialogTest, ReadOnlyShowsAndChangesNothing) {
    VisitHoursValue stored;
    stored.free = false;
    // Saturday, 2, and Monday, 8, are open. Sunday, 4, is not, so the cells show one day of each
    // state.
    stored.days = 2 + 8;
    stored.eveningFrom = QStringLiteral("17:30");
    stored.eveningTo = QStringLiteral("19:00");
    VisitHoursBody *body = open(stored, true);
    EXPECT_EQ(body->submitButton(), nullptr);
    EXPECT_EQ(body->afternoonButton()->text(), QString::fromUtf8("از 17:30 تا 19:00"));
    EXPECT_TRUE(body->dayCell(1)->present());
    EXPECT_FALSE(body->dayCell(2)->present());
    clickAt(body->freeSwitch());
    clickAt(body->dayCell(2));
    clickAt(body->afternoonButton());
    EXPECT_EQ(dialogs().size(), 1);
    // Compares the whole value, so a change made by the switch, the day cell or the range button
    // would show.
    EXPECT_EQ(body->value(), stored);
    EXPECT_FALSE(body->freeSwitch()->value());
}

TEST_F(VisitDialogTest, TimeRangeWheelsFromStoredTexts) {
    std::vector<std::pair<QString, QString>> chosen;
    TimeRangePicker picker;
    picker.range = afternoonVisitRange();
    picker.from = QStringLiteral("17:20");  // not a quarter: minutes start at "00"
    picker.to = QStringLiteral("25:45");    // past the last hour: starts at the last
    picker.onChosen = [&](const QString &f, const QString &t) { chosen.emplace_back(f, t); };
    // Opens the range dialog directly, without the visit-hours dialog below it, so the chosen
    // texts arrive straight at this test's callback.
    auto *times = bodyOf<TimeRangeBody>(showTimeRangeDialog(std::move(picker), host.get()));
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->fromHourWheel()->items().size(), 13);
    EXPECT_EQ(times->fromHourWheel()->items().back(), QStringLiteral("24"));
    EXPECT_EQ(times->fromText(), QStringLiteral("17:00"));
    // Hour and minutes are settled apart: 25 is held at 24, while the 45 that goes with it is
    // kept.
    EXPECT_EQ(times->toText(), QStringLiteral("24:45"));
    QTest::keyClick(times->toHourWheel(), Qt::Key_Down);  // already at the last hour
    // A turn of 120 units is one notch of a mouse wheel. Turned up, it goes one item back, from 17
    // to 16.
    QWheelEvent up(QPointF(30, 90), times->fromHourWheel()->mapToGlobal(QPointF(30, 90)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(times->fromHourWheel(), &up);
    EXPECT_EQ(times->fromText(), QStringLiteral("16:00"));
    clickAt(times->submitButton());
    ASSERT_EQ(chosen.size(), 1u);
    // The end is still 24:45, so the Down key on the last hour neither moved the wheel nor wrapped
    // it to 12.
    EXPECT_EQ(chosen[0], std::make_pair(QStringLiteral("16:00"), QStringLiteral("24:45")));

    // Without stored texts the afternoon starts at 17:00 and 20:00.
    TimeRangePicker fresh;
    fresh.range = afternoonVisitRange();
    auto *defaults = bodyOf<TimeRangeBody>(showTimeRangeDialog(std::move(fresh), host.get()));
    EXPECT_EQ(defaults->fromText(), QStringLiteral("17:00"));
    EXPECT_EQ(defaults->toText(), QStringLiteral("20:00"));
}
