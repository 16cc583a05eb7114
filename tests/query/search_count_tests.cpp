// The quick search over the six text fields and the automatic code, with Persian text and
// digits, and the order and paging of file pages.

#include "query_fixture.h"

namespace kelvaro::test {
namespace {

class SearchTest : public QueryStoreTest {
protected:
    void SetUp() override {
        QueryStoreTest::SetUp();
        owner = account("u-owner", AccountKind::user);
        signIn(owner);
    }
    File put(std::function<void(File &)> fill) {
        File f;
        f.userId.setTargetId(owner.id);
        fill(f);
        box<File>().put(f);
        return f;
    }
    std::vector<Id> search(const QString &text) {
        return idsOf(box<File>().find(quickSearchCondition(files(), text)));
    }
    User owner;
};

TEST_F(SearchTest, EachTextFieldAndTheCode) {
    const File byAddress = put([](File &f) { f.address = "خیابان ولیعصر، پلاک 12"; });
    const File byDescription = put([](File &f) { f.description = "نورگیر و ولیعصر"; });
    const File byCustomer = put([](File &f) { f.customerName = "مریم کریمی"; });
    const File byMobile = put([](File &f) { f.customerMobile = "09350001199"; });
    const File byDistrict = put([](File &f) { f.districtNames = "ونک#,#,#,#پونک#,#,#,#"; });
    const File byHashtag = put([](File &f) { f.hashtagNames = "فوری#,#,#,#"; });
    const File byCode = put([](File &f) { f.autoCode = 12; });
    const File kaf = put([](File &f) { f.address = "کوچه یاس"; });  // Persian kaf and yeh
    put([](File &f) { f.address = "میدان آزادی"; });

    struct Case {
        const char *text;
        std::vector<Id> expected;
    };
    const std::vector<Case> cases = {
        {"ولیعصر", {byAddress.id, byDescription.id}},
        {"کریمی", {byCustomer.id}},
        {"۰۹۳۵", {byMobile.id}},
        {"پونک", {byDistrict.id}},
        {"فوری", {byHashtag.id}},
        // Persian digits count as the number: the address with 12 and the file with code 12.
        {"۱۲", {byAddress.id, byCode.id}},
        {"٣٥٠", {byMobile.id}},  // Arabic-Indic digits
        {"12", {byAddress.id, byCode.id}},
        // Letter forms are not unified: Arabic kaf and yeh miss the Persian ones.
        {"\u0643\u0648\u0686\u0647", {}},
        {"\u06cc\u0627\u0633", {kaf.id}},
        {"\u064a\u0627\u0633", {}},
        // Not trimmed: a leading space needs a space before the word.
        {" ولیعصر", {byAddress.id, byDescription.id}},
        {" کریمی", {byCustomer.id}},
        {" ونک", {}},
        {"-12", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Id> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(search(QString::fromUtf8(c.text)), expected);
    }
    EXPECT_TRUE(isIntegerText("-12"));
    EXPECT_FALSE(isIntegerText("۱۲"));
    EXPECT_FALSE(isIntegerText("12a"));
    EXPECT_FALSE(isIntegerText(""));
}

TEST_F(SearchTest, ContainmentAtTheEdgesOfATextAndAcrossFiles) {
    // Texts side by side in the store: a match must lie inside one file's text.
    const char *texts[] = {"رضا", "یی", "رضایی", "ییی", "x", "abcرض", "ایی", "یا ب"};
    std::vector<Id> ids;
    for (const char *t : texts) ids.push_back(put([t](File &f) { f.address = QString::fromUtf8(t); }).id);
    struct Case {
        const char *text;
        std::vector<int> expected;  // indexes into texts
    };
    const std::vector<Case> cases = {
        {"رضایی", {2}}, {"یی", {1, 2, 3, 6}}, {"ییی", {3}},    {"ر", {0, 2, 5}}, {"رض", {0, 2, 5}},
        {"ضا", {0, 2}}, {"یییی", {}},         {"x", {4}},      {"abcرضا", {}},   {"cرض", {5}},
        {"ا ب", {7}},   {"رضاییی", {}},       {"ایی", {2, 6}}, {"بx", {}},       {" ", {7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Id> expected;
        for (int i : c.expected) expected.push_back(ids[std::size_t(i)]);
        EXPECT_EQ(search(QString::fromUtf8(c.text)), expected);
    }
}

TEST_F(SearchTest, KeywordOfAPageNarrowsTheFilters) {
    const File sale = put([](File &f) {
        f.tradeType = 1;
        f.address = "پلاک ۷";
        f.autoCode = 70;
    });
    put([](File &f) {
        f.tradeType = 2;
        f.address = "پلاک 7";
    });
    const File sale7 = put([](File &f) {
        f.tradeType = 1;
        f.address = "پلاک 7";
    });
    // Digits of the keyword become ASCII; the stored Persian digits then do not match.
    EXPECT_EQ(idsOf(sortFilesLocally(files(), {}, QStringLiteral("۷"), std::nullopt, std::nullopt, 1, 0, 1)),
              std::vector<Id>{sale7.id});
    // An empty keyword adds nothing.
    EXPECT_EQ(sortFilesLocally(files(), {}, QString(), std::nullopt, std::nullopt, 1, 0, 1).size(), 2u);
    EXPECT_EQ(idsOf(sortFilesLocally(files(), {item("quick_search", "70")}, std::nullopt, std::nullopt,
                                     std::nullopt, 1, 0, 0)),
              std::vector<Id>{sale.id});
}

TEST_F(SearchTest, PagesOrderAndPageNumbers) {
    // 250 files: dates 1..250, price1 descending with the date, every fifth without a price.
    std::vector<File> all;
    for (int i = 1; i <= 250; ++i) {
        File f;
        f.userId.setTargetId(owner.id);
        f.date = i;
        f.editDate = 1000 - i;
        if (i % 5) f.price1 = 10000 - i;
        all.push_back(f);
    }
    saveAllEntities(all, files());

    auto page = [&](int n, std::optional<QString> field, std::optional<QString> type) {
        std::vector<std::int64_t> dates;
        for (const File &f : sortFilesLocally(files(), {}, std::nullopt, field, type, n, 0, 0))
            dates.push_back(f.date);
        return dates;
    };
    // Newest first by default, 100 a page; a page below 1 is the first page.
    auto first = page(1, std::nullopt, std::nullopt);
    ASSERT_EQ(first.size(), 100u);
    EXPECT_EQ(first.front(), 250);
    EXPECT_EQ(first.back(), 151);
    EXPECT_EQ(page(0, std::nullopt, std::nullopt), first);
    EXPECT_EQ(page(-3, std::nullopt, std::nullopt), first);
    EXPECT_EQ(page(3, std::nullopt, std::nullopt).size(), 50u);
    EXPECT_TRUE(page(4, std::nullopt, std::nullopt).empty());
    // A field without a type still means newest first.
    EXPECT_EQ(page(1, QStringLiteral("price.price_1"), std::nullopt), first);
    // "_id" orders by the edit date.
    EXPECT_EQ(page(1, QStringLiteral("_id"), QStringLiteral("asc")), first);
    // Ascending price: files without a price first.
    auto byPrice = page(1, QStringLiteral("price.price_1"), QStringLiteral("asc"));
    EXPECT_EQ(byPrice.front(), 5);
    EXPECT_EQ(byPrice[49], 250);
    EXPECT_EQ(byPrice[50], 249);
    // An unknown field gives the store's order.
    EXPECT_EQ(page(1, QStringLiteral("views"), QStringLiteral("desc")).front(), 1);

    FileItem none{File{}}, low{File{}}, high{File{}};
    low.file.price1 = 1;
    high.file.price1 = 2;
    const std::optional<QString> p1 = QStringLiteral("price.price_1");
    EXPECT_LT(compareFileItemsByOrder(p1, QStringLiteral("asc"), none, low), 0);
    EXPECT_GT(compareFileItemsByOrder(p1, QStringLiteral("desc"), none, low), 0);
    EXPECT_EQ(compareFileItemsByOrder(p1, QStringLiteral("asc"), none, none), 0);
    EXPECT_LT(compareFileItemsByOrder(p1, QStringLiteral("asc"), low, high), 0);
    EXPECT_GT(compareFileItemsByOrder(p1, QStringLiteral("desc"), low, high), 0);
    low.file.date = 9;
    EXPECT_GT(compareFileItemsByOrder(QStringLiteral("other"), QStringLiteral("asc"), low, high), 0);
    // Without a direction or a field: the query's default, newest registration first.
    EXPECT_LT(compareFileItemsByOrder(p1, std::nullopt, low, high), 0);
    EXPECT_LT(compareFileItemsByOrder(std::nullopt, QStringLiteral("asc"), low, high), 0);
    EXPECT_LT(compareFileItemsByOrder(std::nullopt, std::nullopt, low, high), 0);
}

}  // namespace
}  // namespace kelvaro::test
