#pragma once
// `JalaliTimePicker`: a time of day on a clock dial or typed as hour and minute, with Persian
// texts, right to left around a left-to-right time. It reports every change at once through
// `onTimeChanged` / timeChanged(); it has no confirm or cancel button of its own.

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/pickers/time_dial.h"

class QLabel;
class QToolButton;
class QVariantAnimation;
class QBoxLayout;

namespace kelvaro::pickers {

enum class TimeEntryMode { dial, input, dialOnly, inputOnly };

// The six forms a locale writes a time of day in.
enum class TimeFormat {
    HH_colon_mm,         // 24-hour, colon
    HH_dot_mm,           // 24-hour, dot
    frenchCanadian,      // 24-hour, "h"
    H_colon_mm,          // 24-hour, no leading zero
    h_colon_mm_space_a,  // 12-hour, day period after
    a_space_h_colon_mm,  // 12-hour, day period before
};

bool isTwentyFourHour(TimeFormat format);

struct TimePickerOptions {
    TimeEntryMode entryMode = TimeEntryMode::dial;
    QString helpText;
    // The platform's 24-hour preference.
    bool use24HourFormat = false;
    // The locale's format; by default 24-hour with colon when the preference is on, else the
    // 12-hour form with the day period after the time.
    std::optional<TimeFormat> format;
    // By default the orientation of the screen the picker opens on.
    std::optional<Qt::Orientation> orientation;
    bool enlargedTapTargets = false;
};

// A tile of the header: the hour or the minute.
class TimeControlTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit TimeControlTile(QWidget *parent);
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    QSize sizeHint() const override { return {96, 80}; }

signals:
    void increaseRequested();
    void decreaseRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool selected_ = false;
    QColor fill_;
    QVariantAnimation *fillAnimation_ = nullptr;
};

// "ق.ظ" and "ب.ظ".
class DayPeriodControl : public QWidget {
    Q_OBJECT
public:
    DayPeriodControl(bool stacked, QWidget *parent);
    QAbstractButton *amButton() const { return am_; }
    QAbstractButton *pmButton() const { return pm_; }
    void setAfterNoon(bool afterNoon);

signals:
    void periodTapped(bool afterNoon);

private:
    QAbstractButton *am_ = nullptr;
    QAbstractButton *pm_ = nullptr;
};

// `HourMinuteField`: two characters at most, centred; shows the current value as a hint while
// it has no focus.
class HourMinuteField : public QLineEdit {
    Q_OBJECT
public:
    explicit HourMinuteField(QWidget *parent);
    QSize sizeHint() const override { return {80, 80}; }
    QSize minimumSizeHint() const override { return {48, 80}; }
    void setHintValue(const QString &hint);
    void setError(bool error);
    bool hasError() const { return error_; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void restyle();
    QString hint_;
    bool error_ = false;
};

class JalaliTimePicker : public QWidget {
    Q_OBJECT
public:
    explicit JalaliTimePicker(QTime initialTime, TimePickerOptions options = {}, QWidget *parent = nullptr);

    void setOnTimeChanged(std::function<void(QTime)> callback) { onTimeChanged_ = std::move(callback); }

    void handleTimeChanged(QTime time);
    void handleDialModeChanged(TimeDialMode mode);
    void toggleEntryMode();

    QTime selectedTime() const { return selected_; }
    TimeEntryMode entryMode() const { return entryMode_; }
    TimeDialMode dialMode() const { return dialMode_; }
    TimeFormat timeFormat() const { return format_; }
    bool use24HourDials() const { return isTwentyFourHour(format_); }
    Qt::Orientation orientation() const { return orientation_; }
    // The size the frame grows or shrinks to for the current entry mode.
    QSize targetSize() const;
    bool resizing() const;

    // The parts; the dial's or the form's are nullptr while the other entry mode shows.
    TimeDial *dial() const { return dial_; }
    TimeControlTile *hourControl() const { return hourControl_; }
    TimeControlTile *minuteControl() const { return minuteControl_; }
    DayPeriodControl *dayPeriodControl() const { return dayPeriod_; }
    HourMinuteField *hourField() const { return hourField_; }
    HourMinuteField *minuteField() const { return minuteField_; }
    QLabel *errorLabel() const { return errorLabel_; }
    QToolButton *entryModeButton() const { return switchButton_; }

    // The texts the header shows.
    QString hourText(QTime time) const;
    QString minuteText(QTime time) const;
    QString separatorText() const;

    // The header's increase and decrease of the hour and the minute.
    void increaseHour();
    void decreaseHour();
    void increaseMinute();
    void decreaseMinute();

signals:
    void timeChanged(QTime time);
    void announced(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void refresh();
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildInputForm(QWidget *parent);
    QWidget *buildSwitchRow(QWidget *parent);
    DayPeriodControl *makeDayPeriod(bool stacked, QWidget *parent);
    void tapDayPeriod(bool afterNoon);
    std::optional<int> parseHour(const QString &text) const;
    std::optional<int> parseMinute(const QString &text) const;
    bool validateHour();
    bool validateMinute();
    void submitHour();
    void submitMinute();
    void saveForm();
    void updateErrorLine();
    void animateSize();

    TimeFormat format_;
    bool use24Preference_;
    Qt::Orientation orientation_;
    bool enlarged_;
    QString helpText_;
    TimeEntryMode entryMode_;
    TimeDialMode dialMode_ = TimeDialMode::hour;
    std::optional<TimeDialMode> lastAnnounced_;
    bool announcedOnce_ = false;
    QTime selected_;
    std::function<void(QTime)> onTimeChanged_;

    QWidget *content_ = nullptr;
    TimeDial *dial_ = nullptr;
    TimeControlTile *hourControl_ = nullptr;
    TimeControlTile *minuteControl_ = nullptr;
    DayPeriodControl *dayPeriod_ = nullptr;
    HourMinuteField *hourField_ = nullptr;
    HourMinuteField *minuteField_ = nullptr;
    QWidget *hourLabel_ = nullptr;
    QWidget *minuteLabel_ = nullptr;
    QLabel *errorLabel_ = nullptr;
    QToolButton *switchButton_ = nullptr;
    QVariantAnimation *sizeAnimation_ = nullptr;
};

}  // namespace kelvaro::pickers
