/*
 * Maps small stored numbers to picture names and colours. The cabinet functions share one table,
 * cabinetStyles, in which a style's position is its number and several styles reuse one body.
 * knownStyle guards the lookups into it, and every function returns a fallback for numbers outside
 * its range instead of failing.
 */
#include "common/widgets/cabinet_pictures.h"

#include <array>

#include "common/widgets/palette.h"

namespace kelvaro {

namespace {

// The colour is held as a pointer, so cabinetBodyColour reads the palette's value at the time of
// the call and not the one from when the table was built.
struct CabinetStyle {
    int body;  // the body picture's number
    bool secondDoor;
    int shelf;  // the shelf picture's number
    QColor *colour;
};

// Styles 0–13.
const std::array<CabinetStyle, 14> &cabinetStyles() {
    static const std::array<CabinetStyle, 14> styles = {{
        {0, false, 1, &AppColors::cabinetBody0},
        {1, false, 2, &AppColors::cabinetBody1},
        {2, false, 3, &AppColors::cabinetBody2},
        {3, false, 7, &AppColors::cabinetBody3},
        {4, false, 5, &AppColors::cabinetBody4},
        {5, false, 6, &AppColors::cabinetBody5},
        {6, false, 4, &AppColors::cabinetBody6},
        {4, true, 5, &AppColors::cabinetBody4},
        {5, true, 6, &AppColors::cabinetBody5},
        {6, true, 4, &AppColors::cabinetBody6},
        {3, true, 7, &AppColors::cabinetBody3},
        {0, true, 1, &AppColors::cabinetBody0},
        {1, true, 7, &AppColors::cabinetBody3},
        {2, true, 3, &AppColors::cabinetBody2},
    }};
    return styles;
}

// Has to run before the cast to size_t, where a negative style would become a huge index.
bool knownStyle(int style) {
    return style >= 0 && style < int(cabinetStyles().size());
}

// "shelves/img_shelves0" + the number in decimal: 00 … 06 for the known bodies.
QString bodyName(int number) {
    return QStringLiteral("shelves/img_shelves0") + QString::number(number);
}

}  // namespace

QColor binderColorSwatch(int index) {
    static const std::array<QRgb, 20> shade600 = {
        0xE53935, 0xD81B60, 0x8E24AA, 0x5E35B1, 0x3949AB, 0x1E88E5, 0x039BE5, 0x00ACC1, 0x00897B, 0x43A047,
        0x7CB342, 0xC0CA33, 0xFDD835, 0xFFB300, 0xFB8C00, 0xF4511E, 0x6D4C41, 0x757575, 0x546E7A, 0x000000};
    // Indexes start at 1, so 1 takes the first entry and 20 the last. The entries carry no alpha
    // byte, and QColor::fromRgb ignores alpha, so the colours come out opaque.
    if (index >= 1 && index <= int(shade600.size())) return QColor::fromRgb(shade600[std::size_t(index - 1)]);
    if (index == -2000) return QColor(0x4E, 0x34, 0x2E);
    if (index == -3000) return QColor(0xFF, 0xFF, 0xFF, 200);
    // Reached by 0, 21 and other unlisted numbers; the same blue as index 6.
    return QColor(0x1E, 0x88, 0xE5);
}

// Style 7 has body 4 and gives "shelves/img_shelves04"; an unknown style puts its own number in
// the name.
QString cabinetImageByStyle(int style) {
    return bodyName(knownStyle(style) ? cabinetStyles()[std::size_t(style)].body : style);
}

// Style 3 gives "shelves/img_shelves03_door" and style 10, which shares body 3, gives
// "shelves/img_shelves03_door2".
QString cabinetDoorImageByStyle(int style) {
    if (!knownStyle(style)) return bodyName(style) + QStringLiteral("_door");
    const CabinetStyle &s = cabinetStyles()[std::size_t(style)];
    return bodyName(s.body) + (s.secondDoor ? QStringLiteral("_door2") : QStringLiteral("_door"));
}

QString shelfImageByIndex(int style) {
    const int shelf = knownStyle(style) ? cabinetStyles()[std::size_t(style)].shelf : 1;
    return QStringLiteral("shelf/img_shelf_0") + QString::number(shelf);
}

QColor cabinetBodyColour(int style) {
    return *cabinetStyles()[std::size_t(knownStyle(style) ? style : 0)].colour;
}

QString cabinetSignImage(int boardColour) {
    // 5 becomes "05" and 10 stays "10"; a negative number keeps its sign and gets no leading zero.
    const QString k = boardColour >= 0 && boardColour <= 9
                          ? QStringLiteral("0") + QString::number(boardColour)
                          : QString::number(boardColour);
    return QStringLiteral("sign/img_sign_") + k;
}

QColor cabinetBannerColour(int boardColour) {
    // Board colours 2–7; red 700 for 1 and every other colour.
    static const std::array<QColor, 6> banners = {QColor(0x4A, 0x14, 0x8C), kit_colors::darkBlue,
                                                  QColor(0x00, 0x4D, 0x40), QColor(0x33, 0x69, 0x1E),
                                                  QColor(0xFF, 0x8F, 0x00), QColor(0x45, 0x5A, 0x64)};
    // The array starts at board colour 2, so 2 reads entry 0 and 7 reads entry 5.
    if (boardColour >= 2 && boardColour <= 7) return banners[std::size_t(boardColour - 2)];
    return QColor(0xD3, 0x2F, 0x2F);
}

QString wallpaperImageName(const QString &name) {
    return QStringLiteral("wallpaper/") + name;
}

QColor wallpaperTintColour(int tint) {
    // Tints 1–6 (pink, purple, blue, green, yellow, orange 800); blue 800 for any other.
    static const std::array<QColor, 6> tints = {QColor(0xAD, 0x14, 0x57), QColor(0x6A, 0x1B, 0x9A),
                                                AppColors::blue800,       QColor(0x2E, 0x7D, 0x32),
                                                QColor(0xF9, 0xA8, 0x25), QColor(0xEF, 0x6C, 0x00)};
    if (tint >= 1 && tint <= 6) return tints[std::size_t(tint - 1)];
    return AppColors::blue800;
}

}  // namespace kelvaro
