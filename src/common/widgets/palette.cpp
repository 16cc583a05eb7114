/*
 * Holds the current palette and style as global state and tells listeners when either changes.
 * setNightMode stores the flag, and applyThemeColors then rewrites the theme's entries in place
 * before it emits themeChanged; setKitStyle also stores before it emits, so callbacks read the new
 * values. PaletteInit fills the entries for the first time during static initialisation. The
 * colour lookups return copies for the mode of the moment, so callers have to ask again after a
 * change.
 */
#include "common/widgets/palette.h"

#include <QCoreApplication>

#include "common/color_utils.h"

namespace kelvaro {

// ---- The desk's palette: its day/night entries, in the order they are assigned.
namespace {
void applyDeskThemeColors(bool night) {
    // QColor::fromRgb ignores the alpha byte, so these six-digit values come out opaque although
    // their top byte is zero.
    auto pick = [night](QRgb day, QRgb nightValue) { return QColor::fromRgb(night ? nightValue : day); };
    AppColors::raisedPanel = pick(0xE3F2FD, 0x0E1623);
    AppColors::cabinetBody6 = pick(0x3C64A7, 0x233451);
    AppColors::cabinetBody0 = pick(0xC6813F, 0x4B2F14);
    AppColors::cabinetBody1 = pick(0xBFBFBF, 0x5C5C5C);
    AppColors::cabinetBody2 = pick(0xC6BCA4, 0x5B5649);
    AppColors::cabinetBody3 = pick(0xDCDCDC, 0x7A7A7A);
    AppColors::cabinetBody4 = pick(0xB29C8F, 0x4E433C);
    AppColors::cabinetBody5 = pick(0x3D3D3D, 0x1E1E1E);
    AppColors::mutedPanel = pick(0xE0E0E0, 0x10111C);
    AppColors::softPanel = pick(0xF5F5F5, 0x222E3A);
    AppColors::gradientMid = pick(0x2196F3, 0xE0E0E0);
    AppColors::gradientStart = pick(0x1565C0, 0x173F5F);
    AppColors::gradientEnd = pick(0x0D47A1, 0x0E324F);
    AppColors::pageBackground = pick(0xEDEDED, 0x0E1623);
    AppColors::textMuted = pick(0x546E7A, 0x607D8B);
    AppColors::warningBackground = pick(0xFFEBEE, 0xE57373);
    AppColors::textOnTint = pick(0x000000, 0xB0BEC5);
    AppColors::accentBackground = pick(0xE3F2FD, 0x0D47A1);
    AppColors::headerText = pick(0x1565C0, 0xEFEFEF);
    AppColors::alertBackground = pick(0xFFEBEE, 0x774360);
}
}  // namespace
// ---- end of the desk's palette

QColor AppColors::text;
QColor AppColors::secondaryText;
QColor AppColors::accentText;
QColor AppColors::fieldFill;
QColor AppColors::fieldFillMuted;
QColor AppColors::fieldLabel;
QColor AppColors::dialogBackground;
QColor AppColors::surface;
QColor AppColors::sheetBackground;
QColor AppColors::iconColor;
QColor AppColors::switchThumbOff;
QColor AppColors::switchTrackOff;
QColor AppColors::systemBar;
QColor AppColors::divider;
QColor AppColors::searchBorder;
QColor AppColors::shortcutIcon;
QColor AppColors::shortcutLabel;
QColor AppColors::brandGreen;
QColor AppColors::statusRed;
QColor AppColors::statusOrange;
QColor AppColors::statusYellow;
QColor AppColors::statusGreen;
QColor AppColors::statusTeal;
QColor AppColors::statusLightBlue;
QColor AppColors::statusBlue;
QColor AppColors::statusPurple;
QColor AppColors::statusPink;
QColor AppColors::statusSand;
QColor AppColors::statusGrey;

namespace {

bool gNight = false;
KitStyle gStyle;

// The status entries in the order of kNotePalette.
QColor *const kStatusEntries[kNotePalette.size()] = {
    &AppColors::statusRed,  &AppColors::statusOrange,    &AppColors::statusYellow, &AppColors::statusGreen,
    &AppColors::statusTeal, &AppColors::statusLightBlue, &AppColors::statusBlue,   &AppColors::statusPurple,
    &AppColors::statusPink, &AppColors::statusSand,      &AppColors::statusGrey,
};

// The pair of each colour code 0 to 10.
constexpr int kPairOfCode[11] = {4, 6, 0, 7, 3, 2, 1, 5, 8, 9, 10};
constexpr int kGreyPair = 10;
constexpr int kRedPair = 0;

struct PaletteInit {
    // Runs when gPaletteInit is constructed. Objects of one file are initialised from top to
    // bottom, so that object has to stay below the entries and gNight.
    PaletteInit() { applyThemeColors(); }
};

}  // namespace

bool nightMode() {
    return gNight;
}

void setNightMode(bool night) {
    // The flag comes first because applyThemeColors reads it. Setting the same mode again still
    // re-applies the palette and notifies.
    gNight = night;
    applyThemeColors();
}

void applyThemeColors() {
    const bool n = gNight;
    auto pick = [n](const char *day, const char *night) {
        return QColor(QString::fromLatin1(n ? night : day));
    };
    applyDeskThemeColors(n);
    AppColors::text = pick("#000000", "#FEFEFE");
    AppColors::secondaryText = pick("#37474F", "#B0BEC5");
    AppColors::accentText = pick("#0D47A1", "#6ABFFF");
    AppColors::fieldFill = pick("#E3F2FD", "#1A222D");
    AppColors::fieldFillMuted = pick("#F5F5F5", "#3F5263");
    AppColors::fieldLabel = pick("#0D47A1", "#B0BEC5");
    AppColors::dialogBackground = pick("#FFFFFF", "#111924");
    AppColors::surface = pick("#FFFFFF", "#1A222D");
    AppColors::sheetBackground = pick("#E3F2FD", "#111924");
    AppColors::iconColor = pick("#1565C0", "#E1E1E1");
    AppColors::switchThumbOff = pick("#2196F3", "#607D8B");
    AppColors::switchTrackOff = pick("#FFFFFF", "#1D2733");
    AppColors::systemBar = pick("#0D47A1", "#1A222D");
    AppColors::divider = pick("#EFEFEF", "#1D2733");
    AppColors::searchBorder = pick("#E3F2FD", "#1D2733");
    AppColors::shortcutIcon = pick("#FFFFFF", "#6ABFFF");
    AppColors::shortcutLabel = pick("#FFFFFF", "#B0BEC5");
    AppColors::brandGreen = QColor(0x17, 0xA8, 0x1A);
    // Walks both arrays by one index, so their order has to match: entry 0 of kNotePalette fills
    // statusRed.
    for (std::size_t i = 0; i < kNotePalette.size(); ++i) {
        *kStatusEntries[i] = pick(kNotePalette[i].day, kNotePalette[i].night);
    }
    // The run from PaletteInit normally comes before the application object exists; it then fills
    // the entries without creating the notifier or emitting.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        Q_UNUSED(app);
        emit ThemeNotifier::instance()->themeChanged();
    }
}

// The palette holds the day values before any code reads it.
static PaletteInit gPaletteInit;

QColor paletteColor(int code) {
    // Red is the fallback for codes outside the table: 7 gives kPairOfCode[7] = 5, which is
    // statusLightBlue, while -1 and 11 stay at pair 0.
    int pair = kRedPair;
    if (code >= 0 && code <= 10) {
        pair = kPairOfCode[code];
    } else if (code == 20) {
        pair = kGreyPair;
    }
    return *kStatusEntries[pair];
}

QColor noteThemeColor(const QString &text) {
    // Searches just the other mode's column, since a value of the current mode needs no swap: if
    // no pair is found, readHexColor returns it as it is.
    const auto pair = gNight ? notePairOfDayValue(text) : notePairOfNightValue(text);
    if (pair) return *kStatusEntries[*pair];
    // A text that is no colour at all shows as a note without colour.
    if (const std::optional<QColor> parsed = readHexColor(text)) return *parsed;
    // normalizeNoteColor has to return a palette value or a readable colour here, or this call
    // would repeat without end.
    return noteThemeColor(normalizeNoteColor(std::nullopt));
}

QColor noteContrastColor(const QString &text) {
    // The text may come from either column, so both are searched, the day one first. The result is
    // the pair's member for the mode that is not current.
    auto pair = notePairOfDayValue(text);
    if (!pair) pair = notePairOfNightValue(text);
    if (!pair) return QColor(Qt::white);
    const ColorPair &p = kNotePalette[*pair];
    return QColor(QString::fromLatin1(gNight ? p.day : p.night));
}

const KitStyle &kitStyle() {
    // Refers to the live style, so the values seen through it change with the next setKitStyle.
    return gStyle;
}

void setKitStyle(const KitStyle &style) {
    gStyle = style;
    emit ThemeNotifier::instance()->themeChanged();
}

double squareRadius(double ownRadius) {
    return gStyle.largeFileItems.value_or(false) ? 1.0 : ownRadius;
}

ThemeNotifier *ThemeNotifier::instance() {
    // Created on first use and never deleted, so it still exists for calls made during program
    // shutdown.
    static ThemeNotifier *notifier = new ThemeNotifier;
    return notifier;
}

QString scrollListStyle() {
    // The radius of 3 is half the width of 6, which rounds the handle's ends fully; the zero
    // heights remove the arrow buttons.
    return QStringLiteral(
               "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
               "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
               "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(cssColor(kit_colors::scrollHandle));
}

QString cssColor(const QColor &colour) {
    // Opaque colours take the shorter form; kit_colors::barrier, black with alpha 0x61, becomes
    // #61000000, alpha first.
    return colour.alpha() == 255 ? colour.name(QColor::HexRgb) : colour.name(QColor::HexArgb);
}

}  // namespace kelvaro
