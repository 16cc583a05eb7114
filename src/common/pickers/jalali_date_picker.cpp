/*
 * Shows a calendar whose outer widget keeps the state (selected date, month on view, mode) while
 * its body is replaced when the mode changes. In day mode the body is a pager that slides between
 * month grids, otherwise it is a year grid. A tapped day travels up as a signal from grid to pager
 * to picker, which stores it, has the pager redraw and then reports it. Month changes travel up
 * the same way once a slide has ended, and the picker then updates the title button floating over
 * the body.
 */
#include "common/pickers/jalali_date_picker.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cstdlib>

#include "common/pickers/jalali_day_grid.h"
#include "common/pickers/picker_style.h"
#include "common/pickers/year_grid.h"

namespace kelvaro::pickers {
namespace {

constexpr int kPageMillis = 200;
constexpr int kArrowSize = 25;

// Draws one pixmap per icon mode, so the button changes its look by itself when updateArrows
// disables it. A pixmap has 50 by 50 real pixels at a ratio of 2, so the painter still works in a
// square of 25.
QIcon chevronIcon(ChevronDirection direction) {
    const PickerPalette &p = pickerPalette();
    QIcon icon;
    for (const auto &[mode, color] :
         {std::pair{QIcon::Normal, p.accentText}, std::pair{QIcon::Disabled, p.foreground}}) {
        QPixmap pixmap(kArrowSize * 2, kArrowSize * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QColor c = color;
        if (mode == QIcon::Disabled) {
            c.setAlphaF(0.6);
        }
        drawChevron(painter, QRectF(0, 0, kArrowSize, kArrowSize), direction, c);
        // The painter has to let go of the pixmap before the icon takes its copy.
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

QToolButton *arrowButton(ChevronDirection direction, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setIcon(chevronIcon(direction));
    button->setIconSize(QSize(kArrowSize, kArrowSize));
    button->setAutoRaise(true);
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// ---- CalendarModeToggle ----

CalendarModeToggle::CalendarModeToggle(CalendarMode mode, QWidget *parent)
    : QAbstractButton(parent), turn_(mode == CalendarMode::year ? 0.5 : 0) {
    setCursor(Qt::PointingHandCursor);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(200);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        turn_ = v.toReal();
        update();
    });
}

void CalendarModeToggle::setTitle(const QString &title) {
    setText(title);
    setAccessibleName(title);
    updateGeometry();
    update();
}

// Starts from turn_ and not from the old mode's resting value, so a switch in mid-turn goes on
// from where the chevron stands: at 0.3, going back to day mode runs from 0.3 to 0. Both ends are
// qreal because QVariantAnimation interpolates between values of one type.
void CalendarModeToggle::setMode(CalendarMode mode) {
    animation_->stop();
    animation_->setStartValue(turn_);
    animation_->setEndValue(mode == CalendarMode::year ? 0.5 : 0.0);
    animation_->start();
}

QSize CalendarModeToggle::sizeHint() const {
    const QFontMetrics metrics(pickerFont(22, 700));
    // Margins of 20 at the sides and 10 above and below, the title, a gap of 10 and the chevron.
    return {20 + metrics.horizontalAdvance(text()) + 10 + 25 + 20, kBandHeight};
}

void CalendarModeToggle::paintEvent(QPaintEvent *) {
    const PickerPalette &p = pickerPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0, 10, 0, -10);
    if (isDown() || underMouse()) {
        QColor ink = p.brandGreen;
        ink.setAlphaF(isDown() ? 0.14 : 0.07);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRoundedRect(area, 15, 15);
    }
    const QRectF inner = area.adjusted(20, 0, -20, 0);
    const QRectF chevron(isRightToLeft() ? inner.left() : inner.right() - 25, inner.center().y() - 12.5, 25,
                         25);
    // The 35 kept free is the chevron's 25 and the gap of 10. At the hinted width the title just
    // fits: a title 150 wide gives a hint of 225, and 225 - 40 - 35 is 150 again. When placeToggle
    // caps the width, the title is elided.
    const QRectF titleRect = isRightToLeft() ? inner.adjusted(35, 0, 0, 0) : inner.adjusted(0, 0, -35, 0);
    painter.setFont(pickerFont(22, 700));
    painter.setPen(p.brandGreen);
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(titleRect.width()));
    painter.drawText(titleRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    // Turns the chevron about its own centre; without the two shifts it would swing round the
    // widget's corner. It is drawn last because the transform stays on the painter.
    painter.translate(chevron.center());
    painter.rotate(turn_ * 360.0);
    painter.translate(-chevron.center());
    drawChevron(painter, chevron, ChevronDirection::down, p.brandGreen);
}

// ---- WeekdayStrip ----

WeekdayStrip::WeekdayStrip(QWidget *parent) : QWidget(parent) {
    setFixedHeight(36);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WeekdayStrip::paintEvent(QPaintEvent *) {
    const PickerPalette &p = pickerPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF strip = QRectF(rect()).adjusted(8, 0, -8, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.divider);
    painter.drawRoundedRect(strip, 12, 12);
    painter.setFont(pickerFont(18, 700));
    painter.setPen(p.secondaryText);
    const qreal w = strip.width() / 7;
    // In a strip 350 wide a column takes 50; right to left, the first initial starts 50 in from
    // the right edge.
    for (int i = 0; i < 7; ++i) {
        const qreal x = isRightToLeft() ? strip.right() - (i + 1) * w : strip.left() + i * w;
        painter.drawText(QRectF(x, strip.top(), w, strip.height()), Qt::AlignCenter,
                         QString::fromUtf8(weekdayInitials[i]));
    }
}

// ---- MonthPager ----

MonthPager::MonthPager(const JalaliDate &initialMonth, const JalaliDate &selectedDate,
                       const JalaliDate &today, const JalaliDate &minDate, const JalaliDate &maxDate,
                       QWidget *parent)
    : QWidget(parent), min_(minDate), max_(maxDate), today_(today), selected_(selectedDate) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *band = new QWidget(this);
    band->setFixedHeight(CalendarModeToggle::kBandHeight);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(8, 0, 8, 0);
    // Right to left, the first item sits at the right: the previous month's arrow points right.
    previousButton_ = arrowButton(isRightToLeft() ? ChevronDirection::right : ChevronDirection::left, band);
    nextButton_ = arrowButton(isRightToLeft() ? ChevronDirection::left : ChevronDirection::right, band);
    row->addWidget(previousButton_);
    row->addStretch(1);
    row->addWidget(nextButton_);
    column->addWidget(band);
    column->addWidget(new WeekdayStrip(this));
    column->addSpacing(10);
    // Pages are placed in here by hand, with no layout, so they can slide past the edges and be
    // clipped there. In the picker's box of 385 the band (65), the strip (36) and the gap (10)
    // leave it 274.
    viewport_ = new QWidget(this);
    viewport_->setObjectName(QStringLiteral("monthPages"));
    column->addWidget(viewport_, 1);

    slide_ = new QVariantAnimation(this);
    slide_->setDuration(kPageMillis);
    slide_->setEasingCurve(cubicCurve(0.25, 0.1, 0.25, 1.0));
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    connect(slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { placePages(v.toReal()); });
    // The leaving page goes first, so that placePages sets the new one at 0. The month is
    // announced last, which is why monthShown follows a slide and does not accompany its start.
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        retireWidget(leaving_.data(), this);
        leaving_.clear();
        placePages(1.0);
        pageChanged(page_);
    });

    connect(previousButton_, &QToolButton::clicked, this, [this] {
        emit announce(monthTitleText(previous_));
        animateToPage(page_ - 1);
    });
    connect(nextButton_, &QToolButton::clicked, this, [this] {
        emit announce(monthTitleText(next_));
        animateToPage(page_ + 1);
    });

    // Has to come after the arrow buttons are made, since it enables or disables them.
    setCurrent(initialMonth);
    page_ = qBound(0, pageOfMonth(initialMonth), pageCount() - 1);
    grid_ = makeGrid(page_, viewport_);
    placePages(1.0);
}

// Both end months count and days play no part: from 1400/11 to 1402/02 it is 2 * 12 + 2 - 11 + 1 =
// 16.
int MonthPager::pageCount() const {
    return (max_.year() - min_.year()) * 12 + max_.month() - min_.month() + 1;
}

// Page 0 is the month of min_. With min_ in 1400/11, 1401/01 is 12 + 1 - 11 = page 2. A month
// before min_ gives a negative number, so the result is bounded before it is used as a page.
int MonthPager::pageOfMonth(const JalaliDate &month) const {
    return (month.year() - min_.year()) * 12 + month.month() - min_.month();
}

bool MonthPager::animating() const {
    return slide_->state() == QAbstractAnimation::Running;
}

// The grid takes the selection as it stands now; a later choice replaces the grid. show() is
// needed because a child made after its parent is on screen stays hidden otherwise.
JalaliDayGrid *MonthPager::makeGrid(int page, QWidget *parent) {
    auto *grid = new JalaliDayGrid(shiftMonth(min_, page), selected_, today_, min_, max_, parent);
    connect(grid, &JalaliDayGrid::dayChosen, this, &MonthPager::dayChosen);
    grid->setGeometry(viewport_->rect());
    grid->show();
    return grid;
}

// `shift` runs from 0 (new page just outside) to 1 (new page in place), with the two pages edge to
// edge. Right to left, going forward at a width of 400 and a shift of 0.25, the new page is at
// -300 and the leaving one at 100. Without a leaving page the grid sits at 0 whatever the shift.
void MonthPager::placePages(qreal shift) {
    const int w = viewport_->width();
    const int h = viewport_->height();
    // Forward pages come in from the end side: from the left, right to left.
    const int sign = isRightToLeft() ? -1 : 1;
    if (grid_) {
        const int x = leaving_ ? int(sign * leavingDirection_ * w * (1.0 - shift)) : 0;
        grid_->setGeometry(x, 0, w, h);
    }
    if (leaving_) {
        leaving_->setGeometry(int(-sign * leavingDirection_ * w * shift), 0, w, h);
    }
}

void MonthPager::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placePages(animating() ? slide_->currentValue().toReal() : 1.0);
}

void MonthPager::wheelEvent(QWheelEvent *event) {
    const QPoint delta = event->angleDelta();
    // Movement that is not mainly sideways goes to the base class, which ignores it, so it can
    // reach the scroll area around the pager.
    if (std::abs(delta.x()) <= std::abs(delta.y())) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    // Small touchpad steps add up to 120, one wheel notch in Qt. Steps of 50, 50 and 30 make 130
    // and turn one page; the reset drops the extra 10. Opposite steps cancel out.
    wheelX_ += delta.x();
    if (std::abs(wheelX_) < 120) {
        return;
    }
    // A positive step scrolls towards the left edge, where the later months lie right to left.
    const int towardsLeft = wheelX_ > 0 ? 1 : -1;
    wheelX_ = 0;
    animateToPage(page_ + (isRightToLeft() ? towardsLeft : -towardsLeft));
}

// A page past either end is bounded to the end page. A slide still running is brought to its end
// first, its month reported, because leaving_ has room for one page.
void MonthPager::animateToPage(int page) {
    page = qBound(0, page, pageCount() - 1);
    if (animating()) {
        slide_->setCurrentTime(slide_->duration());
        slide_->stop();
        retireWidget(leaving_.data(), this);
        leaving_.clear();
        placePages(1.0);
        pageChanged(page_);
    }
    if (page == page_) {
        return;
    }
    leavingDirection_ = page > page_ ? 1 : -1;
    // The old grid must move to leaving_ before grid_ is overwritten. makeGrid puts the new page
    // at 0, so placePages(0.0) moves it outside before the slide starts.
    leaving_ = grid_;
    page_ = page;
    grid_ = makeGrid(page_, viewport_);
    placePages(0.0);
    slide_->start();
}

void MonthPager::jumpToPage(int page) {
    page = qBound(0, page, pageCount() - 1);
    // Stopping halfway does not emit finished(), so the clean-up of that handler is done here.
    if (animating()) {
        slide_->stop();
        retireWidget(leaving_.data(), this);
        leaving_.clear();
    }
    if (page != page_) {
        page_ = page;
        retireWidget(grid_, this);
        grid_ = makeGrid(page_, viewport_);
    }
    placePages(1.0);
    pageChanged(page_);
}

// Arrows and swipes leave current_ alone until this point, so their slides end with monthShown.
// goToMonth sets current_ beforehand, so a slide it starts from rest ends without the signal.
void MonthPager::pageChanged(int page) {
    const JalaliDate month = shiftMonth(min_, page);
    if (!month.sameMonth(current_)) {
        setCurrent(month);
        emit monthShown(month);
    }
}

void MonthPager::goToMonth(const JalaliDate &date) {
    setCurrent(date);
    animateToPage(pageOfMonth(date));
}

void MonthPager::setSelectedDate(const JalaliDate &date) {
    selected_ = date;
    if (animating()) {
        // The page sliding in shows the new choice; the leaving one goes as it was.
        const QPointer<JalaliDayGrid> old = grid_;
        // The new grid is made at full viewport size and then moved to where the slide stands; the
        // animation itself runs on.
        grid_ = makeGrid(page_, viewport_);
        retireWidget(old.data(), this);
        placePages(slide_->currentValue().toReal());
        return;
    }
    // The day just tapped belongs to this grid: it goes once its click has finished.
    retireWidget(grid_, this);
    grid_ = makeGrid(page_, viewport_);
    placePages(1.0);
}

// The neighbours are kept for the tooltips and the announcements. At an end of the range one of
// them lies outside it, and its arrow is then disabled and has no tooltip.
void MonthPager::setCurrent(const JalaliDate &month) {
    current_ = month;
    previous_ = shiftMonth(month, -1);
    next_ = shiftMonth(month, +1);
    updateArrows();
}

void MonthPager::updateArrows() {
    if (!previousButton_) {
        return;
    }
    // Compared by month, so a month on view with its day kept never leaves a dead arrow.
    const bool canGoBack = current_.firstOfMonth() > min_.firstOfMonth();
    const bool canGoOn = current_.firstOfMonth() < max_.firstOfMonth();
    previousButton_->setEnabled(canGoBack);
    previousButton_->setToolTip(canGoBack ? QStringLiteral("ماه قبل ") + yearMonthText(previous_)
                                          : QString());
    nextButton_->setEnabled(canGoOn);
    nextButton_->setToolTip(canGoOn ? QStringLiteral("ماه بعد ") + yearMonthText(next_) : QString());
}

// ---- JalaliDatePicker ----

JalaliDatePicker::JalaliDatePicker(const JalaliDate &startDate, const JalaliDate &minDate,
                                   const JalaliDate &maxDate, CalendarMode calendarMode, QWidget *parent,
                                   std::optional<JalaliDate> today)
    : QWidget(parent),
      min_(minDate),
      max_(maxDate),
      today_(today ? *today : jalaliToday()),
      calendarMode_(calendarMode),
      mode_(calendarMode),
      displayed_(startDate.firstOfMonth()),
      selected_(startDate) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box is a little taller than the sheet gives it; a bar for those few pixels is noise.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    box_ = new QWidget(scroll_);
    box_->setFixedHeight(kBodyHeight);
    // The scroll area resizes box_, so its resize events are watched to centre the toggle again.
    box_->installEventFilter(this);
    auto *boxLayout = new QVBoxLayout(box_);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidget(box_);
    layout->addWidget(scroll_);

    // With CalendarMode::year no toggle is made, so toggle_ stays null and the other methods check
    // it. It has to exist before rebuildBody, which raises it above the body.
    if (calendarMode_ == CalendarMode::day) {
        toggle_ = new CalendarModeToggle(mode_, box_);
        toggle_->setTitle(monthTitleText(displayed_));
        connect(toggle_, &QAbstractButton::clicked, this, [this] {
            if (calendarMode_ != CalendarMode::year) {
                handleModeChanged(mode_ == CalendarMode::day ? CalendarMode::year : CalendarMode::day);
            }
        });
    }
    rebuildBody();
}

JalaliDate JalaliDatePicker::clamp(const JalaliDate &date) const {
    if (date < min_) {
        return min_;
    }
    if (date > max_) {
        return max_;
    }
    return date;
}

void JalaliDatePicker::report(const JalaliDate &date) {
    emit picked(date);
    if (onPicked_) {
        onPicked_(date);
    }
}

// The slide starts before the selection changes, so the leaving page keeps the old choice and the
// page sliding in is redrawn with the new one. The date is clamped first: with min_ at 1390/05/10,
// 1390/02/01 becomes 1390/05/10. The result is reported even if nothing changed.
void JalaliDatePicker::goToDate(const JalaliDate &date) {
    const JalaliDate target = clamp(date);
    showPickerMonth(target);
    if (pager_) {
        pager_->goToMonth(target);
    }
    selected_ = target;
    if (pager_) {
        pager_->setSelectedDate(target);
    }
    if (yearGrid_) {
        yearGrid_->setSelection(displayed_, displayed_);
    }
    report(target);
}

// Cells outside the range are disabled, so a tapped day arrives within it and needs no clamp.
void JalaliDatePicker::handleDayChanged(const JalaliDate &date) {
    selected_ = date;
    if (pager_) {
        pager_->setSelectedDate(date);
    }
    report(date);
}

// In day use a chosen year moves the month on view and returns to day mode; selected_ stays as it
// was and nothing is reported until a day is tapped. In year-only use the mode stays and
// showPickerMonth does the reporting.
void JalaliDatePicker::handleYearChanged(const JalaliDate &date) {
    const JalaliDate target = clamp(date);
    const CalendarMode before = mode_;
    if (calendarMode_ != CalendarMode::year) {
        mode_ = CalendarMode::day;
        if (toggle_) {
            toggle_->setMode(mode_);
        }
    }
    showPickerMonth(target);
    // Comes after showPickerMonth because the new pager opens on displayed_.
    if (mode_ != before) {
        rebuildBody();
    } else if (yearGrid_) {
        yearGrid_->setSelection(displayed_, displayed_);
    }
}

void JalaliDatePicker::handleModeChanged(CalendarMode mode) {
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    if (toggle_) {
        toggle_->setMode(mode);
    }
    if (mode == CalendarMode::day) {
        emit announced(monthTitleText(selected_));
    } else {
        // The second remainder keeps a negative year within 0 to 99: 1403 gives 3, while -5 gives
        // -5 + 100 = 95.
        emit announced(padTwoDigits(((selected_.year() % 100) + 100) % 100));
    }
    rebuildBody();
}

// A month already on view ends here, so the title is not set again and, in year-only use, no
// second report goes out.
void JalaliDatePicker::showPickerMonth(const JalaliDate &date) {
    if (displayed_.sameMonth(date)) {
        return;
    }
    displayed_ = date.firstOfMonth();
    if (toggle_) {
        toggle_->setTitle(monthTitleText(displayed_));
        // The toggle is in no layout, so a title of another width has to be followed by placing it
        // again.
        placeToggle();
    }
    // In year-only use the month on view is the choice, reported as its first day: 1402/05/17 goes
    // out as 1402/05/01.
    if (calendarMode_ == CalendarMode::year) {
        report(displayed_);
    }
}

void JalaliDatePicker::rebuildBody() {
    // The year just tapped may sit in this body: it goes once its click has finished.
    retireWidget(body_, this);
    // Cleared at once, so that other methods do not reach into the body being retired.
    pager_ = nullptr;
    yearGrid_ = nullptr;
    if (mode_ == CalendarMode::day) {
        pager_ = new MonthPager(displayed_, selected_, today_, min_, max_, box_);
        connect(pager_, &MonthPager::monthShown, this, &JalaliDatePicker::showPickerMonth);
        connect(pager_, &MonthPager::dayChosen, this, &JalaliDatePicker::handleDayChanged);
        connect(pager_, &MonthPager::announce, this, &JalaliDatePicker::announced);
        body_ = pager_;
    } else {
        body_ = new QWidget(box_);
        auto *column = new QVBoxLayout(body_);
        // The toggle floats over the body, so in day use the year grid leaves its band free.
        // MonthPager has a band of its own.
        column->setContentsMargins(
            0, calendarMode_ == CalendarMode::day ? CalendarModeToggle::kBandHeight : 0, 0, 0);
        yearGrid_ = new YearGrid(today_, min_, max_, displayed_, displayed_,
                                 calendarMode_ == CalendarMode::day, body_);
        connect(yearGrid_, &YearGrid::yearChosen, this, &JalaliDatePicker::handleYearChanged);
        column->addWidget(yearGrid_);
    }
    box_->layout()->addWidget(body_);
    body_->show();
    if (toggle_) {
        // The new body is stacked above older siblings and would cover the toggle without this.
        toggle_->raise();
        placeToggle();
    }
}

void JalaliDatePicker::placeToggle() {
    if (!toggle_) {
        return;
    }
    // Only the title's own width takes taps, so the month arrows beside it stay reachable.
    const int available = qMax(0, box_->width() - 2 * 64);
    // The 64 a side clears the pager's margin of 8 and its arrow of 48, with 8 to spare. A box 550
    // wide leaves 422; a toggle 250 wide then starts at 150.
    const int w = qMin(toggle_->sizeHint().width(), available);
    toggle_->setGeometry((box_->width() - w) / 2, 0, w, CalendarModeToggle::kBandHeight);
    toggle_->raise();
}

bool JalaliDatePicker::eventFilter(QObject *watched, QEvent *event) {
    if (watched == box_ && event->type() == QEvent::Resize) {
        placeToggle();
    }
    return QWidget::eventFilter(watched, event);
}

void JalaliDatePicker::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A second show after hiding stays silent. The constructor would be too early to announce, as
    // no listener can be connected by then.
    if (!announcedOnce_) {
        announcedOnce_ = true;
        emit announced(dateSemanticsLabel(selected_));
    }
}

void JalaliDatePicker::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeToggle();
}

}  // namespace kelvaro::pickers
