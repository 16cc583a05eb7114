// The words a new poster starts with, over every trade and property type, with and without
// the file's values and the account's details.

#include <gtest/gtest.h>

#include "instagram_fixture.h"

namespace kelvaro::test {
namespace {

// Fixed so that the age of a file built in 1395 stays 1403 - 1395 = 8, whatever the real date is.
constexpr int kYear = 1403;

QString textOf(const PosterTexts &t, PosterText key) {
    return t[size_t(key)];
}

// Names of the property types 50 to 68.
const QStringList kPropertyNames{
    "آپارتمان", "ویلا",   "حیاط دار", "زمین",    "دفترکار", "مغازه",   "مستغلات",  "کلنگی", "انبار", "هتل",
    "باغ",      "دامداری", "مرغداری", "کارخانه", "کارگاه",  "سوله", "زیر زمین", "سالن",  "سوئیت"};
// Indexed by the live trade code minus one, so code 3 reads entry 2.
const QStringList kTradeNames{"فروش",        "اجاره",        "مشارکت",        "پیش فروش",
                              "متقاضی خرید", "متقاضی اجاره", "متقاضی مشارکت", "متقاضی پیش خرید"};

// The unit words expected next to the numbers, with their surrounding spaces. An empty word means
// the type has none and the number stands without a unit. The texts are UTF-8 literals.
struct Words {
    const char *rooms, *floor, *age;
};
// Written out apart from the table behind posterUnitWords, so a wrong word there shows up as a
// mismatch instead of being compared with itself.
Words wordsOf(std::int64_t type) {
    const char *r = " خواب ", *o = " اتاق ", *f = " طبقه ", *a = " سال ساخت ";
    switch (type) {
        case 50: case 56: case 59: return {r, f, a};
        case 51: case 52: return {r, "", a};
        case 53: case 55: case 58: return {"", "", ""};
        case 54: return {o, f, a};
        case 57: return {r, "", ""};
        // Reached by the types 60 to 68, which have a floor and an age but no word for rooms.
        default: return {"", f, a};
    }
}
// The price words by the trade's live code (1 to 8).
std::pair<QString, QString> priceWordsOf(std::int64_t live) {
    // Trades 1, 4, 5 and 8 fall to the default pair. Trade 7 has no word for its first price, so
    // that text ends with the space after the number.
    switch (live) {
        case 2: case 6: return {"رهن", "اجاره"};
        case 3: return {"بلاعوض", "مبلغ"};
        case 7: return {"", "مبلغ"};
        default: return {"متری", "کل"};
    }
}
// fullFile gives home 120, area 200 and floorSpace 60. The three differ, so the size in the text
// tells which field was read for the type.
QString mainSizeOf(std::int64_t type) {
    if (type == 50 || type == 54) return "120";
    if (type == 55) return "60";
    return "200";
}

TEST_F(InstagramTest, EveryTradeAndTypeFillsItsWordsAndValues) {
    for (std::int64_t trade = 1; trade <= 16; ++trade) {
        for (std::int64_t type = 50; type <= 68; ++type) {
            SCOPED_TRACE(testing::Message() << "trade " << trade << " type " << type);
            const PosterTexts t = initialPosterTexts(itemOf(fullFile(trade, type)), scope(), kYear);
            // Codes 9 to 16 repeat 1 to 8 with a prefix on the trade name. Trade 11, for example,
            // becomes live code 3: it takes entry 2 of the names and the price words of trade 3.
            const std::int64_t live = trade > 8 ? trade - 8 : trade;
            const QString tradeName = (trade > 8 ? QStringLiteral("بایگانی ") : QString()) + kTradeNames[live - 1];
            const Words w = wordsOf(type);
            const auto [first, second] = priceWordsOf(live);
            const bool grant = live == 3 || live == 7;
            EXPECT_EQ(textOf(t, PosterText::trade), tradeName);
            EXPECT_EQ(textOf(t, PosterText::property), kPropertyNames[type - 50]);
            EXPECT_EQ(textOf(t, PosterText::area), mainSizeOf(type) + "  متری");
            EXPECT_EQ(textOf(t, PosterText::rooms), QStringLiteral("3 ") + w.rooms);
            // The floor is the one value whose word comes before the number, so a type without the
            // word still shows a leading space: " 2".
            EXPECT_EQ(textOf(t, PosterText::floor), QString::fromUtf8(w.floor) + " 2");
            EXPECT_EQ(textOf(t, PosterText::age), QStringLiteral("8 ") + w.age);
            // Live trades 3 and 7 take their amounts from the FileInfo record, 7,000,000 and
            // 90,000,000, and not from price1 and price2 of the file.
            EXPECT_EQ(textOf(t, PosterText::price1), (grant ? "7,000,000 " : "35,000,000 ") + first);
            EXPECT_EQ(textOf(t, PosterText::price2), (grant ? "90,000,000 " : "4,200,000,000 ") + second);
            EXPECT_EQ(textOf(t, PosterText::code), "کد : 1201");
            EXPECT_EQ(textOf(t, PosterText::city), "تهران");
            // The file names two districts in one packed string; the poster starts with the first.
            EXPECT_EQ(textOf(t, PosterText::district), "ونک");
        }
    }
}

TEST_F(InstagramTest, MissingValuesKeepTheBlankAndTheWord) {
    for (std::int64_t trade = 1; trade <= 16; ++trade) {
        for (std::int64_t type = 50; type <= 68; ++type) {
            SCOPED_TRACE(testing::Message() << "trade " << trade << " type " << type);
            const PosterTexts t = initialPosterTexts(itemOf(bareFile(trade, type)), scope(), kYear);
            const Words w = wordsOf(type);
            const auto [first, second] = priceWordsOf(trade > 8 ? trade - 8 : trade);
            // A number that is missing leaves an empty place and not a 0, while the spaces and the
            // unit around it stay as they are.
            EXPECT_EQ(textOf(t, PosterText::area), "  متری");
            EXPECT_EQ(textOf(t, PosterText::rooms), QStringLiteral(" ") + w.rooms);
            EXPECT_EQ(textOf(t, PosterText::floor), QString::fromUtf8(w.floor) + " ");
            // No build year is no age: the placeholder, not 0 and not the year itself.
            EXPECT_EQ(textOf(t, PosterText::age), QStringLiteral("--- ") + w.age);
            EXPECT_EQ(textOf(t, PosterText::price1), " " + first);
            EXPECT_EQ(textOf(t, PosterText::price2), " " + second);
            EXPECT_EQ(textOf(t, PosterText::district), "---");
            // Without a city of its own the file takes the user's.
            EXPECT_EQ(textOf(t, PosterText::city), "تهران");
        }
    }
}

TEST_F(InstagramTest, TheAccountFillsTheContactsAndEverythingElseStartsAsPlaceholder) {
    const PosterTexts t = initialPosterTexts(itemOf(fullFile(1, 50)), scope(), kYear);
    EXPECT_EQ(textOf(t, PosterText::agency), "املاک آفتاب");
    EXPECT_EQ(textOf(t, PosterText::name), "سارا رضایی");
    EXPECT_EQ(textOf(t, PosterText::mobile), "09120000001");
    EXPECT_EQ(textOf(t, PosterText::phone), "02188776655");
    EXPECT_EQ(textOf(t, PosterText::custom), "هر چه می خواهد دل تنگت بگو");
    for (int k = int(PosterText::extra1); k <= int(PosterText::extra8); ++k) EXPECT_EQ(t[size_t(k)], "---");

    // No account: its texts stay placeholders; no file either: so do the file's.
    const PosterTexts none = initialPosterTexts(std::nullopt, std::nullopt, kYear);
    // The custom text is left out because its starting words are a prompt, not the placeholder.
    for (int k = 0; k < kPosterTextCount; ++k) {
        if (k == int(PosterText::custom)) continue;
        EXPECT_EQ(none[size_t(k)], "---") << k;
    }

    // An account without details or names keeps "---" for them.
    owner.current = false;
    // The change has to be stored as well, so that the owner is no longer marked as the current
    // account in the database when the other user signs in.
    box<User>().put(owner);
    User bare = account("u-bare", AccountKind::user);
    signIn(bare);
    // fullFile still links the file to the owner. The placeholders expected below therefore show
    // that the contacts come from the signed-in account and not from the user the file belongs to.
    const PosterTexts plain = initialPosterTexts(itemOf(fullFile(1, 50)), scope(), kYear);
    EXPECT_EQ(textOf(plain, PosterText::agency), "---");
    EXPECT_EQ(textOf(plain, PosterText::name), "---");
    EXPECT_EQ(textOf(plain, PosterText::mobile), "---");
    EXPECT_EQ(textOf(plain, PosterText::phone), "---");
    // The file's city still comes first.
    EXPECT_EQ(textOf(plain, PosterText::city), "تهران");
}

TEST_F(InstagramTest, SwatchesAndUnitWordsMatchTheirTables) {
    const auto &s = posterSwatches();
    // Must stop the test on a mismatch, because entries 0 and 6 are read next.
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[kInitialSwatch].shade500, QColor(0x21, 0x96, 0xF3));
    EXPECT_EQ(s[0].shade100, QColor(0xF8, 0xBB, 0xD0));
    EXPECT_EQ(s[6].shade800, QColor(0x37, 0x47, 0x4F));
    // 99 lies outside the types 50 to 68 and gets the fallback words: floor and age, but none for
    // rooms.
    EXPECT_EQ(posterUnitWords(99).floor, " طبقه ");
    EXPECT_TRUE(posterUnitWords(99).rooms.isEmpty());
}

}  // namespace
}  // namespace kelvaro::test
