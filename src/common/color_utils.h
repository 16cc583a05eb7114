#pragma once

#include <QColor>

namespace kelvaro {

// Each of red, green and blue times (1 − amount), rounded, kept to 8 bits; the result is opaque.
QColor darkenColor(const QColor &colour, double amount);

}  // namespace kelvaro
