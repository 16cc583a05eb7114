// The route maps of the file list, details and history pages: the whole writer order, reading
// back, what a reader refuses, the list kind and the district files list.

#include <gtest/gtest.h>

#include "features/shared/routes/file_routes.h"
#include "data/sync/import/json_readers.h"

namespace kelvaro::test {
namespace {

using db::Json;
using namespace kelvaro::sync;
using namespace kelvaro::routes;

// Leaves value2 unset when v2 is null, which is why the expected text for district_id has value_1
// and no value_2. The helper never touches enabled, so the "enabled":true in the expected maps
// comes from the item's own default.
db::FilterItem filter(const char *key, const char *v1, const char *v2 = nullptr) {
    db::FilterItem f;
    f.key = key;
    f.value.value1 = QString::fromUtf8(v1);
    if (v2) f.value.value2 = QString::fromUtf8(v2);
    return f;
}

// Gives a value to each optional key of the list map, so that a key the writer forgets or moves
// shows up in the text comparison. The price filter has two values, and "1,000" keeps its comma:
// values travel as text and are not normalised.
FileListArgs fullListArgs() {
    FileListArgs a;
    a.tradeType = 2;
    a.propertyType = 50;
    a.filters = {filter("district_id", "4"), filter("price.price_1", "1,000", "2000"), filter("label", "3")};
    // Title and default flag are set on the third filter alone, so one map shows both forms: the
    // first two items end at enabled, while the third goes on with title and is_default.
    a.filters[2].title = QString::fromUtf8("برچسب");
    a.filters[2].isDefault = true;
    a.channelPage = true;
    a.kelvaroId = 7;
    a.kelvaroColor = 12;
    a.actionBarColor = 13;
    a.matchFileId = 99;
    a.pageTitle = QString::fromUtf8("اجاره آپارتمان");
    a.removeWhenDelete = true;
    a.orderField = "price.price_1";
    a.orderType = "desc";
    a.isSearch = true;
    a.isFiltered = true;
    a.canSetArchiveDate = true;
    a.lottieAnimation = "/assets/lottie/empty.json";
    return a;
}

TEST(RouteArgs, EveryKeyOfTheListMapInItsOrder) {
    // Compares the dumped text, not two Json values, so key order counts as well as content. The
    // order is the writer's and not that of the assignments: the keys also written for a list
    // without ids come first, then trade_type, property_type and the other optional ones.
    EXPECT_EQ(
        fullListArgs().toRouteMap().dump(),
        R"({"filters":[{"key":"district_id","value":{"value_1":"4"},"enabled":true},)"
        R"({"key":"price.price_1","value":{"value_1":"1,000","value_2":"2000"},"enabled":true},)"
        R"({"key":"label","value":{"value_1":"3"},"enabled":true,"title":"برچسب","is_default":true}],)"
        R"("channel_page":true,"page_title":"اجاره آپارتمان","remove_when_delete":true,"is_search":true,)"
        R"("is_filtered":true,"lottie_animation":"/assets/lottie/empty.json","can_set_archive_date":true,)"
        R"("trade_type":2,"property_type":50,"kelvaro_id":7,"kelvaro_color":12,"action_bar_color":13,)"
        R"("match_file_id":99,"order_field":"price.price_1","order_type":"desc"})");
}

TEST(RouteArgs, WrittenAndReadBackAsText) {
    // Through the query text, as the page receives it.
    const FileListArgs list = fullListArgs();
    // Dumping and parsing again in between makes the reader work on parsed text, as the page does,
    // and not on the writer's own Json value.
    const FileListArgs listBack = fileListArgsFromJson(Json::parse(list.toRouteMap().dump()));
    EXPECT_EQ(listBack, list);
    // Checked by name, so the test does not depend on the equality operator looking at this field.
    EXPECT_EQ(listBack.lottieAnimation, list.lottieAnimation);
    // Fatal on purpose: the indexed checks that follow would run past the end of a shorter list.
    ASSERT_EQ(listBack.filters.size(), 3u);
    EXPECT_EQ(listBack.filters[1].value.value2, QString("2000"));
    EXPECT_EQ(listBack.filters[2].title, QString::fromUtf8("برچسب"));
    EXPECT_EQ(listBack.filters[2].isDefault, true);
    FileListArgs plain;
    EXPECT_EQ(fileListArgsFromJson(plain.toRouteMap()), plain);
    // An unset trade type must come back unset. Reading the absent key as 0 would turn "no trade
    // type" into a real value.
    EXPECT_FALSE(fileListArgsFromJson(plain.toRouteMap()).tradeType);

    FileDetailsArgs details;
    details.channelPage = true;
    details.tradeType = 1;
    details.propertyType = 51;
    details.filters = {filter("trade_ref", "1", "4")};
    details.orderType = "asc";
    details.orderField = "code.auto";
    details.keyword = QString::fromUtf8("نبش");
    details.currentId = 5;
    details.page = 3;
    details.pageType = FileListPageType::rentDue;
    details.fileId = 8;
    details.matchTag = 2;
    // The details page takes this id as text, while the list holds its matchFileId as the number
    // 99. The same goes for kelvaroColor, "7" here and 12 in the list, so the two maps are not
    // interchangeable.
    details.matchFileId = "f-9";
    details.kelvaroName = QString::fromUtf8("ونک");
    details.kelvaroColor = "7";
    const FileDetailsArgs back = fileDetailsArgsFromJson(Json::parse(details.toRouteMap().dump()));
    EXPECT_EQ(back, details);
    // Both ids are compared by name as well, so a loss in either is seen whatever the equality
    // covers.
    EXPECT_EQ(back.fileId, details.fileId);
    EXPECT_EQ(back.matchFileId, details.matchFileId);
    EXPECT_EQ(fileDetailsArgsFromJson(FileDetailsArgs{}.toRouteMap()), FileDetailsArgs{});

    // An unset id writes no key at all, not a null, and the empty object reads back as the default
    // query.
    EXPECT_EQ(fileLogQueryToJson(FileLogQuery{}).dump(), "{}");
    EXPECT_EQ(fileLogQueryToJson(FileLogQuery{QString("f-1")}).dump(), R"({"file_id":"f-1"})");
    EXPECT_EQ(fileLogQueryFromJson(Json::parse(R"({"file_id":"f-1"})")), FileLogQuery{QString("f-1")});
    EXPECT_EQ(fileLogQueryFromJson(Json::object()), FileLogQuery{});
}

TEST(RouteArgs, ReadersRefuseMissingAndMistypedKeys) {
    // Both base maps come from default arguments, which the round trip test shows to be readable.
    // A case that edits one key of them therefore throws because of that edit.
    const Json list = FileListArgs{}.toRouteMap();
    const Json details = FileDetailsArgs{}.toRouteMap();
    // The map is taken by value, so erasing a key changes the copy and the base stays whole for
    // the next case.
    auto without = [](Json map, const char *key) {
        map.erase(key);
        return map;
    };
    // Works on a copy too. Indexing adds the key when the map lacks it, which the trade_type case
    // needs because an unset trade type is not written.
    auto with = [](Json map, const char *key, Json value) {
        map[key] = std::move(value);
        return map;
    };
    // Optional and required keys fail differently. Leaving out trade_type is fine, but "2" as text
    // is refused; lottie_animation may not even be null. The two filter cases reach one level
    // deeper: an item needs its value, and its key must be text.
    const std::vector<std::pair<const char *, Json>> badLists = {
        {"no filters", without(list, "filters")},
        {"no page_title", without(list, "page_title")},
        {"no can_set_archive_date", without(list, "can_set_archive_date")},
        {"is_search as text", with(list, "is_search", "true")},
        {"lottie_animation null", with(list, "lottie_animation", nullptr)},
        {"trade_type as text", with(list, "trade_type", "2")},
        {"order_type as number", with(list, "order_type", 1)},
        {"filters as map", with(list, "filters", Json::object())},
        {"a filter without value", with(list, "filters", Json::array({Json{{"key", "label"}}}))},
        {"a filter's key as number", with(list, "filters", Json::parse(R"([{"key":1,"value":{}}])"))},
        {"a list", Json::array()},
    };
    for (const auto &[name, map] : badLists) {
        // Names the failing row in the output, since the expectation itself is the same for all of
        // them.
        SCOPED_TRACE(name);
        EXPECT_THROW(fileListArgsFromJson(map), JsonTypeError);
    }
    // Here the colour key is spelled kelvaroColor, unlike kelvaro_color in the list map. A case
    // with the other spelling would add a different key and not test the type of this one.
    const std::vector<std::pair<const char *, Json>> badDetails = {
        {"no current_id", without(details, "current_id")},
        {"no page", without(details, "page")},
        {"channel_page as number", with(details, "channel_page", 0)},
        {"match_file_id as number", with(details, "match_file_id", 4)},
        {"kelvaroColor as number", with(details, "kelvaroColor", 7)},
        {"page_type as number", with(details, "page_type", 1)},
    };
    for (const auto &[name, map] : badDetails) {
        SCOPED_TRACE(name);
        EXPECT_THROW(fileDetailsArgsFromJson(map), JsonTypeError);
    }
    // File ids in the log query are text, so the number 3 is refused and not converted to "3".
    EXPECT_THROW(fileLogQueryFromJson(Json{{"file_id", 3}}), JsonTypeError);
    // A kind of no name and a missing kind read as unknown.
    EXPECT_EQ(fileDetailsArgsFromJson(with(details, "page_type", "shelf")).pageType, FileListPageType::unknown);
    // The counterpart of the unknown name: a known one still maps to its kind. Only the name is
    // treated leniently, as a page_type that is a number throws above.
    EXPECT_EQ(fileDetailsArgsFromJson(with(details, "page_type", "search")).pageType, FileListPageType::search);
}

TEST(RouteArgs, TheListKindFirstMatchWins) {
    // The flags are columns in order of precedence, and kind is what must win for that
    // combination.
    struct Case {
        bool filtered, search, binder, channel;
        FileListPageType kind;
    };
    // Each row clears one more flag from the left while those to its right stay set. In the third
    // row filtered and search are false, binder and channel are true, and the kind must be
    // kelvaro, so binder beats channel.
    const Case cases[] = {
        {true, true, true, true, FileListPageType::filtered},
        {false, true, true, true, FileListPageType::search},
        {false, false, true, true, FileListPageType::kelvaro},
        {false, false, false, true, FileListPageType::channel},
        {false, false, false, false, FileListPageType::match},
    };
    for (const Case &c : cases) {
        FileListArgs a;
        a.isFiltered = c.filtered;
        a.isSearch = c.search;
        // The binder column has no flag in the arguments; it is the presence of kelvaroId that
        // counts.
        if (c.binder) a.kelvaroId = 1;
        a.channelPage = c.channel;
        // Set in each row, so a match id never overrides the other kinds and decides only in the
        // last row, where nothing else is set.
        a.matchFileId = 4;
        EXPECT_EQ(fileListPageKind(a), c.kind) << int(c.kind);
    }
}

TEST(RouteArgs, TheDistrictFilesList) {
    // The number 42 becomes the filter text "42", the name is put at the end of the page title,
    // and the given folder becomes the start of the picture path. The order and trade keys stay
    // unset and so do not appear in the map.
    const FileListArgs a = districtFilesArgs(42, QString::fromUtf8("ونک"), "/data/cache/assets");
    EXPECT_EQ(
        a.toRouteMap().dump(),
        R"({"filters":[{"key":"district_id","value":{"value_1":"42"},"enabled":true},)"
        R"({"key":"trade_ref","value":{"value_1":"1","value_2":"16"},"enabled":true},)"
        R"({"key":"ignore_delete","value":{"value_1":"true"},"enabled":true}],)"
        R"("channel_page":false,"page_title":"فایل های محله ونک","remove_when_delete":false,"is_search":false,)"
        R"("is_filtered":true,"lottie_animation":"/data/cache/assets/image/placeholder/kelvaro_empty.webp",)"
        R"("can_set_archive_date":false})");
    // The helper sets is_filtered, the first thing the kind rule looks at, so the page opens as a
    // filtered list.
    EXPECT_EQ(fileListPageKind(a), FileListPageType::filtered);
}

}  // namespace
}  // namespace kelvaro::test
