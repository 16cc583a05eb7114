/*
 * Opens the date sheet on the year read from a form field and turns the moment it answers with
 * back into year digits.
 */
#include "common/pickers/build_year_picker.h"

#include <QtDebug>
#include <algorithm>
#include <stdexcept>

#include "common/digits.h"
#include "common/pickers/date_picker_sheet.h"

namespace kelvaro::pickers {

int buildYearPickerStartYear(const QString &fieldText, const JalaliDate &today) {
    bool ok = false;
    int year = toAsciiDigits(fieldText).trimmed().toInt(&ok);
    if (!ok) {
        year = today.year();
    }
    // The number "12" becomes 1370 and "1500" becomes 1408; only text that is no whole number
    // falls back to today's year.
    return std::clamp(year, DatePickerSheet::firstDate().year(), DatePickerSheet::lastDate().year());
}

SearchDialog *showBuildYearPicker(QWidget *context, const QString &fieldText,
                                  std::function<void(const QString &year)> onYearPicked,
                                  std::optional<JalaliDate> today) {
    const int year = buildYearPickerStartYear(fieldText, today ? *today : jalaliToday());
    auto onPicked = [onYearPicked = std::move(onYearPicked)](qint64 millis) {
        int picked = 0;
        try {
            picked = jalaliFromTimestamp(millis);
        } catch (const std::out_of_range &e) {
            qWarning().noquote() << "build year: picked moment outside the calendar:" << e.what();
            // The caller hears nothing in this case, so its field keeps the old text.
            return;
        }
        if (onYearPicked) {
            onYearPicked(QString::number(picked));
        }
    };
    // A start moment before 1370/08/01 is moved by the sheet to that day, which still lies in
    // 1370.
    return showDatePickerSheet(context, QStringLiteral("انتخاب سال ساخت"), DatePickerMode::year,
                               jalaliYearStartMillis(year), std::move(onPicked), today);
}

}  // namespace kelvaro::pickers
