#include "common/color_utils.h"

#include <algorithm>
#include <cmath>

namespace kelvaro {

namespace {
int channel(double value) {
    // lround rounds halves away from zero.
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}
int scaled(int c, double factor) {
    return channel(c * factor);
}
int toward(int c, double target, double amount) {
    return channel(c + (target - c) * amount);
}

struct MappedColour {
    const char *text;
    const char *becomes;
};
constexpr MappedColour kOlderPalette[] = {
    {"#b2ebf2", "#b4ded4"}, {"#80deea", "#b4ded4"}, {"#bbdefb", "#afccdc"}, {"#90caf9", "#afccdc"},
    {"#e1bee7", "#d3bfdb"}, {"#ce93d8", "#d3bfdb"}, {"#c8e6c9", "#e2f6d3"}, {"#a5d6a7", "#e2f6d3"},
    {"#ffcdd2", "#f9afa8"}, {"#ef9a9a", "#f9afa8"}, {"#fff9c4", "#fff8b9"}, {"#fff59d", "#fff8b9"},
};

std::optional<int> pairWhere(const QString &text, const char *ColorPair::*side) {
    const QString lower = text.toLower();
    for (int i = 0; i < int(kNotePalette.size()); ++i) {
        if (lower == QLatin1String(kNotePalette[i].*side)) return i;
    }
    return std::nullopt;
}
}  // namespace

QColor darkenColor(const QColor &colour, double amount) {
    const QColor rgb = colour.toRgb();
    const double factor = 1.0 - amount;
    return QColor(scaled(rgb.red(), factor), scaled(rgb.green(), factor), scaled(rgb.blue(), factor));
}

QColor lightenColor(const QColor &colour, double amount) {
    const QColor rgb = colour.toRgb();
    return QColor(toward(rgb.red(), 255, amount), toward(rgb.green(), 255, amount),
                  toward(rgb.blue(), 255, amount));
}

QColor intensifyColor(const QColor &colour, double amount) {
    const QColor rgb = colour.toRgb();
    const int r = rgb.red(), g = rgb.green(), b = rgb.blue();
    const double keep = 1.0 - amount;
    if (r >= g && r >= b) return QColor(toward(r, 200, amount), scaled(g, keep), scaled(b, keep));
    if (g >= b) return QColor(scaled(r, keep), toward(g, 200, amount), scaled(b, keep));
    return QColor(scaled(r, keep), scaled(g, keep), toward(b, 200, amount));
}

QColor parseHexColor(const QString &text) {
    const QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    if (digits.size() != 6 && digits.size() != 8) return QColor();
    // toUInt alone would also take a sign, blanks or "0x".
    const bool hexOnly = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    if (!hexOnly) return QColor();
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok) return QColor();
    QColor out = QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    if (digits.size() == 8) out.setAlpha(int(value >> 24));
    return out;
}

QString colorToHexString(const QColor &colour, bool withAlpha) {
    const QColor rgb = colour.toRgb();
    auto hex = [](int c) { return QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')); };
    QString out = QStringLiteral("#");
    if (withAlpha) out += hex(rgb.alpha());
    return out + hex(rgb.red()) + hex(rgb.green()) + hex(rgb.blue());
}

QString normalizeNoteColor(const std::optional<QString> &text) {
    if (!text) return QStringLiteral("#274255");
    const QString lower = text->toLower();
    for (const MappedColour &m : kOlderPalette) {
        if (lower == QLatin1String(m.text)) return QString::fromLatin1(m.becomes);
    }
    return lower;
}

std::optional<int> notePairOfDayValue(const QString &text) {
    return pairWhere(text, &ColorPair::day);
}

std::optional<int> notePairOfNightValue(const QString &text) {
    return pairWhere(text, &ColorPair::night);
}

}  // namespace kelvaro
