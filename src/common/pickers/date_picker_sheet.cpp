/*
 * Builds the date sheet and answers with one moment in milliseconds. The value to answer with is
 * set when the sheet is built, replaced when the calendar reports a pick, and handed out by the
 * choose button. The range checks come before the calendar conversion, so a moment from outside is
 * moved to an end of the range first.
 */
#include "common/pickers/date_picker_sheet.h"

#include <QDateTime>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/pickers/jalali_date_picker.h"
#include "common/pickers/picker_style.h"
#include "common/widgets/icons.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"

namespace kelvaro::pickers {
namespace {

// The radius is in pixels: 25 on a button 50 high gives fully round ends. The colours are written
// as #rrggbb, so transparency in them is lost.
QString roundButtonStyle(const QColor &fill, const QColor &text, int radius) {
    return QStringLiteral(
               "QPushButton{background:%1;color:%2;border:none;border-radius:%3px;font-size:18px;"
               "font-weight:700;}QPushButton:pressed{background:%4;}")
        .arg(fill.name(), text.name())
        .arg(radius)
        .arg(fill.darker(115).name());
}

JalaliDate clampToRange(const JalaliDate &date) {
    return std::clamp(date, DatePickerSheet::firstDate(), DatePickerSheet::lastDate());
}

}  // namespace

bool inDatePickerRange(qint64 millis) {
    // The day after the last one starts where the range ends.
    const JalaliDate after = JalaliDate::fromJulianDay(DatePickerSheet::lastDate().julianDay() + 1);
    // The end is exclusive: the last millisecond of 1408/12/01 is inside, and the midnight that
    // begins 1408/12/02 is outside.
    return millis >= DatePickerSheet::firstDate().localMidnightMillis() && millis < after.localMidnightMillis();
}

JalaliDate datePickerStartDate(qint64 millis) {
    if (inDatePickerRange(millis)) {
        // Converted only after the range check, so a far-off moment never reaches the conversion.
        return JalaliDate::fromMillis(millis);
    }
    // Only moments outside the range get here, so one comparison tells which end is nearer.
    return millis < DatePickerSheet::firstDate().localMidnightMillis() ? DatePickerSheet::firstDate()
                                                                       : DatePickerSheet::lastDate();
}

DatePickerSheet::DatePickerSheet(const QString &title, DatePickerMode mode, std::optional<qint64> initial,
                                 std::function<void(qint64)> onPicked, QWidget *parent,
                                 std::optional<JalaliDate> today)
    : QWidget(parent),
      title_(title),
      mode_(mode),
      today_(today ? *today : jalaliToday()),
      onPicked_(std::move(onPicked)) {
    const PickerPalette &p = pickerPalette();
    setLayoutDirection(Qt::RightToLeft);

    // Today itself may lie outside the range, and the calendar needs a start day within it.
    JalaliDate start = clampToRange(today_);
    // Taken from the real clock even when a fixed today was given: that day steers what is shown,
    // not this default answer.
    value_ = QDateTime::currentMSecsSinceEpoch();
    if (initial) {
        // A moment on 1408/12/05 shows 1408/12/01 and answers with that day's midnight, while
        // 14:30 on a day inside the range stays 14:30 unless another day is picked.
        start = datePickerStartDate(*initial);
        // A moment the calendar shows is answered as given; one it had to clamp, with the day shown.
        value_ = inDatePickerRange(*initial) ? *initial : start.localMidnightMillis();
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 0, 6, 6);
    column->setSpacing(0);

    if (mode_ == DatePickerMode::day) {
        todayButton_ = new QPushButton(QStringLiteral("امروز"), this);
        todayButton_->setFixedSize(200, 50);
        todayButton_->setCursor(Qt::PointingHandCursor);
        todayButton_->setStyleSheet(roundButtonStyle(p.fieldFill, p.accentText, 25));
        column->addWidget(todayButton_, 0, Qt::AlignHCenter);
        column->addSpacing(5);
    }

    calendar_ = new JalaliDatePicker(start, firstDate(), lastDate(),
                                     mode_ == DatePickerMode::day ? CalendarMode::day : CalendarMode::year,
                                     this, today_);
    calendar_->setFixedHeight(kCalendarHeight);
    calendar_->setOnPicked([this](const JalaliDate &date) { value_ = date.localMidnightMillis(); });
    column->addWidget(calendar_);

    column->addSpacing(10);
    chooseButton_ = new QPushButton(QStringLiteral("انتخاب"), this);
    chooseButton_->setFixedHeight(55);
    chooseButton_->setCursor(Qt::PointingHandCursor);
    chooseButton_->setStyleSheet(roundButtonStyle(kit_colors::darkBlue, Qt::white, 25));
    column->addWidget(chooseButton_);

    if (todayButton_) {
        connect(todayButton_, &QPushButton::clicked, this, [this] {
            if (calendar_) {
                // This moves the calendar and leaves value_ alone; the answer changes only if the
                // calendar reports the day through the callback set above.
                calendar_->goToDate(today_);
            }
        });
    }
    connect(chooseButton_, &QPushButton::clicked, this, &DatePickerSheet::choose);
}

void DatePickerSheet::choose() {
    // A second click can arrive while the sheet is closing; the flag, set before the route is
    // popped, keeps the answer to one.
    if (answered_) {
        return;
    }
    answered_ = true;
    // Value and callback are copied before the pop, so nothing that happens during closing can
    // change the answer.
    const qint64 value = value_;
    // The callback may open another sheet over this window: it runs once this one is popped.
    auto onPicked = onPicked_;
    popNearestRoute(this);
    // Listeners to the signal are told before the callback runs.
    emit picked(value);
    if (onPicked) {
        onPicked(value);
    }
}

SearchDialog *showDatePickerSheet(QWidget *context, const QString &title, DatePickerMode mode,
                                  std::optional<qint64> initial, std::function<void(qint64)> onPicked,
                                  std::optional<JalaliDate> today) {
    // The dialog builds its body once; the sheet keeps its value for as long as it is open. Opening
    // takes the keyboard focus off the screen below.
    return showFramedDialog(context, DatePickerSheet::kWidth, title, AppIcon::calendar, true,
                            [title, mode, initial, onPicked = std::move(onPicked), today] {
                                // The callback is copied into the sheet, and the builder keeps its
                                // own.
                                return new DatePickerSheet(title, mode, initial, onPicked, nullptr, today);
                            });
}

}  // namespace kelvaro::pickers
