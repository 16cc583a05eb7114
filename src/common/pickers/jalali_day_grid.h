#pragma once
// The days of one Jalali month under the weekday columns, Saturday first, right to left.

#include <QAbstractButton>
#include <QWidget>
#include <vector>

#include "common/jalali.h"

class QSequentialAnimationGroup;

namespace kelvaro::pickers {

// How a day is drawn; the first rule that holds wins, in this order.
enum class DayLook { selected, disabled, today, holiday, normal };

class DayCell : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(qreal growScale READ growScale WRITE setGrowScale)
    Q_PROPERTY(qreal shrinkScale READ shrinkScale WRITE setShrinkScale)
public:
    DayCell(const JalaliDate &date, DayLook look, QWidget *parent);

    const JalaliDate &date() const { return date_; }
    DayLook look() const { return look_; }
    // The circle's scale while the selection pulse plays (1 when it does not).
    qreal drawnScale() const { return grow_ * shrink_; }
    bool pulseRunning() const;

    qreal growScale() const { return grow_; }
    void setGrowScale(qreal value);
    qreal shrinkScale() const { return shrink_; }
    void setShrinkScale(qreal value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    JalaliDate date_;
    DayLook look_;
    qreal grow_ = 1.0;
    qreal shrink_ = 1.0;
    bool pulsed_ = false;
    QSequentialAnimationGroup *pulse_ = nullptr;
};

// `JalaliDayGrid`: the day grid of one month. It owns nothing outside itself; a tap on a day
// that is not disabled is reported through dayChosen.
class JalaliDayGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideMargin = 8;
    static constexpr int kColumns = 7;

    JalaliDayGrid(const JalaliDate &displayedMonth, const JalaliDate &selectedDate, const JalaliDate &today,
                  const JalaliDate &firstDate, const JalaliDate &lastDate, QWidget *parent = nullptr);

    JalaliDate displayedMonth() const { return month_; }
    // `jalaliMonthFirstWeekday`: the empty cells before day 1.
    int leadingEmptyCells() const { return offset_; }
    // `jalaliMonthLength`.
    int dayCount() const { return int(cells_.size()); }
    // Day 1 … dayCount(); nullptr outside.
    DayCell *cellForDay(int day) const;
    DayLook lookOf(int day) const;
    // Grid position (0-based, Saturday column 0) of a day.
    int cellIndexOfDay(int day) const { return offset_ + day - 1; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dayChosen(const kelvaro::JalaliDate &date);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutCells();

    JalaliDate month_;
    JalaliDate selected_;
    JalaliDate today_;
    JalaliDate first_;
    JalaliDate last_;
    int offset_ = 0;
    std::vector<DayCell *> cells_;
};

}  // namespace kelvaro::pickers
