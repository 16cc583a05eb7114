/*
 * Provides scrolling wheels for hours and minutes, a form that picks a time range with four of
 * them, and a form for visiting hours and days, along with the functions that show both forms in
 * dialogs. The visiting form keeps all its edits in one value and redraws its controls from it
 * after each change. Its range buttons open the time form, whose answer is written into that
 * value. Each form hands its result to a callback only on submit, after its own dialog has been
 * asked to close.
 */
#include "common/pickers/visit_hours_picker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "common/jalali.h"
#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"

namespace kelvaro::pickers {

namespace {

constexpr int kRowHeight = 55;
const QColor kPresentDisc{0x21, 0x96, 0xF3};
const QColor kAbsentDisc{0xF4, 0x43, 0x36};

// Both ends are included, so entry i stands for firstHour + i; hourIndexOf and the text methods of
// TimeRangeBody count on that. A range of 8 to 12 gives five entries.
QStringList hourTexts(const VisitTimeRange &range) {
    QStringList hours;
    for (int h = range.firstHour; h <= range.lastHour; ++h) {
        hours << padTwoDigits(h);
    }
    return hours;
}

// A position in this list is the wheel's index, so it has to agree with minuteIndexOf, which
// places the minute wheels.
QStringList minuteTexts() {
    return {minuteTextAt(0), minuteTextAt(1), minuteTextAt(2), minuteTextAt(3)};
}

// "08:30" gives "30"; a text without a colon gives an empty string.
QString minutePart(const QString &time) {
    const QStringList parts = time.split(QLatin1Char(':'));
    return parts.size() > 1 ? parts[1] : QString();
}

AppButton *makeSubmitButton(std::function<void()> onTap) {
    AppButtonOptions o;
    o.text = QStringLiteral("ثبت");
    o.height = 45;
    o.cornerRadius = 10;
    o.onTap = std::move(onTap);
    return new AppButton(o);
}

}  // namespace

// index_ is the chosen item, while position_ is the fractional place being drawn, which trails
// behind during a glide and follows the pointer in a drag.
TimeWheel::TimeWheel(QStringList items, int index, bool enabled, QWidget *parent)
    : QWidget(parent), items_(std::move(items)), enabled_(enabled) {
    setFixedHeight(3 * kItemHeight);
    setMinimumWidth(70);
    setFocusPolicy(enabled_ ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(enabled_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
    // An empty list is handled apart because std::clamp needs its upper bound to be no less than
    // the lower, and here that bound would be -1.
    index_ = items_.isEmpty() ? 0 : std::clamp(index, 0, int(items_.size()) - 1);
    position_ = index_;
    glide_ = new QVariantAnimation(this);
    glide_->setDuration(150);
    glide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        position_ = v.toDouble();
        update();
    });
    followTheme(this, [this] { update(); });
}

bool TimeWheel::animating() const {
    return glide_->state() == QAbstractAnimation::Running;
}

// Mouse, wheel and keys all choose through here. Clamping lets them pass index_ - 1 or index_ + 1
// without checking the ends.
void TimeWheel::setIndex(int index) {
    if (items_.isEmpty()) {
        return;
    }
    const int next = std::clamp(index, 0, int(items_.size()) - 1);
    // The glide runs even when the index stays the same: a drag let go at 2.3 rounds back to item
    // 2 and still has to settle there.
    glideTo(next);
    if (next != index_) {
        // The index is stored before the signal, so a slot that reads it gets the new one. The
        // signal comes as the glide starts, not when it ends.
        index_ = next;
        emit indexChanged(index_);
    }
}

void TimeWheel::glideTo(double position) {
    glide_->stop();
    // Starting from the drawn position lets a new choice made mid-glide carry on without a jump.
    glide_->setStartValue(position_);
    glide_->setEndValue(position);
    glide_->start();
}

void TimeWheel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int w = width();
    for (int i = 0; i < int(items_.size()); ++i) {
        // The item at position_ lands in the middle of the three rows. With position_ 2, item 1 is
        // at the top edge and item 3 starts at 2 * kItemHeight.
        const double top = kItemHeight + (i - position_) * kItemHeight;
        if (top <= -kItemHeight || top >= height()) {
            continue;
        }
        const double distance = std::min(1.0, std::abs(i - position_));
        // The large bold face follows index_, not position_, so during a drag it stays with the
        // old item until release.
        const bool chosen = i == index_;
        p.setFont(appFont(chosen ? 26 : 22, chosen));
        QColor colour = enabled_ ? AppColors::text : AppColors::secondaryText;
        // Opacity falls from 1 in the middle to 0.45 one row away: halfway between rows it is
        // 0.725.
        colour.setAlphaF(1.0 - 0.55 * distance);
        p.setPen(colour);
        p.drawText(QRectF(0, top, w, kItemHeight), Qt::AlignCenter, items_[i]);
    }
    p.setPen(QPen(AppColors::divider, 1.2));
    p.drawLine(QPointF(6, kItemHeight), QPointF(w - 6, kItemHeight));
    p.drawLine(QPointF(6, 2 * kItemHeight), QPointF(w - 6, 2 * kItemHeight));
}

void TimeWheel::wheelEvent(QWheelEvent *event) {
    // Accepted even when the wheel is disabled or at its end, so that the scroll doesn't move on
    // to a parent widget.
    event->accept();
    if (!enabled_ || event->angleDelta().y() == 0) {
        return;
    }
    // Scrolling up goes to the item before. One event moves one item, whatever the size of its
    // delta.
    setIndex(index_ + (event->angleDelta().y() > 0 ? -1 : 1));
}

void TimeWheel::mousePressEvent(QMouseEvent *event) {
    if (!enabled_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Holding a value here also marks that a press is under way; the move and release handlers
    // ignore events without it.
    pressY_ = int(event->position().y());
    pressPosition_ = position_;
    dragged_ = false;
    // Pressing catches a moving wheel where it is; otherwise the glide would keep overwriting the
    // dragged position.
    glide_->stop();
    event->accept();
}

void TimeWheel::mouseMoveEvent(QMouseEvent *event) {
    if (!pressY_) {
        return;
    }
    const double dy = event->position().y() - *pressY_;
    // Once set, the flag stays for the whole press, so going back to the start point still counts
    // as a drag and not as a click.
    if (std::abs(dy) > 4) {
        dragged_ = true;
    }
    if (dragged_ && !items_.isEmpty()) {
        // Dragging up moves to later items, one per kItemHeight: from 3, a move of 1.5 rows up
        // gives 4.5. The clamp stops it at the first and last items.
        position_ = std::clamp(pressPosition_ - dy / kItemHeight, 0.0, double(items_.size() - 1));
        update();
    }
}

void TimeWheel::mouseReleaseEvent(QMouseEvent *event) {
    if (!pressY_ || event->button() != Qt::LeftButton) {
        return;
    }
    pressY_.reset();
    if (dragged_) {
        // Settles on the nearest item; 4.5 goes to 5, as std::lround rounds halves away from zero.
        setIndex(int(std::lround(position_)));
        return;
    }
    // A click on the item above or below the middle brings it to the middle.
    const double y = event->position().y();
    if (y < kItemHeight) {
        setIndex(index_ - 1);
    } else if (y >= 2 * kItemHeight) {
        setIndex(index_ + 1);
    }
}

void TimeWheel::keyPressEvent(QKeyEvent *event) {
    if (!enabled_) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            setIndex(index_ - 1);
            break;
        case Qt::Key_Down:
            setIndex(index_ + 1);
            break;
        case Qt::Key_Home:
            setIndex(0);
            break;
        case Qt::Key_End:
            setIndex(int(items_.size()) - 1);
            break;
        default:
            QWidget::keyPressEvent(event);
            // Returning here leaves unhandled keys to the base class, so that they can reach the
            // parent, such as Escape in a dialog.
            return;
    }
    event->accept();
}

// Turns a time into a place in hourTexts: "14:30" in a range of 12 to 20 gives 14 - 12 = 2. Hours
// outside the range go to the nearest end, and text that isn't a number counts as hour 0. The
// range must not have lastHour below firstHour.
int hourIndexOf(const QString &time, const VisitTimeRange &range) {
    bool ok = false;
    int hour = time.split(QLatin1Char(':')).value(0).trimmed().toInt(&ok);
    if (!ok) {
        hour = 0;
    }
    return std::clamp(hour - range.firstHour, 0, range.lastHour - range.firstHour);
}

TimeRangeBody::TimeRangeBody(TimeRangePicker picker, QWidget *parent)
    : QWidget(parent), picker_(std::move(picker)) {
    setLayoutDirection(Qt::RightToLeft);
    // A missing value and an empty one both fall back to the range's default; the optional is
    // dereferenced only when it holds text.
    const QString from = picker_.from.value_or(QString()).isEmpty() ? picker_.range.defaultFrom : *picker_.from;
    const QString to = picker_.to.value_or(QString()).isEmpty() ? picker_.range.defaultTo : *picker_.to;
    const bool enabled = !picker_.readOnly;
    fromHour_ = new TimeWheel(hourTexts(picker_.range), hourIndexOf(from, picker_.range), enabled);
    fromMinute_ = new TimeWheel(minuteTexts(), minuteIndexOf(minutePart(from)), enabled);
    toHour_ = new TimeWheel(hourTexts(picker_.range), hourIndexOf(to, picker_.range), enabled);
    toMinute_ = new TimeWheel(minuteTexts(), minuteIndexOf(minutePart(to)), enabled);

    auto panel = [](const QString &title, TimeWheel *hour, TimeWheel *minute) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *label = singleLineText(AppColors::accentText, title, 18);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        // Hours then minutes, left to right, whatever the page's direction.
        auto *wheels = new QWidget;
        wheels->setLayoutDirection(Qt::LeftToRight);
        auto *row = new QHBoxLayout(wheels);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(hour, 1);
        auto *colon = singleLineText(AppColors::text, QStringLiteral(" : "), 24);
        colon->setAlignment(Qt::AlignCenter);
        row->addWidget(colon);
        row->addWidget(minute, 1);
        column->addWidget(wheels);
        return box;
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 0, 6, 6);
    column->setSpacing(12);
    auto *panels = new QHBoxLayout;
    panels->setSpacing(24);
    panels->addWidget(panel(QStringLiteral("از ساعت"), fromHour_, fromMinute_), 1);
    panels->addWidget(panel(QStringLiteral("تا ساعت"), toHour_, toMinute_), 1);
    column->addLayout(panels);
    if (!picker_.readOnly) {
        // Read-only forms get no submit button, so onChosen is never called from them.
        submit_ = makeSubmitButton([this] { submit(); });
        column->addWidget(submit_);
    }
}

// Reverses hourIndexOf: with firstHour 8, index 2 reads as hour 10.
QString TimeRangeBody::fromText() const {
    return padTwoDigits(picker_.range.firstHour + fromHour_->index()) + QLatin1Char(':') +
           fromMinute_->currentText();
}

QString TimeRangeBody::toText() const {
    return padTwoDigits(picker_.range.firstHour + toHour_->index()) + QLatin1Char(':') + toMinute_->currentText();
}

void TimeRangeBody::submit() {
    const QString from = fromText();
    const QString to = toText();
    // The texts and the callback are copied out first because closing the route may destroy this
    // widget. Nothing after popNearestRoute may touch a member.
    auto onChosen = picker_.onChosen;
    popNearestRoute(this);
    if (onChosen) {
        onChosen(from, to);
    }
}

VisitDayCell::VisitDayCell(VisitDay day, QWidget *parent) : QWidget(parent), day_(day) {
    setFixedHeight(50);
    // The title is painted, not held in a label, so assistive technology needs it as the
    // accessible name.
    setAccessibleName(visitDayTitle(day_));
    followTheme(this, [this] { update(); });
}

void VisitDayCell::setPresent(bool present) {
    present_ = present;
    update();
}

void VisitDayCell::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double disc = 28;
    // Right to left: the disc at the leading (right) edge, the title after it.
    const QRectF circle(width() - 12 - disc, (height() - disc) / 2, disc, disc);
    p.setPen(Qt::NoPen);
    p.setBrush(present_ ? kPresentDisc : kAbsentDisc);
    p.drawEllipse(circle);
    paintIcon(p, circle.adjusted(6, 6, -6, -6), present_ ? AppIcon::check : AppIcon::close, Qt::white);
    p.setPen(AppColors::text);
    p.setFont(appFont(17));
    QTextOption option(Qt::AlignRight | Qt::AlignVCenter);
    option.setTextDirection(Qt::RightToLeft);
    p.drawText(QRectF(8, 0, circle.left() - 18, height()), visitDayTitle(day_), option);
}

void VisitDayCell::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing outside the cell cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) {
        onTap();
    }
}

VisitHoursBody::VisitHoursBody(VisitHoursPicker picker, QWidget *parent)
    : QWidget(parent),
      value_(std::move(picker.value)),
      readOnly_(picker.readOnly),
      onSubmit_(std::move(picker.onSubmit)) {
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 0, 6, 6);
    column->setSpacing(8);

    auto titledRow = [column](const QString &title, QWidget *control) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(4, 0, 4, 0);
        auto *label = singleLineText(AppColors::text, title, 18);
        label->setFixedHeight(kRowHeight);
        row->addWidget(label, 1);
        row->addWidget(control);
        column->addLayout(row);
    };

    free_ = new AppSwitch(!readOnly_, [this](bool on) {
        // Only the flag changes; the stored hours stay in the value and are still there when the
        // switch goes off again.
        value_.free = on;
        refresh();
    });
    free_->setValue(value_.free);
    titledRow(QStringLiteral("آزاد"), free_);

    auto rangeButton = [this](bool morning) {
        AppButtonOptions o;
        o.width = 230;
        o.height = 45;
        o.cornerRadius = 10;
        o.colour = AppColors::fieldFill;
        o.textColour = AppColors::accentText;
        o.textSize = 17;
        o.onTap = [this, morning] { openRange(morning); };
        return new AppButton(o);
    };
    morning_ = rangeButton(true);
    titledRow(morningVisitRange().title, morning_);
    afternoon_ = rangeButton(false);
    titledRow(afternoonVisitRange().title, afternoon_);

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("visitDaysCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The colour is written into the style sheet's text, so a theme change needs the text built
    // anew and not just a repaint. The selector by object name keeps this background off the
    // card's children.
    followTheme(card, [card] {
        card->setStyleSheet(QStringLiteral("#visitDaysCard { background: %1; border-radius: 12px; }")
                                .arg(cssColor(AppColors::fieldFill)));
    });
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(10, 8, 10, 8);
    cardColumn->setSpacing(4);
    cardColumn->addWidget(singleLineText(AppColors::accentText, QStringLiteral("روزهای حضور"), 18));
    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    for (int number = 1; number <= 7; ++number) {
        auto *cell = new VisitDayCell(visitDayOf(number));
        cell->setCursor(readOnly_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
        cell->onTap = [this, cell] {
            // The cell reports taps in either case, so read-only is enforced here.
            if (readOnly_) {
                return;
            }
            value_.days = toggleVisitDay(value_.days, cell->day());
            refresh();
        };
        // Two days to a row: day 5 goes to row 2, column 0, and day 7 stands alone in row 3.
        grid->addWidget(cell, (number - 1) / 2, (number - 1) % 2);
        days_.push_back(cell);
    }
    cardColumn->addLayout(grid);
    column->addWidget(card);

    if (!readOnly_) {
        submit_ = makeSubmitButton([this] { submit(); });
        column->addWidget(submit_);
    }
    // Comes last because it writes to both range buttons and all the day cells, which must exist
    // by then.
    refresh();
}

// Days count from 1, so day n is at n - 1; numbers outside 1 to 7 give null.
VisitDayCell *VisitHoursBody::dayCell(int number) const {
    if (number < 1 || number > int(days_.size())) {
        return nullptr;
    }
    return days_[std::size_t(number - 1)];
}

// Brings the range buttons and day cells in line with value_. Code that changes value_ has to call
// this afterwards, as nothing else updates them.
void VisitHoursBody::refresh() {
    morning_->setText(visitRangeButtonText(value_.morningFrom, value_.morningTo, value_.free));
    afternoon_->setText(visitRangeButtonText(value_.eveningFrom, value_.eveningTo, value_.free));
    morning_->setButtonEnabled(!value_.free);
    afternoon_->setButtonEnabled(!value_.free);
    for (VisitDayCell *cell : days_) {
        cell->setPresent(isVisitDayPresent(value_.days, cell->day()));
    }
}

void VisitHoursBody::openRange(bool morning) {
    // The buttons are disabled only for free visiting, so on a read-only form this check is what
    // keeps the range dialog from opening.
    if (readOnly_ || value_.free) {
        return;
    }
    TimeRangePicker picker;
    picker.range = morning ? morningVisitRange() : afternoonVisitRange();
    // The dialog works on copies, so closing it without submitting leaves the value as it was.
    picker.from = morning ? value_.morningFrom : value_.eveningFrom;
    picker.to = morning ? value_.morningTo : value_.eveningTo;
    // The range dialog calls back after it has asked to close, and this form may be gone by then;
    // the guarded pointer turns null in that case and the answer is dropped.
    QPointer<VisitHoursBody> self(this);
    picker.onChosen = [self, morning](const QString &from, const QString &to) {
        if (!self) {
            return;
        }
        (morning ? self->value_.morningFrom : self->value_.eveningFrom) = from;
        (morning ? self->value_.morningTo : self->value_.eveningTo) = to;
        self->refresh();
    };
    showTimeRangeDialog(std::move(picker), this);
}

void VisitHoursBody::submit() {
    // The value and callback are copied before the route closes, for the same reason as in
    // TimeRangeBody::submit.
    const VisitHoursValue value = value_;
    auto onSubmit = onSubmit_;
    popNearestRoute(this);
    if (onSubmit) {
        onSubmit(value);
    }
}

SearchDialog *showVisitHoursDialog(VisitHoursPicker picker, QWidget *context) {
    // The builder keeps its own copy of the picker and copies it again for each form it makes, so
    // it doesn't depend on the caller's object and can run more than once.
    return showFramedDialog(context, kVisitDialogWidth, QStringLiteral("ساعت بازدید"), AppIcon::clock, false,
                            [picker = std::move(picker)] { return new VisitHoursBody(picker); });
}

SearchDialog *showTimeRangeDialog(TimeRangePicker picker, QWidget *context) {
    return showFramedDialog(context, kVisitDialogWidth, QStringLiteral("انتخاب بازه زمانی"), AppIcon::clock, false,
                            [picker = std::move(picker)] { return new TimeRangeBody(picker); });
}

}  // namespace kelvaro::pickers
