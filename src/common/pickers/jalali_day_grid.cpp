/*
 * Lays out the days of one Jalali month as buttons, one cell per day. The grid picks a cell's look
 * while building it, disables days outside the range and passes a click on as dayChosen with that
 * day's date. A new selection is shown by building a new grid, as MonthPager does. A cell paints
 * itself from its look, its hover and press state and, for the selected day, the scales that a
 * pulse drives when it first shows.
 */
#include "common/pickers/jalali_day_grid.h"

#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include "common/pickers/picker_style.h"

namespace kelvaro::pickers {
namespace {

// The order decides where several cases fit: a selected day stays selected outside the range,
// today outside the range counts as disabled, and a today that is a Friday looks like today and
// not like a holiday. Both ends of the range are inside it.
DayLook lookFor(const JalaliDate &date, const JalaliDate &selected, const JalaliDate &today,
                const JalaliDate &first, const JalaliDate &last) {
    if (date == selected) {
        return DayLook::selected;
    }
    if (date < first || date > last) {
        return DayLook::disabled;
    }
    if (date == today) {
        return DayLook::today;
    }
    if (date.weekday() == kFridayIndex) {
        return DayLook::holiday;
    }
    return DayLook::normal;
}

}  // namespace

DayCell::DayCell(const JalaliDate &date, DayLook look, QWidget *parent)
    : QAbstractButton(parent), date_(date), look_(look) {
    setText(QString::number(date.day()));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::number(date.day()) + QStringLiteral(", ") + dateSemanticsLabel(date));
    // Accessibility tools can read the chosen day from the checked state; painting goes by look_.
    if (look == DayLook::selected) {
        setCheckable(true);
        setChecked(true);
    }
}

bool DayCell::pulseRunning() const {
    return pulse_ && pulse_->state() == QAbstractAnimation::Running;
}

void DayCell::setGrowScale(qreal value) {
    grow_ = value;
    update();
}

void DayCell::setShrinkScale(qreal value) {
    shrink_ = value;
    update();
}

void DayCell::showEvent(QShowEvent *event) {
    QAbstractButton::showEvent(event);
    if (look_ != DayLook::selected || pulsed_) {
        return;
    }
    // A short pulse the first time the selected day comes into view.
    pulsed_ = true;
    // First 150 ms of growScale from 0.9 to 1.3, then 150 ms of shrinkScale from 1.0 to 0.7. Both
    // properties are found by name at run time, so renaming one means changing the string here. A
    // fresh grid has fresh cells, so its selected day pulses again.
    pulse_ = new QSequentialAnimationGroup(this);
    auto *grow = new QPropertyAnimation(this, "growScale", pulse_);
    grow->setDuration(150);
    grow->setStartValue(0.9);
    grow->setEndValue(1.3);
    grow->setEasingCurve(cubicCurve(0.42, 0, 0.58, 1));
    auto *shrink = new QPropertyAnimation(this, "shrinkScale", pulse_);
    shrink->setDuration(150);
    shrink->setStartValue(1.0);
    shrink->setEndValue(0.7);
    shrink->setEasingCurve(cubicCurve(0, 0, 0.58, 1));
    pulse_->addAnimation(grow);
    pulse_->addAnimation(shrink);
    grow_ = 0.9;
    pulse_->start();
}

void DayCell::paintEvent(QPaintEvent *) {
    const PickerPalette &p = pickerPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    // A cell of 48 by 44 gives a circle of 40, with 2 free above and below.
    const qreal diameter = qMin(area.width(), area.height()) - 4;
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(area.center());

    int size = 20;
    QColor color = p.secondaryText;
    switch (look_) {
        case DayLook::selected: {
            size = 24;
            color = Qt::white;
            QRectF scaled(0, 0, diameter * drawnScale(), diameter * drawnScale());
            scaled.moveCenter(area.center());
            painter.setPen(Qt::NoPen);
            painter.setBrush(kSelectedDayFill);
            painter.drawEllipse(scaled);
            break;
        }
        case DayLook::disabled:
            color = p.divider;
            break;
        case DayLook::today:
            size = 24;
            color = p.brandGreen;
            painter.setPen(QPen(p.brandGreen, 1));
            painter.setBrush(Qt::NoBrush);
            // Half a pixel inwards keeps the outline, 1 wide, inside the diameter.
            painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        case DayLook::holiday:
            color = kHolidayRed;
            break;
        case DayLook::normal:
            break;
    }
    // A press shows ink on the selected day too, hovering does not.
    if (isDown() || (underMouse() && isEnabled() && look_ != DayLook::selected)) {
        // The tap's ink: a round splash of radius 25.
        QColor ink = p.accentText;
        ink.setAlphaF(isDown() ? 0.16 : 0.08);
        QRectF splash(0, 0, 50, 50);
        splash.moveCenter(area.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // Cutting the rectangle reshapes the splash: in a cell of 48 by 44 it becomes an ellipse
        // of that size, not a clipped circle.
        painter.drawEllipse(splash.intersected(area));
    }
    painter.setFont(pickerFont(size, 700));
    painter.setPen(color);
    painter.drawText(area, Qt::AlignCenter, text());
}

JalaliDayGrid::JalaliDayGrid(const JalaliDate &displayedMonth, const JalaliDate &selectedDate,
                             const JalaliDate &today, const JalaliDate &firstDate, const JalaliDate &lastDate,
                             QWidget *parent)
    : QWidget(parent),
      month_(displayedMonth.firstOfMonth()),
      selected_(selectedDate),
      today_(today),
      first_(firstDate),
      last_(lastDate),
      offset_(firstWeekdayOfMonth(month_.year(), month_.month())) {
    // offset_ is worked out from month_ in the initializer list, so month_ has to stay declared
    // before it in the class.
    const int length = daysInJalaliMonth(month_.year(), month_.month());
    cells_.reserve(length);
    for (int day = 1; day <= length; ++day) {
        const JalaliDate date(month_.year(), month_.month(), day);
        auto *cell = new DayCell(date, lookFor(date, selected_, today_, first_, last_), this);
        // Days outside the range take no tap; a selected day outside it still looks selected.
        const bool outside = date < first_ || date > last_;
        if (outside) {
            cell->setEnabled(false);
            cell->setFocusPolicy(Qt::NoFocus);
            cell->setAccessibleName(QString());
        }
        // The date is captured by value because the loop variable is gone when a click comes.
        connect(cell, &QAbstractButton::clicked, this, [this, date] { emit dayChosen(date); });
        cells_.push_back(cell);
    }
    layoutCells();
}

DayCell *JalaliDayGrid::cellForDay(int day) const {
    if (day < 1 || day > dayCount()) {
        return nullptr;
    }
    return cells_[day - 1];
}

// A day the month does not have, such as 31 in a month of 30, counts as disabled.
DayLook JalaliDayGrid::lookOf(int day) const {
    DayCell *cell = cellForDay(day);
    return cell ? cell->look() : DayLook::disabled;
}

QSize JalaliDayGrid::sizeHint() const {
    return {2 * kSideMargin + kColumns * 48, 6 * 44};
}

QSize JalaliDayGrid::minimumSizeHint() const {
    return {2 * kSideMargin + kColumns * 28, 6 * 28};
}

void JalaliDayGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutCells();
}

// A change of direction brings no resize, so the cells have to be mirrored here.
void JalaliDayGrid::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        layoutCells();
    }
}

void JalaliDayGrid::layoutCells() {
    // Rounds up to whole weeks. With seven columns, an offset of 6 and 31 days give (6 + 31 + 6) /
    // 7 = 6 rows; an offset of 0 and 29 days give 5.
    const int rows = (offset_ + dayCount() + kColumns - 1) / kColumns;
    const qreal cellWidth = qreal(width() - 2 * kSideMargin) / kColumns;
    // Six rows always fit; shorter months keep the same row height.
    const qreal rowHeight = qBound<qreal>(28, qreal(height()) / qMax(rows, 6), 52);
    // A height of 274 makes rows of about 45.7; 400 would make 66.7 and is held at 52. Below 168
    // rows stay at 28, so a sixth row runs past the bottom edge. Positions are multiplied out, not
    // summed, so rounding does not build up.
    for (int day = 1; day <= dayCount(); ++day) {
        const int index = cellIndexOfDay(day);
        const int column = index % kColumns;
        const int row = index / kColumns;
        // Saturday is the first column in the reading direction: at the right, right to left.
        const qreal x = isRightToLeft() ? width() - kSideMargin - (column + 1) * cellWidth
                                        : kSideMargin + column * cellWidth;
        cells_[day - 1]->setGeometry(QRectF(x, row * rowHeight, cellWidth, rowHeight).toRect());
    }
}

}  // namespace kelvaro::pickers
