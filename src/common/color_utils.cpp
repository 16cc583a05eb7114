/*
 * Computes on colours channel by channel in 8-bit RGB and turns colour texts into colours, palette
 * positions or other texts. The arithmetic functions share a few small helpers that round and
 * clamp each channel, so factors out of range saturate instead of wrapping. Hexadecimal text goes
 * through one strict reader, with a lenient wrapper for painting and a separate pair-by-pair
 * reader for scaling. Nothing here keeps state: the tables are constant and results are returned
 * by value.
 */
#include "common/color_utils.h"

#include <algorithm>
#include <cmath>

namespace kelvaro {

namespace {
// Rounds before clamping, so 127.5 gives 128, 300 gives 255 and a negative value gives 0.
int channel(double value) {
    // lround rounds halves away from zero.
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}
int scaled(int c, double factor) {
    return channel(c * factor);
}
// Works in both directions: 100 toward 255 by 0.2 gives 131, and 250 toward 200 by 0.2 gives 240.
// An amount of 0 keeps the channel and 1 reaches the target.
int toward(int c, double target, double amount) {
    return channel(c + (target - c) * amount);
}

struct MappedColour {
    const char *text;
    const char *becomes;
};
// Keys must be lower case, since the lookup lowers its input first. Each replacement is a day
// value of kNotePalette, so a mapped text can then be found by notePairOfDayValue.
constexpr MappedColour kOlderPalette[] = {
    {"#b2ebf2", "#b4ded4"}, {"#80deea", "#b4ded4"}, {"#bbdefb", "#afccdc"}, {"#90caf9", "#afccdc"},
    {"#e1bee7", "#d3bfdb"}, {"#ce93d8", "#d3bfdb"}, {"#c8e6c9", "#e2f6d3"}, {"#a5d6a7", "#e2f6d3"},
    {"#ffcdd2", "#f9afa8"}, {"#ef9a9a", "#f9afa8"}, {"#fff9c4", "#fff8b9"}, {"#fff59d", "#fff8b9"},
};

// The member pointer picks the column to search, letting the day and night lookups share one loop.
// The palette's texts must stay lower case, because only the input is lowered here.
std::optional<int> pairWhere(const QString &text, const char *ColorPair::*side) {
    const QString lower = text.toLower();
    for (int i = 0; i < int(kNotePalette.size()); ++i) {
        if (lower == QLatin1String(kNotePalette[i].*side)) return i;
    }
    return std::nullopt;
}
}  // namespace

// The three-argument QColor constructor sets alpha to 255, which is how the source's transparency
// is dropped. With amount 0.25 a channel of 200 becomes 150.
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

// For (180, 100, 60) and 0.2 red leads, giving (184, 80, 48). A leading channel already above 200
// is lowered toward it. The >= tests settle ties, so a grey is treated as red.
QColor intensifyColor(const QColor &colour, double amount) {
    const QColor rgb = colour.toRgb();
    const int r = rgb.red(), g = rgb.green(), b = rgb.blue();
    const double keep = 1.0 - amount;
    if (r >= g && r >= b) return QColor(toward(r, 200, amount), scaled(g, keep), scaled(b, keep));
    if (g >= b) return QColor(scaled(r, keep), toward(g, 200, amount), scaled(b, keep));
    return QColor(scaled(r, keep), scaled(g, keep), toward(b, 200, amount));
}

namespace {
bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
}  // namespace

std::optional<QColor> readHexColor(const QString &text) {
    QString digits = text;
    // One "#" is removed wherever it stands; a second one fails the length or digit check below.
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0) digits.remove(hash, 1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // toUInt alone would also take a sign, blanks or "0x".
    if (!std::all_of(digits.begin(), digits.end(), isHexDigit)) return std::nullopt;
    bool ok = false;
    // Eight hexadecimal digits just fill 32 bits, so the checked text cannot overflow.
    const uint value = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    QColor out = QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    // In "#80ff0000" the top byte 0x80 becomes alpha 128 and the rest is pure red. Six-digit text
    // keeps the opaque alpha fromRgb gave it.
    if (digits.size() == 8) out.setAlpha(int(value >> 24));
    return out;
}

QColor parseHexColor(const QString &text) {
    return readHexColor(text).value_or(QColor(0, 0, 0, 0));
}

// Unlike readHexColor it accepts text of any length: "#fff" with 0.5 has one whole pair, "ff", and
// gives (128, 0, 0).
QColor scaleHexColor(const QString &text, double factor) {
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    auto pair = [&](int at) {
        const QString two = digits.mid(at, 2);
        // mid returns fewer characters near the end of the text, so the size must be tested before
        // indexing.
        if (two.size() != 2 || !isHexDigit(two[0]) || !isHexDigit(two[1])) return 0;
        return two.toInt(nullptr, 16);
    };
    return QColor(scaled(pair(0), factor), scaled(pair(2), factor), scaled(pair(4), factor));
}

// Matches exact levels only, so 450 gives the main colour and not a neighbour. The order of
// kLevels must match the order of shades.
QColor ColorSwatch::shade(int level) const {
    static constexpr int kLevels[10] = {50, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    for (int i = 0; i < 10; ++i) {
        if (kLevels[i] == level) return shades[std::size_t(i)];
    }
    return main;
}

std::vector<ColorSwatch> themeColorSwatches() {
    struct Table {
        const char *title;
        const char *key;
        QRgb shades[10];
    };
    // The Material Design palette, shades 50 to 900.
    static constexpr Table kTables[] = {
        {"آبی", "blue", {0xE3F2FD, 0xBBDEFB, 0x90CAF9, 0x64B5F6, 0x42A5F5, 0x2196F3, 0x1E88E5, 0x1976D2, 0x1565C0, 0x0D47A1}},
        {"قرمز", "red", {0xFFEBEE, 0xFFCDD2, 0xEF9A9A, 0xE57373, 0xEF5350, 0xF44336, 0xE53935, 0xD32F2F, 0xC62828, 0xB71C1C}},
        {"سبز", "green", {0xE8F5E9, 0xC8E6C9, 0xA5D6A7, 0x81C784, 0x66BB6A, 0x4CAF50, 0x43A047, 0x388E3C, 0x2E7D32, 0x1B5E20}},
        {"بنفش", "purple", {0xF3E5F5, 0xE1BEE7, 0xCE93D8, 0xBA68C8, 0xAB47BC, 0x9C27B0, 0x8E24AA, 0x7B1FA2, 0x6A1B9A, 0x4A148C}},
        {"نارنجی", "orange", {0xFFF3E0, 0xFFE0B2, 0xFFCC80, 0xFFB74D, 0xFFA726, 0xFF9800, 0xFB8C00, 0xF57C00, 0xEF6C00, 0xE65100}},
        {"بنفش تیره", "deepPurple", {0xEDE7F6, 0xD1C4E9, 0xB39DDB, 0x9575CD, 0x7E57C2, 0x673AB7, 0x5E35B1, 0x512DA8, 0x4527A0, 0x311B92}},
        {"نارنجی تیره", "deepOrange", {0xFBE9E7, 0xFFCCBC, 0xFFAB91, 0xFF8A65, 0xFF7043, 0xFF5722, 0xF4511E, 0xE64A19, 0xD84315, 0xBF360C}},
        {"سبز کبریتی", "teal", {0xE0F2F1, 0xB2DFDB, 0x80CBC4, 0x4DB6AC, 0x26A69A, 0x009688, 0x00897B, 0x00796B, 0x00695C, 0x004D40}},
        {"صورتی", "pink", {0xFCE4EC, 0xF8BBD0, 0xF48FB1, 0xF06292, 0xEC407A, 0xE91E63, 0xD81B60, 0xC2185B, 0xAD1457, 0x880E4F}},
    };
    std::vector<ColorSwatch> out;
    out.reserve(std::size(kTables));
    for (const Table &t : kTables) {
        ColorSwatch s;
        // The table values carry no alpha byte; fromRgb ignores it and makes each shade opaque.
        for (std::size_t i = 0; i < 10; ++i) s.shades[i] = QColor::fromRgb(t.shades[i]);
        // Index 5 is level 500 in the order shade() uses.
        s.main = s.shades[5];
        s.title = QString::fromUtf8(t.title);
        s.key = QString::fromLatin1(t.key);
        out.push_back(std::move(s));
    }
    return out;
}

QString colorToHexString(const QColor &colour, bool withAlpha) {
    const QColor rgb = colour.toRgb();
    // Padding to two digits keeps the width fixed, so 10 becomes "0a" and readHexColor can read
    // the result back.
    auto hex = [](int c) { return QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')); };
    QString out = QStringLiteral("#");
    if (withAlpha) out += hex(rgb.alpha());
    return out + hex(rgb.red()) + hex(rgb.green()) + hex(rgb.blue());
}

// Text outside the older palette is not validated, only lowered: "#90CAF9" becomes "#afccdc",
// while "#ABCDEF" becomes "#abcdef". The value for absent text is a night value of the palette,
// the others in the table are day values.
QString normalizeNoteColor(const std::optional<QString> &text) {
    if (!text) return QStringLiteral("#274255");
    const QString lower = text->toLower();
    for (const MappedColour &m : kOlderPalette) {
        if (lower == QLatin1String(m.text)) return QString::fromLatin1(m.becomes);
    }
    return lower;
}

// "#AFCCDC" gives 6; a text with an alpha pair matches nothing.
std::optional<int> notePairOfDayValue(const QString &text) {
    return pairWhere(text, &ColorPair::day);
}

std::optional<int> notePairOfNightValue(const QString &text) {
    return pairWhere(text, &ColorPair::night);
}

}  // namespace kelvaro
