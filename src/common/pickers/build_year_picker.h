#pragma once
// The build-year picker ("انتخاب سال ساخت"): the date sheet in year mode, opened on the year the
// field holds (the current Jalali year when it holds none), answering with the picked year as
// plain decimal digits.

#include <QString>
#include <functional>
#include <optional>

#include "common/jalali.h"

namespace kelvaro {
class SearchDialog;
}

namespace kelvaro::pickers {

// The year the picker opens on for a field's text: its whole number (Persian digits read as
// ASCII), else the current year; held inside the sheet's years 1370 to 1408.
int buildYearPickerStartYear(const QString &fieldText, const JalaliDate &today);

// Opens the picker over the context's window; the caller writes the year text into its field and
// its record. `today` stands in for the clock where a caller needs a fixed day.
SearchDialog *showBuildYearPicker(QWidget *context, const QString &fieldText,
                                  std::function<void(const QString &year)> onYearPicked,
                                  std::optional<JalaliDate> today = std::nullopt);

}  // namespace kelvaro::pickers
