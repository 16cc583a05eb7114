#pragma once
// `JalaliDatePicker`: the calendar in which the user picks a day (or, in year-only use, a
// year). It reports every selection at once through `onPicked` / picked(); it has no confirm
// or cancel button, so any host (the date picker sheet, a test window) decides when to close.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/jalali.h"

class QToolButton;
class QVariantAnimation;
class QScrollArea;

namespace kelvaro::pickers {

class JalaliDayGrid;
class YearGrid;

enum class CalendarMode { day, year };

// The month-and-year title button; its chevron turns half a turn in year mode.
class CalendarModeToggle : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kBandHeight = 65;
    CalendarModeToggle(CalendarMode mode, QWidget *parent);
    void setTitle(const QString &title);
    void setMode(CalendarMode mode);
    qreal turn() const { return turn_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal turn_ = 0;  // 0 in day mode, 0.5 in year mode
    QVariantAnimation *animation_ = nullptr;
};

// The seven weekday initials from Saturday, on a rounded strip.
class WeekdayStrip : public QWidget {
    Q_OBJECT
public:
    explicit WeekdayStrip(QWidget *parent);
    QSize sizeHint() const override { return {350, 36}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// `MonthPager`: the arrows, the weekday strip and one page per month from the first to the last
// selectable month.
class MonthPager : public QWidget {
    Q_OBJECT
public:
    MonthPager(const JalaliDate &initialMonth, const JalaliDate &selectedDate, const JalaliDate &today,
               const JalaliDate &minDate, const JalaliDate &maxDate, QWidget *parent);

    int pageCount() const;
    int currentPage() const { return page_; }
    int pageOfMonth(const JalaliDate &month) const;
    JalaliDate currentMonth() const { return current_; }
    JalaliDate previousMonth() const { return previous_; }
    JalaliDate nextMonth() const { return next_; }
    QToolButton *previousButton() const { return previousButton_; }
    QToolButton *nextButton() const { return nextButton_; }
    JalaliDayGrid *dayGrid() const { return grid_; }
    bool animating() const;

    // Sets the month on view (its day kept) and slides to its page over 200 ms.
    void goToMonth(const JalaliDate &date);
    void setSelectedDate(const JalaliDate &date);
    // Moves to a page: animated over 200 ms, or at once.
    void animateToPage(int page);
    void jumpToPage(int page);

signals:
    // The shown page changed to a month other than currentMonth (which is now that month).
    void monthShown(const kelvaro::JalaliDate &month);
    void dayChosen(const kelvaro::JalaliDate &date);
    void announce(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A sideways swipe on a touchpad arrives as horizontal wheel steps: one page per step.
    void wheelEvent(QWheelEvent *event) override;

private:
    void setCurrent(const JalaliDate &month);
    void updateArrows();
    void pageChanged(int page);
    JalaliDayGrid *makeGrid(int page, QWidget *parent);
    void placePages(qreal shift);

    JalaliDate min_;
    JalaliDate max_;
    JalaliDate today_;
    JalaliDate selected_;
    JalaliDate current_;
    JalaliDate previous_;
    JalaliDate next_;
    int page_ = 0;
    QToolButton *previousButton_ = nullptr;
    QToolButton *nextButton_ = nullptr;
    QWidget *viewport_ = nullptr;
    JalaliDayGrid *grid_ = nullptr;
    QPointer<JalaliDayGrid> leaving_;
    int leavingDirection_ = 0;
    QVariantAnimation *slide_ = nullptr;
    int wheelX_ = 0;
};

class JalaliDatePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBodyHeight = 385;

    // `today` stands in for the clock where a caller needs a fixed day.
    JalaliDatePicker(const JalaliDate &startDate, const JalaliDate &minDate, const JalaliDate &maxDate,
                     CalendarMode calendarMode, QWidget *parent = nullptr,
                     std::optional<JalaliDate> today = std::nullopt);

    void setOnPicked(std::function<void(const JalaliDate &)> onPicked) { onPicked_ = std::move(onPicked); }

    void goToDate(const JalaliDate &date);
    void handleDayChanged(const JalaliDate &date);
    void handleYearChanged(const JalaliDate &date);
    void handleModeChanged(CalendarMode mode);
    void showPickerMonth(const JalaliDate &date);

    CalendarMode calendarMode() const { return calendarMode_; }
    CalendarMode mode() const { return mode_; }
    JalaliDate displayedMonth() const { return displayed_; }
    JalaliDate selectedDate() const { return selected_; }
    JalaliDate minDate() const { return min_; }
    JalaliDate maxDate() const { return max_; }

    // The parts on view; nullptr for the one the mode does not show.
    MonthPager *monthPager() const { return pager_; }
    YearGrid *yearGrid() const { return yearGrid_; }
    CalendarModeToggle *modeToggle() const { return toggle_; }

    QSize sizeHint() const override { return {550, kBodyHeight}; }

signals:
    void picked(const kelvaro::JalaliDate &date);
    // What a screen reader should say (the accessibility service has no announcement call here).
    void announced(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report(const JalaliDate &date);
    void rebuildBody();
    void placeToggle();
    JalaliDate clamp(const JalaliDate &date) const;

    JalaliDate min_;
    JalaliDate max_;
    JalaliDate today_;
    CalendarMode calendarMode_;
    CalendarMode mode_;
    JalaliDate displayed_;
    JalaliDate selected_;
    std::function<void(const JalaliDate &)> onPicked_;

    QScrollArea *scroll_ = nullptr;
    QWidget *box_ = nullptr;
    QWidget *body_ = nullptr;
    MonthPager *pager_ = nullptr;
    YearGrid *yearGrid_ = nullptr;
    CalendarModeToggle *toggle_ = nullptr;
    bool announcedOnce_ = false;
};

// The date sheet's callers know this view as the Jalali calendar.
using JalaliCalendar = JalaliDatePicker;

}  // namespace kelvaro::pickers
