// A binder in words: title lines, strict captions with the broken mark, one filter entry's
// description, the type names, and the file-list arguments a binder opens with.

#include "binder_fixture.h"
#include "common/app_folders.h"
#include "common/jalali.h"
#include "data/sync/binders/binder_titles.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/file_record/type_names.h"

namespace kelvaro::test {
namespace {

// An unset value, an empty text and the text "null" are different inputs here, and the date cases
// use all three for an open end.
struct Entry {
    QString key;
    std::optional<QString> v1 = std::nullopt, v2 = std::nullopt;
};

// Local noon of a Jalali day, in milliseconds, as the date filters hold it.
QString dayMillis(int y, int m, int d) {
    // Twelve hours after midnight leaves room on both sides, so a clock change of an hour cannot
    // move the value to another day.
    return QString::number(JalaliDate(y, m, d).localMidnightMillis() + 12 * 3600 * 1000);
}

// Captions turn the ids and keys of a filter into titles by looking up stored rows, so SetUp
// stores a small vocabulary for the signed-in account. Ids such as h-deleted, a-gone and d-gone
// are left out of it on purpose, for the cases where a lookup finds nothing.
class BinderTitleTest : public BinderTest {
protected:
    void SetUp() override {
        BinderTest::SetUp();
        // Hashtags and districts share their layout.
        auto vocabulary = [&](auto row, const char *id, const char *title) {
            // The row arrives by value, so each call fills a new object, and its type also selects
            // the box it is stored in.
            row.serverId = id;
            row.title = title;
            row.userId.setTargetId(me.id);
            box<decltype(row)>().put(row);
        };
        auto tag = [&](const char *id, const char *title) { vocabulary(Hashtag{}, id, title); };
        auto district = [&](const char *id, const char *title) { vocabulary(District{}, id, title); };
        tag("h1", "نوساز");
        district("d1", "ونک");
        district("d2", "پونک");
        storeCity("c1", "تهران");
        User agent;
        agent.serverId = "a1";
        agent.fullName = "سارا رضایی";
        agent.accountKind = AccountKind::agent;
        agent.parentId.setTargetId(me.id);
        box<User>().put(agent);
        auto toggle = [&](std::int64_t key, const char *parent, const char *title) {
            FormToggle t;
            t.key = key;
            t.parentKey = parent;
            t.title = title;
            box<FormToggle>().put(t);
        };
        // The second key is stored as well, yet the caption test expects a filter on it to give no
        // words. Its title must not turn up there.
        toggle(2, "rooms", "دو خواب");
        toggle(12345, "rooms", "کلید بلند");
        auto input = [&](const char *parent, const char *key, const char *title, const char *requestTitle,
                         bool currency, std::optional<std::int64_t> filterType) {
            FormInput i;
            i.parentKey = parent;
            i.key = key;
            i.title = title;
            i.requestTitle = requestTitle;
            i.currency = currency;
            i.filterType = filterType;
            box<FormInput>().put(i);
        };
        // A sale takes the plain title and an applicant kind the request title, as the two area
        // cases show. The rent cases expect their own wording for the price instead of either
        // title here. The range type makes a lone lower bound read "from 80", while the floor, of
        // another type, reads as a bare value.
        input("price", "price_1", "قیمت", "سقف قیمت", true, std::nullopt);
        input("meter", "area", "متراژ", "متراژ درخواستی", false, kRangeFilterType);
        input("info", "floor", "طبقه", "طبقه درخواستی", false, 1);
    }

    KelvaroListItem item(std::optional<QString> name, std::int64_t trade, std::int64_t property,
                         const std::vector<Entry> &entries, bool stored = true) {
        Kelvaro k;
        k.name = std::move(name);
        k.tradeType = trade;
        k.propertyType = property;
        k.userId.setTargetId(me.id);
        for (const Entry &e : entries) {
            KelvaroFilter f;
            f.key = e.key;
            f.value1 = e.v1;
            f.value2 = e.v2;
            k.filters.add(f);
        }
        // A binder that is not stored keeps id 0 and holds its filters in memory only, which is
        // the last case of the caption test.
        if (stored) {
            box<Kelvaro>().put(k);
            k = *box<Kelvaro>().get(k.id);
        }
        return {std::move(k), &binders()};
    }
};

TEST_F(BinderTitleTest, TitleLinesAndCaptions) {
    const QString day1 = dayMillis(1402, 1, 5), day2 = dayMillis(1402, 2, 10);
    // The title is the binder's own name if it has one, otherwise its type names followed by the
    // caption. A binder that is not stored gets the type names alone, even though its caption has
    // words.
    struct Case {
        std::optional<QString> name;
        std::int64_t trade, property;
        std::vector<Entry> entries;
        QString title;
        std::optional<QString> strictCaption;  // none: the binder is broken
        bool stored = true;
    };
    // A deleted hashtag or agent leaves no strict caption, but the title still shows the words
    // that were found. An unknown district inside a list is only skipped and does not break the
    // binder. In money ranges the unit is written once, after the upper value, so 500000000 to
    // 1000000000 reads 500 to 1 billion, with the 500 in millions. Trailing zeros go, so 80.50
    // becomes 80.5.
    const std::vector<Case> cases = {
        {"لیست من", 1, 50, {{"district_ref", "d1"}}, "لیست من", "ونک"},
        {{}, 2, 50, {}, "اجاره آپارتمان", ""},
        {{}, 2, 50, {{"district_ref", "d1"}}, "اجاره آپارتمان ونک", "ونک"},
        {{}, 1, 50, {{"hashtag_ref", "h1"}}, "فروش آپارتمان نوساز", "نوساز"},
        {{}, 1, 50, {{"hashtag_ref", "h-deleted"}}, "فروش آپارتمان", std::nullopt},
        {{}, 1, 50, {{"agent_ref", "a-gone"}, {"district_ref", "d1"}}, "فروش آپارتمان ونک", std::nullopt},
        {{},
         1,
         50,
         {{"city_ref", "c1"}, {"agent_ref", "a1"}},
         "فروش آپارتمان تهران سارا رضایی",
         "تهران سارا رضایی"},
        {{},
         1,
         51,
         {{"date", day1, day2}},
         "فروش ویلا تاریخ بین 1402/01/05 و 1402/02/10",
         "تاریخ بین 1402/01/05 و 1402/02/10"},
        {{}, 1, 51, {{"date", day1, {}}}, "فروش ویلا تاریخ از 1402/01/05", "تاریخ از 1402/01/05"},
        {{}, 1, 51, {{"date", day1, "null"}}, "فروش ویلا تاریخ از 1402/01/05", "تاریخ از 1402/01/05"},
        {{}, 1, 51, {{"date.register", "", day2}}, "فروش ویلا تاریخ تا 1402/02/10", "تاریخ تا 1402/02/10"},
        {{}, 1, 50, {{"district_array", "d1#,#,#,#d-gone#,#,#,#"}}, "فروش آپارتمان ونک", "ونک"},
        {{}, 1, 50, {{"rooms", "2"}}, "فروش آپارتمان دو خواب", "دو خواب"},
        {{}, 1, 50, {{"rooms", "12345"}}, "فروش آپارتمان", ""},
        {{},
         6,
         50,
         {{"price.price_1", "500000000", "1000000000"}},
         "متقاضی اجاره آپارتمان سقف مبلغ رهن 500 تا 1 میلیارد",
         "سقف مبلغ رهن 500 تا 1 میلیارد"},
        {{},
         10,
         50,
         {{"price.price_1", "1500000", "2000000"}},
         "بایگانی اجاره آپارتمان مبلغ رهن 1.5 تا 2 میلیون",
         "مبلغ رهن 1.5 تا 2 میلیون"},
        {{}, 1, 50, {{"price.price_1", "1500000", {}}}, "فروش آپارتمان قیمت 1.5 میلیون", "قیمت 1.5 میلیون"},
        {{},
         5,
         50,
         {{"meter.area", "80", "null"}},
         "متقاضی خرید آپارتمان متراژ درخواستی از 80",
         "متراژ درخواستی از 80"},
        {{}, 1, 50, {{"meter.area", "80.50", "120"}}, "فروش آپارتمان متراژ 80.5 تا 120", "متراژ 80.5 تا 120"},
        {{}, 1, 50, {{"info.floor", "3"}}, "فروش آپارتمان طبقه 3", "طبقه 3"},
        {{}, 1, 50, {{"code.manual", "A-12"}}, "فروش آپارتمان A-12", "A-12"},
        {{}, 1, 50, {{"wc", {}}}, "فروش آپارتمان", ""},
        {{}, 3, 99, {}, "مشارکت", ""},
        {{}, 1, 50, {{"district_ref", "d1"}}, "فروش آپارتمان", "ونک", false},  // a kind binder not stored
    };
    for (const Case &c : cases) {
        // The tile is not const, because asking for a caption also sets the broken mark on its
        // binder.
        KelvaroListItem tile = item(c.name, c.trade, c.property, c.entries, c.stored);
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(binderTitleLine(tile), c.title);
        EXPECT_EQ(binderCaption(tile, true), c.strictCaption);
        // The mark is read right after the strict caption and before the loose one is asked for,
        // so it reflects the strict reading.
        EXPECT_EQ(tile.kelvaro.broken, !c.strictCaption.has_value());
        if (!c.strictCaption) {
            EXPECT_TRUE(binderCaption(tile, false).has_value());  // loose: fewer words, never none
        }
    }
}

TEST_F(BinderTitleTest, TypeNamesAndDates) {
    // The same deal recurs in steps of four: 1 is a sale, 5 its applicant and 9 its archive, and
    // 4, 8 and 16 do the same for a presale. The codes 0 and 17 lie just outside and give an empty
    // name, as does no code at all. Property types are tried the same way, with 49 and 69 outside.
    const std::vector<std::pair<std::optional<std::int64_t>, const char *>> trades = {
        {1, "فروش"},
        {4, "پیش فروش"},
        {5, "متقاضی خرید"},
        {8, "متقاضی پیش خرید"},
        {9, "بایگانی فروش"},
        {16, "بایگانی متقاضی پیش خرید"},
        {0, ""},
        {17, ""},
        {std::nullopt, ""}};
    for (const auto &[code, name] : trades) EXPECT_EQ(applicantTypeName(code), QString::fromUtf8(name));
    EXPECT_EQ(propertyTypeName(50), "آپارتمان");
    EXPECT_EQ(propertyTypeName(66), "زیر زمین");
    EXPECT_EQ(propertyTypeName(68), "سوئیت");
    EXPECT_EQ(propertyTypeName(49), "");
    EXPECT_EQ(propertyTypeName(69), "");

    EXPECT_EQ(formatJalaliDate(std::nullopt), "");
    // This function takes seconds, whereas the date filters hold milliseconds, hence the division.
    const std::int64_t noon = (JalaliDate(1402, 1, 5).localMidnightMillis() + 12 * 3600 * 1000) / 1000;
    EXPECT_EQ(formatJalaliDate(noon), "1402/01/05");
    // So many seconds span hundreds of millions of years. The result is an empty text, not a
    // made-up date.
    EXPECT_EQ(formatJalaliDate(std::int64_t(9e15)), "");
}

TEST_F(BinderTitleTest, ABinderOpensItsFileListWithItsFiltersAndTitle) {
    // The district has no second value, so its value_2 key is left out below. The price holds the
    // text "null", which is written out, yet the page title treats it as an open end.
    KelvaroListItem tile = item({}, 2, 50, {{"district_ref", "d1"}, {"price.price_1", "1000", "null"}});
    tile.kelvaro.color = 16;
    tile.kelvaro.orderField = "price.price_1";
    tile.kelvaro.orderType = "asc";
    const Json map = binderFileListArgs(tile).toRouteMap();
    // The folder depends on where the tests run, so the expected path is built here instead of
    // being written into the text.
    const std::string empty = (assetsFolder() + "/image/placeholder/kelvaro_empty.webp").toStdString();
    // The dump is compared as text, so the order of the keys matters too. Color 16 is expected
    // twice, for the binder and for the action bar, and the binder goes by its local id.
    EXPECT_EQ(
        map.dump(),
        R"({"filters":[{"key":"district_ref","value":{"value_1":"d1"},"enabled":true},)"
        R"({"key":"price.price_1","value":{"value_1":"1000","value_2":"null"},"enabled":true}],)"
        R"("channel_page":false,"page_title":"اجاره آپارتمان ونک مبلغ رهن 1 هزار","remove_when_delete":false,)"
        R"("is_search":false,"is_filtered":false,"lottie_animation":")" +
            empty + R"(","can_set_archive_date":false,"trade_type":2,"property_type":50,"kelvaro_id":)" +
            std::to_string(tile.kelvaro.id) +
            R"(,"kelvaro_color":16,"action_bar_color":16,"order_field":"price.price_1","order_type":"asc"})");
}

TEST(FileRouteArgs, OptionalKeysOnlyWhenSetAndEqualityWithoutThePicture) {
    FileListArgs plain;
    plain.pageTitle = "x";
    const Json map = plain.toRouteMap();
    // The keys are collected in the map's own order, so the check covers their order as well as
    // which of them a plain object writes.
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"filters", "channel_page", "page_title", "remove_when_delete",
                                              "is_search", "is_filtered", "lottie_animation",
                                              "can_set_archive_date"}));
    FileListArgs other = plain;
    other.lottieAnimation = "/elsewhere.webp";
    EXPECT_EQ(plain, other);
    // The matched file takes part in the equality of list arguments. The details arguments at the
    // end of this test ignore theirs.
    other.matchFileId = 3;
    EXPECT_NE(plain, other);

    FileDetailsArgs details;
    details.filters.push_back({});
    details.filters[0].key = "trade_ref";
    details.filters[0].value.value1 = "1";
    EXPECT_EQ(
        details.toRouteMap().dump(),
        R"({"channel_page":false,"current_id":-1,"filters":[{"key":"trade_ref","value":{"value_1":"1"},"enabled":true}],"page":1})");
    // The page type and the fields after it were absent from the dump above and appear once set.
    // Their place is fixed by the map and not by the order of assignment: the keyword is set last
    // but is written before the file id.
    details.pageType = FileListPageType::kelvaro;
    details.kelvaroName = "ونک";
    details.kelvaroColor = "7";
    details.fileId = 12;
    details.matchFileId = "f1";
    details.keyword = "نبش";
    EXPECT_EQ(
        details.toRouteMap().dump(),
        R"({"channel_page":false,"current_id":-1,"filters":[{"key":"trade_ref","value":{"value_1":"1"},"enabled":true}],"page":1,)"
        R"("keyword":"نبش","file_id":12,"match_file_id":"f1","kelvaroName":"ونک","kelvaroColor":"7","page_type":"kelvaro"})");
    // Two details arguments stay equal although one has no file id and names another matched file,
    // so neither field can be used to tell two pages apart.
    FileDetailsArgs same = details;
    same.fileId.reset();
    same.matchFileId = "f2";
    EXPECT_EQ(details, same);
}

}  // namespace
}  // namespace kelvaro::test
