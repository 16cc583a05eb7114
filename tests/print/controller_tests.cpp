// The print screen's state holder over a real store: loading, the field choice, the sheet texts
// of the feature cards and the settings.

#include "print_fixture.h"

namespace kelvaro::test {
namespace {

// Builds a form input whose request title is the plain title with a prefix, so an expected text
// such as "حداقل متراژ 120" shows which of the two titles was printed. With currency set the value
// is printed with grouped digits: 3000000 becomes "3,000,000".
std::shared_ptr<FormInput> input(const QString &key, const QString &group, const QString &title,
                                 bool currency = false) {
    auto i = std::make_shared<FormInput>();
    i->key = key;
    i->parentKey = group;
    i->title = title;
    i->requestTitle = QStringLiteral("حداقل ") + title;
    i->currency = currency;
    return i;
}

// The request title is the plain title with a suffix, so the two wordings can be told apart in the
// expected lists. Attached toggles and inputs start empty and are added by the test that needs
// them.
std::shared_ptr<FormToggle> toggle(std::int64_t key, const QString &group, const QString &title) {
    auto t = std::make_shared<FormToggle>();
    t->key = key;
    t->parentKey = group;
    t->title = title;
    t->requestTitle = title + QStringLiteral(" باشد");
    return t;
}

TEST_F(PrintTest, LoadingChoosesTheFirstCardsFieldsAndKeepsCardsWithTexts) {
    storedFile(QStringLiteral("f-1"));
    auto c = loaded(QStringLiteral("f-1"));
    const FilePrintState &s = c->state();
    EXPECT_EQ(s.status, PrintStatus::normal);
    // Asserted rather than expected, because the next line reads through account.
    ASSERT_TRUE(s.file && s.account);
    EXPECT_EQ(s.account->account.serverId, QStringLiteral("u-owner"));
    // Code, customer, guard and district groups, the city and the address are left out.
    EXPECT_EQ(keysOf(s.fields),
              (QStringList{"home", "build_year", "room", "floor_space", "price_1", "price_2", "loan"}));
    EXPECT_EQ(s.fieldCount, 7);
    EXPECT_EQ(s.rowCount, 2);
    EXPECT_TRUE(s.showDescription && s.showOwner && s.showAmounts && s.showAddress && s.showContact);
    // The floor card has only a stepper and no texts; the first card's toggles never print.
    ASSERT_EQ(s.cards.size(), 3u);
    EXPECT_EQ(s.cards[0].title, QStringLiteral("وضعیت"));
    EXPECT_EQ(s.cards[0].sheetTexts, (QStringList{"بازسازی شده", "بازسازی کامل"}));
    EXPECT_EQ(s.cards[1].sheetTexts, (QStringList{"آسانسور", "پارکینگ"}));
    EXPECT_EQ(s.cards[2].sheetTexts, (QStringList{"شمالی"}));
}

TEST_F(PrintTest, AFileTheStoreDoesNotHoldEmitsNothingAndWritesNothing) {
    storedFile(QStringLiteral("f-1"));
    const auto before = box<File>().count();
    // Starts at -1, a value no count can have, so the 0 expected below also proves that loaded()
    // filled it in.
    int emitted = -1;
    auto c = loaded(QStringLiteral("f-missing"), &emitted);
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(c->state().status, PrintStatus::open);
    EXPECT_EQ(box<File>().count(), before);
}

TEST_F(PrintTest, AnArchivedRequestTakesTheCardsOfItsLiveCodeAndRequestLabels) {
    storedFile(QStringLiteral("f-13"), 13);
    auto c = loaded(QStringLiteral("f-13"));
    const FilePrintState &s = c->state();
    ASSERT_EQ(s.status, PrintStatus::normal);
    EXPECT_EQ(keysOf(s.fields), (QStringList{"home", "room", "price_2"}));
    EXPECT_EQ(s.rowCount, 1);
    ASSERT_EQ(s.cards.size(), 2u);
    EXPECT_EQ(s.cards[0].sheetTexts, (QStringList{"آسانسور", "پارکینگ"}));
    // The same text prints as plain "شمالی" for f-1 in the first test; here the suffix shows that
    // the request title was taken.
    EXPECT_EQ(s.cards[1].sheetTexts, (QStringList{"شمالی باشد"}));
}

TEST_F(PrintTest, AFileWithoutFormCardsStillLoadsWithNoFields) {
    // The form has cards for every type its chips offer; a file stored without a type has none.
    storedFile(QStringLiteral("f-x"), 4, 0);
    auto c = loaded(QStringLiteral("f-x"));
    EXPECT_EQ(c->state().status, PrintStatus::normal);
    EXPECT_TRUE(c->state().fields.empty());
    EXPECT_TRUE(c->state().cards.empty());
    EXPECT_EQ(c->state().rowCount, 0);
}

TEST_F(PrintTest, OnlyShowAmountsReloadsTheFields) {
    storedFile(QStringLiteral("f-1"));
    auto c = loaded(QStringLiteral("f-1"));
    // The third value is show amounts. Turning it off drops price_1, price_2 and loan, so 7 fields
    // become 4 and 2 rows become 1.
    c->add(ApplyPrintSettings{true, true, false, true, true});
    EXPECT_EQ(keysOf(c->state().fields), (QStringList{"home", "build_year", "room", "floor_space"}));
    EXPECT_EQ(c->state().fieldCount, 4);
    EXPECT_EQ(c->state().rowCount, 1);
    EXPECT_FALSE(c->state().showAmounts);
    c->add(ApplyPrintSettings{true, true, true, true, true});
    EXPECT_EQ(c->state().fieldCount, 7);
    EXPECT_EQ(c->state().rowCount, 2);

    // With the form gone from the store, only a change of show amounts reads it again.
    const auto cards = c->state().cards;
    // Emptying the stored form makes a second read visible: fields that are still 7 afterwards
    // were kept, and fields that fall to 0 were read again. The cards survive both settings
    // changes below, so a reload of the fields leaves them as they were loaded.
    importFormCards(repo<FormRepository>(), Json::array());
    c->add(ApplyPrintSettings{false, false, true, false, false});
    const FilePrintState &s = c->state();
    EXPECT_EQ(s.fieldCount, 7);
    EXPECT_FALSE(s.showDescription || s.showOwner || s.showAddress || s.showContact);
    EXPECT_EQ(s.cards.size(), cards.size());
    // Show amounts goes from true to false here, which triggers the read that now finds no form.
    c->add(ApplyPrintSettings{false, false, false, false, false});
    EXPECT_EQ(c->state().fieldCount, 0);
    EXPECT_EQ(c->state().rowCount, 0);
    EXPECT_EQ(c->state().cards.size(), cards.size());
}

TEST_F(PrintTest, RowCountOverFieldCounts) {
    // Indexed by field count. The values equal (n + 1) / 4 in whole numbers: 2 fields give 0 rows,
    // 3 to 6 give 1, 7 to 10 give 2 and 11 gives 3.
    const int expected[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3};
    for (int n = 0; n < 12; ++n) EXPECT_EQ(printRowCount(n), expected[n]) << n;
}

TEST_F(PrintTest, SheetTextsOfToggleGroupsAndAttachedInputs) {
    // A copy to edit. The changes below are not written to the store; sheetTextsOf gets them
    // through the FileItem made from f.
    File f = storedFile(QStringLiteral("f-1"));
    f.loan = 3000000;
    // The card below asks for both sizes; only the first is set.
    f.area = f.home;
    // The 120 has moved from home to area, so the area input prints it while the attached home
    // input finds no value and prints nothing.
    f.home = std::nullopt;
    const FileItem item{f};
    FormCard card;
    card.title = QStringLiteral("وضعیت");
    auto renovated = toggle(12, QStringLiteral("condition"), QStringLiteral("بازسازی شده"));
    // Toggle 13 is printed and 14 is not, so a printed parent does not bring all of its attached
    // toggles along.
    renovated->attachedToggles.addAll(
        {toggle(13, QStringLiteral("condition"), QStringLiteral("بازسازی کامل")),
         toggle(14, QStringLiteral("condition"), QStringLiteral("نیمه"))});
    // One input for each outcome: area prints, price_1 is dropped as a price key, rent is dropped
    // for its tenant group, loan prints although its group is "price", and home has no value.
    renovated->attachedInputs.addAll(
        {input(QStringLiteral("area"), QStringLiteral("meter"), QStringLiteral("متراژ")),
         input(QStringLiteral("price_1"), QStringLiteral("price"), QStringLiteral("متری"), true),
         input(QStringLiteral("rent"), QStringLiteral("tenant"), QStringLiteral("اجاره")),
         input(QStringLiteral("loan"), QStringLiteral("price"), QStringLiteral("وام"), true),
         input(QStringLiteral("home"), QStringLiteral("meter"), QStringLiteral("بنا"))});
    // This toggle's own title is missing from the result, yet its attached input still prints
    // "خواب 2": attached inputs do not depend on the toggle above them being chosen.
    auto unchosen = toggle(702, QStringLiteral("condition"), QStringLiteral("تخلیه"));
    unchosen->attachedInputs.add(
        input(QStringLiteral("room"), QStringLiteral("info"), QStringLiteral("خواب")));
    // The result follows this order. Within one toggle come its own title, then its attached
    // toggles, then its attached inputs, which is why "ونک" stands between the loan and the room
    // texts.
    card.toggles.addAll({toggle(5, QStringLiteral("hashtag"), QStringLiteral("فوری")), renovated,
                         toggle(9, QStringLiteral("district"), QStringLiteral("ونک")), unchosen});
    // The tenant and every price key stay out; a value that is no whole number above 0 too.
    EXPECT_EQ(sheetTextsOf(card, item), (QStringList{"فوری", "بازسازی شده", "بازسازی کامل", "متراژ 120",
                                                     "وام 3,000,000", "ونک", "خواب 2"}));

    // The trade type alone switches the wording: toggles gain the suffix and inputs the prefix,
    // while the choice, order and numbers stay the same. A new FileItem is made so that it carries
    // the changed type.
    f.tradeType = 5;
    EXPECT_EQ(sheetTextsOf(card, FileItem{f}),
              (QStringList{"فوری باشد", "بازسازی شده باشد", "بازسازی کامل باشد", "حداقل متراژ 120",
                           "حداقل وام 3,000,000", "ونک باشد", "حداقل خواب 2"}));
}

}  // namespace
}  // namespace kelvaro::test
