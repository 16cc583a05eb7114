#include "common/widgets/small_views.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "common/color_utils.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {
QEasingCurve cubic(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}
}  // namespace

KeyedSwitcher::KeyedSwitcher(QWidget *parent) : QWidget(parent) {
    in_ = new QVariantAnimation(this);
    in_->setDuration(300);
    in_->setEasingCurve(cubic(0, 0, 0.58, 1));
    in_->setStartValue(0.0);
    in_->setEndValue(1.0);
    connect(in_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (current_) {
            slideFromLeftTransition(current_, v.toDouble(), QPoint(0, 0));
        }
    });
    out_ = new QVariantAnimation(this);
    out_->setDuration(300);
    out_->setEasingCurve(cubic(0.42, 0, 1, 1));
    out_->setStartValue(1.0);
    out_->setEndValue(0.0);
    connect(out_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (outgoing_) {
            slideFromLeftTransition(outgoing_, v.toDouble(), QPoint(0, 0));
        }
    });
    connect(out_, &QVariantAnimation::finished, this, [this] {
        if (outgoing_) {
            outgoing_->hide();
            outgoing_->deleteLater();
        }
    });
}

bool KeyedSwitcher::isSwitching() const {
    return in_->state() == QAbstractAnimation::Running || out_->state() == QAbstractAnimation::Running;
}

void KeyedSwitcher::setChild(const QVariant &key, QWidget *child) {
    if (current_ && key == key_) {
        if (child != current_) {
            delete child;
        }
        return;
    }
    key_ = key;
    if (outgoing_) {
        outgoing_->deleteLater();
    }
    outgoing_ = current_;
    current_ = child;
    if (child) {
        child->setParent(this);
        child->resize(size());
        child->show();
    }
    if (outgoing_) {
        out_->stop();
        out_->start();
        in_->stop();
        in_->start();
    } else if (child) {
        child->move(0, 0);
    }
    updateGeometry();
}

QSize KeyedSwitcher::sizeHint() const {
    return current_ ? current_->sizeHint() : QSize(0, 0);
}

void KeyedSwitcher::resizeEvent(QResizeEvent *) {
    for (QWidget *w : {current_.data(), outgoing_.data()}) {
        if (w) {
            w->resize(size());
        }
    }
}

ProgressRing::ProgressRing(double maximum, QWidget *parent)
    : QWidget(parent), maximum_(maximum > 0 ? maximum : 100) {
    setFixedSize(100, 100);
    anim_ = new QVariantAnimation(this);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        value_ = v.toDouble();
        update();
    });
}

void ProgressRing::setProgress(double value) {
    const double target = std::clamp(value, 0.0, maximum_);
    if (target < value_) {
        // A progress that goes back is not drawn backwards.
        return;
    }
    // The whole range takes 6 seconds; the ring runs on at that pace.
    anim_->stop();
    anim_->setStartValue(value_);
    anim_->setEndValue(target);
    anim_->setDuration(std::max(1, int(6000 * (target - value_) / maximum_)));
    anim_->start();
}

double ProgressRing::sweep() const {
    if (value_ <= 0) {
        return 0;
    }
    const double s = 2 * M_PI * (value_ / maximum_) - 0.04;
    return s > 0 ? s : 0.015;
}

void ProgressRing::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = value_ / maximum_;
    const QPointF c(50, 50);
    // Track and arc share one circle, inset so the 15-wide track stays inside the box.
    const double r = 50 - 7.5;
    p.setPen(QPen(kit_colors::ringTrack, 15));
    p.drawEllipse(c, r, r);
    p.translate(c);
    p.rotate(-90);
    QConicalGradient gradient(QPointF(0, 0), 0);
    gradient.setColorAt(0, kit_colors::ringStart);
    gradient.setColorAt(1, kit_colors::ringEnd);
    const double startDeg = 0.02 * 180 / M_PI;
    if (h * 100 * M_PI > 2) {
        p.setPen(QPen(QBrush(gradient), 2, Qt::SolidLine, Qt::RoundCap));
        const double sweepDeg = sweep() * 180 / M_PI;
        // Qt's angles run counter-clockwise; the ring fills clockwise.
        p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), int(-startDeg * 16), int(-sweepDeg * 16));
    } else if (h > 0) {
        const double capRadius = std::max(0.5, h * 100 * M_PI / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kit_colors::ringStart);
        p.drawEllipse(QPointF(r, 0), capRadius, capRadius);
    }
}

PointerWrapper::PointerWrapper(QWidget *child, QWidget *parent) : QWidget(parent) {
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (child) {
        l->addWidget(child);
    }
}

TwoFingerDetector::TwoFingerDetector(QWidget *child, std::function<void()> onStart,
                                     std::function<void()> onEnd, QWidget *parent)
    : QWidget(parent), onStart_(std::move(onStart)), onEnd_(std::move(onEnd)) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (child) {
        l->addWidget(child);
    }
}

void TwoFingerDetector::pointerDown(int id) {
    pointers_.push_back(id);
    if (pointers_.size() > 1 && onStart_) {
        onStart_();
    }
}

void TwoFingerDetector::pointerUp(int) {
    if (!pointers_.empty()) {
        pointers_.pop_back();
    }
    if (pointers_.size() < 2 && onEnd_) {
        onEnd_();
    }
}

bool TwoFingerDetector::event(QEvent *event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto *touch = static_cast<QTouchEvent *>(event);
            for (const QEventPoint &point : touch->points()) {
                if (point.state() == QEventPoint::Pressed) {
                    pointerDown(point.id());
                } else if (point.state() == QEventPoint::Released) {
                    pointerUp(point.id());
                }
            }
            event->accept();
            return true;
        }
        default:
            return QWidget::event(event);
    }
}

MediaToggleGlyph::MediaToggleGlyph(bool on, QColor base, QWidget *parent)
    : QWidget(parent), on_(on), base_(std::move(base)) {
    setFixedSize(60, 60);
    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(0.0);
    pulse_->setEndValue(1.0);
    pulse_->setDuration(1000);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    if (on_) {
        pulse_->start();
    }
    followTheme(this, [this] { update(); });
}

void MediaToggleGlyph::setOn(bool on) {
    if (on == on_) {
        return;
    }
    on_ = on;
    if (on_) {
        pulse_->stop();
        pulse_->start();
    } else {
        pulse_->stop();
    }
    update();
}

bool MediaToggleGlyph::isPulsing() const {
    return pulse_->state() == QAbstractAnimation::Running;
}

AppIcon MediaToggleGlyph::glyph() const {
    return on_ ? AppIcon::stop : AppIcon::microphone;
}

QColor MediaToggleGlyph::glyphColour() const {
    return nightMode() ? darkenColor(base_, 0.5) : QColor(Qt::white);
}

void MediaToggleGlyph::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (on_) {
        const double v = pulse_->currentValue().toDouble();
        QColor ring = base_;
        ring.setAlphaF(0.3);
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::NoBrush);
        for (int j = 0; j < 3; ++j) {
            const double radius = std::clamp(30 + 4 * j + 5 * std::sin(2 * M_PI * v), 30.0, 40.0);
            p.drawEllipse(QPointF(30, 30), radius, radius);
        }
    }
    paintIcon(p, QRectF(15, 15, 30, 30), glyph(), glyphColour());
}

RevealBadge::RevealBadge(bool shown, QColor colour, std::function<void()> action, AppIcon glyph,
                         QWidget *parent)
    : QWidget(parent),
      shown_(shown),
      colour_(std::move(colour)),
      action_(std::move(action)),
      glyph_(glyph),
      width_(shown ? 25 : 0) {
    setFixedHeight(25);
    setFixedWidth(int(width_));
    anim_ = new QVariantAnimation(this);
    anim_->setDuration(150);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        width_ = v.toDouble();
        setFixedWidth(int(std::ceil(width_)));
        update();
    });
    setCursor(Qt::PointingHandCursor);
}

QSize RevealBadge::sizeHint() const {
    return QSize(int(std::ceil(width_)), 25);
}

void RevealBadge::setShown(bool shown) {
    if (shown == shown_) {
        return;
    }
    shown_ = shown;
    anim_->stop();
    anim_->setStartValue(width_);
    anim_->setEndValue(shown ? 25.0 : 0.0);
    anim_->start();
}

void RevealBadge::paintEvent(QPaintEvent *) {
    if (width_ <= 0) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width_, 25), 12.5, 12.5);
    p.fillPath(path, colour_);
    if (shown_) {
        paintIcon(p, QRectF((width_ - 18) / 2, 3.5, 18, 18), glyph_, Qt::white);
    }
}

void RevealBadge::mouseReleaseEvent(QMouseEvent *event) {
    if (shown_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        action_) {
        action_();
    }
}

RoundedBox::RoundedBox(double radius, const QColor &colour, QWidget *parent)
    : QWidget(parent), radius_(radius), colour_(colour) {}

void RoundedBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius_, radius_);
    p.fillPath(path, colour_);
}

}  // namespace kelvaro
