#include "common/color_utils.h"

#include <algorithm>
#include <cmath>

namespace kelvaro {

namespace {
int scaled(int channel, double factor) {
    return std::clamp(static_cast<int>(std::lround(channel * factor)), 0, 255);
}
}  // namespace

QColor darkenColor(const QColor &colour, double amount) {
    const QColor rgb = colour.toRgb();
    const double factor = 1.0 - amount;
    return QColor(scaled(rgb.red(), factor), scaled(rgb.green(), factor), scaled(rgb.blue(), factor));
}

}  // namespace kelvaro
