// The related-files filter over a real store: the controller's opening (bad arguments, a file
// not stored) and its three in-place handlers, and the page opened by route in the app's router
// with a recording callback in its result slot: rows, the total-rent row, district and option
// groups, save and cancel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "app/page_navigation.h"
#include "app/routes.h"
#include "common/navigation.h"
#include "common/widgets/small_controls.h"
#include "features/shared/routes/file_routes.h"
#include "features/match_filter/match_criteria.h"
#include "features/match_filter/match_filter_holder.h"
#include "features/match_filter/match_filter_page.h"
#include "related_fixture.h"
#include "run_task.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::match_filter;

// Builds the JSON text the page gets as its argument. file_id has to go in as a number: an id
// given as a string is among the bad arguments below.
QString queryOf(std::int64_t fileId, const std::vector<db::FilterItem> &filters) {
    Json q = Json::object();
    q["file_id"] = fileId;
    q["filters"] = routes::filterItemsToJson(filters);
    return QString::fromStdString(q.dump());
}

// Without v2 the upper bound stays unset. The enabled flag does not survive queryOf: a condition
// read back from the query is enabled.
db::FilterItem condition(const char *key, const char *v1, const char *v2 = nullptr, bool enabled = true) {
    db::FilterItem f;
    f.key = QString::fromLatin1(key);
    f.value.value1 = QString::fromLatin1(v1);
    if (v2) f.value.value2 = QString::fromLatin1(v2);
    f.enabled = enabled;
    return f;
}

// Flattens conditions to key=value1, with "off" after a disabled one and a dash for an unset
// value1, so that order, content and state are compared at once. value2 is left out and has to be
// checked on its own.
std::vector<std::string> keys(const std::vector<db::FilterItem> &items) {
    std::vector<std::string> out;
    for (const auto &i : items)
        out.push_back(i.key.toStdString() + "=" + i.value.value1.value_or("-").toStdString() +
                      (i.enabled ? "" : " off"));
    return out;
}

class MatchFilterTest : public RelatedFixture {};

TEST_F(MatchFilterTest, OpeningReadsTheFileItsCardsAndStoredDistricts) {
    const db::File rent = rentFile();
    MatchFilterHolder c(local, hub);
    c.add(MatchFilterOpened{queryOf(rent.id, {condition("price.price_2", "720000", "960000")})});
    const MatchFilterState &s = c.state();
    EXPECT_EQ(s.status, MatchFilterStatus::normal);
    ASSERT_TRUE(s.file);
    EXPECT_EQ(s.file->file.serverId, QStringLiteral("rent-1"));
    EXPECT_EQ(s.formCards.size(), 3u);
    // The district not stored is skipped.
    ASSERT_EQ(s.districts.size(), 2u);
    EXPECT_EQ(s.districts[1].serverId, QStringLiteral("d-2"));
    EXPECT_EQ(keys(s.filters), std::vector<std::string>{"price.price_2=720000"});

    // Bad arguments leave the state open.
    for (const char *bad : {"not json", "[]", R"({"filters": []})", R"({"file_id": 1})",
                            R"({"file_id": "1", "filters": []})", R"({"file_id": 1, "filters": [{"key": 5}]})"}) {
        SCOPED_TRACE(bad);
        // A new controller for each text, so that an earlier one cannot have changed the status.
        // The texts fail in turn as no JSON, no object, no file_id, no filters, an id that is a
        // string and a condition key that is a number.
        MatchFilterHolder other(local, hub);
        other.add(MatchFilterOpened{QString::fromUtf8(bad)});
        EXPECT_EQ(other.state().status, MatchFilterStatus::open);
    }
    // A file not stored: no file, no cards of trade 0, and the conditions as they came.
    MatchFilterHolder missing(local, hub);
    // The opening still ends in normal: unreadable arguments keep the status open, an unknown id
    // does not. Users of the state must therefore check file on its own.
    missing.add(MatchFilterOpened{queryOf(rent.id + 100, {condition("label", "2")})});
    EXPECT_EQ(missing.state().status, MatchFilterStatus::normal);
    EXPECT_FALSE(missing.state().file);
    EXPECT_TRUE(missing.state().formCards.empty());
    EXPECT_EQ(keys(missing.enabledConditions()), std::vector<std::string>{"label=2"});
}

TEST_F(MatchFilterTest, HandlersChangeTheConditionsInPlace) {
    MatchFilterHolder c(local, hub);
    c.add(MatchFilterOpened{queryOf(rentFile().id, {condition("price.price_1", "1", "2")})});
    int emitted = 0;
    // Connected after the opening, so the count covers the handlers alone. It has to stay 0: they
    // change the conditions without stateChanged, and whoever listens to that signal is not told.
    QObject::connect(&c, &MatchFilterHolder::stateChanged, [&] { ++emitted; });
    const db::FormInput p1 = input("price", "price_1", "", true, true);
    const db::FormInput area = input("meter", "area", "", true, false);
    // A condition already in the list gets the new bounds and keeps its place; one not there yet,
    // like the area next, is appended enabled.
    c.add(MatchRangeChanged{p1, "10", "20"});
    c.add(MatchRangeChanged{area, "90", "120"});
    // The bounds sent with a switch are used only when the condition has to be made: price_1 keeps
    // 10 and 20 and is merely disabled, while room, not yet there, is added disabled with 1.
    c.add(MatchConditionSwitched{p1, false, "0", "0"});
    c.add(MatchConditionSwitched{input("info", "room", "", true, false), false, "1", "3"});
    c.add(MatchOptionToggled{option("facilities", 1), true});
    c.add(MatchOptionToggled{option("facilities", 1), true});
    db::FormToggle d1;
    d1.parentKey = QStringLiteral("district_array");
    d1.requestTitle = QStringLiteral("d-1");
    // d-1 is a prefix of d-12, so taking d-1 out below proves that whole ids are matched. Cutting
    // by text could also hit d-12 and leave a stray 2.
    db::FormToggle d12 = d1;
    d12.requestTitle = QStringLiteral("d-12");
    c.add(MatchOptionToggled{d12, true});
    c.add(MatchOptionToggled{d1, true});
    c.add(MatchOptionToggled{d1, false});
    EXPECT_EQ(emitted, 0);
    const auto &f = c.conditions();
    EXPECT_EQ(keys(f), (std::vector<std::string>{"price.price_1=10 off", "meter.area=90", "info.room=1 off",
                                                 "facilities=1", "district_array=#,#,#,#d-12"}));
    EXPECT_EQ(f[0].value.value2, QStringLiteral("20"));
    c.add(MatchOptionToggled{option("facilities", 1), false});
    EXPECT_EQ(keys(c.enabledConditions()),
              (std::vector<std::string>{"meter.area=90", "district_array=#,#,#,#d-12"}));
}

class MatchFilterPageTest : public RelatedFixture {
protected:
    void SetUp() override {
        RelatedFixture::SetUp();
        kelvaro::test::useNavigation(&app::shellNavigation());
        // The builder captures the test object for its store and hub, so each SetUp registers it
        // before a page is opened. The query arrives as the QString in the route's argument.
        app::setRoutePageBuilder(QStringLiteral("match_filter"), [this](const app::RouteState &state) -> QWidget * {
            return new MatchFilterPage(local, hub, std::get<QString>(state.argument));
        });
        router = std::make_unique<app::Router>(app::RouterKind::single, QStringLiteral("/"), QString());
        router->resize(1000, 720);
        router->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(router.get()));
    }
    void TearDown() override {
        // The router and its pages go first, while the navigation and the store and hub they were
        // built with are still in place.
        router.reset();
        kelvaro::test::useNavigation(nullptr);
        RelatedFixture::TearDown();
    }
    // Gives null when the route did not open or another kind of page is on top, so callers assert
    // the result first. results and closed add up over all the pages a test opens.
    MatchFilterPage *open(const QString &query) {
        PageCallbacks callbacks;
        callbacks.onResult = [this](const QVariant &v) { results.push_back(v); };
        callbacks.onClosed = [this] { ++closed; };
        if (!openPage(router->currentPage(), QStringLiteral("match_filter"), {{QStringLiteral("query"), query}},
                      std::move(callbacks)))
            return nullptr;
        return qobject_cast<MatchFilterPage *>(router->currentPage());
    }
    static std::vector<std::string> rowKeys(MatchFilterPage *page) {
        std::vector<std::string> out;
        for (MatchRangeRow *row : page->rangeRows()) out.push_back(criterionKey(row->input()).toStdString());
        return out;
    }

    std::unique_ptr<app::Router> router;
    std::vector<QVariant> results;
    int closed = 0;
};

TEST_F(MatchFilterPageTest, RowsGroupsAndSave) {
    const db::File rent = rentFile();
    MatchFilterPage *page = open(queryOf(rent.id, {condition("price.price_2", "720000", "960000"),
                                                   condition("district_array", "#,#,#,#d-2")}));
    ASSERT_TRUE(page);
    // Filterable inputs with a value, then the total rent once; the empty floor and the address go.
    EXPECT_EQ(rowKeys(page), (std::vector<std::string>{"price.price_1", "price.price_2", "meter.area", "info.room",
                                                       "info.build_year", "price.total_price"}));
    EXPECT_FALSE(page->rangeRows()[0]->isOn());
    EXPECT_TRUE(page->rangeRows()[1]->isOn());
    // 720000 is 90 per cent of the rent of 800000 and 960000 is 120, giving 10 and 20.
    EXPECT_EQ(page->rangeRows()[1]->steps(), (MatchRangeSteps{false, 10, 20}));
    EXPECT_EQ(page->rangeRows()[5]->valueText(), QStringLiteral("30,000,000"));
    router->resize(600, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->rangeRows().size(), 6u);
    // Districts, then the facilities the file has with its parking counter; the direction card
    // holds nothing of the file and gives no group.
    ASSERT_EQ(page->optionGroups().size(), 2u);
    MatchOptionGroup *districts = page->optionGroups()[0];
    EXPECT_EQ(districts->title(), QStringLiteral("محله"));
    ASSERT_EQ(districts->options().size(), 2u);
    EXPECT_FALSE(districts->isSelected(0));
    EXPECT_TRUE(districts->isSelected(1));
    MatchOptionGroup *facilities = page->optionGroups()[1];
    EXPECT_EQ(facilities->title(), QStringLiteral("امکانات"));
    ASSERT_EQ(facilities->options().size(), 3u);
    // The file has the facilities 1 and 3, so index 1 is key 3; the counter follows the toggles,
    // under the group np and with its number in the title.
    EXPECT_EQ(facilities->options()[1].key, 3);
    EXPECT_EQ(facilities->options()[2].parentKey, QStringLiteral("np"));
    EXPECT_EQ(facilities->options()[2].title, QStringLiteral("پارکینگ 2"));

    // Area on, the second price off, the first district chosen and the parking counter.
    page->rangeRows()[2]->checkBox()->setChecked(true);
    page->rangeRows()[1]->checkBox()->setChecked(false);
    districts->toggle(0);
    facilities->toggle(2);
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].canConvert<std::vector<db::FilterItem>>());
    // The order is that of the list: the districts came with the query, area and np were appended.
    // d-1 follows d-2 as it was chosen later, 108 is 120 less 10 per cent, and the disabled
    // price_2 is not handed over.
    EXPECT_EQ(keys(results[0].value<std::vector<db::FilterItem>>()),
              (std::vector<std::string>{"district_array=#,#,#,#d-2#,#,#,#d-1", "meter.area=108", "np=2"}));
    // The result is there as soon as the click returns, whereas closing may take some turns of the
    // event loop, so it is waited for.
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
}

TEST_F(MatchFilterPageTest, CancelHandsFalseAndBadQueriesShowNoRows) {
    MatchFilterPage *page = open(QStringLiteral("{broken"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->rangeRows().empty());
    EXPECT_TRUE(page->optionGroups().empty());
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    ASSERT_EQ(results.size(), 1u);
    // An empty QVariant would read false through toBool too, so the type is checked first.
    EXPECT_EQ(results[0].typeId(), QMetaType::Bool);
    EXPECT_FALSE(results[0].toBool());
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));

    // A rent file without a total price has no total-rent row; a file not stored has no rows
    // and hands its conditions back as they came (read back, every one is enabled).
    const db::File rent = rentFile(std::nullopt);
    page = open(queryOf(rent.id, {}));
    ASSERT_TRUE(page);
    EXPECT_EQ(rowKeys(page).back(), "info.build_year");
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    // Waits for the close because open() starts from the router's current page.
    ASSERT_TRUE(waitUntil([&] { return closed == 2; }));
    page = open(queryOf(rent.id + 50, {condition("label", "3"), condition("x.y", "1", "2", false)}));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->rangeRows().empty());
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(keys(results[2].value<std::vector<db::FilterItem>>()), (std::vector<std::string>{"label=3", "x.y=1"}));
}

}  // namespace
}  // namespace kelvaro::test
