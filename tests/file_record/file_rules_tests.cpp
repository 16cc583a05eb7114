// The file access rules as one matrix over a real store: roles and masks of the signed-in user,
// files of their own, of another agent and of a secretary, and nobody signed in.

#include <gtest/gtest.h>

#include "data/db/agency_rights.h"
#include "data/sync/account_scope.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/file_rules.h"
#include "sync_fixture.h"

namespace kelvaro::test {
namespace {

// Masks for single rights; a row of the matrix joins them with |, as in kEdit | kDelete.
constexpr std::int64_t kDelete = rightValue(AgencyAccessRight::remove);
constexpr std::int64_t kEdit = rightValue(AgencyAccessRight::edit);
constexpr std::int64_t kSensitive = rightValue(AgencyAccessRight::sensitiveInfo);

// SetUp stores one agency under `owner`, with a vice manager, a secretary and two agents, and a
// separate account `other`. The tests then change who is signed in and with which mask, and ask
// the rules about the same files.
class FileRulesTest : public SyncStoreTest {
protected:
    void SetUp() override {
        SyncStoreTest::SetUp();
        owner = account("u-owner", AccountKind::user);
        other = account("u-other", AccountKind::user);
        vice = account("u-vice", AccountKind::agent, owner.id, AgencyUserType::viceManager);
        secretary = account("u-sec", AccountKind::agent, owner.id, AgencyUserType::secretary);
        agent = account("u-a", AccountKind::agent, owner.id, AgencyUserType::agent);
        agentB = account("u-b", AccountKind::agent, owner.id, AgencyUserType::agent);
        byA = storedFile(owner, &agent);
        byB = storedFile(owner, &agentB);
        bySecretary = storedFile(owner, &secretary);
        noAgent = storedFile(owner, nullptr);
        // Names the owner account as its agent but belongs to another owner.
        otherOwners = storedFile(other, &owner);
    }

    // Without an agent the link stays unset, which the rules must tell apart from a file of
    // another agent. The trade type defaults to 1, a live offer.
    File storedFile(const User &ownerUser, const User *agentUser, std::int64_t trade = 1) {
        File f;
        f.tradeType = trade;
        f.userId.setTargetId(ownerUser.id);
        if (agentUser) f.agentId.setTargetId(agentUser->id);
        box<File>().put(f);
        return *box<File>().get(f.id);  // read back, so the links load from the store
    }

    // Signs everyone out; then `u`, with the mask, in (when given).
    void signInAs(User *u, std::optional<std::int64_t> mask) {
        for (User *each : {&owner, &other, &vice, &secretary, &agent, &agentB}) {
            each->current = false;
            each->loggedIn = false;
            box<User>().put(*each);
        }
        // Cleared together with the flags, so that neither the stored rows nor the held user still
        // names the account of the row before.
        local->currentUser.reset();
        if (u == nullptr) return;
        u->access = mask;
        signIn(*u);
    }
    // Built from the state at the time of the call, so take it after signInAs; an older scope
    // would still describe the previous user.
    AccountScope scope() { return currentAccountScope(*local); }

    User other, vice, secretary, agentB;
    File byA, byB, bySecretary, noAgent, otherOwners;
};

TEST_F(FileRulesTest, RightsMatrix) {
    // The first four values index the users array below, so both must keep the same order.
    // `nobody` has no entry there and is handled before the lookup.
    enum Who { ownerAcc, viceAcc, secretaryAcc, agentAcc, nobody };
    struct Expect {
        bool own, remove, edit, access, live;
    };
    struct Row {
        const char *name;
        Who who;
        // An empty mask means that none is set, while 0 is a mask that grants nothing. The
        // independent account appears with both and is allowed everything either way.
        std::optional<std::int64_t> mask;
        const File *file;
        Expect expect;
    };
    // The expected values read own, remove, edit, access, live. For an agent on another agent's
    // file each right opens its own column: with kDelete the row is false, true, false, false,
    // false. One's own file needs no right at all, and the secretary may manage a live file of an
    // agent even with mask 0.
    const Row rows[] = {
        {"independent, another agent's file", ownerAcc, std::nullopt, &byB, {true, true, true, true, true}},
        {"independent, agent is this account but another owner", ownerAcc, 0, &otherOwners,
         {false, true, true, true, true}},
        {"vice manager, another agent's file", viceAcc, 0, &byB, {false, true, true, true, true}},
        {"vice manager, file without agent", viceAcc, 0, &noAgent, {false, true, true, true, true}},
        {"secretary, own file", secretaryAcc, 0, &bySecretary, {true, true, true, true, true}},
        {"secretary, agent's file", secretaryAcc, 0, &byB, {false, false, false, false, true}},
        {"secretary with delete", secretaryAcc, kDelete, &byB, {false, true, false, false, true}},
        {"agent, own file without rights", agentAcc, 0, &byA, {true, true, true, true, true}},
        {"agent, another agent's file", agentAcc, 0, &byB, {false, false, false, false, false}},
        {"agent with delete", agentAcc, kDelete, &byB, {false, true, false, false, false}},
        {"agent with edit", agentAcc, kEdit, &byB, {false, false, true, false, false}},
        {"agent with sensitive info", agentAcc, kSensitive, &byB, {false, false, false, true, false}},
        {"agent, secretary's file", agentAcc, 0, &bySecretary, {false, false, false, true, false}},
        {"agent, file without agent", agentAcc, kEdit | kDelete, &noAgent, {false, true, true, false, false}},
        {"nobody, agent's file", nobody, std::nullopt, &byA, {false, false, false, false, false}},
        // The secretary clause holds for everyone, signed in or not.
        {"nobody, secretary's file", nobody, std::nullopt, &bySecretary, {false, false, false, true, false}},
    };
    User *users[] = {&owner, &vice, &secretary, &agent};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        signInAs(row.who == nobody ? nullptr : users[row.who], row.mask);
        const AccountScope s = scope();
        // The user repository has to be there even when nobody is signed in, as it is dereferenced
        // right below.
        ASSERT_NE(s.users, nullptr);
        const File &f = *row.file;
        EXPECT_EQ(isOwnFile(*s.users, f), row.expect.own);
        EXPECT_EQ(canDeleteFile(s, f), row.expect.remove);
        // Archiving shares the column of deleting, so the two rules must give the same answer in
        // each row.
        EXPECT_EQ(canArchiveFile(s, f), row.expect.remove);
        // Returns the text of the refusal, and nothing when editing is allowed, hence the negation
        // in the check.
        const std::optional<QString> refusal = checkFileEditAccess(*s.users, f);
        EXPECT_EQ(!refusal.has_value(), row.expect.edit);
        if (refusal) {
            EXPECT_EQ(*refusal, "دسترسی شما به این بخش توسط مدیریت محدود شده است.");
        }
        EXPECT_EQ(fileAccessCheck(s, f), row.expect.access);
        EXPECT_EQ(canManageLiveFile(s, f), row.expect.live);
    }
}

TEST_F(FileRulesTest, ArchivedOffersAreNotLiveAndGivenUsersLendOnlyTheirMask) {
    signInAs(&owner, 0);
    // The owner may do everything else with these files, so the trade type alone decides: 4 is
    // still live, while 5, 9 and 12 are refused.
    for (std::int64_t trade : {4, 5, 9, 12}) {
        const File f = storedFile(owner, &agent, trade);
        EXPECT_EQ(canManageLiveFile(scope(), f), trade < 5) << trade;
    }

    // The delete right: the signed-in user's rank, then the given user's mask.
    User withDelete = agentB;
    // Both users are changed copies of agentB that are not stored, so their masks can reach the
    // rule through the argument alone.
    withDelete.access = kDelete;
    User without = agentB;
    without.access = 0;
    signInAs(&agent, 0);
    EXPECT_FALSE(hasDeleteRight(files()));
    // The signed-in agent has mask 0, so this yes comes from the mask of the user passed in.
    EXPECT_TRUE(hasDeleteRight(files(), withDelete));
    EXPECT_FALSE(hasEditRight(files()));
    signInAs(&agent, kDelete);
    EXPECT_TRUE(hasDeleteRight(files()));
    // The reverse: the signed-in agent may delete, but the given user's empty mask takes the place
    // of that right.
    EXPECT_FALSE(hasDeleteRight(files(), without));
    signInAs(&vice, 0);
    // The rank of a vice manager is enough by itself, so the mask of the given user no longer
    // matters.
    EXPECT_TRUE(hasDeleteRight(files(), without));
    EXPECT_TRUE(hasEditRight(files()));
}

TEST_F(FileRulesTest, SensitiveInformation) {
    // An agent without rights stays signed in through the table, so each expected yes must come
    // from the user that is passed in.
    signInAs(&agent, 0);
    const struct {
        const char *name;
        User user;
        std::optional<std::int64_t> mask;
        bool sees;
    } cases[] = {
        {"independent", owner, std::nullopt, true},
        {"vice manager", vice, 0, true},
        {"secretary without the right", secretary, 0, false},
        {"agent with the right", agentB, kSensitive, true},
        {"agent with others only", agentB, kEdit | kDelete, false},
        {"nobody", User{}, std::nullopt, false},
    };
    // Taken by value because the table is const and the mask is written into the user before the
    // checks.
    for (auto c : cases) {
        c.user.access = c.mask;
        // The same question asked in three ways that must agree. The last scope has no user
        // repository, so the answer has to come from the user's own data.
        EXPECT_EQ(canSeeSensitiveInfo(files(), c.user), c.sees) << c.name;
        EXPECT_EQ(canSeeSensitiveInfo(AccountScope{c.user, &repo<UserRepository>()}), c.sees) << c.name;
        EXPECT_EQ(canSeeSensitiveInfo(AccountScope{c.user, nullptr}), c.sees) << c.name;
    }
    // Without a user the signed-in one is asked.
    EXPECT_FALSE(canSeeSensitiveInfo(files()));
    signInAs(&agent, kSensitive);
    EXPECT_TRUE(canSeeSensitiveInfo(files()));
}

TEST_F(FileRulesTest, CustomerNameAndRentConversion) {
    Contact customer;
    customer.fullName = QStringLiteral("رضا کریمی");
    box<Contact>().put(customer);
    File f = storedFile(owner, &agent, 2);
    f.customerId.setTargetId(customer.id);
    box<File>().put(f);
    // The name is read through the customer link of the stored file; a file without a customer
    // gives empty text.
    EXPECT_EQ(fileCustomerName(FileItem{*box<File>().get(f.id)}), "رضا کریمی");
    EXPECT_EQ(fileCustomerName(FileItem{noAgent}), "");

    const QString convertible = fileToggleText(QStringLiteral("condition"), 722);
    // In these rows the convertible toggle alone settles the first answer, even for an archived
    // rental or an applicant. The second also needs trade type 2 and all four prices, so three
    // prices give true and then false.
    const struct {
        const char *name;
        std::int64_t trade;
        QStringList toggles;
        int prices;
        bool rentConvertible, convertiblePrices;
    } cases[] = {
        {"rental offer, four prices", 2, {convertible}, 4, true, true},
        {"three prices", 2, {convertible}, 3, true, false},
        {"not convertible", 2, {}, 4, false, false},
        {"other condition only", 2, {fileToggleText(QStringLiteral("condition"), 705)}, 4, false, false},
        {"archived rental", 10, {convertible}, 4, true, false},
        {"rent applicant", 6, {convertible}, 4, true, false},
    };
    for (const auto &c : cases) {
        File file;
        file.tradeType = c.trade;
        file.toggles = c.toggles;
        // Pointers to the four price fields let a row fill the first few by count: with 3 they
        // become 1000, 2000 and 3000, and price4 stays empty.
        std::optional<std::int64_t> *prices[] = {&file.price1, &file.price2, &file.price3, &file.price4};
        for (int i = 0; i < c.prices; ++i) *prices[i] = 1000 * (i + 1);
        EXPECT_EQ(isRentConvertible(FileItem{file}), c.rentConvertible) << c.name;
        EXPECT_EQ(hasConvertibleRentPrices(FileItem{file}), c.convertiblePrices) << c.name;
    }
}

}  // namespace
}  // namespace kelvaro::test
