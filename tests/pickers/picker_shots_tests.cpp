// Renders the pickers, the visit dialogs, the counter and the small controls into PNGs under the
// build folder, to look at by eye: Persian shaped, right to left, nothing clipped at 800 × 600.
// KELVARO_SHOT_HOLD_MS keeps each scene on screen that long (for a look at a real window).

#include <QDir>
#include <QListWidget>
#include <QVBoxLayout>

#include "../widgets/kit_fixture.h"
#include "common/pickers/build_year_picker.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/pickers/form_stepper_counter.h"
#include "common/pickers/visit_hours_picker.h"
#include "common/widgets/chat/note_menus.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/search_dialog.h"

using namespace kelvaro;
using namespace kelvaro::pickers;
using namespace kelvaro::test;

namespace {

// A fixed day handed to both date pickers as today, so the pictures do not change with the day the
// suite runs on.
const JalaliDate kToday(1403, 5, 6);

// Saves what the host shows as one PNG; an older picture of the same name is overwritten. An unset
// or non-numeric hold variable reads as 0, which skips the wait.
void shoot(QWidget *host, const QString &name) {
    if (const int hold = qEnvironmentVariableIntValue("KELVARO_SHOT_HOLD_MS"); hold > 0) {
        QTest::qWait(hold);
    }
    // Saving an image does not create folders, so the target folder has to exist first. For a
    // folder that is already there mkpath simply succeeds.
    QDir().mkpath(QStringLiteral(KELVARO_PICKER_SHOTS));
    EXPECT_TRUE(host->grab().save(QStringLiteral(KELVARO_PICKER_SHOTS "/") + name + QStringLiteral(".png")));
}

// Closes the routes and then waits until they have left the host's object tree, not just until
// they are hidden. Without the wait a dialog still on its way out could show up in the next
// picture.
void closeAll(QWidget *host) {
    for (ModalRoute *route : host->findChildren<ModalRoute *>()) {
        route->close();
    }
    waitUntil([host] { return host->findChildren<ModalRoute *>().isEmpty(); });
}

}  // namespace

using PickerShots = KitTest;

TEST_F(PickerShots, DialogsAndControls) {
    host->setAutoFillBackground(true);
    // Day comes first, then night; the same scenes are shot in both passes and only the suffix
    // keeps their files apart.
    for (bool night : {false, true}) {
        setNightMode(night);
        QPalette pal = host->palette();
        // The colour is read again in each pass, after the mode is set, and the palette has to
        // follow because the host paints its own background.
        pal.setColor(QPalette::Window, AppColors::sheetBackground);
        host->setPalette(pal);
        const QString suffix = night ? QStringLiteral("-night") : QString();

        auto *sheet = showDatePickerSheet(host.get(), QString::fromUtf8("انتخاب تاریخ تخلیه"), DatePickerMode::day,
                                          kToday.localMidnightMillis(), {}, kToday);
        ASSERT_TRUE(waitOpen(sheet));
        shoot(host.get(), QStringLiteral("date-sheet") + suffix);
        closeAll(host.get());

        auto *year = showBuildYearPicker(host.get(), QStringLiteral("1390"), {}, kToday);
        ASSERT_TRUE(waitOpen(year));
        shoot(host.get(), QStringLiteral("build-year") + suffix);
        closeAll(host.get());

        VisitHoursPicker visit;
        visit.value.morningFrom = QStringLiteral("09:00");
        visit.value.morningTo = QStringLiteral("12:30");
        // Toggling a day out of the full set leaves the other six, so the picture shows both
        // states of a day cell.
        visit.value.days = toggleVisitDay(kAllVisitDays, VisitDay::friday);
        auto *hours = showVisitHoursDialog(visit, host.get());
        ASSERT_TRUE(waitOpen(hours));
        shoot(host.get(), QStringLiteral("visit-hours") + suffix);
        // The same stored hours are shown a second time, now as a read-only dialog, so the two
        // pictures can be compared side by side.
        visit.readOnly = true;
        closeAll(host.get());
        ASSERT_TRUE(waitOpen(showVisitHoursDialog(visit, host.get())));
        shoot(host.get(), QStringLiteral("visit-hours-read-only") + suffix);
        closeAll(host.get());

        TimeRangePicker range;
        range.range = afternoonVisitRange();
        range.from = QStringLiteral("17:30");
        ASSERT_TRUE(waitOpen(showTimeRangeDialog(range, host.get())));
        shoot(host.get(), QStringLiteral("time-range") + suffix);
        closeAll(host.get());

        // The controls on one page, a note menu over them.
        auto *page = new QWidget(host.get());
        // The page is a plain child without a layout in the host to size it, so it gets the host's
        // rectangle by hand.
        page->setGeometry(host->rect());
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 20);
        column->addWidget(new FormStepperCounter(QString::fromUtf8("تعداد اتاق خواب"), 2, {}));
        column->addWidget(new CheckTile(QString::fromUtf8("پارکینگ اختصاصی"), std::nullopt, true, {}));
        column->addWidget(new SwitchRow(QString::fromUtf8("آسانسور دارد"), true, {}));
        column->addWidget(new SwitchRow(QString::fromUtf8("انباری دارد"), false, {}));
        column->addWidget(new TapCheckRow(QString::fromUtf8("فقط فایل‌های من"), {}, 50, false, {}));
        AppTextInputOptions input;
        input.text = QString::fromUtf8("ونک، ملاصدرا ۱۲");
        auto *field = new AppTextInput(input);
        column->addWidget(field);
        column->addStretch(1);
        page->show();
        // Lets the pending show and layout events run, so the controls have their final places
        // before the menu opens over them.
        QCoreApplication::processEvents();
        auto *notes = showTextNoteMenu(host.get(), host->mapToGlobal(QPoint(700, 330)), true, {});
        ASSERT_TRUE(waitOpen(notes));
        QTest::qWait(250);
        shoot(host.get(), QStringLiteral("controls") + suffix);
        closeAll(host.get());
        // The page is no ModalRoute, so closeAll leaves it alone. Left in place it would still
        // cover the window in the night pass; deleting it takes its layout and controls with it.
        delete page;
    }
    // The mode is shared by the whole process, so it is put back to day for the tests that run
    // after this one.
    setNightMode(false);
}
