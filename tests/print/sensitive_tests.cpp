// Who sees the owner box and the file's address on the sheet.

#include "data/db/agency_rights.h"
#include "features/print/property_file_sheet.h"
#include "print_fixture.h"

namespace kelvaro::test {
namespace {

// Lays out a stored file for different signed-in accounts and checks who gets the owner box and
// the street part of the address. Each test stores a file, loads it through the holder and passes
// the resulting state to the layout. The member tests call signInAgent before sheetFor, so the
// load already runs under that account.
class PrintSensitiveTest : public PrintTest {
protected:
    PropertyFileSheet sheetFor(std::int64_t trade) {
        storedFile(QStringLiteral("f-s"), trade);
        auto c = loaded(QStringLiteral("f-s"));
        return layoutPropertyFileSheet(c->state());
    }
    // The owner's current flag is cleared and stored before the member signs in, so two accounts
    // are not marked current at once. The access value is a bit mask of rights.
    void signInAgent(std::int64_t access) {
        User member =
            account(QStringLiteral("u-member"), AccountKind::agent, owner.id, AgencyUserType::agent);
        member.access = access;
        owner.current = false;
        box<User>().put(owner);
        signIn(member);
    }
    static QString addressOf(const PropertyFileSheet &sheet) {
        for (const auto &b : sheet.blocks)
            if (b.title == QStringLiteral("آدرس")) return b.texts.value(0);
        return QStringLiteral("<none>");
    }
};

TEST_F(PrintSensitiveTest, TheManagerSeesTheOwnerBoxLabelledForAnOffer) {
    const PropertyFileSheet sheet = sheetFor(1);
    ASSERT_TRUE(sheet.owner);
    EXPECT_EQ(*sheet.owner, (std::vector<SheetCell>{{"مالک", "مریم احمدی"},
                                                    {"همراه 1", "09120000001"},
                                                    {"همراه 2", "09130000002"},
                                                    {"تلفن ثابت", "02188776655"}}));
    EXPECT_EQ(addressOf(sheet), QStringLiteral("ونک تجریش - خیابان ولیعصر"));
}

TEST_F(PrintSensitiveTest, ARequestLabelsTheOwnerBoxApplicantAndPrintsNoAddress) {
    const PropertyFileSheet sheet = sheetFor(6);
    ASSERT_TRUE(sheet.owner);
    EXPECT_EQ((*sheet.owner)[0].label, QStringLiteral("متقاضی"));
    EXPECT_EQ(addressOf(sheet), QStringLiteral("ونک تجریش"));
}

TEST_F(PrintSensitiveTest, AMemberWithoutTheRightSeesNeitherOwnerNorAddress) {
    // The mask is not zero: holding other rights must not open the sensitive parts.
    signInAgent(db::rightValue(db::AgencyAccessRight::add) | db::rightValue(db::AgencyAccessRight::edit));
    const PropertyFileSheet sheet = sheetFor(1);
    EXPECT_FALSE(sheet.owner);
    EXPECT_EQ(addressOf(sheet), QStringLiteral("ونک تجریش"));
}

TEST_F(PrintSensitiveTest, AMemberWithTheRightSeesBoth) {
    signInAgent(db::rightValue(db::AgencyAccessRight::sensitiveInfo));
    const PropertyFileSheet sheet = sheetFor(1);
    EXPECT_TRUE(sheet.owner);
    EXPECT_EQ(addressOf(sheet), QStringLiteral("ونک تجریش - خیابان ولیعصر"));
}

TEST_F(PrintSensitiveTest, NoAccountSeesNeither) {
    storedFile(QStringLiteral("f-s"));
    auto c = loaded(QStringLiteral("f-s"));
    FilePrintState s = c->state();
    // Only the copied state loses its account, while the store still has the owner signed in, so
    // the layout must decide from the state it is given.
    s.account.reset();
    const PropertyFileSheet sheet = layoutPropertyFileSheet(s);
    EXPECT_FALSE(sheet.owner);
    EXPECT_EQ(addressOf(sheet), QStringLiteral("ونک تجریش"));
}

}  // namespace
}  // namespace kelvaro::test
