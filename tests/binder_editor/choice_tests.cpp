// What a binder can filter by, over the real form structure: the trade and property types, the
// "انتخاب فیلتر" list per trade, the entries the pickers and dialogs make, the range submit
// rule, the range fields' typing filter and the details step's rows.

#include "common/jalali.h"
#include "data/sync/file_record/file_values.h"
#include "editor_fixture.h"
#include "features/kelvaro_create/binder_filter_choices.h"

namespace kelvaro::kelvaro_create {
// GoogleTest finds this overload through the namespace of its argument, so it has to sit beside
// BinderFilterChoiceEntry and not among the tests. It makes a failed list comparison show label
// and id, such as "تاریخ → card#-5".
void PrintTo(const BinderFilterChoiceEntry &e, std::ostream *os) {
    *os << e.label.toStdString() << " → " << e.id.toStdString();
}
}  // namespace kelvaro::kelvaro_create

namespace kelvaro::test {
namespace {

using Choices = std::vector<BinderFilterChoiceEntry>;

// Works on the form structure that EditorTest::SetUp imports, so the ids and titles expected below
// are those of that stored fixture; changing the fixture's cards changes what these tests must
// expect.
class ChoiceTest : public EditorTest {
protected:
    const FormRepository &forms() { return local.entityBox<FormRepository>(); }
    // "card#" and the id of each further stored card of the kinds.
    Choices cardsAfterFirst(std::int64_t trade, std::int64_t property) {
        // The loop starts at 1 to leave out the first stored card. With no card or a single one it
        // does not run and the list stays empty, which the kinds 1/69, 7/69 and 0/0 below depend
        // on.
        Choices out;
        const auto cards = loadFormCards(forms(), trade, property);
        for (std::size_t i = 1; i < cards.size(); ++i)
            out.push_back({cards[i].title.value_or(""), "card#" + QString::number(cards[i].id)});
        return out;
    }
    // The first list is taken by value, so appending does not alter the caller's list and the
    // shared head can be reused for every case.
    static Choices join(Choices a, const Choices &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(ChoiceTest, TradeAndPropertyTypesFromTheStoredOptions) {
    QStringList trades;
    for (const auto &t : loadTradeTypes(forms())) trades << QString::number(*t.key) + " " + *t.title;
    EXPECT_EQ(trades, QStringList({"1 فروش", "2 اجاره", "3 مشارکت", "4 پیش فروش", "5 متقاضی خرید",
                                   "6 متقاضی اجاره", "7 متقاضی مشارکت", "8 متقاضی پیش خرید"}));
    // Trade 10 is not among the eight listed above, yet it must offer the same 19 property types.
    // The size is asserted first because front() and back() are undefined on an empty list; keys
    // 50 to 68 without a gap make exactly 19.
    for (std::int64_t trade : {1, 4, 5, 8, 10}) {
        const auto types = binderPropertyTypes(forms(), trade);
        ASSERT_EQ(types.size(), 19u) << trade;
        EXPECT_EQ(types.front().key, 50);
        EXPECT_EQ(types.front().title, "آپارتمان");
        EXPECT_EQ(types.back().key, 68);
    }
    // No trade chosen yet: no stored card, no option.
    EXPECT_TRUE(binderPropertyTypes(forms(), 0).empty());
}

TEST_F(ChoiceTest, TheChoiceListByTradeAndProperty) {
    // The head and the tail surround every case, even 0/0, so these four-entry ends must appear
    // without any stored card: one entry before and two after the part that varies.
    const Choices head{{"تاریخ", "card#-5"}};
    const Choices tail{{"برچسب", "card#-3"}, {"کاربر بنگاه من", "card#-4"}};
    struct Case {
        std::int64_t trade, property;
        Choices inputs;
    };
    // Each case lists just its input entries (and the two extra request cards); the rest is added
    // in the loop. For 1/50 the whole list is 1 head entry, 6 inputs, 4 stored cards and 2 tail
    // entries, 13 in all.
    const std::vector<Case> cases{
        {1,
         50,
         {{"محله", "card#-1"},
          {"متراژ", "input#23"},
          {"سال ساخت", "input#10"},
          {"تعداد خواب", "input#11"},
          {"قیمت متری", "input#13"},
          {"قیمت کل", "input#14"}}},
        // Rent prices by their rent titles.
        {2,
         50,
         {{"محله", "card#-1"}, {"متراژ", "input#23"}, {"مبلغ رهن", "input#13"}, {"مبلغ اجاره", "input#14"}}},
        {3, 53, {{"محله", "card#-1"}, {"متراژ", "input#9"}}},
        // Requests: the request titles, then "شهر" and "محله" although a district input is offered.
        {5,
         50,
         {{"محله", "card#-1"},
          {"حداقل متراژ", "input#23"},
          {"تعداد خواب", "input#11"},
          {"حداکثر بودجه", "input#14"},
          {"شهر", "card#-2"},
          {"محله", "card#-1"}}},
        // Kinds without stored cards (a code no chip offers): only the fixed kinds (and the
        // requests' two).
        {1, 69, {}},
        {7, 69, {{"شهر", "card#-2"}, {"محله", "card#-1"}}},
        {0, 0, {}},
    };
    for (const Case &c : cases) {
        // Vectors compare in order, so this pins the sequence as well as the content. The middle
        // part is read from the same store as the list under test, which is why the titles for
        // 1/50 are also written out by hand below.
        const Choices want = join(join(join(head, c.inputs), cardsAfterFirst(c.trade, c.property)), tail);
        EXPECT_EQ(binderFilterChoices(forms(), c.trade, c.property), want) << c.trade << "/" << c.property;
    }
    // The sale of apartments has its four titled cards after the inputs.
    QStringList titles;
    for (const auto &e : cardsAfterFirst(1, 50)) titles << e.label;
    EXPECT_EQ(titles, QStringList({"وضعیت", "امکانات", "طبقه", "جهت"}));
}

TEST_F(ChoiceTest, EntriesOfTheDialogsAndPickers) {
    // Choice ids as the dispatch reads them.
    EXPECT_EQ(parseBinderFilterChoice("input#13")->kind, "input");
    // The number must be read with its sign, since the fixed cards have negative ids. A part after
    // "#" that is no number, or a text without "#", gives no choice at all.
    EXPECT_EQ(parseBinderFilterChoice("card#-5")->number, -5);
    EXPECT_FALSE(parseBinderFilterChoice("card#x"));
    EXPECT_FALSE(parseBinderFilterChoice("card"));

    EXPECT_EQ(getFormInputById(forms(), 13)->key, "price_1");
    EXPECT_FALSE(getFormInputById(forms(), 999));
    EXPECT_FALSE(getFormCardById(forms(), 999999));

    struct Range {
        std::int64_t inputId;
        std::optional<std::int64_t> trade;
        QString lower, upper, title;
    };
    // The title depends on the trade: input 13 is worded differently for 2 and 6, and input 14
    // without a trade reads as it does for trade 1. Prices are shortened, so 1500000 and 2000000
    // become 1.5 and 2 with one scale word at the end, while areas and years stay as given. The
    // values themselves must remain the raw bounds.
    for (const Range &r : std::vector<Range>{
             {13, 2, "500000000", "1000000000", "مبلغ رهن 500 تا 1 میلیارد"},
             {13, 6, "500000000", "1000000000", "سقف مبلغ رهن 500 تا 1 میلیارد"},
             {14, 1, "1500000", "2000000", "قیمت کل 1.5 تا 2 میلیون"},
             {14, std::nullopt, "1500000", "2000000", "قیمت کل 1.5 تا 2 میلیون"},
             {9, 5, "60", "120.5", "حداقل متراژ 60 تا 120.5"},
             {10, 1, "1390", "1400", "سال ساخت 1390 تا 1400"},
         }) {
        const FilterItem f =
            rangeEntry(local, *getFormInputById(forms(), r.inputId), r.lower, r.upper, r.trade);
        EXPECT_EQ(f.title, r.title) << r.inputId;
        EXPECT_EQ(f.value.value1, r.lower);
        EXPECT_EQ(f.value.value2, r.upper);
        EXPECT_FALSE(f.isDefault.has_value());
    }
    // The filter key is not the bare input key: price_1 gets the prefix "price." here.
    EXPECT_EQ(rangeEntry(local, *getFormInputById(forms(), 13), "1", "2", 1).key, "price.price_1");

    const qint64 from = JalaliDate(1402, 1, 5).localMidnightMillis();
    // The upper bound is inclusive: midnight of 1402/02/01 less one millisecond still falls on
    // 1402/01/31, and that is the day the title must show.
    const qint64 to = JalaliDate(1402, 2, 1).localMidnightMillis() - 1;
    const FilterItem date = dateEntry(from, to);
    EXPECT_EQ(date.key, "date");
    EXPECT_EQ(date.title, "تاریخ 1402/01/05 تا 1402/01/31");
    EXPECT_EQ(date.value.value1, QString::number(from));

    const FilterItem district = referenceEntry("district_ref", "d1", "ونک");
    // Comparing the optional with false passes just when a value is present, so an unset mark, as
    // the range entries have, would fail here.
    EXPECT_EQ(district.isDefault, false);
    EXPECT_FALSE(district.value.value2.has_value());

    const auto cards = loadFormCards(forms(), 1, 50);
    // The card is found by its title, so the test does not depend on its place in the list; the
    // iterator is checked against end() before it is dereferenced.
    const auto card =
        std::find_if(cards.begin(), cards.end(), [](const FormCard &c) { return c.title == "وضعیت"; });
    ASSERT_NE(card, cards.end());
    // The key comes from the card, while the option id becomes value_1 and the option label
    // becomes the title.
    const auto option = cardEntry(*card, "701", "مستاجر دارد");
    ASSERT_TRUE(option);
    EXPECT_EQ(option->key, "condition");
    EXPECT_EQ(option->value.value1, "701");
    EXPECT_EQ(option->title, "مستاجر دارد");
    // No option chosen, or a card with no options (the floor's stepper): no entry.
    EXPECT_FALSE(cardEntry(*card, "", ""));
    const auto floor =
        std::find_if(cards.begin(), cards.end(), [](const FormCard &c) { return c.title == "طبقه"; });
    ASSERT_NE(floor, cards.end());
    EXPECT_FALSE(cardEntry(*floor, "1", "x"));
}

TEST(RangeSubmit, NumberYearAndDateRules) {
    struct Case {
        RangeMode mode;
        QString lower, upper;
        std::optional<RangeValues> want;
    };
    // The expected bounds are computed from local midnights instead of being written as numbers,
    // so the test holds in any time zone. 1402/12/29 closes its year, hence its last millisecond
    // is taken from 1403/01/01.
    const qint64 day = JalaliDate(1402, 1, 5).localMidnightMillis();
    const qint64 dayEnd = JalaliDate(1402, 1, 6).localMidnightMillis() - 1;
    const qint64 later = JalaliDate(1402, 12, 29).localMidnightMillis();
    const qint64 lastDayEnd = JalaliDate(1403, 1, 1).localMidnightMillis() - 1;
    // An empty result means the range is refused. In number mode commas are dropped, "2.50"
    // becomes "2.5", and empty or unreadable text counts as 0: "" to 150 passes as 0 to 150, but 5
    // to "" is refused because 5 is above 0. Equal bounds are accepted. The upper bound "۲٠" mixes
    // a Persian and an Arabic digit, and both must be read. Date mode is stricter: an empty bound
    // or month 13 refuses the range.
    const std::vector<Case> cases{
        {RangeMode::number, "", "", RangeValues{"0", "0"}},
        {RangeMode::number, "1,500", "2,000", RangeValues{"1500", "2000"}},
        {RangeMode::number, "3000", "2000", std::nullopt},
        {RangeMode::number, "2000", "2000", RangeValues{"2000", "2000"}},
        {RangeMode::number, "2.50", "3", RangeValues{"2.5", "3"}},
        {RangeMode::number, "", "150", RangeValues{"0", "150"}},
        {RangeMode::number, "5", "", std::nullopt},
        {RangeMode::number, "abc", "5", RangeValues{"0", "5"}},
        {RangeMode::number, "۱۰", "۲٠", RangeValues{"10", "20"}},
        {RangeMode::year, "", "", RangeValues{"0", "0"}},
        {RangeMode::year, "1390", "1400", RangeValues{"1390", "1400"}},
        {RangeMode::year, "1400", "1390", std::nullopt},
        {RangeMode::year, "1400", "1400", RangeValues{"1400", "1400"}},
        // One day as both bounds: its first and its last millisecond.
        {RangeMode::date, "1402/01/05", "1402/01/05",
         RangeValues{QString::number(day), QString::number(dayEnd)}},
        {RangeMode::date, "1402/01/05", "1402/12/29",
         RangeValues{QString::number(day), QString::number(later + (lastDayEnd - later))}},
        {RangeMode::date, "", "1402/01/05", std::nullopt},
        {RangeMode::date, "1402/01/05", "", std::nullopt},
        {RangeMode::date, "1402/02/01", "1402/01/31", std::nullopt},
        {RangeMode::date, "1402/13/01", "1402/13/02", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rangeFilterSubmit(c.mode, c.lower, c.upper), c.want)
            << int(c.mode) << " " << c.lower.toStdString() << " " << c.upper.toStdString();
    }
    EXPECT_EQ(kBadRangeText, QString::fromUtf8("لطفا مقادیر  کوچکتر و بزرگتر را صحیح وارد نمایید."));
}

TEST(RangeFieldTyping, OnlyDigitsAndCommasAndGroupingWhereAsked) {
    struct Case {
        bool grouping;
        QString before, typed, kept;
    };
    // A letter, a minus or a dot leaves the text as it was before. Without grouping a typed comma
    // stays where it is; with grouping the commas are set anew from the digits, so "1,2345" is
    // read as 12345 and becomes "12,345". Persian digits come out as Latin ones in both modes.
    for (const Case &c : std::vector<Case>{
             {false, "12", "12a", "12"},
             {false, "12", "12-", "12"},
             {false, "12", "12.", "12"},
             {false, "", "۱۲", "12"},
             {false, "1", "1,2", "1,2"},
             {false, "123", "1234", "1234"},
             {true, "123", "1234", "1,234"},
             {true, "1,234", "1,2345", "12,345"},
             {true, "1,234", "1,234x", "1,234"},
             {true, "", "۵۰۰۰", "5,000"},
         }) {
        // The typed value has its own length as both positions, as when typing at the end of the
        // field. The resulting text is compared, not the resulting positions.
        const EditingValue out =
            rangeFieldFormat(c.grouping, EditingValue{c.before, -1, -1, -1, -1},
                             EditingValue{c.typed, int(c.typed.size()), int(c.typed.size()), -1, -1});
        EXPECT_EQ(out.text, c.kept) << c.typed.toStdString();
    }
}

TEST(EditorRows, CountAndTheChoiceButton) {
    struct Case {
        int n;
        bool allowed;
        int rows;
        bool choice;
    };
    // With filters allowed, two entries make three rows, the third being the choice button. The
    // count stops at 8: six entries still have the button, while seven fill the same 8 rows
    // without it.
    for (const Case &c : std::vector<Case>{{1, false, 1, false},
                                           {2, false, 2, false},
                                           {2, true, 3, true},
                                           {3, true, 5, true},
                                           {6, true, 8, true},
                                           {7, true, 8, false},
                                           {8, true, 8, false}}) {
        EXPECT_EQ(binderEditorRowCount(c.n, c.allowed), c.rows) << c.n;
        // The same n is passed twice, so the question is whether the row straight after the n
        // entries, counted from zero, is the button.
        EXPECT_EQ(binderEditorChoiceRow(c.n, c.n, c.allowed), c.choice) << c.n;
    }
}

}  // namespace
}  // namespace kelvaro::test
