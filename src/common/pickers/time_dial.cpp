/*
 * Turns pointer positions into angles and angles into times, and paints a clock face with a
 * selector at the current angle. A drag or tap sets the angle and emits the resulting time, but
 * the dial never stores that time itself: the host has to hand it back through setSelectedTime, or
 * the dial goes on comparing with and returning to the old one. Outside a drag, changes of time or
 * mode turn the selector by animation, which is stopped whenever the pointer takes over the angle.
 */
#include "common/pickers/time_dial.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "common/pickers/picker_style.h"

namespace kelvaro::pickers {
namespace {

constexpr qreal kTwoPi = 2 * M_PI;
constexpr qreal kLabelStep = kTwoPi / 12;

// std::fmod keeps the sign of its first argument, so a negative remainder is moved up by one
// modulus: -0.25 with modulus 1 becomes 0.75.
qreal positiveMod(qreal value, qreal modulus) {
    const qreal r = std::fmod(value, modulus);
    return r < 0 ? r + modulus : r;
}

int positiveMod(int value, int modulus) {
    return ((value % modulus) + modulus) % modulus;
}

}  // namespace

TimeDial::TimeDial(QTime selectedTime, TimeDialMode mode, bool use24HourDials, QWidget *parent)
    : QWidget(parent), selected_(selectedTime), mode_(mode), use24_(use24HourDials) {
    theta_ = thetaForTime(selected_);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(200);
    animation_->setEasingCurve(cubicCurve(0.2, 0, 0, 1));
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        theta_ = v.toReal();
        update();
    });
    setCursor(Qt::PointingHandCursor);
    // The header's controls carry the time for assistive technology.
    setAccessibleName(QString());
}

bool TimeDial::animating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

qreal TimeDial::thetaForTime(QTime time, TimeDialMode mode, bool use24HourDials) {
    qreal fraction = 0;
    if (mode == TimeDialMode::hour) {
        fraction = use24HourDials ? time.hour() / 24.0 : time.hour() / 12.0;
    } else {
        fraction = time.minute() / 60.0;
    }
    // Time runs clockwise from the top while angles grow the other way, hence the subtraction from
    // π/2. On the 12-hour dial 15:00 is 1.25 turns, which wraps to angle 0, the same place as
    // 3:00.
    return positiveMod(M_PI / 2 - fraction * kTwoPi, kTwoPi);
}

QTime TimeDial::timeForTheta(qreal theta, bool roundMinutes, TimeDialMode mode, bool use24HourDials,
                             QTime selected) {
    // The inverse of thetaForTime: the top gives 0 and the right-hand side, angle 0, gives 0.25,
    // which is 3 o'clock or 15 minutes.
    const qreal fraction = positiveMod(0.25 - positiveMod(theta, kTwoPi) / kTwoPi, 1.0);
    if (mode == TimeDialMode::hour) {
        if (use24HourDials) {
            // Rounding can reach a full turn, such as 23.7 to 24, so the result is wrapped back to
            // 0.
            return QTime(positiveMod(int(std::round(fraction * 24)), 24), selected.minute());
        }
        // The half of the day stays what it was.
        const int hour = positiveMod(int(std::round(fraction * 12)), 12) + (selected.hour() >= 12 ? 12 : 0);
        return QTime(hour, selected.minute());
    }
    int minute = positiveMod(int(std::round(fraction * 60)), 60);
    if (roundMinutes) {
        // Integer division after adding 2 gives the nearest multiple of 5: 57 becomes 55, while 58
        // becomes 60 and wraps to 0. The hour is not carried over.
        minute = positiveMod((minute + 2) / 5 * 5, 60);
    }
    return QTime(selected.hour(), minute);
}

qreal TimeDial::thetaForTime(QTime time) const {
    return thetaForTime(time, mode_, use24_);
}

QTime TimeDial::timeForTheta(qreal theta, bool roundMinutes) const {
    return timeForTheta(theta, roundMinutes, mode_, use24_, selected_);
}

QPointF TimeDial::pointAt(qreal theta) const {
    const QPointF c = QRectF(rect()).center();
    const qreal r = qMin(width(), height()) / 2.0 - kLabelInset;
    return {c.x() + r * std::cos(theta), c.y() - r * std::sin(theta)};
}

void TimeDial::setSelectedTime(QTime time) {
    if (time == selected_) {
        return;
    }
    selected_ = time;
    // During a drag the angle belongs to the pointer; panEnd later turns the selector to the
    // stored time.
    if (!dragging_) {
        animateTo(thetaForTime(selected_));
    }
}

void TimeDial::setMode(TimeDialMode mode) {
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    if (!dragging_) {
        animateTo(thetaForTime(selected_));
    }
    update();
}

void TimeDial::animateTo(qreal target) {
    // Of the angle and its turns either way, start from the one nearest the target, so the
    // selector takes the short way round through the top.
    qreal start = theta_;
    // For example, going from 0.1 to 6.2 starts at 0.1 + 2π, about 6.38, and so moves only 0.18.
    // The angle may therefore lie outside a single turn while the animation runs.
    for (const qreal candidate : {theta_ - kTwoPi, theta_ + kTwoPi}) {
        if (std::abs(candidate - target) < std::abs(start - target)) {
            start = candidate;
        }
    }
    animation_->stop();
    animation_->setStartValue(start);
    animation_->setEndValue(target);
    animation_->start();
}

qreal TimeDial::touchAngle(QPointF point) const {
    const QPointF c = QRectF(rect()).center();
    const qreal dx = point.x() - c.x();
    const qreal dy = point.y() - c.y();
    // With its arguments in the order dx, dy, atan2 measures from straight down. Taking off π/2
    // puts 0 at the right: a point straight above gives π - π/2 = π/2, the top.
    return positiveMod(std::atan2(dx, dy) - M_PI / 2, kTwoPi);
}

void TimeDial::notifyIfChanged(bool roundMinutes) {
    const QTime time = timeForTheta(theta_, roundMinutes);
    if (time != selected_) {
        emit timeChanged(time);
    }
}

void TimeDial::panStart(QPointF point) {
    dragging_ = true;
    animation_->stop();
    theta_ = touchAngle(point);
    notifyIfChanged(false);
    update();
}

void TimeDial::panEnd() {
    // This has to be cleared before hourChosen is emitted, since a host that answers with setMode
    // gets the turn to the minute only when no drag is on.
    dragging_ = false;
    animateTo(thetaForTime(selected_));
    if (mode_ == TimeDialMode::hour) {
        emit hourChosen();
    }
}

void TimeDial::tap(QPointF point) {
    animation_->stop();
    theta_ = touchAngle(point);
    const QTime rounded = timeForTheta(theta_, true);
    if (rounded != selected_) {
        emit timeChanged(rounded);
    }
    if (mode_ == TimeDialMode::hour) {
        // On the 12-hour dial both 0 and 12 are announced as 12, and 15 as 3.
        const int hour = use24_ ? rounded.hour() : (rounded.hour() % 12 == 0 ? 12 : rounded.hour() % 12);
        emit announced(QString::number(hour));
        emit hourChosen();
    } else {
        emit announced(QString::number(rounded.minute()));
    }
    // The mode is read only now, after the signals. If a handler of hourChosen has switched to
    // minutes, the selector heads for the minute's angle rather than the hour's.
    animateTo(thetaForTime(rounded));
}

void TimeDial::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = true;
    pressPoint_ = event->position();
}

void TimeDial::mouseMoveEvent(QMouseEvent *event) {
    if (!pressed_) {
        return;
    }
    if (!dragging_) {
        // A drag begins once the pointer has left the slop around the press point.
        if ((event->position() - pressPoint_).manhattanLength() < 4) {
            return;
        }
        // The drag starts at the press point, then the code below applies the current position
        // too, so the distance already covered isn't lost.
        panStart(pressPoint_);
    }
    theta_ = touchAngle(event->position());
    notifyIfChanged(false);
    update();
}

void TimeDial::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    if (dragging_) {
        panEnd();
    } else {
        tap(event->position());
    }
}

void TimeDial::drawLabels(QPainter &painter, const QColor &color) const {
    painter.setFont(pickerFont(16));
    painter.setPen(color);
    painter.setLayoutDirection(Qt::LeftToRight);
    for (int i = 0; i < 12; ++i) {
        QString label;
        if (mode_ == TimeDialMode::minute) {
            label = QStringLiteral("%1").arg(i * 5, 2, 10, QLatin1Char('0'));
        } else if (use24_) {
            label = QStringLiteral("%1").arg(i * 2, 2, 10, QLatin1Char('0'));
        } else {
            label = QString::number(i == 0 ? 12 : i);
        }
        // Subtracting the step places the labels clockwise from the top.
        const QPointF at = pointAt(M_PI / 2 - i * kLabelStep);
        painter.drawText(QRectF(at.x() - 24, at.y() - 24, 48, 48), Qt::AlignCenter, label);
    }
}

void TimeDial::paintEvent(QPaintEvent *) {
    const PickerPalette &p = pickerPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QPointF focus = pointAt(theta_);

    drawLabels(painter, p.text);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kDialSelector);
    painter.drawEllipse(centre, 4, 4);
    painter.drawEllipse(focus, kSelectorRadius, kSelectorRadius);
    painter.setPen(QPen(kDialSelector, 2));
    painter.drawLine(centre, focus);
    // The angle past the nearest label below it, where a full step is about 0.524. Minutes 1 to 4
    // after a label leave 0.419 down to 0.105 and get the dot; a selector on a label leaves about
    // 0 or a whole step and gets none.
    const qreal between = positiveMod(theta_, kLabelStep);
    if (between > 0.1 && between < 0.45) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.accent.lighter(160));
        painter.drawEllipse(focus, 2, 2);
    }

    // The label under the selector shows white.
    QPainterPath clip;
    // The labels are drawn a second time, clipped to the selector, so a label that is only partly
    // covered changes colour exactly at its edge.
    clip.addEllipse(focus, kSelectorRadius, kSelectorRadius);
    painter.setClipPath(clip);
    drawLabels(painter, Qt::white);
}

}  // namespace kelvaro::pickers
