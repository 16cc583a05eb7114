#pragma once
// Colour arithmetic and the colour texts notes and tasks carry: "#" and six lower-case
// hexadecimal digits as the service stores them, or eight with alpha first.

#include <QColor>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kelvaro {

// Each of red, green and blue times (1 − amount), rounded, kept to 8 bits; the result is opaque.
QColor darkenColor(const QColor &colour, double amount);
// Each of red, green and blue moved toward 255 by the amount; opaque.
QColor lightenColor(const QColor &colour, double amount);
// The largest channel (ties: red before green before blue) moves toward 200 by the amount and
// the other two shrink by it; opaque.
QColor intensifyColor(const QColor &colour, double amount);

// "#rrggbb" / "rrggbb" opaque, "#aarrggbb" / "aarrggbb" alpha first (the first "#" is dropped);
// none for any other text.
std::optional<QColor> readHexColor(const QString &text);
// readHexColor, and transparent black for text it cannot read (an empty template shade, "#fff"):
// callers always get a colour to paint with.
QColor parseHexColor(const QString &text);
// Red, green and blue of the first three digit pairs (every "#" removed) times the factor,
// rounded (halves away from zero) into 0–255; a missing or unreadable pair counts as 0. Opaque.
QColor scaleHexColor(const QString &text, double factor);

// A Material colour with its shade table (50, 100, 200, … 900; the main colour is 500).
struct ColorSwatch {
    QColor main;
    std::array<QColor, 10> shades;
    // A Persian caption and a plain key.
    QString title;
    QString key;
    // The colour of a shade (50, 100, … 900); the main colour for any other number.
    QColor shade(int level) const;
};
// The nine swatches label colours and theme choices draw from: blue, red, green, purple, orange,
// deep purple, deep orange, teal, pink. A fresh list on every call.
std::vector<ColorSwatch> themeColorSwatches();
// "#" then, with alpha, the alpha channel, then red, green and blue, two lower-case digits each.
QString colorToHexString(const QColor &colour, bool withAlpha = true);

// One colour of the eleven-colour palette, by day and by night.
struct ColorPair {
    const char *day;
    const char *night;
};
// The palette in the notes' order (position 0 is the first pair); the colour codes of
// paletteColor name the same pairs in another order.
inline constexpr std::array<ColorPair, 11> kNotePalette{{
    {"#f9afa8", "#76172d"},
    {"#f29f75", "#692a18"},
    {"#fff8b9", "#7c4a03"},
    {"#e2f6d3", "#264d3b"},
    {"#b4ded4", "#0c635d"},
    {"#d3e4ec", "#256476"},
    {"#afccdc", "#274255"},
    {"#d3bfdb", "#482e5b"},
    {"#f5e2dc", "#6d394f"},
    {"#e9e3d3", "#4b443a"},
    {"#efeff1", "#232428"},
}};

// The colour text of a note or task as it is shown: absent → "#274255"; lower case; the twelve
// texts of the older palette become the pair they stand for.
QString normalizeNoteColor(const std::optional<QString> &text);

// The pair whose day (or night) value is the text, compared in lower case.
std::optional<int> notePairOfDayValue(const QString &text);
std::optional<int> notePairOfNightValue(const QString &text);

}  // namespace kelvaro
