// Counting a file's counterparts and reading the visit result of a pair, on a small real store.

#include "data/sync/query/file_list_services.h"
#include "query_fixture.h"

namespace kelvaro::test {
namespace {

class MatchCountTest : public QueryStoreTest {
protected:
    void SetUp() override {
        QueryStoreTest::SetUp();
        owner = account("u-owner", AccountKind::user);
        signIn(owner);
    }
    File file(std::int64_t trade, std::optional<std::int64_t> price1, std::optional<std::int64_t> price2,
              const std::function<void(File &)> &fill = {}) {
        File f;
        f.userId.setTargetId(owner.id);
        f.tradeType = trade;
        f.propertyType = 50;
        f.price1 = price1;
        f.price2 = price2;
        f.serverId = QStringLiteral("s-") + QString::number(++made);
        if (fill) fill(f);
        box<File>().put(f);
        return f;
    }
    void tag(const char *property, const char *request, std::int64_t type, std::int64_t code) {
        MatchTag t;
        t.propertyFileId = QString::fromLatin1(property);
        t.requestFileId = QString::fromLatin1(request);
        t.propertyType = type;
        setMatchTagResult(t, code);
        box<MatchTag>().put(t);
    }
    static std::vector<std::string> texts(const std::vector<FilterItem> &items) {
        std::vector<std::string> out;
        for (const FilterItem &i : items)
            out.push_back(i.key.toStdString() + "=" + i.value.value1.value_or("-").toStdString() + ".." +
                          i.value.value2.value_or("-").toStdString());
        return out;
    }
    User owner;
    int made = 0;
};

TEST_F(MatchCountTest, CounterpartTradeCodes) {
    // Offers match requests 4 above, requests offers 4 below; archived codes fold first.
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 1}, {6, 2}, {7, 3}, {8, 4},
        {9, 5}, {10, 6}, {12, 8}, {13, 1}, {14, 2}, {16, 4}, {0, 4},
    };
    for (auto [trade, counterpart] : cases) {
        SCOPED_TRACE(trade);
        EXPECT_EQ(counterpartTradeType(trade), counterpart);
    }
}

TEST_F(MatchCountTest, ConditionsByCounterpartKind) {
    File sale;
    sale.price1 = 100;
    sale.price2 = 12500;
    EXPECT_EQ(texts(matchCountFilters(sale, 5)), std::vector<std::string>{"price.price_2=11250..13750"});
    File rent;
    rent.price2 = 15;
    rent.districts = QStringList{"d1", "d2"};
    // A rent counterpart compares all three prices; an absent one reads as 0.
    EXPECT_EQ(texts(matchCountFilters(rent, 6)),
              (std::vector<std::string>{"price.price_1=0..0", "price.price_2=14..17", "price.total_price=0..0",
                                        "district_array=d1#,#,#,#d2..-"}));
}

TEST_F(MatchCountTest, CountsCounterpartsOncePerLoadedFile) {
    const auto inDistrict = [](const char *id) { return [id](File &f) { f.districts = QStringList{id}; }; };
    // Requests of a rent offer of 1000 / 10000 (total 20000), district d1.
    file(6, 1000, 10000, inDistrict("d1"));                              // both prices fit
    file(6, 1000, 10000, [](File &f) { f.districts = QStringList{}; });  // no district: left out
    file(6, 5000, 10000, [](File &f) {                                   // only the total fits
        f.totalPrice = 21000;
        f.districts = QStringList{"d1", "d9"};
    });
    file(6, 1000, 10000, inDistrict("d2"));  // another district
    file(6, 1200, 10000, inDistrict("d1"));  // first price out of range
    file(2, 1000, 10000, inDistrict("d1"));  // an offer, not a request
    file(6, 1000, 10000, [](File &f) {       // in the recycle bin
        f.districts = QStringList{"d1"};
        f.recycleBin = true;
    });
    File offer = file(2, 1000, 10000, [](File &f) {
        f.totalPrice = 20000;
        f.districts = QStringList{"d1"};
    });
    EXPECT_EQ(countMatchingFiles(files(), offer), 2);
    EXPECT_EQ(offer.matchCount, 2);
    // The count stays with this record; a new request only counts on a record read again.
    file(6, 1000, 10000, inDistrict("d1"));
    EXPECT_EQ(countMatchingFiles(files(), offer), 2);
    File again = *box<File>().get(offer.id);
    EXPECT_EQ(countMatchingFiles(files(), again), 3);

    // Without districts a file's count is not restricted by them; without prices it is 0.
    File sale = file(1, 1, 500);
    file(5, std::nullopt, 520);
    file(5, std::nullopt, 520, inDistrict("d7"));
    file(5, std::nullopt, 700);
    EXPECT_EQ(countMatchingFiles(files(), sale), 2);
    File bare = file(1, std::nullopt, std::nullopt, inDistrict("d7"));
    EXPECT_EQ(countMatchingFiles(files(), bare), 0);
    EXPECT_FALSE(bare.matchCount);
    // An archived request counts live offers.
    File archived = file(13, std::nullopt, 505);
    EXPECT_EQ(countMatchingFiles(files(), archived), 1);
}

TEST_F(MatchCountTest, VisitResultOfAPairFromEitherSide) {
    tag("p-1", "r-1", 50, 2);
    tag("p-2", "r-1", 50, 1);
    tag("x", "x", 50, 3);
    tag("p-3", "r-1", 51, 3);
    File offer;
    offer.tradeType = 1;
    offer.propertyType = 50;
    offer.serverId = QStringLiteral("p-1");
    File request = offer;
    request.tradeType = 5;
    request.serverId = QStringLiteral("r-1");
    File archivedOffer = offer;
    archivedOffer.tradeType = 9;
    archivedOffer.serverId = QStringLiteral("p-2");
    File untyped = offer;
    untyped.tradeType = 0;
    File noId = request;
    noId.serverId.reset();
    EXPECT_EQ(matchVisitResult(files(), offer, "r-1"), VisitResult::visited);
    EXPECT_EQ(matchVisitResult(files(), request, "p-1"), VisitResult::visited);
    EXPECT_EQ(matchVisitResult(files(), request, "p-2"), VisitResult::notSuitable);
    EXPECT_EQ(matchVisitResult(files(), archivedOffer, "r-1"), VisitResult::notSuitable);
    // The pair's tag is looked up for the file's own property type.
    EXPECT_EQ(matchVisitResult(files(), request, "p-3"), VisitResult::unknown);
    EXPECT_EQ(matchVisitResult(files(), offer, "r-9"), VisitResult::unknown);
    EXPECT_EQ(matchVisitResult(files(), untyped, "x"), VisitResult::partPaid);
    EXPECT_EQ(matchVisitResult(files(), noId, "p-1"), VisitResult::unknown);
}

}  // namespace
}  // namespace kelvaro::test
