#pragma once
// `DatePickerSheet`: the dialog, 550 wide, in which the user picks a date or a year. Moments go
// in and out as milliseconds since the epoch; a picked day becomes its local midnight.
// It is a plain dialog for now; its frame belongs inside the kit's search-dialog sheet.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "common/jalali.h"

class QPushButton;

namespace kelvaro::pickers {

class JalaliDatePicker;

enum class DatePickerMode { day, year };

class DatePickerSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 550;
    static constexpr int kCalendarHeight = 370;
    // The range every caller uses: 1370/08/01 to 1408/12/01.
    static JalaliDate firstDate() { return JalaliDate(1370, 8, 1); }
    static JalaliDate lastDate() { return JalaliDate(1408, 12, 1); }

    // `initial`: the moment to show first; none shows today and answers with the present moment
    // until a day is picked. `today` stands in for the clock where a caller needs a fixed day.
    DatePickerSheet(const QString &title, DatePickerMode mode, std::optional<qint64> initial,
                    std::function<void(qint64)> onPicked, QWidget *parent = nullptr,
                    std::optional<JalaliDate> today = std::nullopt);

    qint64 value() const { return value_; }
    DatePickerMode mode() const { return mode_; }
    JalaliDatePicker *calendar() const { return calendar_; }
    // nullptr in year mode.
    QPushButton *todayButton() const { return todayButton_; }
    QPushButton *chooseButton() const { return chooseButton_; }
    QPushButton *closeButton() const { return closeButton_; }

signals:
    // Sent once, by "انتخاب", after the sheet has closed.
    void picked(qint64 millis);

private:
    void choose();

    DatePickerMode mode_;
    qint64 value_ = 0;
    JalaliDate today_;
    std::function<void(qint64)> onPicked_;
    JalaliDatePicker *calendar_ = nullptr;
    QPushButton *todayButton_ = nullptr;
    QPushButton *chooseButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    bool answered_ = false;
};

// Opens the sheet over the parent and returns at once; the pick arrives through onPicked.
DatePickerSheet *showDatePickerSheet(QWidget *parent, const QString &title, DatePickerMode mode,
                                     std::optional<qint64> initial, std::function<void(qint64)> onPicked);

}  // namespace kelvaro::pickers
