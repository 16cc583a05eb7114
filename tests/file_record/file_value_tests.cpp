// The value tables of a property file (type names, the price pair, input labels) and the form
// cards of a trade and property type read from the form structure fixture.

#include <algorithm>

#include "file_record_fixture.h"

namespace kelvaro::test {
namespace {

// Builds a file in memory with only the two type codes set, so a reading that comes back empty in
// a test shows a default and not a leftover. The property defaults to 50.
FileItem fileOf(std::int64_t trade, std::int64_t property = 50) {
    FileItem item;
    item.file.tradeType = trade;
    item.file.propertyType = property;
    return item;
}

// Codes without a name give empty text: 0 and -1 lie below the named codes and 17 above them.
TEST(FileValues, TradeAndPropertyNames) {
    const std::vector<std::pair<std::int64_t, const char *>> trades = {{1, "فروش"},
                                                                       {4, "پیش فروش"},
                                                                       {5, "متقاضی خرید"},
                                                                       {8, "متقاضی پیش خرید"},
                                                                       {10, "بایگانی اجاره"},
                                                                       {13, "بایگانی متقاضی خرید"},
                                                                       {0, ""},
                                                                       {17, ""},
                                                                       {-1, ""}};
    for (const auto &[code, name] : trades)
        EXPECT_EQ(fileTradeTypeName(fileOf(code)), QString::fromUtf8(name)) << code;
    EXPECT_EQ(propertyTypeName(fileOf(1, 57)), "کلنگی");
    EXPECT_EQ(propertyTypeName(fileOf(1, 0)), "");
}

// A trade code decides the two labels and the two slots their values come from. An archived trade
// behaves like its open trade, which is the code less 8: 14 reads like 6, 11 like 3 and 15 like 7.
TEST(FileValues, ThePricePairByTradeType) {
    struct Row {
        std::int64_t trade;
        const char *first, *firstKey, *second, *secondKey;
    };
    // Codes 7 and 15 use the grant slots but have an empty first label, so an empty label does not
    // mean there is no first price. The unknown codes 0 and 99 fall back to the per-metre and
    // total pair.
    const Row rows[] = {
        {1, "متری", "price_1", "کل", "price_2"},
        {4, "متری", "price_1", "کل", "price_2"},
        {5, "متری", "price_1", "کل", "price_2"},
        {16, "متری", "price_1", "کل", "price_2"},
        {2, "رهن", "price_1", "اجاره", "price_2"},
        {6, "رهن", "price_1", "اجاره", "price_2"},
        {14, "رهن", "price_1", "اجاره", "price_2"},
        {3, "بلاعوض", "grant_amount", "مبلغ", "amount_of_interest"},
        {11, "بلاعوض", "grant_amount", "مبلغ", "amount_of_interest"},
        {7, "", "grant_amount", "مبلغ", "amount_of_interest"},
        {15, "", "grant_amount", "مبلغ", "amount_of_interest"},
        {0, "متری", "price_1", "کل", "price_2"},
        {99, "متری", "price_1", "کل", "price_2"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.trade);
        FileItem item = fileOf(r.trade);
        // The four fields get four different values, so a price read from the wrong slot cannot
        // pass by chance. The grant fields belong to the info group although they are read as
        // prices.
        setFileField(item, "price_1", "price", "100");
        setFileField(item, "price_2", "price", "200");
        setFileField(item, "grant_amount", "info", "300");
        setFileField(item, "amount_of_interest", "info", "400");
        EXPECT_EQ(filePrimaryPriceLabel(item), QString::fromUtf8(r.first));
        EXPECT_EQ(fileSecondaryPriceLabel(item), QString::fromUtf8(r.second));
        EXPECT_EQ(primaryPriceSlot(r.trade).key, r.firstKey);
        EXPECT_EQ(secondaryPriceSlot(r.trade).key, r.secondKey);
        // The expected value follows the slot key and not the label: trade 7 has an empty label,
        // its key is grant_amount, so 300 is expected.
        const QString firstValue = QString(r.firstKey) == "price_1" ? "100" : "300";
        EXPECT_EQ(filePrimaryPrice(item), firstValue);
    }
    EXPECT_EQ(filePrimaryPrice(fileOf(1)), "");
}

// Archived codes are folded onto open ones before the wording is chosen: 10 - 8 = 2 gives the rent
// wording, 14 - 8 = 6 that of a rent request. A pair without a wording of its own takes the
// input's title for an offer and its requestTitle for a request.
TEST(FileValues, InputLabelsByFoldedTrade) {
    const auto input = [](const char *group, const char *key) {
        FormInput in;
        in.parentKey = group;
        in.key = key;
        in.title = "عنوان";
        in.requestTitle = "عنوان درخواست";
        return in;
    };
    EXPECT_EQ(inputTitleForTrade(input("price", "price_1"), 2), "مبلغ رهن");
    EXPECT_EQ(inputTitleForTrade(input("price", "price_2"), 10), "مبلغ اجاره");
    EXPECT_EQ(inputTitleForTrade(input("price", "total_price"), 2), "اجاره کل");
    EXPECT_EQ(inputTitleForTrade(input("price", "price_1"), 14), "سقف مبلغ رهن");
    EXPECT_EQ(inputTitleForTrade(input("price", "price_2"), 6), "سقف مبلغ اجاره");
    EXPECT_EQ(inputTitleForTrade(input("info", "price_2"), 7), "سقف مبلغ مشارکت");
    // Trade 5 is a request and takes requestTitle; trade 12 folds to 4, an offer, and takes title.
    EXPECT_EQ(inputTitleForTrade(input("meter", "area"), 5), "عنوان درخواست");
    EXPECT_EQ(inputTitleForTrade(input("meter", "area"), 12), "عنوان");
    FormInput untitled;
    EXPECT_EQ(inputTitleForTrade(untitled, 1), "");
    EXPECT_EQ(inputTitleForTrade(untitled, 5), "");
}

TEST(FileValues, TextReadingsOfCodeCityAndRealsAndNumbers) {
    FileItem item = fileOf(1);
    EXPECT_EQ(fileManualCode(item), "");
    setFileField(item, "manual", "code", "B-7");
    EXPECT_EQ(fileManualCode(item), "B-7");
    EXPECT_EQ(fileCityName(item), "");
    setFileField(item, "area", "meter", "100.0");
    EXPECT_EQ(fileInfoText(item, "area", "meter"), "100");
    // Zero is a value and must not be taken for a missing one, which would read as empty text.
    setFileField(item, "area", "meter", "0");
    EXPECT_EQ(fileInfoText(item, "area", "meter"), "0");
    EXPECT_EQ(parseReal("12.50"), 12.5);
    EXPECT_EQ(parseReal("nan"), std::nullopt);
    EXPECT_EQ(parseReal(""), std::nullopt);
    EXPECT_EQ(parseInteger(" 42 "), 42);
    EXPECT_EQ(parseInteger("4.2"), std::nullopt);
}

TEST(FileValues, EditorReadingsAndToggleSelection) {
    FileItem item = fileOf(2);
    District d;
    d.title = "ونک";
    FormInput district;
    district.parentKey = "district";
    district.key = "title";
    FormInput city;
    city.parentKey = "info";
    city.key = "city";
    FormInput area;
    area.parentKey = "meter";
    area.key = "area";
    setFileField(item, "area", "meter", "75");
    // The district text comes from the list passed beside the file: the same file gives a title
    // with one district in the list and empty text with none.
    EXPECT_EQ(editorFieldText(&item.file, {d}, district), "ونک");
    EXPECT_EQ(editorFieldText(&item.file, {}, district), "");
    EXPECT_EQ(editorFieldText(&item.file, {}, city), "");
    EXPECT_EQ(editorFieldText(&item.file, {}, area), "75");
    EXPECT_EQ(editorFieldText(nullptr, {}, area), "");

    FormToggle trade;
    trade.parentKey = "trade";
    trade.key = 2;
    FormToggle property;
    property.parentKey = "property";
    property.key = 51;
    FormToggle wc;
    wc.parentKey = "wc";
    wc.key = 1;
    // Trade and property chips are judged by the two codes passed in, not by the file: the file
    // holds trade 2, yet passing 3 leaves the chip for 2 unselected, and the chip for property 51
    // is selected with no file at all. The wc toggle is looked up in the file.
    EXPECT_TRUE(isToggleSelected(2, 50, &item.file, trade));
    EXPECT_FALSE(isToggleSelected(3, 50, &item.file, trade));
    EXPECT_TRUE(isToggleSelected(2, 51, nullptr, property));
    EXPECT_FALSE(isToggleSelected(2, 50, &item.file, wc));
    toggleFileInfoField(item, wc, true);
    EXPECT_TRUE(isToggleSelected(2, 50, &item.file, wc));
    EXPECT_FALSE(isToggleSelected(2, 50, nullptr, wc));
}

std::vector<std::shared_ptr<FormToggle>> toggles(std::vector<std::pair<const char *, const char *>> list) {
    std::vector<std::shared_ptr<FormToggle>> out;
    std::int64_t key = 1;
    for (const auto &[parent, title] : list) {
        auto t = std::make_shared<FormToggle>();
        t->parentKey = parent;
        t->key = key++;
        t->title = QString::fromUtf8(title);
        out.push_back(t);
    }
    return out;
}

// Trade chips get four to a row even when there are three of them. In another group four fit only
// when there are exactly four chips and their titles keep both length limits; three chips, five or
// none give 3.
TEST(FileValues, ChipsPerRow) {
    EXPECT_EQ(chipsPerRow(toggles({{"trade", "فروش"}, {"trade", "اجاره"}, {"trade", "مشارکت"}})), 4);
    // Four titles of at most 12 characters and 29 together.
    EXPECT_EQ(chipsPerRow(toggles({{"wc", "ایرانی"}, {"wc", "فرنگی"}, {"wc", "هر دو"}, {"wc", "ندارد"}})), 4);
    // 12 + 8 + 8 + 1 = 29 with the longest title at 12, so both limits are met exactly. One more
    // character in the last title makes 30 and gives 3.
    EXPECT_EQ(
        chipsPerRow(toggles({{"wc", "123456789012"}, {"wc", "12345678"}, {"wc", "12345678"}, {"wc", "1"}})),
        4);  // 29
    EXPECT_EQ(
        chipsPerRow(toggles({{"wc", "123456789012"}, {"wc", "12345678"}, {"wc", "12345678"}, {"wc", "12"}})),
        3);  // 30
    // The total is only 13 + 1 + 1 + 1 = 16, so the drop to 3 comes from the single title longer
    // than 12.
    EXPECT_EQ(chipsPerRow(toggles({{"wc", "1234567890123"}, {"wc", "1"}, {"wc", "1"}, {"wc", "1"}})), 3);
    EXPECT_EQ(chipsPerRow(toggles({{"wc", "a"}, {"wc", "b"}, {"wc", "c"}})), 3);
    EXPECT_EQ(chipsPerRow(toggles({{"wc", "a"}, {"wc", "b"}, {"wc", "c"}, {"wc", "d"}, {"wc", "e"}})), 3);
    EXPECT_EQ(chipsPerRow({}), 3);
}

class FormCardsTest : public FileRecordTest {
protected:
    void SetUp() override {
        FileRecordTest::SetUp();
        loadForms();
    }
    // A card without a title is listed as "?", which keeps it apart from a card whose title is
    // empty text, as the inputs card's is.
    std::vector<QString> titles(const std::vector<FormCard> &cards) {
        std::vector<QString> out;
        for (const auto &c : cards) out.push_back(c.title.value_or("?"));
        return out;
    }
    FormRepository &forms() { return repo<FormRepository>(); }
};

TEST_F(FormCardsTest, TheStartCardsHoldTheTradeAndPropertyChips) {
    const auto offers = loadFormCards(forms(), -1, -1);
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_EQ(offers[0].toggles.size(), 4u);
    EXPECT_EQ(offers[0].toggles.items()[3]->title, QString("پیش فروش"));
    EXPECT_EQ(chipsPerRow(offers[0].toggles.items()), 4);
    const auto requests = loadFormCards(forms(), -2, -2);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].toggles.items().front()->key, 5);
    for (std::int64_t trade = 1; trade <= 8; ++trade) {
        // Trades 1 to 4 are offers and 5 to 8 requests, so the property card is asked for with -1
        // or -2 to match. Both kinds hold 19 chips, from 50 to 68.
        const auto property = loadFormCards(forms(), trade, trade <= 4 ? -1 : -2);
        ASSERT_EQ(property.size(), 1u) << trade;
        ASSERT_EQ(property[0].toggles.size(), 19u);
        EXPECT_EQ(property[0].toggles.items().front()->key, 50);
        EXPECT_EQ(property[0].toggles.items().back()->key, 68);
        EXPECT_EQ(property[0].toggles.items().back()->title, QString("سوئیت"));
    }
    // An archived trade reads the cards of its open trade.
    EXPECT_EQ(loadFormCards(forms(), 12, -1).front().id, loadFormCards(forms(), 4, -1).front().id);
}

TEST_F(FormCardsTest, CardsOfATypeInStoreOrderWithTheUsersHiddenTogglesLeftOut) {
    const auto sale = loadFormCards(forms(), 1, 50);
    EXPECT_EQ(titles(sale), (std::vector<QString>{"", "وضعیت", "امکانات", "طبقه", "جهت"}));
    EXPECT_TRUE(isInputsCard(sale[0]));
    EXPECT_EQ(sale[0].inputs.size(), 15u);
    EXPECT_FALSE(isInputsCard(sale[3]));  // the stepper card
    EXPECT_EQ(sale[3].stepperId.target()->key, QString("floor_one"));
    EXPECT_EQ(titles(loadFormCards(forms(), 9, 50)), titles(sale));
    // The tenant toggle carries its inputs.
    const auto &rented = sale[1].toggles.items().front();
    EXPECT_EQ(rented->key, 701);
    ASSERT_EQ(rented->attachedInputs.size(), 3u);
    EXPECT_EQ(rented->attachedInputs.items()[2]->key, QString("due_date"));

    // The user hides every facility and one direction.
    User me = *box<User>().get(owner.id);
    for (const auto &t : sale[2].toggles.items()) me.invisibleToggles.add(t);
    me.invisibleToggles.add(sale[4].toggles.items()[1]);
    box<User>().put(me);
    // loadFormCards is given no user, so the current user is loaded again once the row is written;
    // the next call has to go by the new hidden list.
    loadCurrentUser(*local);
    const auto hidden = loadFormCards(forms(), 1, 50);
    // Hiding every toggle of a card removes the card with its title. The direction card had two
    // toggles and one is hidden, so it stays with the other.
    EXPECT_EQ(titles(hidden), (std::vector<QString>{"", "وضعیت", "طبقه", "جهت"}));
    ASSERT_EQ(hidden[3].toggles.size(), 1u);
    EXPECT_EQ(hidden[3].toggles.items()[0]->title, QString("شمالی"));
    // The facility toggles of a request are the same rows, hidden as well.
    EXPECT_EQ(titles(loadFormCards(forms(), 5, 50)), (std::vector<QString>{"", "جهت"}));
    // Without hidden toggles the explicit form keeps them.
    EXPECT_EQ(formCardsFor(forms(), 1, 50, {}).size(), 5u);
}

// Every kind shows, as its size on cards, rows and posters, the size its own form asks for.
TEST_F(FormCardsTest, EveryKindShowsTheSizeItsFormAsks) {
    // The pairs are ordered group first, key second. setFileField takes the key first, so they are
    // handed over reversed below.
    const std::vector<std::pair<QString, QString>> sizes{
        {"meter", "home"}, {"meter", "area"}, {"info", "floor_space"}};
    int checked = 0;
    for (std::int64_t trade = 1; trade <= 8; ++trade) {
        for (std::int64_t property = 50; property <= 68; ++property) {
            std::vector<std::pair<QString, QString>> asked;
            // Matches are kept in the order the form lists them, because the first one found is
            // the size that is filled in later.
            const auto note = [&](const FormInput &in) {
                const std::pair<QString, QString> k{in.parentKey.value_or(""), in.key.value_or("")};
                if (std::find(sizes.begin(), sizes.end(), k) != sizes.end()) asked.push_back(k);
            };
            for (const FormCard &card : loadFormCards(forms(), trade, property)) {
                for (const auto &in : card.inputs.items()) note(*in);
                for (const auto &t : card.toggles.items())
                    for (const auto &in : t->attachedInputs.items()) note(*in);
            }
            if (asked.empty()) continue;
            FileItem item = fileOf(trade, property);
            // Only the first size asked for is filled. If fileMainArea looked at another field for
            // this trade and property it would find nothing, so reading 120 shows that form and
            // display agree.
            setFileField(item, asked.front().second, asked.front().first, "120");
            EXPECT_EQ(fileMainArea(item), "120") << trade << "/" << property << " " << asked.front().second.toStdString();
            ++checked;
        }
    }
    // 8 trades times 19 properties make 152 pairs. Requiring more than 100 checked keeps the test
    // from passing when the forms hold no size inputs and every pair is skipped.
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace kelvaro::test
