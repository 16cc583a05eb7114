// The build-year picker and the stepper counter, driven with clicks and keys.

#include <QPointer>
#include <QPushButton>

#include "../widgets/kit_fixture.h"
#include "common/pickers/build_year_picker.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/pickers/form_stepper_counter.h"
#include "common/pickers/jalali_date_picker.h"
#include "common/pickers/year_grid.h"
#include "common/widgets/app_text.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"

using namespace kelvaro;
using namespace kelvaro::pickers;
using namespace kelvaro::test;

namespace {
// Covers two form inputs that report through a callback. The counter is driven by buttons and
// keys, and the numbers it reports are compared with the count it shows. The build-year picker is
// tested first as a plain function from field text to year, then as the year sheet in its dialog,
// which hands the chosen year back as text. The fixed today supplies the year for fields that hold
// no number.
const JalaliDate kToday(1403, 5, 6);
}

using CounterTest = KitTest;
using BuildYearTest = KitTest;

TEST_F(CounterTest, ButtonsAndKeysStepTheCountNeverBelowZero) {
    std::vector<int> changes;
    FormStepperCounter counter(QString::fromUtf8("تعداد اتاق"), 0, [&](int v) { changes.push_back(v); },
                               host.get());
    counter.show();
    clickAt(counter.minusButton());
    EXPECT_EQ(counter.count(), 0);
    // A press that cannot change the count does not call the callback either.
    EXPECT_TRUE(changes.empty());
    clickAt(counter.plusButton());
    clickAt(counter.plusButton());
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(counter.countView()->fullText(), QStringLiteral("2"));
    QTest::keyClick(&counter, Qt::Key_Minus);
    QTest::keyClick(&counter, Qt::Key_Minus);
    QTest::keyClick(&counter, Qt::Key_Minus);
    QTest::keyClick(&counter, Qt::Key_Plus);
    // The two clicks give 1 and 2, the first two minus keys give 1 and 0, the third is stopped at
    // zero and leaves no entry, and the plus key gives 1.
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1, 0, 1}));

    // The form redraws it with a new initial number: the count follows; the same one keeps it.
    counter.setInitial(0);
    // The new initial is compared with the previous initial, not with the count. It was 0 and is 0
    // again, so the user's 1 survives a redraw, while 5 replaces it.
    EXPECT_EQ(counter.count(), 1);
    counter.setInitial(5);
    EXPECT_EQ(counter.count(), 5);
    EXPECT_EQ(counter.countView()->fullText(), QStringLiteral("5"));
    EXPECT_EQ(changes.size(), 5u);  // redraws report nothing
}

// Persian digits and surrounding spaces are accepted, but the whole text must be a number: 13a0
// falls back to today's year like an empty field. A number outside the years is moved to the
// nearer end, so 1200 and -5 give 1370 and 99999 gives 1408.
TEST(BuildYearStart, FieldTextsToYears) {
    const std::pair<const char *, int> rows[] = {{"", 1403},      {"1390", 1390},  {"۱۳۹۰", 1390}, {" 1395 ", 1395},
                                                 {"abc", 1403},   {"13a0", 1403},  {"1200", 1370}, {"99999", 1408},
                                                 {"-5", 1370},    {"1408", 1408},  {"1370", 1370}};
    for (auto [text, year] : rows) {
        EXPECT_EQ(buildYearPickerStartYear(QString::fromUtf8(text), kToday), year) << text;
    }
}

TEST_F(BuildYearTest, OpensOnTheFieldsYearAndWritesThePickedOne) {
    std::vector<QString> years;
    QPointer<SearchDialog> dialog =
        showBuildYearPicker(host.get(), QStringLiteral("1390"), [&](const QString &y) { years.push_back(y); }, kToday);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitOpen(dialog));
    EXPECT_EQ(dialog->options().title, QString::fromUtf8("انتخاب سال ساخت"));
    auto *sheet = dialog->findChild<DatePickerSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->mode(), DatePickerMode::year);
    EXPECT_EQ(sheet->todayButton(), nullptr);
    EXPECT_EQ(sheet->calendar()->selectedDate().year(), 1390);
    // The sheet starts from the first moment of the field's year.
    EXPECT_EQ(sheet->value(), jalaliYearStartMillis(1390));
    QTest::mouseClick(sheet->calendar()->yearGrid()->itemForYear(1401), Qt::LeftButton);
    QTest::mouseClick(sheet->chooseButton(), Qt::LeftButton);
    // The year arrives once, when the choose button is pressed, and not on the tap in the grid.
    EXPECT_EQ(years, (std::vector<QString>{QStringLiteral("1401")}));
}

TEST_F(BuildYearTest, EmptyAndImpossibleFieldsOpenInsideTheYears) {
    struct Row {
        const char *text;
        int shown;
    };
    // An empty field opens on the current year; 1370's first months lie before the range.
    const Row rows[] = {{"", 1403}, {"99999", 1408}, {"1300", 1370}};
    for (const Row &r : rows) {
        std::vector<QString> years;
        QPointer<SearchDialog> dialog = showBuildYearPicker(
            host.get(), QString::fromUtf8(r.text), [&](const QString &y) { years.push_back(y); }, kToday);
        ASSERT_TRUE(dialog && waitOpen(dialog)) << r.text;
        auto *sheet = dialog->findChild<DatePickerSheet *>();
        EXPECT_EQ(sheet->calendar()->selectedDate().year(), r.shown) << r.text;
        QTest::mouseClick(sheet->chooseButton(), Qt::LeftButton);
        // Choosing without touching the grid writes the year that was shown, so the text 1300
        // comes back as 1370.
        EXPECT_EQ(years, (std::vector<QString>{QString::number(r.shown)})) << r.text;
        // Waits for this dialog to close before the next row opens one over the same host.
        ASSERT_TRUE(waitUntil([&] { return !dialog || dialog->isClosing(); }));
    }
}
