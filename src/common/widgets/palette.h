#pragma once
// The one place the kit's colours come from: the day and night values of the app palette, the
// fixed colours the kit's controls use, and the square style read from the current settings.

#include <QColor>
#include <QObject>
#include <QString>
#include <optional>

namespace kelvaro {

// Build flags the kit reads where desktop and phone layouts differ.
inline constexpr bool isDesktop = true;
inline constexpr bool isPhone = false;

// Palette entries; applyThemeColors sets them for the current night mode.
struct AppColors {
    // ---- The desk's palette: base colours and day/night entries of the cabinets, binders and
    // file views. An entry whose day and night values equal a kit entry below is that entry:
    //   appBar → systemBar, appSheetBackground → sheetBackground, card → surface,
    //   fill → divider, surface (#FFFFFF/#1D2733) → switchTrackOff, textSecondary → secondaryText,
    //   icon → iconColor, iconSecondary → switchThumbOff, tintBackground and highlight → fieldFill,
    //   neutralBackground → fieldFillMuted, title → fieldLabel, panel → dialogBackground,
    //   accent → accentText, selectedBackground → searchBorder, iconOnBar → shortcutIcon,
    //   textOnBar → shortcutLabel, brandBlue → kit_colors::darkBlue, textWhite → white,
    //   successGreen → brandGreen, blue500 → kit_colors::blue, blue900 → kit_colors::darkBlue.
    static constexpr QColor nightBackground{0x1A, 0x22, 0x2D};
    static constexpr QColor nightPanel{0x11, 0x19, 0x24};
    static constexpr QColor nightDeep{0x0E, 0x16, 0x23};
    static constexpr QColor nightInk{0x10, 0x11, 0x1C};
    static constexpr QColor nightCard{0x22, 0x2E, 0x3A};
    static constexpr QColor nightRaised{0x1D, 0x27, 0x33};
    static constexpr QColor nightSteel{0x3F, 0x52, 0x63};
    static constexpr QColor nightBlue{0x17, 0x3F, 0x5F};
    static constexpr QColor nightNavy{0x0E, 0x32, 0x4F};
    static constexpr QColor nightText{0xFE, 0xFE, 0xFE};
    static constexpr QColor nightIcon{0xE1, 0xE1, 0xE1};
    static constexpr QColor nightAccent{0x6A, 0xBF, 0xFF};
    static constexpr QColor blue50{0xE3, 0xF2, 0xFD};
    static constexpr QColor blue800{0x15, 0x65, 0xC0};
    static constexpr QColor red50{0xFF, 0xEB, 0xEE};
    static constexpr QColor red900{0xB7, 0x1C, 0x1C};
    static constexpr QColor grey100{0xF5, 0xF5, 0xF5};
    static constexpr QColor grey300{0xE0, 0xE0, 0xE0};
    static constexpr QColor lightFill{0xEF, 0xEF, 0xEF};
    static constexpr QColor lightPage{0xED, 0xED, 0xED};
    static constexpr QColor midGrey{0x99, 0x99, 0x99};
    static constexpr QColor charcoal{0x22, 0x22, 0x22};
    static constexpr QColor blueGrey200{0xB0, 0xBE, 0xC5};
    static constexpr QColor blueGrey500{0x60, 0x7D, 0x8B};
    static constexpr QColor blueGrey600{0x54, 0x6E, 0x7A};
    static constexpr QColor blueGrey800{0x37, 0x47, 0x4F};
    static constexpr QColor black{0x00, 0x00, 0x00};
    static constexpr QColor white{0xFF, 0xFF, 0xFF};
    inline static QColor raisedPanel;
    inline static QColor cabinetBody6;
    inline static QColor cabinetBody0;
    inline static QColor cabinetBody1;
    inline static QColor cabinetBody2;
    inline static QColor cabinetBody3;
    inline static QColor cabinetBody4;
    inline static QColor cabinetBody5;
    inline static QColor mutedPanel;
    inline static QColor softPanel;
    inline static QColor gradientMid;
    inline static QColor gradientStart;
    inline static QColor gradientEnd;
    inline static QColor pageBackground;
    inline static QColor textMuted;
    inline static QColor warningBackground;
    inline static QColor textOnTint;
    inline static QColor accentBackground;
    inline static QColor headerText;
    inline static QColor alertBackground;
    // ---- end of the desk's palette

    static QColor text;
    static QColor secondaryText;
    static QColor accentText;
    static QColor fieldFill;
    static QColor fieldFillMuted;
    static QColor fieldLabel;
    static QColor dialogBackground;
    static QColor surface;
    static QColor sheetBackground;
    static QColor iconColor;
    static QColor switchThumbOff;
    static QColor switchTrackOff;
    static QColor systemBar;
    static QColor divider;
    static QColor searchBorder;
    static QColor shortcutIcon;
    static QColor shortcutLabel;
    static QColor brandGreen;
    // The eleven palette colours of notes, tasks and the chat, in the notes' order.
    static QColor statusRed;
    static QColor statusOrange;
    static QColor statusYellow;
    static QColor statusGreen;
    static QColor statusTeal;
    static QColor statusLightBlue;
    static QColor statusBlue;
    static QColor statusPurple;
    static QColor statusPink;
    static QColor statusSand;
    static QColor statusGrey;
};

// The palette colour of a colour code in the current mode: 0 teal, 1 blue, 2 red, 3 purple,
// 4 green, 5 yellow, 6 orange, 7 light blue, 8 pink, 9 sand, 10 and 20 grey, any other red.
QColor paletteColor(int code);

// A note's or task's card colour in the current mode: a member of a palette pair shows as the
// pair's member of this mode; any other colour text as it is; a text that is no colour as a
// note without colour.
QColor noteThemeColor(const QString &text);
// Titles and date chips on that card: the pair's other member, or white outside the palette.
QColor noteContrastColor(const QString &text);

// Fixed colours of the kit (the same by day and by night).
namespace kit_colors {
inline const QColor blue{0x21, 0x96, 0xF3};       // focus outlines, indicators, swatch
inline const QColor darkBlue{0x0D, 0x47, 0xA1};   // default button and loading colour
inline const QColor red{0xF4, 0x43, 0x36};        // errors, wait row, second sheet button
inline const QColor green{0x4C, 0xAF, 0x50};      // first sheet button
inline const QColor barrier{0, 0, 0, 0x61};       // modal barrier, upload shade (38 %)
inline const QColor sheetBarrier{0, 0, 0, 0x8A};  // bottom-sheet barrier (54 %)
inline const QColor toastSuccess{0x00, 0x89, 0x7B};
inline const QColor toastError{0xF4, 0x51, 0x1E};
inline const QColor toastMessage{0x5E, 0x35, 0xB1};
inline const QColor copyFill{0xE8, 0xF5, 0xE9};
inline const QColor copyIcon{0x2E, 0x7D, 0x32};
inline const QColor ringStart{0x44, 0x8A, 0xFF};
inline const QColor ringEnd{0x69, 0xF0, 0xAE};
inline const QColor ringTrack{0x16, 0x26, 0x2D};
inline const QColor scrollHandle{0xBD, 0xBD, 0xBD};
inline const QColor shadow{0, 0, 0, 30};      // raised cards
inline const QColor shadowSoft{0, 0, 0, 18};  // one layer of a deeper shadow
inline const QColor thumbShadow{0, 0, 0, 40};
inline const QColor dividerGradient[5] = {
    {0xF5, 0xF5, 0xF5}, {0xE0, 0xE0, 0xE0}, {0xBD, 0xBD, 0xBD}, {0xE0, 0xE0, 0xE0}, {0xF5, 0xF5, 0xF5}};
}  // namespace kit_colors

bool nightMode();
// Sets the flag and re-applies the palette.
void setNightMode(bool night);
// Sets every AppColors entry for the current night mode and tells the kit's views.
void applyThemeColors();

// The colour texts of the user's file card template (hexadecimal, as stored).
struct CardTemplateColors {
    QString shade50;
    QString shade100;
    QString shade200;
    QString shade900;
    QString textColor;
};

// The properties of the current settings row that the kit's views read; unset counts as off
// for largeFileItems and as on for openStartingDoor and fileColor (cards coloured by label).
// The shell sets it whenever it publishes the settings row; cardTemplate is unset while the row
// links no template.
struct KitStyle {
    std::optional<bool> largeFileItems;
    std::optional<bool> openStartingDoor;
    std::optional<bool> fileColor = std::nullopt;
    std::optional<CardTemplateColors> cardTemplate = std::nullopt;
};
const KitStyle &kitStyle();
void setKitStyle(const KitStyle &style);

// Corner radius under the square style: 1 while largeFileItems is true, else the control's own.
double squareRadius(double ownRadius);

// Tells the kit's views to redraw after the palette or the style changed.
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    static ThemeNotifier *instance();

signals:
    void themeChanged();
};

// Runs fn on the receiver now and again whenever the theme changes.
template <class Receiver, class Fn>
void followTheme(Receiver *receiver, Fn fn) {
    fn();
    QObject::connect(ThemeNotifier::instance(), &ThemeNotifier::themeChanged, receiver, fn);
}

// A transparent scroll area with a thin rounded handle, for lists inside cards and dialogs.
QString scrollListStyle();

// "#RRGGBB" or "#AARRGGBB" for style sheets.
QString cssColor(const QColor &colour);

}  // namespace kelvaro
