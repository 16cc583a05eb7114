// The search filter over the form structure of tests/fixtures/form in a real store: how each
// opener starts it, the type choices, typed values and options, clearing, the conditions a
// search runs with (also after the result list handed them back), the count for a manager and
// for an agent, the date bounds, and the page's option cards offscreen.

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QKeyEvent>
#include <QTime>
#include <ctime>

#include "common/jalali.h"
#include "common/widgets/option_chips.h"
#include "common/widgets/text_fields.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/vocabulary_services.h"
#include "editor_fixture.h"
#include "features/filter/file_filter_page.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::filter;
using filter::DistrictsChosen;

// The screen takes its arguments as JSON text, so the map is written out the way an opener would
// hand it over.
QString args(const Json &map) {
    return QString::fromStdString(map.dump());
}

// A type that is not given is left out of the map altogether rather than written as null, which is
// how the home desk opens the screen.
Json opener(std::optional<int> trade, std::optional<int> property, bool canChange, Json filters = Json::array()) {
    Json map{{"filters", std::move(filters)}, {"can_change_trade", canChange}, {"return_results", false}};
    if (trade) map["trade_type"] = *trade;
    if (property) map["property_type"] = *property;
    return map;
}

// key=value_1/value_2 of each condition, "-" for an absent value.
QStringList shape(const std::vector<FilterItem> &list) {
    QStringList out;
    // An absent bound and an empty one look different here: a lone lower bound of 120 gives
    // "120/-", while an upper bound entered as empty text gives "120/".
    for (const FilterItem &f : list) out << f.key + "=" + f.value.value1.value_or("-") + "/" + f.value.value2.value_or("-");
    return out;
}

// Builds an input in memory without storing it, with the filter flag set; only the key, the input
// type and the currency flag vary between the tests.
db::FormInput inputOf(const QString &parentKey, const QString &key, int type, bool currency) {
    db::FormInput input;
    input.parentKey = parentKey;
    input.key = key;
    input.inputType = type;
    input.currency = currency;
    input.filter = true;
    return input;
}

// The request title stays absent unless given, so a test can tell which of the two titles a
// condition takes.
db::FormToggle optionOf(const QString &parentKey, std::optional<std::int64_t> key, const QString &title,
                        std::optional<QString> requestTitle = std::nullopt) {
    db::FormToggle t;
    t.parentKey = parentKey;
    t.key = key;
    t.title = title;
    t.requestTitle = std::move(requestTitle);
    return t;
}

class FilterTest : public EditorTest {
protected:
    // The signal is connected before the opening event, so the emissions of the opening count too.
    // The counter runs on over all holders of a test, which is why tests compare it with a value
    // taken just before.
    std::unique_ptr<FileFilterHolder> opened(const Json &map) {
        auto h = std::make_unique<FileFilterHolder>(local);
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        h->add(FilterScreenOpened{args(map)});
        return h;
    }
    // The file belongs to the fixture's account. Label 0 stands for a file without a colour label,
    // so a condition on label 4 passes it by.
    File storeFile(std::int64_t trade, std::int64_t property, const QString &serverId, std::int64_t label = 0) {
        File f;
        f.userId.setTargetId(me.id);
        f.tradeType = trade;
        f.propertyType = property;
        f.serverId = serverId;
        f.label = label;
        box<File>().put(f);
        return f;
    }
};

TEST_F(FilterTest, EachOpenerStartsItsOwnWay) {
    hashtag("h1", "فوری");
    district("d1", "ونک");
    // The home desk: no types, no cards, the trade may change.
    auto home = opened(opener(std::nullopt, std::nullopt, true));
    // The status normal marks a screen that has opened; the unreadable arguments at the end of
    // this test leave it at open.
    EXPECT_EQ(home->state().status, FileFilterStatus::normal);
    EXPECT_FALSE(home->state().tradeType);
    EXPECT_FALSE(home->state().propertyType);
    EXPECT_TRUE(home->state().formCards.empty());
    EXPECT_EQ(home->state().hashtags.size(), 1u);
    EXPECT_EQ(home->state().districts.size(), 1u);

    // A request trade without a property: the card of its property types, the type left empty.
    auto request = opened(opener(6, std::nullopt, true));
    ASSERT_EQ(request->state().formCards.size(), 1u);
    EXPECT_EQ(request->state().formCards[0].propertyType, -2);
    // The -2 belongs to the card alone. The state's own property type stays empty after opening,
    // whereas choosing a trade on the screen writes -1 or -2 into it.
    EXPECT_FALSE(request->state().propertyType);
    EXPECT_EQ(request->state().tradeTitle, "متقاضی اجاره");

    // A list's refinement: fixed trade, its cards, the given conditions titled as for trade 0.
    Json given = Json::array({{{"key", "price.price_1"}, {"value", {{"value_1", "1000"}}}, {"is_default", true}},
                              {{"key", "district_ref"}, {"value", {{"value_1", "missing"}}}}});
    auto list = opened(opener(2, 50, false, given));
    EXPECT_FALSE(list->state().canChangeTrade);
    EXPECT_EQ(list->state().formCards.size(), 3u);
    EXPECT_EQ(list->state().propertyTitle, "آپارتمان");
    ASSERT_EQ(list->state().filters.size(), 2u);
    FilterItem asTradeZero;
    asTradeZero.key = "price.price_1";
    asTradeZero.value.value1 = "1000";
    // The expected title is made with trade 0 by the same function, although the list was opened
    // with trade 2. That avoids a fixed text here and would show a title made for the wrong trade
    // if the two differ.
    describeFilterItem(asTradeZero, 0, local);
    EXPECT_EQ(list->state().filters[0].title, asTradeZero.title);
    // A condition naming a district that is not stored keeps no title, but stays.
    EXPECT_FALSE(list->state().filters[1].title.has_value());
    // The given conditions are also kept apart as the initial ones, including the one that got no
    // title.
    EXPECT_EQ(list->state().initialFilters.size(), 2u);

    // Unreadable arguments leave the screen unopened.
    for (const QString &bad : {QString("{nope"), QString(R"({"filters":[],"can_change_trade":true})"),
                               QString(R"({"filters":{},"can_change_trade":true,"return_results":false})"),
                               QString()}) {
        // The four texts fail in different ways: broken JSON, a missing return_results, filters
        // given as an object instead of a list, and no text at all.
        SCOPED_TRACE(bad.toStdString());
        auto h = std::make_unique<FileFilterHolder>(local);
        h->add(FilterScreenOpened{bad});
        EXPECT_EQ(h->state().status, FileFilterStatus::open);
    }
}

TEST_F(FilterTest, TypeChoicesKeepTheConditionsAndPickersAnswerEveryTime) {
    auto h = opened(opener(std::nullopt, std::nullopt, true));
    h->add(TradeTypeChosen{1, "فروش"});
    // Choosing a trade resets the property to a marker that depends on the kind of trade: -1 after
    // the sale here, -2 after the request below.
    EXPECT_EQ(h->state().propertyType, -1);
    h->add(PropertyTypeChosen{50, "آپارتمان"});
    EXPECT_EQ(h->state().formCards.size(), 5u);
    h->add(FilterOptionToggled{true, optionOf("facilities", 1, "آسانسور")});
    h->add(TradeTypeChosen{5, "متقاضی خرید"});
    EXPECT_EQ(h->state().propertyType, -2);
    EXPECT_FALSE(h->state().propertyTitle);
    EXPECT_TRUE(h->state().formCards.empty());
    // The cards are gone with the old property type, but the lift condition set under them
    // survives the change of trade.
    EXPECT_EQ(shape(h->state().filters), QStringList({"facilities=1/-"}));

    const int before = emitted;
    h->add(TradePickerRequested{});
    h->add(TradePickerRequested{});
    // Two equal requests must give two emissions. If the second were swallowed because the state
    // is unchanged, a picker that had been closed could not be opened again.
    EXPECT_EQ(emitted, before + 2);
    EXPECT_EQ(h->state().status, FileFilterStatus::selectTrade);
    h->add(PropertyPickerRequested{});
    EXPECT_EQ(h->state().status, FileFilterStatus::selectProperty);
}

// The pickers' lists come from the holder: a district stored after the screen opened is offered
// and chosen without redrawing the form.
TEST_F(FilterTest, ThePickersListTheStoredChoicesAndTheDistrictRowsResolveAfresh) {
    district("d1", "ونک");
    auto h = opened(opener(1, std::nullopt, true));
    h->add(TradePickerRequested{});
    EXPECT_FALSE(h->state().tradeChoices.empty());
    h->add(PropertyPickerRequested{});
    ASSERT_FALSE(h->state().propertyChoices.empty());
    EXPECT_FALSE(h->state().propertyChoices.front().toggles.items().empty());

    const District later = district("d2", "تجریش");
    const int before = emitted;
    h->add(DistrictPickerRequested{});
    // This request fills districtChoices without an emission, so the form is not redrawn. The
    // choices have to be read from the state right after add().
    EXPECT_EQ(emitted, before);
    ASSERT_EQ(h->state().districtChoices.size(), 2u);
    // The picker hands back rows, not districts; the holder turns them into the stored districts
    // again, recognisable by the server id.
    h->add(DistrictItemsChosen{sync::districtItems({later})});
    ASSERT_EQ(h->state().selectedDistricts.size(), 1u);
    EXPECT_EQ(h->state().selectedDistricts[0].serverId, "d2");
}

TEST_F(FilterTest, TypedValuesAreCleanedAndKeptPerBound) {
    auto h = opened(opener(1, 50, false));
    const db::FormInput price = inputOf("price", "price_1", 2, true);
    // The flag names the bound: true for the lower, false for the upper. Persian digits with
    // separators become plain 1200000.
    h->add(FilterValueEntered{"۱,۲۰۰,۰۰۰", true, price});
    EXPECT_EQ(h->state().status, FileFilterStatus::valueChanged);
    h->add(FilterValueEntered{"٣٠٠٠٠٠٠", false, price});
    // The Arabic digits of the second entry are converted as well, and both bounds end up in one
    // condition because they share the key.
    EXPECT_EQ(shape(h->state().filters), QStringList({"price.price_1=1200000/3000000"}));
    EXPECT_TRUE(h->state().filters[0].title.has_value());

    // An integer input takes digits only; a refused text leaves the last value.
    const db::FormInput area = inputOf("meter", "area", 4, false);
    h->add(FilterValueEntered{"۱۲۰", true, area});
    h->add(FilterValueEntered{"12a", true, area});
    h->add(FilterValueEntered{"", false, area});
    // The lower bound is still 120 since "12a" was refused. The empty upper text is accepted and
    // stored as an empty value, so nothing follows the slash instead of a "-".
    EXPECT_EQ(shape(h->state().filters).last(), "meter.area=120/");

    struct Case {
        int type;
        const char *text;
        bool ok;
    };
    // Type 4 takes digits without a sign or point. Type 6 takes a sign and one point with digits
    // on at least one side of it, so "+.5" and "1." pass and "-" does not. Type 2 is not checked,
    // and empty text passes for type 4.
    const Case cases[] = {{4, "120", true},   {4, "-1", false},  {4, "1.5", false}, {6, "-1.5", true},
                          {6, "+.5", true},   {6, "1.", true},   {6, "1.2.3", false}, {6, "-", false},
                          {2, "hello", true}, {4, "", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type));
        EXPECT_EQ(acceptsFilterText(inputOf("info", "x", c.type, false), c.text), c.ok);
    }
}

TEST_F(FilterTest, OptionsComeAndGoOneConditionAtATime) {
    auto h = opened(opener(1, 50, false));
    const db::FormToggle lift = optionOf("facilities", 1, "آسانسور", "آسانسور دار");
    h->add(FilterOptionToggled{true, lift});
    // Selecting the same option again adds a second equal condition instead of being ignored.
    h->add(FilterOptionToggled{true, lift});
    h->add(FilterOptionToggled{true, optionOf("facilities", 2, "انباری")});
    EXPECT_EQ(h->state().filters[0].title, "آسانسور");
    h->add(FilterOptionToggled{false, lift});
    // Deselecting takes away one condition, not all equal ones: the keys 1, 1, 2 become 1, 2.
    EXPECT_EQ(shape(h->state().filters), QStringList({"facilities=1/-", "facilities=2/-"}));
    // Deselecting an option without a condition removes nothing.
    h->add(FilterOptionToggled{false, optionOf("direction", 1, "شمالی")});
    EXPECT_EQ(h->state().filters.size(), 2u);

    // Requests name options by their request title; a label by its own.
    auto r = opened(opener(5, 50, false));
    r->add(FilterOptionToggled{true, lift});
    r->add(FilterOptionToggled{true, optionOf("hashtag_id", 4, "فوری")});
    EXPECT_EQ(r->state().filters[0].title, "آسانسور دار");
    // This option was built without a request title, so even under a request trade its plain title
    // is used.
    EXPECT_EQ(r->state().filters[1].title, "فوری");
}

TEST_F(FilterTest, ClearingKeepsTheFixedConditionsTheColourAndTheDistricts) {
    // The is_default flag marks the condition as fixed by the opener, which is what lets it
    // survive the clearing.
    Json given = Json::array({{{"key", "label"}, {"value", {{"value_1", "2"}}}, {"is_default", true}}});
    const District d = district("d1", "ونک");
    for (const bool canChange : {false, true}) {
        SCOPED_TRACE(canChange);
        auto h = opened(opener(1, 50, canChange, given));
        h->add(FilterOptionToggled{true, optionOf("facilities", 1, "آسانسور")});
        h->add(ColorLabelChosen{3});
        h->add(DistrictsChosen{{d}});
        h->add(FiltersCleared{});
        // The colour chosen on the screen does not show up here: it is held in colorLabel beside
        // the conditions and joins them when a search is put together.
        EXPECT_EQ(shape(h->state().filters), QStringList({"label=2/-"}));
        EXPECT_EQ(h->state().colorLabel, 3);
        EXPECT_EQ(h->state().selectedDistricts.size(), 1u);
        // Clearing goes further when the trade may change: both types fall back to -1 and the
        // cards disappear. With a fixed trade the types 1 and 50 and their cards stay.
        EXPECT_EQ(h->state().tradeType, canChange ? -1 : 1);
        EXPECT_EQ(h->state().propertyType, canChange ? -1 : 50);
        EXPECT_EQ(h->state().formCards.empty(), canChange);
        if (canChange) {
            EXPECT_EQ(h->state().tradeTitle, kChooseTradeTitle);
        }
    }
}

TEST_F(FilterTest, TheSearchAddsColourAndDistrictsAndFollowsANewChoiceAfterTheList) {
    const District a = district("d1", "ونک"), b = district("d2", "پونک"), c = district("d3", "تجریش");
    auto h = opened(opener(1, 50, true));
    h->add(FilterOptionToggled{true, optionOf("facilities", 1, "آسانسور")});
    h->add(ColorLabelChosen{3});
    h->add(DistrictsChosen{{a, b}});
    // The colour and the districts are added to the returned list, after the conditions that the
    // state already holds.
    std::vector<FilterItem> first = searchConditions(h->state());
    // Several districts make a single condition, their server ids joined by "#,#,#,#" in the order
    // chosen; the title joins the names in the same order.
    EXPECT_EQ(shape(first), QStringList({"facilities=1/-", "label=3/-", "district_array=d1#,#,#,#d2/-"}));
    EXPECT_EQ(first[2].title, "ونک , پونک");

    // The result list hands the conditions back ("تغییر فیلترها"); a new colour and new districts
    // take the place of those the last search added.
    h->add(FiltersReplaced{first});
    h->add(ColorLabelChosen{5});
    h->add(DistrictsChosen{{c}});
    EXPECT_EQ(shape(searchConditions(h->state())),
              QStringList({"facilities=1/-", "label=5/-", "district_array=d3/-"}));
    // The colour switched off and the districts taken away: neither stays.
    h->add(ColorLabelChosen{-1});
    h->add(DistrictsChosen{{}});
    EXPECT_EQ(shape(searchConditions(h->state())), QStringList({"facilities=1/-"}));

    // A fixed condition of either key stays and the control adds nothing beside it.
    Json given = Json::array({{{"key", "label"}, {"value", {{"value_1", "2"}}}, {"is_default", true}},
                              {{"key", "district_array"}, {"value", {{"value_1", "d1"}}}, {"is_default", true}}});
    auto fixed = opened(opener(1, 50, false, given));
    fixed->add(ColorLabelChosen{3});
    fixed->add(DistrictsChosen{{b}});
    EXPECT_EQ(shape(searchConditions(fixed->state())), QStringList({"label=2/-", "district_array=d1/-"}));

    // Handed back to an opener: trade and property first, no colour, no districts.
    auto back = opened(opener(2, 50, true));
    back->add(FilterOptionToggled{true, optionOf("facilities", 1, "آسانسور")});
    back->add(ColorLabelChosen{3});
    back->add(DistrictsChosen{{a}});
    // Unlike a search, this puts the two types in as conditions of their own, so that an opener
    // can read the chosen trade and property from the list.
    EXPECT_EQ(shape(returnedConditions(back->state())), QStringList({"trade=2/-", "property=50/-", "facilities=1/-"}));
}

TEST_F(FilterTest, AManagerCountsEveryFileAnAgentTheFilesOfItsBinders) {
    // Five sale apartments, two labelled 4; a villa; a rent.
    for (int i = 0; i < 5; ++i) storeFile(1, 50, QString("f%1").arg(i), i < 2 ? 4 : 0);
    storeFile(1, 51, "v1", 4);
    storeFile(2, 50, "r1", 4);
    const std::vector<FilterItem> labelled = {[] {
        FilterItem f;
        f.key = "label";
        f.value.value1 = "4";
        return f;
    }()};
    EXPECT_EQ(countFilteredFiles(local, {}, 1, 50), 5u);
    // Four files carry label 4, but the villa and the rent fall out by their types, which leaves
    // f0 and f1.
    EXPECT_EQ(countFilteredFiles(local, labelled, 1, 50), 2u);

    // An agent sees two binders of sale apartments that both hold f0, and one of villas.
    User agent;
    agent.serverId = "u-agent";
    agent.accountKind = AccountKind::agent;
    agent.agencyUserType = AgencyUserType::agent;
    // Ties the agent to the fixture's account, which owns the files stored above.
    agent.parentId.setTargetId(me.id);
    box<User>().put(agent);
    Shelves s = shelf("s1");
    s.access = QStringList{"u-agent"};
    box<Shelves>().put(s);
    // Works on a copy: it adds the agent's server id to the binder's access list, stores it and
    // returns the changed binder for placing on the shelf.
    auto shared = [&](Kelvaro k) {
        k.access = QStringList{"u-agent"};
        box<Kelvaro>().put(k);
        return k;
    };
    const Kelvaro low = shared(binder("k1", 1, 50, {{"label", "4"}}));
    const Kelvaro all = shared(binder("k2", 1, 50, {{"label", "4"}}));
    const Kelvaro villas = shared(binder("k3", 1, 51));
    place(s, low, 0);
    place(s, all, 1);
    place(s, villas, 2);
    // The same function counts differently from here on, because it goes by the current user of
    // the local data.
    local.currentUser = agent;
    // Both binders match f0 and f1, yet each file counts once, giving 2 and not 4. The three
    // unlabelled apartments are in neither binder and are left out even without a label condition.
    EXPECT_EQ(countFilteredFiles(local, {}, 1, 50), 2u);
    EXPECT_EQ(countFilteredFiles(local, labelled, 1, 50), 2u);
    EXPECT_EQ(countFilteredFiles(local, {}, 1, 51), 1u);
    // The rented apartment exists, but no binder of the agent covers trade 2.
    EXPECT_EQ(countFilteredFiles(local, {}, 2, 50), 0u);
}

TEST_F(FilterTest, DateBoundsAreTheStartAndTheEndOfTheLocalDay) {
    // The bounds follow the local time zone, so the test fixes one. tzset() makes the C library
    // read the changed variable.
    qputenv("TZ", "Asia/Tehran");
    tzset();
    const qint64 picked = parseJalaliDateText("1402/07/15");
    const QDate day(2023, 10, 7);
    EXPECT_EQ(dateBoundMillis(picked, true), QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    // Five hours into the day must still give the end of that same day. The end is 23:59:59 with
    // no milliseconds, 86,399 seconds after the start.
    EXPECT_EQ(dateBoundMillis(picked + 5 * 3600 * 1000, false), QDateTime(day, QTime(23, 59, 59)).toMSecsSinceEpoch());
    // The way back: the end-of-day value is shown as the same Jalali date, not as the following
    // day.
    EXPECT_EQ(rangeFieldText(registerDateInput(), QString::number(dateBoundMillis(picked, false))), "1402/07/15");
    EXPECT_EQ(rangeFieldText(inputOf("price", "price_1", 2, true), QString("1200000")), "1,200,000");
}

TEST_F(FilterTest, TheSearchOpensTheCountedListAndTakesItsConditionsBack) {
    for (int i = 0; i < 3; ++i) storeFile(1, 50, QString("f%1").arg(i));
    FileFilterPage page(hub, local, args(opener(1, 50, false)));
    std::vector<routes::FileListArgs> opened;
    std::function<void(std::vector<FilterItem>)> giveBack;
    // Records the arguments and keeps the callback instead of opening a list, so the test can play
    // the part of the result list itself.
    page.openResultList = [&](QWidget *, const routes::FileListArgs &a, std::function<void(std::vector<FilterItem>)> cb) {
        opened.push_back(a);
        giveBack = std::move(cb);
        return true;
    };
    page.controller()->add(ColorLabelChosen{4});
    page.runFileSearch();
    ASSERT_EQ(opened.size(), 1u);
    // No file carries label 4, so the count is 0, and the list is opened all the same.
    EXPECT_EQ(opened[0].pageTitle, "تعداد 0 فایل پیدا شد");
    EXPECT_TRUE(opened[0].isSearch);
    EXPECT_TRUE(opened[0].removeWhenDelete);
    EXPECT_EQ(opened[0].tradeType, 1);
    EXPECT_EQ(shape(opened[0].filters), QStringList({"label=4/-"}));
    EXPECT_TRUE(opened[0].lottieAnimation.endsWith("/image/placeholder/search_empty.webp"));

    ASSERT_TRUE(giveBack);
    // Handing back an empty list clears the conditions but not the colour control, which is why
    // the colour is switched off separately before the second search counts all 3 files.
    giveBack({});
    page.controller()->add(ColorLabelChosen{-1});
    page.runFileSearch();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].pageTitle, "تعداد 3 فایل پیدا شد");
    EXPECT_TRUE(opened[1].filters.empty());
}

TEST_F(FilterTest, AFailedCountClosesTheWaitAndOpensNothing) {
    FileFilterPage page(hub, local, args(opener(1, 50, false)));
    int opened = 0;
    page.openResultList = [&](QWidget *, const routes::FileListArgs &, std::function<void(std::vector<FilterItem>)>) {
        ++opened;
        return true;
    };
    page.resize(800, 600);
    page.show();
    // A closed store makes the count fail, which is the case under test.
    local.close();
    page.startSearch();
    // The dialog is up as soon as startSearch() returns; the count itself ends later, so its
    // closing is awaited.
    EXPECT_NE(page.waitDialog(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.waitDialog() == nullptr; }, 5000));
    EXPECT_EQ(opened, 0);
    // After reopening the store at the same path, the same page can search again: the failure
    // leaves nothing behind that blocks it.
    local.open(dir.path() + QStringLiteral("/obx"));
    page.runFileSearch();
    EXPECT_EQ(opened, 1);
}

TEST_F(FilterTest, OptionCardsTakeFourColumnsOnlyForFourShortTitlesAndFixOptionsOfTheList) {
    for (const char *t : {"برچسب۱ب", "برچسب۲ب", "برچسب۳ب", "برچسب۴ب"}) hashtag(QString(t), QString(t));
    Json given = Json::array({{{"key", "facilities"}, {"value", {{"value_1", "2"}}}, {"is_default", true}}});
    {
        // The page lives in its own block so that it is gone before the fifth label is stored; the
        // columns of the second page are then worked out from the new set.
        FileFilterPage page(hub, local, args(opener(1, 50, false, given)));
        // The three cards after the first with options, a stepper card, then the labels.
        ASSERT_FALSE(page.optionColumns().empty());
        EXPECT_EQ(page.optionColumns().back(), 4);
        OptionChip *storage = nullptr;
        // The list can hold null entries, so each chip is checked before its title is read.
        for (const auto &chip : page.optionChips())
            if (chip && chip->option().title == "انباری") storage = chip;
        ASSERT_NE(storage, nullptr);
        EXPECT_TRUE(storage->selected());
        // The opener's condition facilities=2 fixes this option: the chip shows as selected but
        // takes no input, so the tap below leaves the conditions as they were.
        EXPECT_TRUE(storage->disabled());
        const auto before = page.controller()->state().filters.size();
        storage->tap();
        EXPECT_EQ(page.controller()->state().filters.size(), before);
        // The date row and the rows of the first card's filterable inputs.
        EXPECT_FALSE(page.rangeFields().empty());
    }
    hashtag("h5", "پنجم");
    FileFilterPage page(hub, local, args(opener(1, 50, false)));
    // The label card is again the last one. A fifth label takes it from four columns to three,
    // although the titles are still short.
    EXPECT_EQ(page.optionColumns().back(), 3);
}

TEST_F(FilterTest, TheRangeFieldsSendCleanTextAndStandFixedForAListsCondition) {
    Json given = Json::array({{{"key", "meter.home"}, {"value", {{"value_1", "90"}}}, {"is_default", true}}});
    FileFilterPage page(hub, local, args(opener(2, 50, true, given)));
    // Date, area and the two prices of the rent card.
    ASSERT_EQ(page.rangeFields().size(), 8u);
    AppTextField *areaFrom = page.rangeFields()[2];
    EXPECT_EQ(areaFrom->text(), "90");
    // The field is locked because its condition is fixed, even though the opener allows the trade
    // to change.
    EXPECT_FALSE(areaFrom->lineEdit()->isEnabled());
    AppTextField *priceFrom = page.rangeFields()[4];
    for (const QChar c : QString::fromUtf8("۱۲۳۴")) {
        // The digit travels as the event's text, with key code 0. sendEvent() delivers at once and
        // does not take ownership, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(priceFrom->lineEdit(), &press);
    }
    // The condition is there right after the last key and holds Latin digits without separators,
    // while the field itself shows them grouped.
    EXPECT_EQ(shape(page.controller()->state().filters).last(), "price.price_1=1234/-");
    EXPECT_EQ(priceFrom->text(), "1,234");
}

}  // namespace
}  // namespace kelvaro::test
