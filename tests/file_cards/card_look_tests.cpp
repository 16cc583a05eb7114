// The list grid and header, and the colours of cards and rows by day and night, with and
// without a card template.

#include <gtest/gtest.h>

#include "common/color_utils.h"
#include "common/widgets/file_looks.h"
#include "common/widgets/palette.h"
#include "features/file_list/file_list_body.h"
#include "features/shared/file_card_looks.h"
#include "features/shared/file_table_row.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::file_list;
using namespace kelvaro::file_views;

// Checks the list's layout, header titles and colours through functions that return plain values,
// with no store or window needed. Colours are compared as strings made by hex(), which writes the
// alpha first, as in #80bbdefb. The looks come from lookOf, either with a default template or with
// none, and the colour tests are built around that difference. Where an expected colour is
// derived, the test calls the same scaling or darkening helper, so those cases check which base
// and factor are used, not the helper's arithmetic.
QString hex(const QColor &c) {
    return colorToHexString(c, true);
}

TEST(FileListLayout, ColumnsHeightsAndTheWidthsAroundEachStep) {
    struct Case {
        bool rowAllowed;
        bool templateRows;
        double width;
        int columns;
        double height;
    };
    // On a card list the columns are the width divided by 200, rounded down and held between 1 and
    // 8: 799 gives 3, 120 is raised to 1, and 2400 would give 12 but stops at 8. Rows need both
    // flags and take a single column of height 64. A width of zero or less gives an empty layout
    // in either mode.
    const std::vector<Case> cases = {
        {false, false, 0, 0, 0},  // not known yet: nothing, no division
        {false, false, -3, 0, 0},
        {true, true, 0, 0, 0},
        {false, false, 120, 1, 372},  // narrower than one card still gets a column
        {false, false, 199, 1, 372},
        {false, false, 200, 1, 372},
        {false, false, 399, 1, 372},
        {false, false, 400, 2, 372},
        {false, false, 799, 3, 372},
        {false, false, 800, 4, 372},
        {false, false, 1399, 6, 372},
        {false, false, 1400, 7, 372},
        {false, false, 1599, 7, 372},
        {false, false, 1600, 8, 372},
        {false, false, 2400, 8, 372},
        {true, true, 1600, 1, 64},
        {true, false, 1600, 8, 372},  // a binder list whose template draws cards
        {false, true, 1600, 8, 372},  // rows are not allowed on this list
    };
    for (const Case &c : cases) {
        const FileListLayout l = fileListLayout(c.rowAllowed, c.templateRows, c.width);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(l.columns, c.columns);
        EXPECT_DOUBLE_EQ(l.itemHeight, c.height);
        if (c.columns > 0) {
            // The columns share the full width instead of staying at 200: a width of 799 with 3
            // columns makes each about 266.3 wide, with an aspect ratio of about 0.716.
            EXPECT_DOUBLE_EQ(l.columnWidth, c.width / c.columns);
            EXPECT_DOUBLE_EQ(l.aspectRatio, l.columnWidth / l.itemHeight);
        } else {
            // Compares the whole struct, so the column width and aspect ratio must keep their
            // defaults too and can't hold the result of a division by zero.
            EXPECT_EQ(l, FileListLayout{});
        }
    }
    EXPECT_TRUE(rowsAllowed(FileListPageType::kelvaro));
    EXPECT_TRUE(rowsAllowed(FileListPageType::search));
    EXPECT_FALSE(rowsAllowed(FileListPageType::match));
    EXPECT_FALSE(rowsAllowed(FileListPageType::filtered));
}

TEST(FileListColumnHeader, TitlesByTradeAndProperty) {
    auto titles = [](std::optional<std::int64_t> t, std::optional<std::int64_t> p) {
        QStringList out;
        for (const ColumnTitle &c : fileListColumnTitles(t, p)) out << c.title + ":" + QString::number(c.flex);
        return out.join(" | ");
    };
    // The four columns that end each header, whatever the types. The last has no title but still
    // takes a flex of 3.
    const QString tail = " | آدرس:4 | ثبت کننده:2 | سایر جزئیات:3 | :3";
    struct Case {
        std::optional<std::int64_t> trade, property;
        QString expected;
    };
    // The types decide the middle columns. A request drops the floor, trade type 7 drops the area
    // too, and a blank title, as with types 7 and 15, still keeps its flex of 2. Missing types, or
    // a trade type of -1, fall back to the titles of a sale offer; property type 51 still adds the
    // rooms column in that case.
    const std::vector<Case> cases = {
        {1, 50, "کد فایل:2 | تاریخ:2 | مالک:2 | متراژ:1 | طبقه:1 | اتاق:1 | متری:2 | کل:2" + tail},
        {5, 50, "کد فایل:2 | تاریخ:2 | متقاضی:2 | متراژ:1 | اتاق:1 | متری:2 | کل:2" + tail},
        {9, 54, "کد فایل:2 | تاریخ:2 | مالک:2 | متراژ:1 | طبقه:1 | اتاق:1 | متری:2 | کل:2" + tail},
        {7, 53, "کد فایل:2 | تاریخ:2 | متقاضی:2 | :2 | مبلغ:2" + tail},
        {15, 53, "کد فایل:2 | تاریخ:2 | متقاضی:2 | متراژ:1 | :2 | مبلغ:2" + tail},
        {10, 55, "کد فایل:2 | تاریخ:2 | مالک:2 | متراژ:1 | رهن:2 | اجاره:2" + tail},
        {3, 53, "کد فایل:2 | تاریخ:2 | مالک:2 | متراژ:1 | بلاعوض:2 | مبلغ:2" + tail},
        {std::nullopt, std::nullopt, "کد فایل:2 | تاریخ:2 | مالک:2 | متراژ:1 | متری:2 | کل:2" + tail},
        {-1, 51, "کد فایل:2 | تاریخ:2 | مالک:2 | متراژ:1 | اتاق:1 | متری:2 | کل:2" + tail},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(titles(c.trade, c.property), c.expected)
            << c.trade.value_or(0) << "/" << c.property.value_or(0);
    }
}

FileCardLook lookOf(bool night, bool fileColor, bool withTemplate) {
    FileCardLook look;
    look.night = night;
    look.fileColor = fileColor;
    // Left unset when not wanted, so the functions meet a missing template and not one with empty
    // shades.
    if (withTemplate) look.cardTemplate = db::FileItemTemplate{};
    return look;
}

TEST(FileCardColours, BackgroundByStateDayAndNight) {
    const db::VisitResult no = db::VisitResult::notSuitable;
    struct Case {
        bool night, fileColor, binned, selected;
        std::optional<db::VisitResult> visit;
        QString expected;
    };
    // Label 1 (red): shade 50 by day.
    const QString red50 = hex(labelColor(1));
    // The rules apply in this order: not suitable gives grey, then selection, then the bin's grey,
    // then the label colour if it is switched on and it is day, and last the template's shade. A
    // visited result changes nothing. Selection scales the base by 0.8 by day and by 0.2 at night.
    const std::vector<Case> cases = {
        {false, false, false, true, std::nullopt, hex(scaleHexColor("#e3f2fd", 0.8))},
        {false, true, false, true, std::nullopt, hex(scaleHexColor("#e3f2fd", 0.8))},
        {false, true, false, false, std::nullopt, red50},
        {false, false, false, false, std::nullopt, "#ffe3f2fd"},
        {false, true, true, false, std::nullopt, "#fff5f5f5"},  // binned, not selected: grey
        {false, true, true, true, std::nullopt, hex(scaleHexColor("#e3f2fd", 0.8))},  // selected wins
        {false, true, false, true, no, "#fff5f5f5"},  // not suitable is grey even when selected
        {false, true, false, false, db::VisitResult::visited, red50},
        {true, true, false, true, std::nullopt, hex(scaleHexColor("#222e3a", 0.2))},
        {true, true, false, false, std::nullopt, "#ff222e3a"},  // no label colours at night
        {true, false, false, false, std::nullopt, "#ff222e3a"},
        {true, true, true, false, std::nullopt, "#ff37474f"},
        {true, false, false, false, no, "#ff37474f"},
    };
    for (const Case &c : cases) {
        const FileCardLook look = lookOf(c.night, c.fileColor, true);
        // Label 1 is passed in all cases, so a case that does not expect red shows that the label
        // was passed over.
        EXPECT_EQ(hex(cardBackgroundColor(look, c.binned, c.selected, c.visit, 1)), c.expected)
            << c.night << c.fileColor << c.binned << c.selected;
    }
}

TEST(FileCardColours, WithoutATemplateTheParsersMendGivesTransparentOrOpaqueBlack) {
    const FileCardLook day = lookOf(false, false, false);
    // Selected: the empty shade scaled is opaque black; plain: the default light blue.
    EXPECT_EQ(hex(cardBackgroundColor(day, false, true, std::nullopt, 2)), "#ff000000");
    // Only the plain background has a default of its own; the selected one is worked out from the
    // missing shade and ends up black.
    EXPECT_EQ(hex(cardBackgroundColor(day, false, false, std::nullopt, 2)), "#ffe3f2fd");
    // "#80" with no digits cannot be read: transparent black.
    EXPECT_EQ(hex(fileCardTint(day, false, false, 2)), "#00000000");
    EXPECT_EQ(hex(fileCardTint(day, false, true, 2)), "#ff000000");
    EXPECT_EQ(hex(accentColor(day)), "#00000000");
    EXPECT_EQ(hex(cardLabelColor(day)), "#00000000");
    EXPECT_EQ(hex(hiddenNameColor(day)), "#ff000000");
    // The sizes without a template are 20 and 18, not the 16 and 14 that a default template gives.
    EXPECT_DOUBLE_EQ(baseFontSize(day), 20);
    EXPECT_DOUBLE_EQ(cardLabelFontSize(day), 18);
    EXPECT_DOUBLE_EQ(cardCornerRadius(day), 10);
    EXPECT_FALSE(templateIsRow(day));
    // The row's stripes take the same mend.
    const RowCellColors plain = rowCellColors(day, false, false, 2);
    // Both stripes are equal when label colours are off by day, so such a row shows no striping.
    EXPECT_EQ(hex(plain.a), "#ffe3f2fd");
    EXPECT_EQ(hex(plain.b), "#ffe3f2fd");
}

TEST(FileCardColours, TintsAndTextsOfATemplate) {
    const FileCardLook day = lookOf(false, false, true);
    EXPECT_EQ(hex(fileCardTint(day, true, false, 1)), "#ffeeeeee");
    // The plain tint is the shade at half strength, alpha 80 in hex, so the card's background
    // shows through. The binned and selected tints are opaque.
    EXPECT_EQ(hex(fileCardTint(day, false, false, 1)), "#80bbdefb");
    EXPECT_EQ(hex(fileCardTint(day, false, true, 1)), hex(scaleHexColor("#bbdefb", 0.8)));
    // With label colours on, the day tint comes from the label and is opaque, unlike the
    // template's half-clear shade.
    EXPECT_EQ(hex(fileCardTint(lookOf(false, true, true), false, false, 1)), "#ffffcdd2");  // red 100
    const FileCardLook night = lookOf(true, true, true);
    EXPECT_EQ(hex(fileCardTint(night, true, false, 1)), "#ff263238");
    // Label colours are on in this look, yet the night tint still comes from the night shade;
    // labelTintColor below gives the label's own darkened colour separately.
    EXPECT_EQ(hex(fileCardTint(night, false, false, 1)), "#800e1623");
    EXPECT_EQ(hex(fileCardTint(night, false, true, 1)), hex(scaleHexColor("#0e1623", 0.2)));
    EXPECT_EQ(hex(labelTintColor(night, 1)), hex(darkenColor(QColor("#e57373"), 0.6)));
    EXPECT_EQ(hex(hiddenNameColor(night)), hex(scaleHexColor("#e1e1e1", 0.4)));
    EXPECT_EQ(hex(hiddenNameColor(day)), hex(scaleHexColor("#bbdefb", 0.9)));
    EXPECT_EQ(hex(accentColor(night)), "#ffffffff");
    EXPECT_EQ(hex(accentColor(day)), "#ff000000");
    EXPECT_EQ(hex(cardLabelColor(night)), "#ffb0bec5");
    EXPECT_EQ(hex(cardLabelColor(day)), "#ff626365");
    EXPECT_DOUBLE_EQ(baseFontSize(day), 16);
    EXPECT_DOUBLE_EQ(cardLabelFontSize(day), 14);
    // The name is made of the label's colour plus _day by day and no suffix at night. A label
    // outside the known ones, such as 9, takes the blue image that label 3 has.
    EXPECT_EQ(fileLabelImageName(day, 1), "label/img_file_label_red_day");
    EXPECT_EQ(fileLabelImageName(night, 3), "label/img_file_label_blue");
    EXPECT_EQ(fileLabelImageName(day, 9), "label/img_file_label_blue_day");
    EXPECT_EQ(fileLabelImageName(day, 5), "label/img_file_label_yellow_day");
}

TEST(FileRowColours, StripesBySelectionBinAndNight) {
    struct Case {
        bool night, fileColor, greyed, selected;
        QString a, b;
    };
    // Unselected night rows lighten the first stripe by 1.2 to get the second, while selected ones
    // scale the same base by 0.2 and 0.4. By day, a greyed and selected row takes the selection
    // pair. A label gives its stronger shade to the first stripe and the card's background shade
    // to the second.
    const std::vector<Case> cases = {
        {true, true, false, true, hex(scaleHexColor("#222e3a", 0.2)), hex(scaleHexColor("#222e3a", 0.4))},
        {false, true, true, true, "#ffb0bec5", "#ffcfd8dc"},
        {true, true, true, false, "#ff37474f", hex(scaleHexColor("#37474f", 1.2))},
        {false, true, true, false, "#ffcfd8dc", "#ffeceff1"},
        {true, false, false, false, "#ff222e3a", hex(scaleHexColor("#222e3a", 1.2))},
        {false, true, false, false, "#ffffcdd2", hex(labelColor(1))},
        {false, false, false, false, "#ffe3f2fd", "#ffe3f2fd"},
    };
    for (const Case &c : cases) {
        const RowCellColors colours = rowCellColors(lookOf(c.night, c.fileColor, true), c.greyed, c.selected, 1);
        EXPECT_EQ(hex(colours.a), c.a) << c.night << c.greyed << c.selected;
        EXPECT_EQ(hex(colours.b), c.b) << c.night << c.greyed << c.selected;
    }
    EXPECT_EQ(hex(fileLabelColor(1)), "#ffad1457");
    // Label 0 still gives a solid blue, so a file without a label number above zero has a colour
    // to draw with.
    EXPECT_EQ(hex(fileLabelColor(0)), "#ff1565c0");
}

TEST(FileRowFeatures, OneLineUpToTenChildrenThenHalfAndRest) {
    // Puts the gapped chips first and the plain ones after them; the count depends only on how
    // many there are of each.
    auto chips = [](int gapped, int plain) {
        std::vector<FileCardMark> out;
        for (int i = 0; i < gapped; ++i) out.push_back({AppIcon::pin, Qt::red, true});
        for (int i = 0; i < plain; ++i) out.push_back({AppIcon::eye, Qt::red, false});
        return out;
    };
    // Three gapped chips: 3 + 6 = 9 children, one line; four: 11, split 5 and 6.
    EXPECT_EQ(featureChildCount(chips(3, 0)), 9);
    // A second number of 0 means that there is no second line.
    EXPECT_EQ(featureLineSplit(9), std::make_pair(9, 0));
    EXPECT_EQ(featureChildCount(chips(4, 0)), 11);
    // Past ten children the first line takes half, rounded down: 11 / 2 = 5, and the second takes
    // the 6 that are left.
    EXPECT_EQ(featureLineSplit(11), std::make_pair(5, 6));
    EXPECT_EQ(featureChildCount(chips(3, 1)), 10);
    // A plain chip adds one child where a gapped one adds two, so 3 + 6 + 1 = 10, the largest
    // count that still fits on one line.
    EXPECT_EQ(featureLineSplit(10), std::make_pair(10, 0));
    // Three children are there even without chips, which is the fixed 3 in the sums above.
    EXPECT_EQ(featureChildCount({}), 3);
}

}  // namespace
}  // namespace kelvaro::test
