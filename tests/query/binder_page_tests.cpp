// Merged pages of several binders, the cabinet tree with its tiles, and the binder picker.

#include <set>

#include "data/db/agency_rights.h"
#include "query_fixture.h"

namespace kelvaro::test {
namespace {

// Builds binder tiles over files of one signed-in owner and walks their merged pages. The shelf
// tests below derive from it for the account and the store.
class BinderPageTest : public QueryStoreTest {
protected:
    void SetUp() override {
        QueryStoreTest::SetUp();
        owner = account("u-owner", AccountKind::user);
        signIn(owner);
    }
    // Stores a binder and one filter row per pair. A trade of 0 sets no limit, so such a binder
    // selects by its filters alone.
    KelvaroListItem tile(std::int64_t trade,
                         std::vector<std::pair<const char *, const char *>> filters = {}) {
        Kelvaro k;
        k.tradeType = trade;
        k.userId.setTargetId(owner.id);
        // The binder is stored before its filters because each filter row links to k.id, which the
        // put assigns.
        box<Kelvaro>().put(k);
        for (auto [key, v1] : filters) {
            KelvaroFilter f;
            f.key = key;
            f.value1 = v1;
            f.kelvaroId.setTargetId(k.id);
            box<KelvaroFilter>().put(f);
        }
        // The binder is read back once its filters are stored. The item also keeps the address of
        // a repository reached through local, so tiles must not outlive it.
        return {*box<Kelvaro>().get(k.id), &local.entityBox<KelvaroRepository>()};
    }
    // All pages until one says no page follows; fails on a runaway.
    std::vector<FileItem> allPages(const std::vector<KelvaroListItem> &tiles, const BinderPageOptions &o,
                                   std::vector<std::size_t> *sizes = nullptr) {
        std::vector<FileItem> out;
        // Pages count from 1. The bound turns a hasFullPage that never becomes false into a test
        // failure instead of an endless loop.
        for (int page = 1; page < 20; ++page) {
            BinderPageMerge m = refreshBinderProperties(files(), tiles, {}, page, o);
            EXPECT_LE(m.items.size(), 100u);
            if (sizes) sizes->push_back(m.items.size());
            for (auto &i : m.items) out.push_back(std::move(i));
            // The flag decides, not the page size: a page may hold 100 items and still be the
            // last.
            if (!m.hasFullPage) return out;
        }
        ADD_FAILURE() << "pages never end";
        return out;
    }
    User owner;
};

TEST_F(BinderPageTest, MergedPagesOfThreeBindersOver250Files) {
    std::vector<File> all;
    for (int i = 1; i <= 250; ++i) {
        File f;
        f.userId.setTargetId(owner.id);
        f.tradeType = 1 + i % 3;  // 1, 2 or 3
        // 37 shares no factor with 250, so the 250 files get 250 different dates in scattered
        // order: file 1 gets 1037, file 7 gets 1009.
        f.date = 1000 + (i * 37) % 250;
        // Files without a server id force the merge to tell files apart by their local id.
        if (i % 7) f.serverId = QString("s-%1").arg(i);  // some files are not on the server yet
        if (i % 4 == 0) f.hashtags = QStringList{"h"};
        // Every sixth file has no price, and the 97 possible values repeat over the rest, so the
        // price order has to cope with both gaps and ties.
        if (i % 6) f.price1 = (i * 53) % 97;
        all.push_back(f);
    }
    // Also fills in the ids of the files in all, which the union below reads.
    saveAllEntities(all, files());
    // Trade 1, trade 2, and the hashtag (which also reaches trade 1, 2 and 3 files).
    const std::vector<KelvaroListItem> tiles{tile(1), tile(2), tile(0, {{"hashtag_ref", "h"}})};

    // The expected set is worked out without any query: 83 files of trade 1, 84 of trade 2 and 21
    // of trade 3 that carry the hashtag, 188 together. That makes two pages, of 100 and 88.
    std::set<Id> union_;
    for (const File &f : all)
        if (f.tradeType == 1 || f.tradeType == 2 || f.hashtags) union_.insert(f.id);

    const std::vector<BinderPageOptions> orders = {
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, QStringLiteral("price.price_1"), QStringLiteral("desc")},
        {std::nullopt, QStringLiteral("date.register"), QStringLiteral("asc")},
    };
    for (const BinderPageOptions &o : orders) {
        SCOPED_TRACE(o.orderField.value_or("none").toStdString());
        std::vector<std::size_t> sizes;
        const auto merged = allPages(tiles, o, &sizes);
        // Every file of the union once, none lost between pages.
        std::set<Id> seen;
        // insert reports false for an id already seen, so a file reached through two binders and
        // listed twice fails here.
        for (const FileItem &i : merged) EXPECT_TRUE(seen.insert(i.file.id).second) << i.file.id;
        EXPECT_EQ(seen, union_);
        EXPECT_EQ(sizes.size(), (union_.size() + 99) / 100);
        // Written as p + 1 < size because size() is unsigned: size() - 1 would wrap round on an
        // empty vector.
        for (std::size_t p = 0; p + 1 < sizes.size(); ++p) EXPECT_EQ(sizes[p], 100u);
        // One order across page boundaries.
        for (std::size_t k = 1; k < merged.size(); ++k)
            EXPECT_LE(compareFileItemsByOrder(o.orderField, o.orderType, merged[k - 1], merged[k]), 0) << k;
    }
    // Without an order type the merge is newest first, like the single query.
    const auto first = refreshBinderProperties(files(), tiles, {}, 1, {});
    EXPECT_GE(first.items.front().file.date, first.items.back().file.date);
    // Extra entries narrow every binder; page numbers below 1 are the first page.
    const auto narrowed = refreshBinderProperties(files(), tiles, {item("price.price_1", "1", "10")}, 0, {});
    // The range starts at 1 because a range from 0 would also let in files without a price.
    for (const FileItem &i : narrowed.items)
        EXPECT_TRUE(i.file.price1 && *i.file.price1 >= 1 && *i.file.price1 <= 10);
    // Without this check an empty result would pass the loop above unnoticed.
    EXPECT_FALSE(narrowed.items.empty());
}

TEST_F(BinderPageTest, MergedListWithoutAnOrderIsNewestFirstLikeTheSingleList) {
    // Dates shared across and within binders, and files without one (0).
    const std::vector<std::pair<std::int64_t, std::int64_t>> tradeAndDate = {{1, 5}, {2, 5}, {1, 0}, {2, 9},
                                                                             {1, 5}, {2, 0}, {1, 9}};
    std::vector<File> all;
    for (const auto &[trade, date] : tradeAndDate) {
        File f;
        f.userId.setTargetId(owner.id);
        f.tradeType = trade;
        f.date = date;
        all.push_back(f);
    }
    const auto ids = saveAllEntities(all, files());
    std::vector<File> expected;
    for (Id id : ids) expected.push_back(*box<File>().get(id));
    // Equal dates fall back to the lower id. Numbering the rows above 1 to 7, the expected order
    // is 4, 7, 1, 2, 5, 3, 6, with the undated files last.
    std::stable_sort(expected.begin(), expected.end(), [](const File &a, const File &b) {
        return a.date != b.date ? a.date > b.date : a.id < b.id;
    });
    std::vector<Id> want;
    for (const File &f : expected) want.push_back(f.id);

    const std::vector<KelvaroListItem> tiles{tile(1), tile(2)};
    // An order needs both field and type. A field without a type, or "asc" without a field,
    // changes nothing and leaves the list newest first.
    const std::vector<BinderPageOptions> unordered = {
        {},
        {std::nullopt, QStringLiteral("price.price_1"), std::nullopt},
        {std::nullopt, std::nullopt, QStringLiteral("asc")},
    };
    for (const BinderPageOptions &o : unordered) {
        SCOPED_TRACE(o.orderField.value_or("none").toStdString() + " " +
                     o.orderType.value_or("none").toStdString());
        std::vector<Id> got;
        for (const FileItem &i : refreshBinderProperties(files(), tiles, {}, 1, o).items)
            got.push_back(i.file.id);
        EXPECT_EQ(got, want);
        // The single list of every trade type shows the same dates in the same order.
        std::vector<std::int64_t> singleDates, mergedDates;
        // Only dates are compared with the single list, so this says nothing about how that list
        // arranges files of equal date.
        for (const File &f : sortFilesLocally(files(), {}, std::nullopt, o.orderField, o.orderType, 1, 0, 0))
            singleDates.push_back(f.date);
        for (const File &f : expected) mergedDates.push_back(f.date);
        EXPECT_EQ(singleDates, mergedDates);
    }
}

TEST_F(BinderPageTest, FullPagesOfTwoBindersAreNotDropped) {
    std::vector<File> all;
    for (int i = 1; i <= 300; ++i) {
        File f;
        f.userId.setTargetId(owner.id);
        // The halves do not overlap in date: trade 1 holds dates 1 to 150, trade 2 holds 151 to
        // 300. Newest first, page 1 comes from the second binder alone, while page 2 crosses over
        // at 150.
        f.tradeType = i <= 150 ? 1 : 2;
        f.date = i;
        f.serverId = QString("s-%1").arg(i);
        all.push_back(f);
    }
    saveAllEntities(all, files());
    const std::vector<KelvaroListItem> tiles{tile(1), tile(2)};
    const BinderPageOptions newest{std::nullopt, QStringLiteral("date.register"), QStringLiteral("desc")};
    const auto p1 = refreshBinderProperties(files(), tiles, {}, 1, newest);
    const auto p2 = refreshBinderProperties(files(), tiles, {}, 2, newest);
    const auto p3 = refreshBinderProperties(files(), tiles, {}, 3, newest);
    ASSERT_EQ(p1.items.size(), 100u);
    EXPECT_TRUE(p1.hasFullPage);
    EXPECT_EQ(p1.items.front().file.date, 300);
    // Page 1 ends at 201. Starting page 2 anywhere but 200 would mean files dropped or repeated at
    // the cut.
    EXPECT_EQ(p2.items.front().file.date, 200);
    EXPECT_TRUE(p2.hasFullPage);
    EXPECT_EQ(p3.items.size(), 100u);
    EXPECT_EQ(p3.items.back().file.date, 1);
    // Page 3 holds exactly 100 items, yet nothing follows it, so the flag is false. It tells
    // whether another page exists, not whether this one is full.
    EXPECT_FALSE(p3.hasFullPage);
    // The same file through two binders appears once.
    const auto twice = refreshBinderProperties(files(), {tile(1), tile(1)}, {}, 2, newest);
    // 150 distinct files remain after the doubles are merged, so page 2 has 50. Counting them
    // twice would have filled it.
    EXPECT_EQ(twice.items.size(), 50u);
    EXPECT_FALSE(twice.hasFullPage);
}

TEST_F(BinderPageTest, ThreeBindersOf99FilesGiveThreePages) {
    std::vector<File> all;
    for (int i = 1; i <= 297; ++i) {
        File f;
        f.userId.setTargetId(owner.id);
        // Integer division gives files 1 to 99 trade 1, 100 to 198 trade 2 and 199 to 297 trade 3.
        // No binder fills a page of 100 by itself, so the flag must come from the merged total.
        f.tradeType = 1 + (i - 1) / 99;
        f.date = i;
        all.push_back(f);
    }
    saveAllEntities(all, files());
    const std::vector<KelvaroListItem> tiles{tile(1), tile(2), tile(3)};
    std::vector<std::size_t> sizes;
    const auto merged = allPages(tiles, {}, &sizes);
    // 297 files, none cut: each page but the last is full and says another follows.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{100, 100, 97}));
    EXPECT_EQ(merged.size(), 297u);
    // Without an order, newest first.
    EXPECT_EQ(merged.front().file.date, 297);
    EXPECT_EQ(merged.back().file.date, 1);
}

// Adds binders and shelves with access lists, to check what each role gets to see and in which
// order.
class ShelfTreeTest : public BinderPageTest {
protected:
    Kelvaro binder(const char *name, std::optional<QStringList> access) {
        Kelvaro k;
        k.name = name;
        k.userId.setTargetId(owner.id);
        k.access = std::move(access);
        box<Kelvaro>().put(k);
        return k;
    }
    // The shelf is stored first because the position rows need its id. Binders receive descending
    // positions: for {a, b}, a gets 2 and b gets 1, so b is shown first.
    Shelves shelf(std::int64_t position, std::optional<QStringList> access, std::vector<Kelvaro> binders) {
        Shelves s;
        s.userId.setTargetId(owner.id);
        s.position = position;
        s.access = std::move(access);
        box<Shelves>().put(s);
        std::int64_t p = binders.size();
        for (const Kelvaro &k : binders) {  // positions run backwards to show their order counts
            KelvaroPosition row;
            row.position = p--;
            row.shelvesId.setTargetId(s.id);
            row.kelvaroId.setTargetId(k.id);
            box<KelvaroPosition>().put(row);
        }
        return s;
    }
    // A stored binder appears by its name. A tile with id 0 has no stored binder behind it and
    // appears by its color number, so both kinds fit in one expected list.
    static std::vector<std::string> names(const std::vector<KelvaroListItem> &items) {
        std::vector<std::string> out;
        for (const auto &i : items)
            out.push_back(i.kelvaro.id ? i.kelvaro.name.value_or("?").toStdString()
                                       : std::to_string(i.kelvaro.color));
        return out;
    }
};

TEST_F(ShelfTreeTest, TilesByRole) {
    const User member = account("u-member", AccountKind::agent, AgencyUserType::agent, owner.id);
    User booker = account("u-booker", AccountKind::agent, AgencyUserType::agent, owner.id);
    booker.access = db::rightValue(db::AgencyAccessRight::phoneBook);
    // The right is added after account() made the user, so the user has to be stored again for it
    // to reach the store.
    box<User>().put(booker);
    const Kelvaro a = binder("a", QStringList{"u-member"});
    const Kelvaro b = binder("b", std::nullopt);
    const Kelvaro c = binder("c", QStringList{"u-member", "u-booker"});
    // Created first but at position 2, so a tree in creation order would fail the checks below.
    shelf(2, QStringList{"u-member", "u-booker"}, {c});
    shelf(1, QStringList{"u-booker"}, {a, b});  // positions: b before a

    const auto tree = buildShelfTree(local);
    ASSERT_EQ(tree.size(), 2u);
    // The owner sees both binders whatever their access lists say, followed by the two pseudo
    // tiles at the end of each shelf.
    EXPECT_EQ(names(tree[0].items), (std::vector<std::string>{"b", "a", "-2000", "-3000"}));
    EXPECT_EQ(names(tree[1].items), (std::vector<std::string>{"c", "-2000", "-3000"}));
    // One tile per binder id; the pseudo tiles share id 0 and keep the first place.
    EXPECT_EQ(names(allShelfBinderTiles(local)), (std::vector<std::string>{"b", "a", "-3000", "c"}));

    signIn(member);
    const auto memberTree = buildShelfTree(local);
    // The shelf's own list decides first: binder a names u-member, but its shelf does not, so a
    // stays hidden along with the shelf.
    ASSERT_EQ(memberTree.size(), 1u);
    EXPECT_EQ(names(memberTree[0].items), std::vector<std::string>{"c"});

    signIn(booker);
    const auto bookerTree = buildShelfTree(local);
    ASSERT_EQ(bookerTree.size(), 2u);
    // The shelf is open to the booker but neither binder is: a names someone else, and b has no
    // list, which means closed rather than open. The -2000 tile appears here and not for the plain
    // member, who lacks the phone book right.
    EXPECT_EQ(names(bookerTree[0].items), std::vector<std::string>{"-2000"});
    EXPECT_EQ(names(bookerTree[1].items), (std::vector<std::string>{"c", "-2000"}));

    signIn(std::nullopt);
    // With nobody signed in there is no role to build for, and the call throws instead of
    // returning an empty tree.
    EXPECT_THROW(buildShelfTree(local), std::logic_error);
}

TEST_F(ShelfTreeTest, BinderPickerOfACabinet) {
    FormCard card;
    card.tradeType = 1;
    card.propertyType = -1;
    // The three toggle keys are the property types the picker offers for this card.
    for (std::int64_t key : {1, 2, 3}) {
        FormToggle t;
        t.key = key;
        card.toggles.add(t);
    }
    box<FormCard>().put(card);

    auto make = [&](const char *name, std::int64_t trade, std::int64_t property) {
        Kelvaro k;
        k.name = name;
        k.tradeType = trade;
        k.propertyType = property;
        k.userId.setTargetId(owner.id);
        box<Kelvaro>().put(k);
        return k;
    };
    const Kelvaro first = make("first", 1, 1);
    // Same trade and property as first. That option has room for one binder, so this one ends up
    // among those left over.
    make("second", 1, 1);
    // Matches option 2 by trade and property, but its filter row makes it narrower than the plain
    // option. It therefore does not fill that tile, which stays a pseudo tile with id 0.
    const Kelvaro filtered = make("filtered", 1, 2);
    KelvaroFilter f;
    f.key = "label";
    f.value1 = "1";
    f.kelvaroId.setTargetId(filtered.id);
    box<KelvaroFilter>().put(f);
    make("rent", 2, 1);

    Shelves s;
    s.userId.setTargetId(owner.id);
    s.kelvaros.add(*box<Kelvaro>().get(first.id));
    box<Shelves>().put(s);

    // Without a cabinet there is nothing to pick for, so the result is empty even though binders
    // exist.
    EXPECT_TRUE(buildShelfBinderTiles(local, std::nullopt).empty());
    const auto tiles = buildShelfBinderTiles(local, box<Shelves>().get(s.id));
    // Three options for trade 1, three for trade 9 and three remaining binders.
    ASSERT_EQ(tiles.size(), 9u);
    // Trade 1 options 1, 2, 3 (trade 9 reuses the same card), then the binders left over.
    EXPECT_EQ(tiles[0].kelvaro.name, "first");
    // first is marked because the cabinet already holds it.
    EXPECT_TRUE(tiles[0].kelvaro.selected);
    EXPECT_EQ(tiles[1].kelvaro.id, 0);
    EXPECT_EQ(tiles[1].kelvaro.propertyType, 2);
    EXPECT_EQ(tiles[1].kelvaro.color, 4);
    EXPECT_EQ(tiles[2].kelvaro.propertyType, 3);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(tiles[i].kelvaro.tradeType, 9);
        EXPECT_EQ(tiles[i].kelvaro.color, 20);
        // Tiles 3, 4 and 5 carry property types 1, 2 and 3.
        EXPECT_EQ(tiles[i].kelvaro.propertyType, i - 2);
    }
    EXPECT_EQ(names({tiles[6], tiles[7], tiles[8]}),
              (std::vector<std::string>{"second", "filtered", "rent"}));
}

}  // namespace
}  // namespace kelvaro::test
