// The search form's stored values and range fields, the related-files rows and the poster
// designer's field texts.

#include <gtest/gtest.h>

#include "common/jalali.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/query/search_form_values.h"
#include "features/shared/file_view_glue.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;
using namespace kelvaro::file_views;

namespace {

// Checks plain conversions on records built in memory, with no store, network or widget. Stored
// filter values go in as lower and upper bounds and come out as the two texts of a range field, or
// as the spans shown on a related-files row. File records with their fields, plus an optional
// account, become the poster's texts. The tables compare exact strings, so blanks, grouping commas
// and the `---` placeholder are part of what is fixed here.
FormInput input(const char *key, const char *group, bool currency = false) {
    FormInput in;
    in.key = QString::fromUtf8(key);
    in.parentKey = QString::fromUtf8(group);
    in.currency = currency;
    return in;
}

// First is the lower bound, second the upper. An absent bound (nullopt) and an empty string are
// different values here, and several expectations below depend on which of the two comes back.
FilterValues pair(std::optional<QString> a, std::optional<QString> b) {
    return FilterValues{std::move(a), std::move(b)};
}

TEST(SearchFormValues, LookupsByPathAndByParts) {
    SearchFormValues v;
    // The key is the group and the field key joined by a dot, so `price_1` in group `price` is
    // found under `price.price_1`.
    v.pairs[QStringLiteral("price.price_1")] = pair(QStringLiteral("1"), QStringLiteral("2"));
    // Order matters: the list is searched from the front. The two `info.room` entries differ just
    // in their value, and the last two entries are built so that a match on the joined path and a
    // match on the separate parts pick different ones.
    v.entries = {
        {QStringLiteral("info.room"), QStringLiteral("room"), std::nullopt},
        {QStringLiteral("info.room"), QStringLiteral("room"), pair(QStringLiteral("3"), std::nullopt)},
        {QStringLiteral("meter"), QStringLiteral("area"), pair(QStringLiteral("80"), QStringLiteral("120"))},
        {QStringLiteral("meter.area"), QStringLiteral("other"), pair(QStringLiteral("9"), std::nullopt)},
    };
    EXPECT_EQ(findFieldByPath(v, input("price_1", "price")), pair(QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_FALSE(findFieldByPath(v, input("price_2", "price")));
    // A field without key and group has no path to look up and must give no result.
    EXPECT_FALSE(findFieldByPath(v, FormInput{}));

    // The first match decides, even when it holds no value.
    EXPECT_FALSE(lookupFilterValue(v, QStringLiteral("room"), QStringLiteral("info")));
    // By default the first member is compared with the joined path. `meter.area` therefore finds
    // the last entry, although that entry's second member is `other`, and passes over the entry
    // whose parts are `meter` and `area`.
    EXPECT_EQ(lookupFilterValue(v, QStringLiteral("area"), QStringLiteral("meter")),
              pair(QStringLiteral("9"), std::nullopt));
    // With the flag set, group and key are compared separately, so the same arguments now reach
    // the 80 to 120 entry.
    EXPECT_EQ(lookupFilterValue(v, QStringLiteral("area"), QStringLiteral("meter"), true),
              pair(QStringLiteral("80"), QStringLiteral("120")));
    EXPECT_FALSE(lookupFilterValue(v, QStringLiteral("floor_one"), QStringLiteral("info")));
}

TEST(RangeFields, FillBothBoxes) {
    // The expected date texts come from jalaliDateText itself, so the cases check which bound is
    // converted and where it lands, not the calendar arithmetic.
    const qint64 day = 1700000000000;
    struct Case {
        const char *what;
        FormInput field;
        std::optional<FilterValues> stored;
        QString lower, upper;
    };
    // The bounds are converted independently: `soon` leaves the lower box empty while the upper
    // one still gets its date. Grouping follows the field's currency flag, so 1500000 becomes
    // 1,500,000 there, while the room bounds 2 and 5 pass through unchanged.
    const std::vector<Case> cases = {
        {"currency grouped in threes", input("price_1", "price", true),
         pair(QStringLiteral("1500000"), QStringLiteral("2500000")), QStringLiteral("1,500,000"),
         QStringLiteral("2,500,000")},
        {"date bounds as Jalali dates, empty upper", input("created", "date"),
         pair(QString::number(day), std::nullopt), jalaliDateText(day), QString()},
        {"unreadable date", input("created", "date"), pair(QStringLiteral("soon"), QString::number(day)),
         QString(), jalaliDateText(day)},
        {"plain bounds as stored", input("room", "info"), pair(QStringLiteral("2"), QStringLiteral("5")),
         QStringLiteral("2"), QStringLiteral("5")},
        {"no entry", input("room", "info"), std::nullopt, QString(), QString()},
        {"currency without an upper bound", input("price_2", "price", true),
         pair(QStringLiteral("1000"), std::nullopt), QStringLiteral("1,000"), QString()},
    };
    for (const Case &c : cases) {
        SearchFormValues v;
        if (c.stored) v.pairs[c.field.parentKey.value() + QLatin1Char('.') + c.field.key.value()] = *c.stored;
        RangeFieldState s;
        s.field = c.field;
        // The lower box starts with a leftover text, so the cases that expect an empty lower box
        // prove that filling clears it and does not merely skip it.
        s.lower->text = QStringLiteral("old");
        fillRangeFields(s, v);
        EXPECT_EQ(s.lower->text, c.lower) << c.what;
        EXPECT_EQ(s.upper->text, c.upper) << c.what;
        // Values held in `pairs` fill the boxes but do not reach the stored filter, which then
        // holds two empty strings and not two absent bounds.
        EXPECT_EQ(s.storedFilter, pair(QString(), QString())) << c.what;
    }
    // The stored filter comes from the entry list.
    SearchFormValues v;
    // Found in the entry list, the filter is taken over as it is: the missing upper bound stays
    // absent and is not turned into an empty string.
    v.entries = {{QStringLiteral("info.room"), QStringLiteral("room"), pair(QStringLiteral("1"), std::nullopt)}};
    RangeFieldState s;
    s.field = input("room", "info");
    fillRangeFields(s, v);
    EXPECT_EQ(s.storedFilter, pair(QStringLiteral("1"), std::nullopt));
}

TEST(RelatedFiles, RangeRowSpans) {
    struct Case {
        const char *key;
        QString own;
        std::optional<FilterValues> filter;
        // The flag tells plain differences (true) from percentages (false). The two numbers are
        // the distances from the file's own value down to the lower bound and up to the upper
        // bound.
        RelatedRangeSpan span;
    };
    // Keeps an absent bound (null pointer) apart from a blank one (empty string), and wraps the
    // pair because having no filter at all is a separate case.
    const auto f = [](const char *a, const char *b) {
        return std::optional(pair(a ? std::optional(QString::fromUtf8(a)) : std::nullopt,
                                  b ? std::optional(QString::fromUtf8(b)) : std::nullopt));
    };
    // Prices and areas give percentages of the own value: 750,000 to 1,333,000 around 1,000,000
    // gives 25 and 33. A blank or unreadable bound, an own value of 0 or no filter falls back to
    // 10 below and 20 above. The other keys give differences, with blank or unreadable text
    // counting as 0: floor 4 with a blank upper bound gives 0 - 4 = -4, and own value `x` with
    // bounds 1 and 6 gives -1 and 6. Without a filter they fall back to 1 and 1.
    const std::vector<Case> cases = {
        {"price_1", "1000000", f("900000", "1200000"), {false, 10, 20}},
        {"price_1", "1000000", std::nullopt, {false, 10, 20}},
        {"price_1", "1,000,000", f("750,000", "1,333,000"), {false, 25, 33}},
        {"area", "0", f("50", "90"), {false, 10, 20}},
        {"area", "120", f("", "150"), {false, 10, 25}},
        {"area", "120.5", f("60.25", "x"), {false, 50, 20}},
        {"area", "100", f("29", "101"), {false, 71, 1}},
        {"build_year", "1395", f("1390", "1400"), {true, 5, 5}},
        {"build_year", "1395", std::nullopt, {true, 1, 1}},
        {"room", "3", f("", "5"), {true, 3, 2}},
        {"floor_one", "4", f("2", ""), {true, 2, -4}},
        {"unit_one", "x", f("1", "6"), {true, -1, 6}},
        {"room", "۳", f("۲", "۴"), {true, 1, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(relatedRangeSpan(QString::fromUtf8(c.key), c.own, c.filter), c.span)
            << c.key << " " << c.own.toStdString();
}

TEST(RelatedFiles, DistrictRows) {
    // Three districts share a row and a started row counts in full: 7 needs 3 rows, 6 needs 2, and
    // 0 needs none.
    for (auto [districts, rows] : std::vector<std::pair<int, int>>{{7, 3}, {3, 1}, {0, 0}, {1, 1}, {4, 2}, {6, 2}})
        EXPECT_EQ(districtRowCount(districts), rows) << districts;
}

// The fixed autoCode is what the poster's code text is expected to show.
FileItem file(std::int64_t trade, std::int64_t property) {
    FileItem item;
    item.file.tradeType = trade;
    item.file.propertyType = property;
    item.file.autoCode = 4021;
    return item;
}

TEST(PosterTexts, FieldsOfAFileAndAccount) {
    City tehran;
    tehran.title = QStringLiteral("تهران");
    City karaj;
    karaj.title = QStringLiteral("کرج");

    User agent;
    agent.accountKind = AccountKind::user;
    agent.fullName = QStringLiteral("سارا احمدی");
    agent.businessName = QStringLiteral("املاک نگین");
    // The account has a city of its own so that the first file can show its city taking
    // precedence, and the second one the fallback to the account.
    agent.cityId.setTarget(karaj);
    PersonalInfo info;
    info.mobile1 = QStringLiteral("09120000000");
    agent.infoId.setTarget(info);

    FileItem flat = file(1, 50);
    flat.file.cityId.setTarget(tehran);
    flat.file.districts = QStringList{QStringLiteral("d1"), QStringLiteral("d2")};
    // Every title is followed by the separator, the last one too. The poster takes just the first
    // title, although the file carries two districts.
    flat.file.districtNames = QStringLiteral("ونک#,#,#,#جردن#,#,#,#");
    // The area is stored under `home` here and under `area` for the land file below; both must end
    // up in the poster's area text.
    setFileField(flat, QStringLiteral("home"), QStringLiteral("meter"), QStringLiteral("120"));
    setFileField(flat, QStringLiteral("room"), QStringLiteral("info"), QStringLiteral("2"));
    setFileField(flat, QStringLiteral("floor_one"), QStringLiteral("info"), QStringLiteral("4"));
    setFileField(flat, QStringLiteral("build_year"), QStringLiteral("info"), QStringLiteral("1395"));
    setFileField(flat, QStringLiteral("price_1"), QStringLiteral("price"), QStringLiteral("85000000"));
    setFileField(flat, QStringLiteral("price_2"), QStringLiteral("price"), QStringLiteral("10200000000"));

    // The current year is passed in, which keeps the ages fixed: 1403 - 1395 = 8.
    const PosterFieldTexts t = posterFieldTexts(flat, agent, 1403);
    EXPECT_EQ(t.city, QStringLiteral("تهران"));
    EXPECT_EQ(t.district, QStringLiteral("ونک"));
    EXPECT_EQ(t.applicantType, QStringLiteral("فروش"));
    EXPECT_EQ(t.propertyType, QStringLiteral("آپارتمان"));
    EXPECT_EQ(t.area, QStringLiteral("120  متری"));
    EXPECT_EQ(t.rooms, QStringLiteral("2  خواب "));
    // The leading, doubled and trailing blanks belong to the expected texts; trimming them in the
    // glue would fail these lines.
    EXPECT_EQ(t.floor, QStringLiteral(" طبقه  4"));
    EXPECT_EQ(t.age, QStringLiteral("8  سال ساخت "));
    EXPECT_EQ(t.firstAmount, QStringLiteral("85,000,000 متری"));
    EXPECT_EQ(t.secondAmount, QStringLiteral("10,200,000,000 کل"));
    EXPECT_EQ(t.code, QStringLiteral("کد : 4021"));
    EXPECT_EQ(t.businessName, QStringLiteral("املاک نگین"));
    EXPECT_EQ(t.fullName, QStringLiteral("سارا احمدی"));
    EXPECT_EQ(t.mobile, QStringLiteral("09120000000"));
    // The personal information holds a mobile number but no phone, so this text alone falls to the
    // placeholder.
    EXPECT_EQ(t.phone, QStringLiteral("---"));

    // Land for rent: no room, floor or age words; the account's city; no district.
    FileItem land = file(2, 53);
    setFileField(land, QStringLiteral("area"), QStringLiteral("meter"), QStringLiteral("500"));
    setFileField(land, QStringLiteral("build_year"), QStringLiteral("info"), QStringLiteral("1400"));
    const PosterFieldTexts l = posterFieldTexts(land, agent, 1403);
    EXPECT_EQ(l.city, QStringLiteral("کرج"));
    EXPECT_EQ(l.district, QStringLiteral("---"));
    EXPECT_EQ(l.area, QStringLiteral("500  متری"));
    EXPECT_EQ(l.rooms, QStringLiteral(" "));
    EXPECT_EQ(l.floor, QStringLiteral(" "));
    // The age number remains (1403 - 1400 = 3) and just its words are dropped.
    EXPECT_EQ(l.age, QStringLiteral("3 "));
    // No prices are stored, yet the labels for this trade type still appear, with the blank that
    // would follow an amount.
    EXPECT_EQ(l.firstAmount, QStringLiteral(" رهن"));
    EXPECT_EQ(l.secondAmount, QStringLiteral(" اجاره"));
}

TEST(PosterTexts, MissingValues) {
    struct Case {
        const char *what;
        std::int64_t trade, property;
        const char *buildYear;  // null: none stored
        QString age, rooms, first, second;
    };
    // The age becomes the placeholder when the build year is absent, not a number or 0; a 0 taken
    // literally would give an age of 1403. The amount labels follow the trade type, where 16 reads
    // like 1, and the room words follow the property type, where 61 has none but still keeps the
    // age words.
    const std::vector<Case> cases = {
        {"no build year", 1, 50, nullptr, QStringLiteral("---"), QStringLiteral("  خواب "),
         QStringLiteral(" متری"), QStringLiteral(" کل")},
        {"build year not a number", 3, 54, "قدیمی", QStringLiteral("---"), QStringLiteral("  اتاق "),
         QStringLiteral(" بلاعوض"), QStringLiteral(" مبلغ")},
        {"build year 0", 7, 59, "0", QStringLiteral("---"), QStringLiteral("  خواب "), QStringLiteral(" "),
         QStringLiteral(" مبلغ")},
        {"a later archived code", 16, 61, "1400", QStringLiteral("3  سال ساخت "), QStringLiteral(" "),
         QStringLiteral(" متری"), QStringLiteral(" کل")},
    };
    // Stands for the texts already on the poster; the contact texts differ from the placeholder so
    // that keeping them can be told from resetting them.
    PosterFieldTexts previous;
    previous.mobile = QStringLiteral("0911");
    previous.phone = QStringLiteral("021");
    for (const Case &c : cases) {
        FileItem item = file(c.trade, c.property);
        if (c.buildYear)
            setFileField(item, QStringLiteral("build_year"), QStringLiteral("info"), QString::fromUtf8(c.buildYear));
        const PosterFieldTexts t = posterFieldTexts(item, std::nullopt, 1403, previous);
        EXPECT_EQ(t.age, c.age) << c.what;
        EXPECT_EQ(t.rooms, c.rooms) << c.what;
        EXPECT_EQ(t.firstAmount, c.first) << c.what;
        EXPECT_EQ(t.secondAmount, c.second) << c.what;
        EXPECT_EQ(t.city, QStringLiteral("---")) << c.what;
        EXPECT_EQ(t.businessName, QStringLiteral("---")) << c.what;
        EXPECT_EQ(t.fullName, QStringLiteral("---")) << c.what;
        // Without personal information the earlier texts stay.
        EXPECT_EQ(t.mobile, QStringLiteral("0911")) << c.what;
        EXPECT_EQ(t.phone, QStringLiteral("021")) << c.what;
    }
    // With no earlier texts passed in, there is nothing to keep and the placeholder appears.
    EXPECT_EQ(posterFieldTexts(file(1, 50), std::nullopt, 1403).mobile, QStringLiteral("---"));
}

}  // namespace
