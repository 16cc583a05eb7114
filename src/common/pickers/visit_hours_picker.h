#pragma once
// The visit-hours dialog ("ساعت بازدید") and the time-range dialog ("انتخاب بازه زمانی") it opens
// for each range. Both edit a working copy that leaves the dialog only through "ثبت"; dismissing
// either changes nothing outside it. Read-only, they show the same and change nothing.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/visit_hours.h"

class QVariantAnimation;

namespace kelvaro {

class AppButton;
class AppSwitch;
class SearchDialog;

namespace pickers {

inline constexpr int kVisitDialogWidth = 550;

// A column of texts of which the middle one of three shown is chosen: 180 high, items of 60,
// two thin lines framing the middle. Turned by the mouse wheel, a drag, a click on the item
// above or below the middle, or the up and down keys.
class TimeWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 60;
    TimeWheel(QStringList items, int index, bool enabled, QWidget *parent = nullptr);

    int index() const { return index_; }
    QString currentText() const { return items_.value(index_); }
    const QStringList &items() const { return items_; }
    // Clamped into the items.
    void setIndex(int index);
    bool animating() const;

    QSize sizeHint() const override { return {80, 3 * kItemHeight}; }

signals:
    void indexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void glideTo(double position);

    QStringList items_;
    int index_ = 0;
    double position_ = 0;  // the item at the middle line, fractional while moving
    bool enabled_;
    std::optional<int> pressY_;
    double pressPosition_ = 0;
    bool dragged_ = false;
    QVariantAnimation *glide_;
};

// What the time-range dialog is opened with.
struct TimeRangePicker {
    std::optional<QString> from;  // "10:00"; none takes the range's default
    std::optional<QString> to;
    VisitTimeRange range;
    std::function<void(const QString &from, const QString &to)> onChosen;
    bool readOnly = false;
};

// The hour wheel's first position for a time text: its hour less the range's first hour, held
// inside the offered hours (an hour before them starts at the first, one after at the last).
int hourIndexOf(const QString &time, const VisitTimeRange &range);

// The two panels "از ساعت" and "تا ساعت", each an hour and a minute wheel, and "ثبت".
class TimeRangeBody : public QWidget {
    Q_OBJECT
public:
    explicit TimeRangeBody(TimeRangePicker picker, QWidget *parent = nullptr);

    TimeWheel *fromHourWheel() const { return fromHour_; }
    TimeWheel *fromMinuteWheel() const { return fromMinute_; }
    TimeWheel *toHourWheel() const { return toHour_; }
    TimeWheel *toMinuteWheel() const { return toMinute_; }
    // nullptr when read-only.
    AppButton *submitButton() const { return submit_; }
    QString fromText() const;
    QString toText() const;

private:
    void submit();

    TimeRangePicker picker_;
    TimeWheel *fromHour_;
    TimeWheel *fromMinute_;
    TimeWheel *toHour_;
    TimeWheel *toMinute_;
    AppButton *submit_ = nullptr;
};

// What the visit-hours dialog is opened with.
struct VisitHoursPicker {
    VisitHoursValue value;
    bool readOnly = false;
    std::function<void(const VisitHoursValue &)> onSubmit;
};

// One day of the days card: its title and a check on a blue disc or a cross on a red one.
class VisitDayCell : public QWidget {
    Q_OBJECT
public:
    VisitDayCell(VisitDay day, QWidget *parent = nullptr);
    VisitDay day() const { return day_; }
    bool present() const { return present_; }
    void setPresent(bool present);
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    VisitDay day_;
    bool present_ = false;
};

class VisitHoursBody : public QWidget {
    Q_OBJECT
public:
    explicit VisitHoursBody(VisitHoursPicker picker, QWidget *parent = nullptr);

    const VisitHoursValue &value() const { return value_; }
    bool readOnly() const { return readOnly_; }
    AppSwitch *freeSwitch() const { return free_; }
    AppButton *morningButton() const { return morning_; }
    AppButton *afternoonButton() const { return afternoon_; }
    // Saturday first.
    VisitDayCell *dayCell(int number) const;
    // nullptr when read-only.
    AppButton *submitButton() const { return submit_; }

private:
    void refresh();
    void openRange(bool morning);
    void submit();

    VisitHoursValue value_;
    bool readOnly_;
    std::function<void(const VisitHoursValue &)> onSubmit_;
    AppSwitch *free_;
    AppButton *morning_;
    AppButton *afternoon_;
    std::vector<VisitDayCell *> days_;
    AppButton *submit_ = nullptr;
};

// 550 wide, "ساعت بازدید" with the clock icon, the visit-hours body; returns at once.
SearchDialog *showVisitHoursDialog(VisitHoursPicker picker, QWidget *context);
// 550 wide, "انتخاب بازه زمانی" with the clock icon, the time-range body; returns at once.
SearchDialog *showTimeRangeDialog(TimeRangePicker picker, QWidget *context);

}  // namespace pickers
}  // namespace kelvaro
