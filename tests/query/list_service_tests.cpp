// The local operations behind a file list, each on a small real store: a file of a list, the
// property tabs, the related-files conditions, the binders a user sees with their files, the bin
// count, a binder's position and order, the card template switch, and the merged pages of
// several binders against the single list.

#include <set>

#include "data/sync/query/file_list_services.h"
#include "data/sync/settings_service.h"
#include "data/sync/store_access.h"
#include "query_fixture.h"

namespace kelvaro::test {
namespace {

// Puts one stored, signed-in user on top of the base store. The base SetUp has to run first,
// because account writes into the store it opens. file, binder and cabinet all set owner as the
// user of the rows they write, so a test can sign out and in again and still work on the same
// data.
class ListServiceTest : public QueryStoreTest {
protected:
    void SetUp() override {
        QueryStoreTest::SetUp();
        owner = account("u-owner", AccountKind::user);
        signIn(owner);
    }
    // fill runs after the fixed fields and before put, so it can override them and its changes
    // reach the stored row. put gives f its id, which the tests read from the returned copy.
    File file(std::int64_t trade, std::int64_t property, std::optional<QString> serverId,
              const std::function<void(File &)> &fill = {}) {
        File f;
        f.userId.setTargetId(owner.id);
        f.tradeType = trade;
        f.propertyType = property;
        f.serverId = std::move(serverId);
        if (fill) fill(f);
        box<File>().put(f);
        return f;
    }
    // The filters join the relation before put so that they are stored along with the binder. The
    // caller gets a row read back from the store, not the object built here.
    Kelvaro binder(std::int64_t trade, std::int64_t property,
                   std::vector<std::pair<const char *, const char *>> filters = {}) {
        Kelvaro k;
        k.tradeType = trade;
        k.propertyType = property;
        k.userId.setTargetId(owner.id);
        for (auto [key, v1] : filters) {
            KelvaroFilter f;
            f.key = key;
            f.value1 = v1;
            k.filters.add(f);
        }
        box<Kelvaro>().put(k);
        return *box<Kelvaro>().get(k.id);
    }
    // The shelf is put first because each position row needs its id. Positions follow the order of
    // the argument, from 0, and the tests rely on that when they index the visible binders.
    void cabinet(const std::vector<Kelvaro> &binders) {
        Shelves s;
        s.userId.setTargetId(owner.id);
        box<Shelves>().put(s);
        std::int64_t p = 0;
        for (const Kelvaro &k : binders) {
            KelvaroPosition row;
            row.position = p++;
            row.shelvesId.setTargetId(s.id);
            row.kelvaroId.setTargetId(k.id);
            box<KelvaroPosition>().put(row);
        }
    }
    // The tile keeps a pointer to the repository inside local, so it must not outlive the fixture.
    KelvaroListItem tile(const Kelvaro &k) { return {k, &local.entityBox<KelvaroRepository>()}; }
    User owner;
};

TEST_F(ListServiceTest, AFileOfTheListByItsServerIdOrLocalId) {
    const File f = file(1, 50, QString("s-1"), [](File &x) { x.address = QString::fromUtf8("خیابان ونک"); });
    file(1, 50, QString("s-2"));
    // The search text matches part of the address, next to property type 50 and trade type 1. The
    // checks below change one argument at a time; 0 for both types leaves them unrestricted, as
    // the dotted-key case finds the same file with 0 and 0.
    auto found = findMatchingFile(files(), "s-1", {}, QString::fromUtf8("ونک"), 50, 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->file.id, f.id);
    EXPECT_FALSE(found->selected);
    // An unknown plain key reads as a form option no file holds; an unknown dotted key adds nothing.
    EXPECT_FALSE(findMatchingFile(files(), "s-1", {item("no_such_key", "1")}, std::nullopt, 0, 0));
    EXPECT_TRUE(findMatchingFile(files(), "s-1", {item("no_such.key", "1")}, std::nullopt, 0, 0));
    EXPECT_FALSE(findMatchingFile(files(), "s-2", {}, QString::fromUtf8("ونک"), 50, 1));
    EXPECT_FALSE(findMatchingFile(files(), "s-1", {}, std::nullopt, 51, 1));
    EXPECT_FALSE(findMatchingFile(files(), "s-1", {item("label", "4")}, std::nullopt, 0, 0));
    EXPECT_FALSE(findMatchingFile(files(), "s-9", {}, std::nullopt, 0, 0));
    EXPECT_EQ(findFileItem(files(), "s-1")->file.id, f.id);
    EXPECT_FALSE(findFileItem(files(), "s-9"));
    // This lookup takes the local id, while findFileItem above takes the server id.
    EXPECT_EQ(getFileById(files(), f.id)->file.serverId, QString("s-1"));
    EXPECT_FALSE(getFileById(files(), f.id + 100));
}

TEST_F(ListServiceTest, PriceBoundsAndRelatedFileConditions) {
    // The bounds lie ten percent to either side and halves round up: 15 gives 13.5 and 16.5, so 14
    // and 17. A thousands comma is ignored, and text that is no number, or is empty, gives an
    // empty bound and not 0.
    const std::vector<std::tuple<const char *, const char *, const char *>> bounds = {
        {"1000", "900", "1100"}, {"1,200", "1080", "1320"}, {"0", "0", "0"},
        {"15", "14", "17"},      {"abc", "", ""},           {"", "", ""},
    };
    for (const auto &[text, low, high] : bounds) {
        SCOPED_TRACE(text);
        EXPECT_EQ(priceRangeLow(QString::fromUtf8(text)), QString(low));
        EXPECT_EQ(priceRangeHigh(QString::fromUtf8(text)), QString(high));
    }
    // Renders each condition as key=low..high, with "-" for an absent value and " off" for a
    // disabled one, so comparing the vectors also checks the order and the enabled flag.
    auto texts = [](const std::vector<FilterItem> &items) {
        std::vector<std::string> out;
        for (const FilterItem &i : items)
            out.push_back(i.key.toStdString() + "=" + i.value.value1.value_or("-").toStdString() + ".." +
                          i.value.value2.value_or("-").toStdString() + (i.enabled ? "" : " off"));
        return out;
    };
    FileItem sale;
    sale.file.price1 = 5;
    sale.file.price2 = 1000;
    // Trade type 1 compares the second price alone: price1 is set to 5 and must not show up. The
    // empty item after it shows that a missing second price reads as 0.
    EXPECT_EQ(texts(buildMatchFilters(sale, 1)), std::vector<std::string>{"price.price_2=900..1100"});
    EXPECT_EQ(texts(buildMatchFilters(FileItem{}, 1)), std::vector<std::string>{"price.price_2=0..0"});
    FileItem rent;
    rent.file.price1 = 500;
    rent.file.price2 = 1000;
    rent.file.totalPrice = 2000;
    rent.file.districts = QStringList{"d1", "d2"};
    // Trade type 2 compares all three prices. The districts go into one value with the separator
    // in front of each of them, the first included, and the second value stays absent.
    EXPECT_EQ(texts(buildMatchFilters(rent, 2)),
              (std::vector<std::string>{"price.price_1=450..550", "price.price_2=900..1100",
                                        "price.total_price=1800..2200", "district_array=#,#,#,#d1#,#,#,#d2.."
                                                                        "-"}));
    // The two missing prices behave differently: without price1 its condition is dropped, while a
    // missing total still gives 0..0. An empty district list adds no condition.
    rent.file.price1.reset();
    rent.file.totalPrice.reset();
    rent.file.districts = QStringList{};
    EXPECT_EQ(texts(buildMatchFilters(rent, 6)),
              (std::vector<std::string>{"price.price_2=900..1100", "price.total_price=0..0"}));
    // The conditions select the files they describe.
    const File near = file(2, 50, QString("s-near"), [](File &f) {
        f.price1 = 520;
        f.price2 = 950;
        f.totalPrice = 2100;
    });
    // This file fits on the second price, 950 within 900..1100, but 900 is outside 450..550 and
    // 5000 outside 1800..2200. It would be selected if the conditions were joined by "or".
    file(2, 50, QString("s-far"), [](File &f) {
        f.price1 = 900;
        f.price2 = 950;
        f.totalPrice = 5000;
    });
    rent.file.price1 = 500;
    rent.file.totalPrice = 2000;
    EXPECT_EQ(idsOf(fileSelection(files(), buildMatchFilters(rent, 2), std::nullopt, 0, 2)),
              std::vector<Id>{near.id});
}

TEST_F(ListServiceTest, PropertyTabsInStoreOrderWithTheirCounts) {
    // The rows are put in the order the tabs are expected in. The one under "parking" must not
    // become a tab, and the one without a key becomes type 0, which counts across property types.
    for (auto [key, parent, title] : std::vector<std::tuple<std::optional<std::int64_t>, const char *, const char *>>{
             {50, "property", "آپارتمان"}, {std::nullopt, "property", "همه"}, {7, "parking", "پارکینگ"},
             {51, "property", "ویلا"}}) {
        FormToggle t;
        t.key = key;
        t.parentKey = QString(parent);
        t.title = QString::fromUtf8(title);
        box<FormToggle>().put(t);
    }
    file(1, 50, QString("a"));
    file(1, 50, QString("b"), [](File &f) { f.label = 4; });
    file(1, 51, QString("c"));
    file(2, 50, QString("d"));
    file(1, 50, QString("binned"), [](File &f) { f.recycleBin = true; });
    // For trade type 1, type 50 holds a and b, and type 0 adds c to make 3. File d has another
    // trade type and the binned file is left out of both counts.
    const std::vector<PropertyTypeTab> want = {
        {50, QString::fromUtf8("آپارتمان"), 2, false},
        {0, QString::fromUtf8("همه"), 3, false},
        {51, QString::fromUtf8("ویلا"), 1, false},
    };
    EXPECT_EQ(loadPropertyTypeTabs(local, {}, 1), want);
    const auto labelled = loadPropertyTypeTabs(local, {item("label", "4")}, 1);
    EXPECT_EQ(labelled[0].count, 1u);
    EXPECT_EQ(labelled[2].count, 0u);
    // The bin of the same selection.
    EXPECT_EQ(binderBinCount(files(), {}, 50, 1), 1u);
    // File b has label 4 but is not in the bin, and the binned file has no label, so the two
    // conditions together give 0.
    EXPECT_EQ(binderBinCount(files(), {item("label", "4")}, 50, 1), 0u);
    // countFilesQuery takes the trade type before the property type, the reverse of binderBinCount
    // above.
    EXPECT_EQ(countFilesQuery(files(), {}, 1, 50), 2u);
}

TEST_F(ListServiceTest, FilesOfTheVisibleBindersEachOnce) {
    // This file falls into both sale binders, so it shows whether a file is counted once. The next
    // one has no server id and must be keyed by its local id.
    const File labelled = file(1, 50, QString("s-1"), [](File &f) { f.label = 4; });
    const File unsent = file(1, 50, std::nullopt);
    file(2, 51, QString("s-3"));
    file(1, 51, QString("s-4"));  // in no binder
    const Kelvaro sale = binder(1, 50), saleLabelled = binder(1, 50, {{"label", "4"}}), rent = binder(2, 51);
    // Nobody signed in: no binders, no files.
    signIn(std::nullopt);
    EXPECT_TRUE(visibleBinders(local).empty());
    EXPECT_EQ(countFilesInVisibleBinders(local, {}, std::nullopt, std::nullopt), 0u);
    signIn(owner);
    // Signing in is not enough: the binders are stored already, but they become visible when
    // cabinet gives them positions on a shelf.
    EXPECT_TRUE(visibleBinders(local).empty());
    cabinet({sale, saleLabelled, rent});
    // The manager's add tile stands in the tree but is no binder.
    const auto seen = visibleBinders(local);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].kelvaro.id, rent.id);

    const std::set<QString> keys = fileKeysInBinders(files(), seen, {});
    EXPECT_EQ(keys, (std::set<QString>{"s-1", "s-3", QString("local-%1").arg(unsent.id)}));
    EXPECT_EQ(fileKeysInBinders(files(), {}, {}), std::set<QString>{});
    EXPECT_EQ(fileKeysInBinders(files(), seen, {item("label", "4")}), std::set<QString>{"s-1"});

    struct Case {
        std::optional<std::int64_t> property, trade;
        std::uint64_t count;
    };
    // No trade type and -1 both mean any trade. The 3 are s-1, the unsent file and s-3; s-4 is in
    // no binder, so property 51 gives 1 and not 2.
    const Case cases[] = {{std::nullopt, std::nullopt, 3}, {std::nullopt, -1, 3}, {std::nullopt, 1, 2},
                          {50, 1, 2},                      {51, std::nullopt, 1}, {52, std::nullopt, 0},
                          {50, 2, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.property.value_or(0)) + "/" + std::to_string(c.trade.value_or(0)));
        EXPECT_EQ(countFilesInVisibleBinders(local, {}, c.property, c.trade), c.count);
    }
    // The counts start at a wrong 9 so that a tab left untouched would show, even where the right
    // count is 0. The selected flag has to survive the recount.
    std::vector<PropertyTypeTab> tabs = {{50, "a", 9, true}, {51, "b", 9, false}, {52, "c", 9, false}};
    recountTabsForVisibleBinders(local, tabs, 1, {});
    EXPECT_EQ(tabs[0].count, 2u);
    EXPECT_EQ(tabs[1].count, 0u);  // only a rent binder holds 51
    EXPECT_EQ(tabs[2].count, 0u);
    EXPECT_TRUE(tabs[0].selected);
    // With -1 the rent binder takes part as well, so s-3 now counts for type 51.
    recountTabsForVisibleBinders(local, tabs, -1, {});
    EXPECT_EQ(tabs[1].count, 1u);
    recountTabsForVisibleBinders(local, tabs, -1, {item("label", "4")});
    EXPECT_EQ(tabs[0].count, 1u);
    EXPECT_EQ(tabs[1].count, 0u);
    (void)labelled;
}

TEST_F(ListServiceTest, BinderPositionAndOrder) {
    const Kelvaro k = binder(1, 50);
    // Both rows share the entity id and differ in list kind. The chat row is stored first, so a
    // lookup that ignored the kind could return 9.0.
    for (auto [entity, kind, position] : std::vector<std::tuple<std::int64_t, ScrollListKind, double>>{
             {k.id, ScrollListKind::chat, 9.0}, {k.id, ScrollListKind::kelvaro, 3.5}}) {
        ScrollPosition p;
        p.entityId = entity;
        p.listKind = kind;
        p.position = position;
        box<ScrollPosition>().put(p);
    }
    ASSERT_TRUE(binderScrollPosition(files(), k.id));
    EXPECT_EQ(binderScrollPosition(files(), k.id)->position, 3.5);
    EXPECT_FALSE(binderScrollPosition(files(), k.id + 1));

    saveBinderOrder(local.entityBox<KelvaroRepository>(), QString("price.price_1"), QString("asc"), k.id);
    EXPECT_EQ(box<Kelvaro>().get(k.id)->orderField, QString("price.price_1"));
    EXPECT_EQ(box<Kelvaro>().get(k.id)->orderType, QString("asc"));
    // Saving an order for an id that names no binder must not create one, hence the count of 1.
    saveBinderOrder(local.entityBox<KelvaroRepository>(), QString("x"), QString("desc"), k.id + 50);
    EXPECT_EQ(box<Kelvaro>().count(), 1u);
}

TEST_F(ListServiceTest, TheCardTemplateIsStoredThenAnnounced) {
    std::vector<Settings> announced;
    // The callback holds announced by reference, so announced is declared first and outlives the
    // service.
    SettingsService settings(local, [&](const Settings &row) { announced.push_back(row); });
    FileItemTemplate rows;
    rows.isRow = true;
    rows.shade50 = "#ffffff";
    settings.setFileItemTemplate(rows);
    ASSERT_EQ(announced.size(), 1u);
    ASSERT_TRUE(announced[0].fileItemTemplateId.target());
    EXPECT_TRUE(announced[0].fileItemTemplateId.target()->isRow);
    // Stored: read afresh, not from the cache.
    auto &repo = local.entityBox<SettingsRepository>();
    repo.cachedSettings.reset();
    Settings stored = getSettings(repo);
    // An id of 0 would mean a settings object that was never stored.
    ASSERT_NE(stored.id, 0u);
    ASSERT_TRUE(stored.fileItemTemplateId.target());
    EXPECT_EQ(stored.fileItemTemplateId.target()->shade50, "#ffffff");
    // Back to no template: the cached row follows too.
    settings.setFileItemTemplate(std::nullopt);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_FALSE(announced[1].fileItemTemplateId.hasTarget());
    EXPECT_FALSE(getSettings(repo).fileItemTemplateId.hasTarget());
    // Setting and clearing the template both update the same row.
    EXPECT_EQ(box<Settings>().count(), 1u);
}

// Two overlapping binders whose union is every file: the merged pages are the single list's
// pages, file for file, in each order (ties of date, missing prices, a field naming nothing).
TEST_F(ListServiceTest, MergedPagesOfTwoBindersAreTheSingleListsPages) {
    std::vector<File> all;
    // The remainders make the awkward cases: each of the five dates is shared by 46 files, every
    // third file has no price and every ninth no server id. Hashtags fall on multiples of 4, which
    // are even and so have trade type 1; those 58 files are in both the hashtag binder and the
    // trade 1 binder.
    for (int i = 0; i < 230; ++i) {
        File f;
        f.userId.setTargetId(owner.id);
        f.tradeType = 1 + i % 2;
        f.date = 1000 + i % 5;  // many ties
        if (i % 3) f.price1 = (i * 31) % 17;
        if (i % 9) f.serverId = QString("s-%1").arg(i);
        if (i % 4 == 0) f.hashtags = QStringList{"h"};
        all.push_back(std::move(f));
    }
    saveAllEntities(all, files());
    const std::vector<KelvaroListItem> tiles{tile(binder(0, 0, {{"hashtag_ref", "h"}})), tile(binder(1, 0)),
                                             tile(binder(2, 0))};
    const std::vector<BinderPageOptions> orders = {
        {},
        {std::nullopt, QString("price.price_1"), QString("asc")},
        {std::nullopt, QString("price.price_1"), QString("desc")},
        {std::nullopt, QString("no_such_field"), QString("asc")},
    };
    for (const BinderPageOptions &o : orders) {
        SCOPED_TRACE(o.orderField.value_or("none").toStdString() + " " + o.orderType.value_or("").toStdString());
        // A field that names no property gives no order to check, so the neighbour comparison is
        // skipped for it. The comparison with the single list still runs.
        const bool known = !o.orderField || fileOrderProperty(o.orderField);
        // Kept across the pages of one order: a file repeated on a later page fails the insert,
        // and the final size of 230 shows that none was skipped.
        std::set<Id> seen;
        for (int page = 1; page <= 3; ++page) {
            const BinderPageMerge merged = refreshBinderProperties(files(), tiles, {}, page, o);
            const auto single = sortFilesLocally(files(), {}, std::nullopt, o.orderField, o.orderType, page, 0, 0);
            EXPECT_EQ(idsOf(merged.items), idsOf(single)) << page;
            // Pages 1 and 2 are full and page 3 holds the rest.
            EXPECT_EQ(merged.hasFullPage, page < 3);
            for (const FileItem &i : merged.items) EXPECT_TRUE(seen.insert(i.file.id).second);
            for (std::size_t k = 1; known && k < merged.items.size(); ++k) {
                const int c = compareFileItemsByOrder(o.orderField, o.orderType, merged.items[k - 1], merged.items[k]);
                // Files that compare equal must stand in ascending id, in the descending order
                // too; without a fixed tie rule a file could move between pages.
                EXPECT_TRUE(c < 0 || (c == 0 && merged.items[k - 1].file.id < merged.items[k].file.id)) << k;
            }
        }
        EXPECT_EQ(seen.size(), 230u);
    }
    // Without binders nothing is listed.
    EXPECT_TRUE(refreshBinderProperties(files(), {}, {}, 1, {}).items.empty());
}

}  // namespace
}  // namespace kelvaro::test
