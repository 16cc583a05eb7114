/*
 * Computes a menu's scale as the product of two eased ramps, each clamped to its own 90 ms window.
 */
#include "common/widgets/menu_pop_in.h"

#include <QEasingCurve>
#include <QPointF>
#include <algorithm>

namespace kelvaro {

namespace {

const QEasingCurve &easeInOutCubic() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

double overlayMenuPopScale(double elapsedMs) {
    const double first = easeInOutCubic().valueForProgress(std::clamp(elapsedMs / 90.0, 0.0, 1.0));
    const double second = easeInOutCubic().valueForProgress(std::clamp((elapsedMs - 90.0) / 90.0, 0.0, 1.0));
    // At 90 ms the factors are 1.05 and 1.0; from 180 ms on the product rests at 1.05 * 0.95 =
    // 0.9975.
    return lerp(0.8, 1.05, first) * lerp(1.0, 0.95, second);
}

}  // namespace kelvaro
