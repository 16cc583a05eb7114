// The colour helpers and the two palettes, in both themes.

#include <gtest/gtest.h>

#include "common/color_utils.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/file_looks.h"
#include "common/widgets/palette.h"

using namespace kelvaro;

namespace {

// Goes through QColor's own parser and not parseHexColor, so the expected values do not depend on
// the code being tested.
QColor hex(const char *text) {
    return QColor(QString::fromLatin1(text));
}

// Runs a test once per theme. The mode outlives a single test, so TearDown goes back to day for
// the suites that do not set it.
class NightMode : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { setNightMode(GetParam()); }
    void TearDown() override { setNightMode(false); }
    bool night() const { return GetParam(); }
};

}  // namespace

TEST(ColourArithmetic, LightenAndIntensifyRoundHalvesAwayFromZeroAndAreOpaque) {
    // The lightened values fit c + (255 - c) × amount. For the intensified ones the largest
    // channel moves toward 200 by the amount, and the other two are multiplied by 1 - amount. So
    // #7F7F7F by 0.5 gives red 127 + 73 × 0.5 = 163.5, rounded to 164, and green and blue 63.5,
    // rounded to 64.
    const struct {
        QColor in;
        double amount;
        QColor lightened, intensified;
    } cases[] = {
        {hex("#000000"), 0.4, hex("#666666"), QColor(80, 0, 0)},
        // Red wins the tie of three equal channels.
        {hex("#7F7F7F"), 0.5, hex("#BFBFBF"), hex("#A44040")},
        // Blue above 200 falls toward it.
        {hex("#2040F0"), 0.3, QColor(99, 121, 245), hex("#162DE4")},
        // Green wins a tie with blue.
        {QColor(10, 100, 100), 0.5, QColor(133, 178, 178), QColor(5, 150, 50)},
        {QColor(0, 0, 255, 17), 0.5, QColor(128, 128, 255), QColor(0, 0, 228)},
        {QColor(1, 1, 1), 0.5, QColor(128, 128, 128), QColor(101, 1, 1)},
    };
    for (const auto &c : cases) {
        const QColor l = lightenColor(c.in, c.amount);
        const QColor t = intensifyColor(c.in, c.amount);
        EXPECT_EQ(l, c.lightened) << c.in.name().toStdString() << " by " << c.amount;
        EXPECT_EQ(t, c.intensified) << c.in.name().toStdString() << " by " << c.amount;
        // The row with alpha 17 is the one that matters here: the input's alpha must not carry
        // over.
        EXPECT_EQ(l.alpha(), 255);
        EXPECT_EQ(t.alpha(), 255);
    }
}

TEST(ColourTexts, ParseAndWrite) {
    EXPECT_EQ(parseHexColor("#f9afa8"), QColor(0xF9, 0xAF, 0xA8));
    EXPECT_EQ(parseHexColor("F9AFA8").alpha(), 255);
    // With eight digits the first pair is alpha, not the last: 80, then 12, 34 and 56 for red,
    // green and blue.
    const QColor alphaFirst = parseHexColor("#80123456");
    EXPECT_EQ(alphaFirst.alpha(), 0x80);
    EXPECT_EQ(alphaFirst.red(), 0x12);
    // Unreadable text (an empty template shade among it) gives transparent black, never an
    // invalid colour.
    for (const char *bad :
         {"", "#", "#fff", "#12345", "#1234567", "12 456", "+12345", "0x1234", "#gg0000", "#ffafccdc0"}) {
        // Just readHexColor reports the failure; the colour from parseHexColor looks the same as a
        // valid fully transparent black. Several of these texts have six characters, so checking
        // the length is not enough: a space, a sign or an 0x prefix has to be refused as well.
        EXPECT_FALSE(readHexColor(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(parseHexColor(QString::fromLatin1(bad)), QColor(0, 0, 0, 0)) << bad;
    }
    // Alpha is written by default, even for an opaque colour, and goes in front; passing false
    // drops it.
    EXPECT_EQ(colorToHexString(hex("#f9afa8")), "#fff9afa8");
    EXPECT_EQ(colorToHexString(hex("#f9afa8"), false), "#f9afa8");
    EXPECT_EQ(colorToHexString(QColor(1, 2, 3, 4)), "#04010203");
}

TEST(ColourTexts, NormalizeNoteColor) {
    // Known shades are matched in either letter case and several can share a result: #B2EBF2 and
    // #80deea both give #b4ded4. Other colours are just put in lower case, as #ABCDEF shows. No
    // colour at all gives #274255.
    const struct {
        std::optional<QString> in;
        const char *out;
    } cases[] = {
        {std::nullopt, "#274255"},
        {QStringLiteral("#B2EBF2"), "#b4ded4"},
        {QStringLiteral("#80deea"), "#b4ded4"},
        {QStringLiteral("#90CAF9"), "#afccdc"},
        {QStringLiteral("#ce93d8"), "#d3bfdb"},
        {QStringLiteral("#a5d6a7"), "#e2f6d3"},
        {QStringLiteral("#ffcdd2"), "#f9afa8"},
        {QStringLiteral("#fff59d"), "#fff8b9"},
        {QStringLiteral("#ABCDEF"), "#abcdef"},
        {QStringLiteral("#76172D"), "#76172d"},
        {QString(), ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(normalizeNoteColor(c.in), QString::fromLatin1(c.out))
            << c.in.value_or("<none>").toStdString();
    }
}

TEST_P(NightMode, PaletteColorOfEveryCode) {
    // The position is the code, so the order counts, and the two arrays pair up: code 1 is #AFCCDC
    // by day and #274255 by night. The note cards below depend on these pairs.
    const char *const day[] = {"#B4DED4", "#AFCCDC", "#F9AFA8", "#D3BFDB", "#E2F6D3", "#FFF8B9",
                               "#F29F75", "#D3E4EC", "#F5E2DC", "#E9E3D3", "#EFEFF1"};
    const char *const nightValues[] = {"#0C635D", "#274255", "#76172D", "#482E5B", "#264D3B", "#7C4A03",
                                       "#692A18", "#256476", "#6D394F", "#4B443A", "#232428"};
    for (int code = 0; code <= 10; ++code) {
        EXPECT_EQ(paletteColor(code), hex(night() ? nightValues[code] : day[code])) << code;
    }
    // Status 20 is grey as code 10; anything else outside 0 to 10 is code 2.
    EXPECT_EQ(paletteColor(20), paletteColor(10));
    // The values sit right beside the valid ones: -1 and 11 around the range, 19 and 21 around 20.
    for (int code : {-1, 11, 19, 21, 1000}) EXPECT_EQ(paletteColor(code), paletteColor(2)) << code;
    // These two must give the current theme's colour when they are used, not one fixed at
    // start-up, because the same comparison runs by day and by night.
    EXPECT_EQ(AppColors::statusGrey, paletteColor(10));
    EXPECT_EQ(AppColors::statusTeal, paletteColor(0));
}

TEST_P(NightMode, NoteCardColours) {
    // Card and title are the two halves of a palette pair and swap places with the theme. Either
    // half may be stored: #76172d is the night half of code 2, yet by day its card is #f9afa8 and
    // its title #76172d.
    const struct {
        const char *stored;
        const char *dayCard, *dayTitle, *nightCard, *nightTitle;
    } cases[] = {
        // A note without colour.
        {"#274255", "#afccdc", "#274255", "#274255", "#afccdc"},
        {"#b4ded4", "#b4ded4", "#0c635d", "#0c635d", "#b4ded4"},
        {"#76172d", "#f9afa8", "#76172d", "#76172d", "#f9afa8"},
        {"#EFEFF1", "#efeff1", "#232428", "#232428", "#efeff1"},
        // Outside the palette: unchanged, white titles.
        {"#123456", "#123456", "#ffffff", "#123456", "#ffffff"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.stored);
        EXPECT_EQ(noteThemeColor(text), hex(night() ? c.nightCard : c.dayCard)) << c.stored;
        EXPECT_EQ(noteContrastColor(text), hex(night() ? c.nightTitle : c.dayTitle)) << c.stored;
    }
    // Both steps in a row: #B2EBF2 is normalised to #b4ded4, whose night half is #0c635d.
    EXPECT_EQ(noteThemeColor(normalizeNoteColor(QStringLiteral("#B2EBF2"))),
              hex(night() ? "#0c635d" : "#b4ded4"));
    // A stored text that is no colour: shown as a note without colour.
    for (const char *bad : {"", "red", "#12"}) {
        EXPECT_EQ(noteThemeColor(QString::fromLatin1(bad)), hex(night() ? "#274255" : "#afccdc")) << bad;
        // The card falls back to the pair of code 1, but the title does not take the other half as
        // it does for a stored #274255: it is white in both themes.
        EXPECT_EQ(noteContrastColor(QString::fromLatin1(bad)), QColor(Qt::white)) << bad;
    }
    // What a new note offers the editor.
    const QString offered = colorToHexString(noteThemeColor(normalizeNoteColor(std::nullopt)));
    // An absent colour becomes #274255 first, then the half for the theme, and is written with its
    // alpha in front.
    EXPECT_EQ(offered, night() ? "#ff274255" : "#ffafccdc");
}

// GoogleTest expands the suite when the run starts, so the TEST_P further down is covered too. The
// names end in /day and /night.
INSTANTIATE_TEST_SUITE_P(Themes, NightMode, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "night" : "day"; });

TEST(ColourTexts, HexParsersAndScaling) {
    // The leading # is optional with six or eight digits. The three-digit form, which QColor
    // itself would read, counts as unreadable.
    const struct {
        const char *text;
        QColor parsed;
    } parsed[] = {
        {"#1565C0", QColor(21, 101, 192, 255)},
        {"1565c0", QColor(21, 101, 192, 255)},
        {"801565c0", QColor(21, 101, 192, 128)},
        {"#801565c0", QColor(21, 101, 192, 128)},
        {"#fff", QColor(0, 0, 0, 0)},
    };
    for (const auto &c : parsed) EXPECT_EQ(parseHexColor(QString::fromLatin1(c.text)), c.parsed) << c.text;

    // Each channel is multiplied, rounded and capped at 255. #2196f3 is 33, 150, 243: by 0.6 it
    // gives 19.8, 90 and 145.8, so 20, 90 and 146; by 2 it gives 66, with 300 and 486 cut to 255.
    // Unlike parseHexColor, one bad pair does not spoil the others.
    const struct {
        const char *text;
        double factor;
        QColor scaled;
    } scaled[] = {
        {"#2196f3", 0.6, QColor(20, 90, 146)},
        {"#2196f3", 2, QColor(66, 255, 255)},
        {"2196f3", 1, QColor(0x21, 0x96, 0xf3)},
        // Halves round away from zero: 0x05 × 0.5 = 2.5.
        {"#050505", 0.5, QColor(3, 3, 3)},
        // A missing or unreadable pair counts as 0; the result is opaque.
        {"", 0.6, QColor(0, 0, 0)},
        {"#21", 2, QColor(66, 0, 0)},
        {"#21zz40", 1, QColor(0x21, 0, 0x40)},
    };
    for (const auto &c : scaled) {
        const QColor out = scaleHexColor(QString::fromLatin1(c.text), c.factor);
        EXPECT_EQ(out, c.scaled) << c.text << " by " << c.factor;
        EXPECT_EQ(out.alpha(), 255);
    }
}

TEST(ColourTexts, NineSwatches) {
    const std::vector<ColorSwatch> swatches = themeColorSwatches();
    ASSERT_EQ(swatches.size(), 9u);
    const char *mains[] = {"#2196f3", "#f44336", "#4caf50", "#9c27b0", "#ff9800",
                           "#673ab7", "#ff5722", "#009688", "#e91e63"};
    // The order of the list is checked as well as its colours; the shades tested below belong to
    // the first entry.
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(swatches[i].main, hex(mains[i])) << i;
        EXPECT_EQ(swatches[i].shade(500), swatches[i].main) << i;
        EXPECT_FALSE(swatches[i].title.isEmpty());
    }
    EXPECT_EQ(swatches[0].shade(50), hex("#e3f2fd"));
    EXPECT_EQ(swatches[0].shade(200), hex("#90caf9"));
    EXPECT_EQ(swatches[0].shade(900), hex("#0d47a1"));
    // A fresh list each call.
    std::vector<ColorSwatch> again = themeColorSwatches();
    again[0].main = Qt::black;
    EXPECT_EQ(themeColorSwatches()[0].main, hex("#2196f3"));
}

TEST_P(NightMode, LabelAndCardColours) {
    // The kit style outlasts the test, so it is set to its defaults here and again at the end. The
    // checks in between are EXPECTs, which go on after a failure, so the last reset is still
    // reached.
    setKitStyle({});
    // Labels 0 and 3 share the blue row. The accent base is not always the colour that is darkened
    // for the night: label 1 darkens #e57373 but has #ef9a9a as its base.
    const struct {
        int label;
        const char *day;
        QColor night;
        const char *accentBase;
        const char *ribbon;
    } cases[] = {
        {1, "#ffebee", darkenColor(hex("#e57373"), 0.5), "#ef9a9a", "red"},
        {2, "#ede7f6", darkenColor(hex("#b39ddb"), 0.6), "#b39ddb", "purple"},
        {4, "#e8f5e9", darkenColor(hex("#a5d6a7"), 0.6), "#a5d6a7", "green"},
        {5, "#fff3e0", darkenColor(hex("#ffcc80"), 0.6), "#ffcc80", "yellow"},
        {6, "#fbe9e7", darkenColor(hex("#ff7043"), 0.5), "#ffab91", "orange"},
        {0, "#e3f2fd", darkenColor(hex("#2196f3"), 0.6), "#90caf9", "blue"},
        {3, "#e3f2fd", darkenColor(hex("#2196f3"), 0.6), "#90caf9", "blue"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(labelColor(c.label), night() ? c.night : hex(c.day));
        EXPECT_EQ(labelAccentBase(c.label), hex(c.accentBase));
        EXPECT_EQ(labelRibbonName(c.label), QStringLiteral("label/img_file_detail_label_") + QLatin1String(c.ribbon) +
                                                (night() ? QString() : QStringLiteral("_day")));
        // Coloured by label (the default).
        EXPECT_EQ(fileCardColor(c.label), night() ? hex("#1a222d") : hex(c.day));
        EXPECT_EQ(fileCardAccentColor(c.label),
                  night() ? hex("#607d8b") : darkenColor(hex(c.accentBase), 0.4));
    }
    // Fixed numbers, because the table's night colours come from darkenColor itself. #e57373 by
    // 0.5 takes 229 to 114.5 and 115 to 57.5, rounded to 115 and 58.
    EXPECT_EQ(labelColor(1), night() ? QColor(115, 58, 58) : hex("#ffebee"));
    if (!night()) {
        // Darkening by 0.4 keeps 0.6 of each channel: 165, 214 and 167 give 99, 128.4 and 100.2.
        EXPECT_EQ(fileCardAccentColor(4), QColor(99, 128, 100));
    }
    // By day the name already ends in _day and the path keeps it; the night name has no ending,
    // and themedAssetPath adds _night.
    EXPECT_TRUE(themedAssetPath(labelRibbonName(1))
                    .endsWith(night() ? QStringLiteral("/image/label/img_file_detail_label_red_night.webp")
                                      : QStringLiteral("/image/label/img_file_detail_label_red_day.webp")));

    // Cards in the template's colours.
    KitStyle style;
    style.fileColor = false;
    setKitStyle(style);
    // Label 1 would give #ffebee by day if labels still counted. With no template set the day card
    // is blue, the accent black and the menu icon transparent.
    EXPECT_EQ(fileCardColor(1), night() ? hex("#1a222d") : hex("#e3f2fd"));
    EXPECT_EQ(fileCardAccentColor(1), night() ? hex("#607d8b") : QColor(0, 0, 0));
    EXPECT_EQ(menuIconColor(), QColor(0, 0, 0, 0));
    style.cardTemplate = CardTemplateColors{"#fce4ec", "#f8bbd0", "#f48fb1", "#880e4f", "#000000"};
    setKitStyle(style);
    EXPECT_EQ(fileCardColor(1), night() ? hex("#1a222d") : hex("#fce4ec"));
    // The template's third colour makes the day accent, at 0.6 of each channel: #f48fb1 becomes
    // 146, 86, 106. The first colour is the day card. At night just the menu icon, from the
    // fourth, follows the template.
    EXPECT_EQ(fileCardAccentColor(1), night() ? hex("#607d8b") : scaleHexColor("#f48fb1", 0.6));
    EXPECT_EQ(menuIconColor(), hex("#880e4f"));
    setKitStyle({});
}
