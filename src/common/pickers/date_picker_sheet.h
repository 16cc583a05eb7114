#pragma once
// `DatePickerSheet`: the sheet, 550 wide, in which the user picks a date or a year, shown in the
// kit's search-dialog frame (calendar icon, title, close button, separator; a tap outside
// closes it). Moments go in and out as milliseconds since the epoch; a picked day becomes its
// local midnight.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/jalali.h"

class QPushButton;

namespace kelvaro {
class SearchDialog;
}

namespace kelvaro::pickers {

class JalaliDatePicker;

enum class DatePickerMode { day, year };

// The sheet's body: the "امروز" button (day mode), the calendar and "انتخاب".
class DatePickerSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 550;
    static constexpr int kCalendarHeight = 370;
    // The range every caller uses: 1370/08/01 to 1408/12/01.
    static JalaliDate firstDate() { return JalaliDate(1370, 8, 1); }
    static JalaliDate lastDate() { return JalaliDate(1408, 12, 1); }

    // `initial`: the moment to show first; none shows today and answers with the present moment
    // until a day is picked. A moment outside the range opens on the range's nearer end and
    // answers with that day. `today` stands in for the clock where a caller needs a fixed day.
    DatePickerSheet(const QString &title, DatePickerMode mode, std::optional<qint64> initial,
                    std::function<void(qint64)> onPicked, QWidget *parent = nullptr,
                    std::optional<JalaliDate> today = std::nullopt);

    QString title() const { return title_; }
    qint64 value() const { return value_; }
    DatePickerMode mode() const { return mode_; }
    JalaliDatePicker *calendar() const { return calendar_; }
    // nullptr in year mode.
    QPushButton *todayButton() const { return todayButton_; }
    QPushButton *chooseButton() const { return chooseButton_; }

signals:
    // Sent once, by "انتخاب", after the sheet has closed.
    void picked(qint64 millis);

private:
    void choose();

    QString title_;
    DatePickerMode mode_;
    qint64 value_ = 0;
    JalaliDate today_;
    std::function<void(qint64)> onPicked_;
    JalaliDatePicker *calendar_ = nullptr;
    QPushButton *todayButton_ = nullptr;
    QPushButton *chooseButton_ = nullptr;
    bool answered_ = false;
};

// Whether the moment falls on a day of the sheet's range.
bool inDatePickerRange(qint64 millis);
// The day a moment opens the sheet on: its local date, clamped into the sheet's range (a moment
// the calendar cannot show at all counts as beyond the nearer end). Never throws.
JalaliDate datePickerStartDate(qint64 millis);

// Opens the sheet over the context's window and returns at once; the pick arrives through
// onPicked. nullptr when the context has no window.
SearchDialog *showDatePickerSheet(QWidget *context, const QString &title, DatePickerMode mode,
                                  std::optional<qint64> initial, std::function<void(qint64)> onPicked,
                                  std::optional<JalaliDate> today = std::nullopt);

}  // namespace kelvaro::pickers
