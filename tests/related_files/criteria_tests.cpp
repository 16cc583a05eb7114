// The criteria rows and option groups of the related-files filter: the steps, bounds and range
// sentences as tables, and the row and group widgets offscreen sending to a real controller.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "common/widgets/small_controls.h"
#include "features/match_filter/match_criteria.h"
#include "features/match_filter/match_filter_holder.h"
#include "related_fixture.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::match_filter;

// Builds an input with the filter flag set. The title is read as UTF-8 because the sentence tests
// pass Persian labels; group and key are plain ASCII.
db::FormInput plain(const char *group, const char *key, const char *title = "", bool currency = false) {
    db::FormInput i;
    i.parentKey = QString::fromLatin1(group);
    i.key = QString::fromLatin1(key);
    i.title = QString::fromUtf8(title);
    i.currency = currency;
    i.filter = true;
    return i;
}

// Makes an enabled condition in which a null pointer leaves that bound unset. The key x.y belongs
// to none of the inputs it is paired with: the steps are expected to come from the bounds alone.
db::FilterItem range(const char *v1, const char *v2) {
    db::FilterItem f;
    f.key = QStringLiteral("x.y");
    if (v1) f.value.value1 = QString::fromLatin1(v1);
    if (v2) f.value.value2 = QString::fromLatin1(v2);
    f.enabled = true;
    return f;
}

TEST(MatchCriteria, InitialStepsFromTheExistingCondition) {
    struct Case {
        const char *name;
        const char *key;
        const char *value;
        std::optional<db::FilterItem> condition;
        MatchRangeSteps steps;
    };
    // Per cent steps are the distance of each bound from the value: 700 of 1000 is 70, so 30
    // below, and 1400 is 140, so 40 above. With value 3 the ratios are cut before the subtraction:
    // 2/3 gives 66 and 100 - 66 = 34, 4/3 gives 133 and 133 - 100 = 33. In units, a bound that is
    // missing or no number counts as 0, hence 1398 - 0 and 0 - 1398.
    const Case cases[] = {
        {"new per cent", "price_2", "1000", std::nullopt, {false, 10, 20}},
        {"per cent of the bounds", "price_2", "1000", range("700", "1400"), {false, 30, 40}},
        {"whole part of the ratio", "price_2", "3", range("2", "4"), {false, 34, 33}},
        {"commas are no number", "price_2", "1,000", range("700", "1400"), {false, 10, 20}},
        {"bounds that are no number", "price_2", "1000", range("x", nullptr), {false, 10, 20}},
        {"new units", "room", "3", std::nullopt, {true, 1, 1}},
        {"unit distances", "room", "3", range("1", "6"), {true, 2, 3}},
        {"unit bounds that are no number", "build_year", "1398", range(nullptr, "y"), {true, 1398, -1398}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(initialMatchSteps(plain("g", c.key), QString::fromLatin1(c.value), c.condition), c.steps);
    }
    EXPECT_TRUE(countsUnits(plain("info", "unit_one")));
    EXPECT_TRUE(countsUnits(plain("info", "floor_one")));
    EXPECT_FALSE(countsUnits(plain("meter", "area")));
}

TEST(MatchCriteria, BoundsRoundHalvesAwayFromZero) {
    struct Case {
        MatchRangeSteps steps;
        const char *value;
        const char *low, *high;
    };
    // The upper bounds tell the rounding rules apart: 16.5 must give 17 and 4.5 must give 5, where
    // rounding halves to even would give 16 and 4. Commas are dropped from the value here, unlike
    // in initialMatchSteps, and a value that is no number counts as 0, so one unit either way
    // gives -1 and 1.
    const Case cases[] = {
        {{false, 10, 20}, "2,000,000", "1800000", "2400000"},
        {{false, 10, 10}, "15", "14", "17"},  // 13.5 and 16.5
        {{false, 50, 50}, "3", "2", "5"},     // 1.5 and 4.5
        {{false, 10, 20}, "abc", "0", "0"},
        {{true, 1, 2}, "3", "2", "5"},
        {{true, 1, 1}, "x", "-1", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const auto [low, high] = matchBounds(c.steps, QString::fromLatin1(c.value));
        EXPECT_EQ(low, QString::fromLatin1(c.low));
        EXPECT_EQ(high, QString::fromLatin1(c.high));
    }
}

TEST(MatchCriteria, SteppersWrapAndShowTheirStep) {
    // Per cent: 10, then 20, 30, 40, 50 and back to 20, below and above alike.
    MatchRangeSteps p{false, 10, 20};
    std::vector<int> below, above;
    // The next step is returned and has to be stored by the caller, so each round feeds it back
    // in. Five rounds pass the wrap on both sides; 10 is only a starting step and does not come
    // back.
    for (int i = 0; i < 5; ++i) {
        p.below = nextBelowStep(p, QStringLiteral("1000"));
        below.push_back(p.below);
        p.above = nextAboveStep(p);
        above.push_back(p.above);
    }
    EXPECT_EQ(below, (std::vector<int>{20, 30, 40, 50, 20}));
    EXPECT_EQ(above, (std::vector<int>{30, 40, 50, 20, 30}));
    EXPECT_EQ(belowStepText(p), QStringLiteral("20 %"));
    // Units below never pass the value: 2 steps through 1, 2, 0; above through 1 to 7, then 0.
    MatchRangeSteps u{true, 1, 1};
    below.clear();
    above.clear();
    // nextBelowStep needs the value for its limit: with value 2 a step of 3 would put the lower
    // bound at -1, so 0 follows 2.
    for (int i = 0; i < 3; ++i) {
        u.below = nextBelowStep(u, QStringLiteral("2"));
        below.push_back(u.below);
    }
    EXPECT_EQ(below, (std::vector<int>{2, 0, 1}));
    // Eight rounds pass through 7 and 0 and return to the starting step 1. Unlike per cent, units
    // include 0, which leaves that side at the value itself.
    for (int i = 0; i < 8; ++i) {
        u.above = nextAboveStep(u);
        above.push_back(u.above);
    }
    EXPECT_EQ(above, (std::vector<int>{2, 3, 4, 5, 6, 7, 0, 1}));
    EXPECT_EQ(belowStepText(MatchRangeSteps{true, 0, 0}), QStringLiteral("0"));
    EXPECT_EQ(belowStepText(MatchRangeSteps{true, 2, 0}), QStringLiteral("2-"));
    EXPECT_EQ(aboveStepText(MatchRangeSteps{true, 0, 3}), QStringLiteral("3+"));
    EXPECT_EQ(aboveStepText(MatchRangeSteps{false, 0, 30}), QStringLiteral("30 %"));
    // A units row of a high value still stops after 7.
    EXPECT_EQ(nextBelowStep(MatchRangeSteps{true, 7, 0}, QStringLiteral("1398")), 0);
}

TEST(MatchCriteria, RangeSentences) {
    struct Case {
        const char *name;
        db::FormInput input;
        std::int64_t trade;
        MatchRangeSteps steps;
        const char *value;
        const char *sentence;
    };
    // The unit word follows the upper bound: 800000 with 10 below and 50 above spans 720000 to
    // 1200000, which reads 720 to 1.2 million, the lower number keeping its own scale without
    // naming it. A value of 0 leaves just the unit with its leading space, and a units range that
    // would start below zero, such as 1 - 2 = -1, gives an empty sentence.
    const Case cases[] = {
        {"price in millions", plain("price", "price_1", "مبلغ", true), 1, {false, 10, 20}, "2,000,000",
         "بین 1.8 تا 2.4 میلیون تومان"},
        {"the lower bound in thousands", plain("price", "price_2", "مبلغ", true), 1, {false, 10, 50}, "800000",
         "بین 720 تا 1.2 میلیون تومان"},
        {"zero price: the unit only", plain("price", "price_2", "مبلغ", true), 1, {false, 10, 20}, "0", " تومان"},
        {"metres by the label", plain("meter", "area", "متراژ"), 1, {false, 10, 20}, "100", "بین 90 تا 120 متر"},
        {"zero metres", plain("meter", "area", "متراژ"), 1, {false, 10, 20}, "0", " متر"},
        {"plain number", plain("info", "sahm", "سهم"), 1, {false, 10, 20}, "50", "بین 45 تا 60"},
        {"build year", plain("info", "build_year", "سال ساخت"), 1, {true, 1, 2}, "1398", "بین 1397 تا 1400 سال"},
        {"zero year", plain("info", "build_year", "سال ساخت"), 1, {true, 0, 0}, "0", " سال"},
        {"rooms", plain("info", "room", "اتاق"), 1, {true, 1, 1}, "2", "بین 1 تا 3"},
        {"rooms below zero", plain("info", "room", "اتاق"), 1, {true, 2, 1}, "1", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchRangeSentence(c.input, c.trade, c.steps, QString::fromLatin1(c.value)),
                  QString::fromUtf8(c.sentence));
    }
    // The label is the trade's: a rent's first price reads "مبلغ رهن", no metres there.
    EXPECT_EQ(matchRangeSentence(plain("price", "price_1", "", true), 10, {false, 10, 20}, "1000"),
              QStringLiteral("بین 900 تا 1.2 هزار تومان"));
}

TEST(MatchCriteria, OptionSelectionAndRows) {
    // A district toggle is told apart by its requestTitle, which holds the district's server id,
    // as its key is just 0; the facility is known by parentKey and key.
    db::FormToggle district;
    district.parentKey = QStringLiteral("district_array");
    district.key = 0;
    district.requestTitle = QStringLiteral("d-2");
    db::FormToggle facility;
    facility.parentKey = QStringLiteral("facilities");
    facility.key = 3;
    db::FilterItem districts;
    districts.key = QStringLiteral("district_array");
    districts.value.value1 = QStringLiteral("#,#,#,#d-1#,#,#,#d-2");
    db::FilterItem three;
    three.key = QStringLiteral("facilities");
    three.value.value1 = QStringLiteral("3");
    EXPECT_TRUE(optionSelected({districts}, district));
    EXPECT_FALSE(optionSelected({three}, district));
    EXPECT_TRUE(optionSelected({districts, three}, facility));
    // The value is compared whole: 30 contains 3 but does not select option 3.
    three.value.value1 = QStringLiteral("30");
    EXPECT_FALSE(optionSelected({three}, facility));
    // The first district condition decides.
    db::FilterItem other = districts;
    other.value.value1 = QStringLiteral("#,#,#,#d-9");
    EXPECT_FALSE(optionSelected({other, districts}, district));
    // Three options fill a row and a started row counts as one: 3 give 1, 4 give 2, 7 give 3, and
    // no options give no row.
    const std::pair<std::size_t, int> rows[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {7, 3}};
    for (auto [options, count] : rows) EXPECT_EQ(optionRowCount(options), count) << options;
}

class CriteriaWidgetTest : public RelatedFixture {};

TEST_F(CriteriaWidgetTest, ARowSwitchesAndStepsThroughTheController) {
    MatchFilterHolder controller(local, hub);
    db::FileItem file{rentFile()};
    const db::FormInput price = input("price", "price_1", "مبلغ رهن", true, true);
    MatchRangeRow row(&controller, file, price, std::nullopt, QStringLiteral("2000000"));
    row.resize(600, 120);
    row.show();
    EXPECT_FALSE(row.isOn());
    EXPECT_EQ(row.valueText(), QStringLiteral("2,000,000"));
    EXPECT_EQ(row.sentence(), QStringLiteral("بین 1.8 تا 2.4 میلیون تومان"));
    EXPECT_FALSE(row.belowButton()->isButtonEnabled());
    // Switched off, the steppers do nothing.
    QTest::mouseClick(row.belowButton(), Qt::LeftButton);
    EXPECT_TRUE(controller.conditions().empty());
    row.checkBox()->setChecked(true);
    ASSERT_EQ(controller.conditions().size(), 1u);
    EXPECT_EQ(controller.conditions()[0].key, QStringLiteral("price.price_1"));
    EXPECT_TRUE(controller.conditions()[0].enabled);
    EXPECT_EQ(controller.conditions()[0].value.value1, QStringLiteral("1800000"));
    // There is one condition per key, so these clicks rewrite its bounds in place: going from 10
    // to 20 below gives 1600000, from 20 to 30 above gives 2600000.
    QTest::mouseClick(row.belowButton(), Qt::LeftButton);
    QTest::mouseClick(row.aboveButton(), Qt::LeftButton);
    EXPECT_EQ(row.belowButton()->text(), QStringLiteral("20 %"));
    EXPECT_EQ(controller.conditions()[0].value.value1, QStringLiteral("1600000"));
    EXPECT_EQ(controller.conditions()[0].value.value2, QStringLiteral("2600000"));
    EXPECT_EQ(row.sentence(), QStringLiteral("بین 1.6 تا 2.6 میلیون تومان"));
    // Switching off keeps the condition with its bounds and only clears enabled; without the
    // bounds the steps could not be restored below.
    row.checkBox()->setChecked(false);
    ASSERT_EQ(controller.conditions().size(), 1u);
    EXPECT_FALSE(controller.conditions()[0].enabled);
    EXPECT_EQ(controller.conditions()[0].value.value2, QStringLiteral("2600000"));

    // A row made from that condition starts where it was left.
    MatchRangeRow again(&controller, file, price, controller.conditions()[0], QStringLiteral("2000000"));
    EXPECT_FALSE(again.isOn());
    // Worked back from the bounds: 1600000 is 80 per cent of 2000000 and 2600000 is 130, so the
    // steps are 20 and 30.
    EXPECT_EQ(again.steps(), (MatchRangeSteps{false, 20, 30}));
}

TEST_F(CriteriaWidgetTest, AGroupTogglesDistrictsAndOptions) {
    MatchFilterHolder controller(local, hub);
    std::vector<MatchOption> options;
    for (const char *id : {"d-1", "d-2"}) {
        MatchOption o;
        o.parentKey = QStringLiteral("district_array");
        o.key = 0;
        o.title = QString::fromLatin1(id);
        o.requestTitle = QString::fromLatin1(id);
        options.push_back(o);
    }
    options.push_back(option("facilities", 3));
    MatchOptionGroup group(&controller, QStringLiteral("محله"), options);
    group.resize(600, 100);
    group.show();
    EXPECT_EQ(group.rowCount(), 1);
    group.toggle(0);
    group.toggle(1);
    group.toggle(2);
    // Three options make two conditions: the districts gather in one value in the order of their
    // toggling, and the facility has a condition of its own.
    ASSERT_EQ(controller.conditions().size(), 2u);
    EXPECT_EQ(controller.conditions()[0].value.value1, QStringLiteral("#,#,#,#d-1#,#,#,#d-2"));
    EXPECT_TRUE(group.isSelected(0) && group.isSelected(1) && group.isSelected(2));
    group.toggle(0);
    EXPECT_EQ(controller.conditions()[0].value.value1, QStringLiteral("#,#,#,#d-2"));
    EXPECT_FALSE(group.isSelected(0));
    group.toggle(2);
    // A facility switched off loses its condition altogether, where a range row would leave a
    // disabled one behind.
    EXPECT_EQ(controller.conditions().size(), 1u);
    EXPECT_FALSE(group.isSelected(2));
}

}  // namespace
}  // namespace kelvaro::test
