// The sheet's layout as values: field rows, feature blocks, the blocks and boxes the settings
// keep, and the header.

#include "common/jalali.h"
#include "features/print/property_file_sheet.h"
#include "print_fixture.h"

namespace kelvaro::test {
namespace {

// Checks the print sheet as plain values, without drawing it. The row and block tests build a
// FilePrintState by hand and pass it to one layout step, while the fixture tests store a file,
// load it through the holder and lay out the whole sheet. In the hand-built state fieldCount and
// rowCount must agree with the fields, which is why the row count comes from printRowCount. Each
// field has a different title and requestTitle, f1 and r1 for the first, so a test can tell which
// one the layout picked.
FilePrintState stateWithFields(int n, std::int64_t trade = 1) {
    FilePrintState s;
    s.status = PrintStatus::normal;
    File f;
    f.tradeType = trade;
    f.propertyType = 50;
    s.file = FileItem{f};
    for (int i = 1; i <= n; ++i) {
        FormInput in;
        in.key = QStringLiteral("k%1").arg(i);
        in.parentKey = QStringLiteral("info");
        in.title = QStringLiteral("f%1").arg(i);
        in.requestTitle = QStringLiteral("r%1").arg(i);
        s.fields.push_back(in);
    }
    s.fieldCount = n;
    s.rowCount = printRowCount(n);
    return s;
}

// Turns rows into one comparable line: "|" stands between cells and " / " between rows. A trailing
// "|" therefore means a last cell with an empty label.
QString rowsText(const std::vector<SheetFieldRow> &rows) {
    QStringList out;
    for (const auto &r : rows) {
        QStringList labels;
        for (const auto &c : r.cells) labels << c.label;
        out << labels.join(QLatin1Char('|'));
    }
    return out.join(QStringLiteral(" / "));
}

TEST(PrintSheetRows, FieldsSplitOverTheRowsForZeroToNineFields) {
    const QString first = QStringLiteral("نوع معامله|نوع ملک");
    // The index is the number of fields. Zero fields give no row at all, not even the trade and
    // property cells. Otherwise the first row holds those two cells and up to two fields, and the
    // rest fill later rows. Three fields leave f3 alone, so a blank cell pads its row; six put f3
    // to f6 in one row of four; seven split the rest into three and two.
    const QString expected[] = {
        QString(),
        first + "|f1",
        first + "|f1|f2",
        first + "|f1|f2 / f3|",
        first + "|f1|f2 / f3|f4",
        first + "|f1|f2 / f3|f4|f5",
        first + "|f1|f2 / f3|f4|f5|f6",
        first + "|f1|f2 / f3|f4|f5 / f6|f7",
        first + "|f1|f2 / f3|f4|f5|f6 / f7|f8",
        first + "|f1|f2 / f3|f4|f5|f6 / f7|f8|f9",
    };
    for (int n = 0; n <= 9; ++n) EXPECT_EQ(rowsText(sheetFieldRows(stateWithFields(n))), expected[n]) << n;
}

TEST(PrintSheetRows, TheFirstRowNamesTheLiveTradeAndTheRequestLabels) {
    const auto offer = sheetFieldRows(stateWithFields(1, 1));
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0].cells[0].value, QStringLiteral("فروش"));
    EXPECT_EQ(offer[0].cells[1].value, QStringLiteral("آپارتمان"));
    EXPECT_EQ(offer[0].cells[2].label, QStringLiteral("f1"));
    // Trade type 13 is printed under a request's name, and its field cells take requestTitle
    // instead of title.
    const auto archived = sheetFieldRows(stateWithFields(1, 13));
    EXPECT_EQ(archived[0].cells[0].value, QStringLiteral("متقاضی خرید"));
    EXPECT_EQ(archived[0].cells[2].label, QStringLiteral("r1"));
}

TEST(PrintSheetRows, ValuesOfCurrencyInputsAreGrouped) {
    // No fields are needed here, since sheetFieldValue is given the file and the input directly.
    FilePrintState s = stateWithFields(0);
    // This price does not fit in 32 bits, so the check also covers the width of the number on its
    // way to text.
    s.file->file.price2 = 18500000000;
    s.file->file.area = 120.5;
    FormInput price;
    price.key = QStringLiteral("price_2");
    price.parentKey = QStringLiteral("price");
    // The currency flag brings the thousands separators; the area input below lacks it and keeps
    // its plain decimal form.
    price.currency = true;
    FormInput area;
    area.key = QStringLiteral("area");
    area.parentKey = QStringLiteral("meter");
    EXPECT_EQ(sheetFieldValue(*s.file, price), QStringLiteral("18,500,000,000"));
    EXPECT_EQ(sheetFieldValue(*s.file, area), QStringLiteral("120.5"));
}

TEST(PrintSheetBlocks, RunsOfFiveWithTheTitleInOneRun) {
    FilePrintState s = stateWithFields(0);
    // Each text is its own number counted from 1, so the texts of a run show where the card was
    // cut.
    auto card = [](const QString &title, int n) {
        FormCard c;
        c.title = title;
        for (int i = 1; i <= n; ++i) c.sheetTexts << QString::number(i);
        return c;
    };
    s.cards = {card("a", 5), card("b", 6), card("c", 23)};
    const auto blocks = sheetFeatureBlocks(s);
    // Five texts make one run, six make two (5 and 1), and 23 make five (5, 5, 5, 5 and 3).
    ASSERT_EQ(blocks.size(), 1u + 2u + 5u);
    struct Expect {
        QString title;
        int texts;
        bool shown, continuation, last;
    };
    // The title is shown in one run of each card: the first of one or two runs, the second of
    // five. A run can therefore show the title and be a continuation too, as the fifth entry does.
    // The last flag is set on every run of the final card, not just on its closing run.
    const Expect expected[] = {{"a", 5, true, false, false}, {"b", 5, true, false, false},
                               {"b", 1, false, true, false}, {"c", 5, false, false, true},
                               {"c", 5, true, true, true},   {"c", 5, false, true, true},
                               {"c", 5, false, true, true},  {"c", 3, false, true, true}};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].title, expected[i].title) << i;
        EXPECT_EQ(int(blocks[i].texts.size()), expected[i].texts) << i;
        EXPECT_EQ(blocks[i].titleShown, expected[i].shown) << i;
        EXPECT_EQ(blocks[i].continuation, expected[i].continuation) << i;
        EXPECT_EQ(blocks[i].lastCard, expected[i].last) << i;
        EXPECT_EQ(blocks[i].height, 17) << i;
    }
    EXPECT_EQ(blocks[2].texts, QStringList{"6"});
    EXPECT_EQ(blocks[7].texts, (QStringList{"21", "22", "23"}));
}

TEST_F(PrintTest, TheHeaderShowsTheCodesAndTheRegistrationDay) {
    storedFile(QStringLiteral("f-1"));
    auto c = loaded(QStringLiteral("f-1"));
    const PropertyFileSheet sheet = layoutPropertyFileSheet(c->state());
    // The stored date is in milliseconds.
    EXPECT_EQ(sheet.header, (QStringList{"شناسه فایل: A-12", "کد فایل: 1201",
                                         QStringLiteral("تاریخ ثبت: ") + jalaliDateText(1767000001000)}));
    // The expected text above is itself made by jalaliDateText, so it would follow an error in
    // that function; the fixed year 1404 does not.
    EXPECT_TRUE(sheet.header[2].startsWith(QStringLiteral("تاریخ ثبت: 1404/")));
}

TEST_F(PrintTest, WithEverySettingOffOnlyTheHeaderRowsAndFeatureBlocksStay) {
    storedFile(QStringLiteral("f-1"));
    auto c = loaded(QStringLiteral("f-1"));
    c->add(ApplyPrintSettings{false, false, false, false, false});
    const PropertyFileSheet sheet = layoutPropertyFileSheet(c->state());
    EXPECT_EQ(sheet.header.size(), 3);
    EXPECT_EQ(sheet.rows.size(), 2u);
    // One block for each group storedFile ticks: condition, facilities and direction.
    EXPECT_EQ(sheet.blocks.size(), 3u);
    for (const auto &b : sheet.blocks) EXPECT_NE(b.title, QStringLiteral("توضیحات"));
    EXPECT_FALSE(sheet.owner);
    EXPECT_FALSE(sheet.agent);
    EXPECT_FALSE(sheet.agencyAddress);
}

TEST_F(PrintTest, DescriptionAddressAndAgentBoxesFollowTheirSettings) {
    File f = storedFile(QStringLiteral("f-1"));
    User agentUser = account(QStringLiteral("u-ag"), AccountKind::agent, owner.id, AgencyUserType::agent);
    agentUser.fullName = QStringLiteral("رضا کریمی");
    PersonalInfo agentInfo;
    agentInfo.mobile1 = QStringLiteral("09121111111");
    // The info record is put first because its id is needed for the link from the account; the
    // owner's info below follows the same order.
    box<PersonalInfo>().put(agentInfo);
    agentUser.infoId.setTargetId(agentInfo.id);
    box<User>().put(agentUser);
    PersonalInfo ownerInfo;
    ownerInfo.address = QStringLiteral("تهران، میدان ونک");
    box<PersonalInfo>().put(ownerInfo);
    owner.businessName = QStringLiteral("املاک نمونه");
    owner.infoId.setTargetId(ownerInfo.id);
    box<User>().put(owner);
    f.agentId.setTargetId(agentUser.id);
    box<File>().put(f);

    auto c = loaded(QStringLiteral("f-1"));
    const PropertyFileSheet sheet = layoutPropertyFileSheet(c->state());
    // The three feature blocks come first, then the description and the address, so the indexes 3
    // and 4 below depend on what storedFile ticks.
    ASSERT_EQ(sheet.blocks.size(), 5u);
    EXPECT_EQ(sheet.blocks[3].title, QStringLiteral("توضیحات"));
    EXPECT_EQ(sheet.blocks[3].texts, QStringList{"نورگیر و دنج"});
    EXPECT_EQ(sheet.blocks[3].height, 25);
    EXPECT_EQ(sheet.blocks[4].title, QStringLiteral("آدرس"));
    EXPECT_EQ(sheet.blocks[4].height, 17);
    EXPECT_TRUE(sheet.blocks[4].lastCard && sheet.blocks[4].titleShown && !sheet.blocks[4].continuation);
    ASSERT_TRUE(sheet.agent);
    // The phone and the name come from the agent, but the agency name is the owner account's
    // businessName.
    EXPECT_EQ(*sheet.agent,
              (std::vector<SheetCell>{
                  {"تلفن کارشناس", "09121111111"}, {"کارشناس", "رضا کریمی"}, {"نام بنگاه", "املاک نمونه"}}));
    EXPECT_EQ(sheet.agencyAddress, QStringLiteral("تهران، میدان ونک"));

    // Without an agent the owner account is the agent.
    f.agentId.setTargetId(0);
    // f still carries its id, so this put replaces the stored file and a new load sees the change.
    box<File>().put(f);
    auto again = loaded(QStringLiteral("f-1"));
    const PropertyFileSheet own = layoutPropertyFileSheet(again->state());
    ASSERT_TRUE(own.agent);
    // The phone is empty because ownerInfo was stored with an address but no mobile1.
    EXPECT_EQ((*own.agent)[0].value, QString());
    EXPECT_EQ((*own.agent)[2].value, QStringLiteral("املاک نمونه"));
}

}  // namespace
}  // namespace kelvaro::test
