// The cabinet user-access sheet: the users of the managing account, the ticks of the cabinet's
// access list and the changes sent on confirm.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "account_fixture.h"
#include "common/widgets/app_sheet.h"
#include "data/sync/account_members.h"
#include "features/main/cabinet_access_sheet.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::main;
using namespace kelvaro::test;

namespace {

// Checks which users the cabinet access sheet offers and which changes it reports. buildAgency
// fills the local store, getUsers reads the members, cabinetAccessOptions marks those in the
// cabinet's access list, and cabinetAccessChanges compares the ticks with that list. The last test
// works through the shown dialog and catches what its callback receives. Each test calls
// buildAgency first, since getUsers starts from the signed-in account.
class AccessSheetTest : public AccountTest {
protected:
    // An agency with members m1..mN (server ids), the agency signed in unless a member is named.
    void buildAgency(int members) {
        db::User agency = independentAccount();
        agency.serverId = QStringLiteral("agency");
        agency.fullName = QStringLiteral("آژانس");
        storeAccount(agency);
        // This is the id in the local store, known once the account is saved. Members link to
        // their agency by it, not by the server id.
        agencyId = local.currentUser->id;
        for (int i = 1; i <= members; ++i) {
            db::User m;
            m.serverId = QStringLiteral("m%1").arg(i);
            m.fullName = QStringLiteral("مشاور %1").arg(i);
            m.accountKind = db::AccountKind::agent;
            m.parentId.setTargetId(agencyId);
            sync::saveEntityWithRelations(users(), m);
        }
        // A member of another agency never shows.
        db::User stranger;
        // No parentId is set, so the missing link to the agency is what keeps this agent out of
        // the list.
        stranger.serverId = QStringLiteral("x");
        stranger.accountKind = db::AccountKind::agent;
        sync::saveEntityWithRelations(users(), stranger);
    }

    // The access list holds the server ids of users, such as "m1", not their local ids.
    db::Shelves cabinet(QStringList access) {
        db::Shelves s;
        s.serverId = QStringLiteral("s-1");
        s.title = QStringLiteral("فروش");
        s.access = access;
        return s;
    }

    db::Id agencyId = 0;
};

TEST_F(AccessSheetTest, MembersOfTheManagingAccount) {
    buildAgency(3);
    const auto own = sync::getUsers(local);
    // The agency itself is not counted: three members give three entries, in the order they were
    // stored.
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0].serverId, QStringLiteral("m1"));
    EXPECT_EQ(own[2].serverId, QStringLiteral("m3"));

    // A member signed in sees the members of its managing account, itself included.
    db::User m2 = own[1];
    // m2 is a copy read from the store. No loadCurrentUser call follows, so the assertion below
    // also needs local.currentUser to have followed the saved change.
    sync::setCurrentUser(users(), m2);
    sync::saveEntityWithRelations(users(), m2);
    ASSERT_EQ(local.currentUser->serverId, QStringLiteral("m2"));
    EXPECT_EQ(sync::getUsers(local).size(), 3u);
    EXPECT_EQ(sync::managingAccountOf(*local.currentUser)->id, agencyId);
}

TEST_F(AccessSheetTest, ChangesAgainstTheFirstTicks) {
    buildAgency(3);
    const auto members = sync::getUsers(local);
    const db::Shelves shelf = cabinet({QStringLiteral("m1"), QStringLiteral("m3")});
    auto options = cabinetAccessOptions(shelf, members);
    ASSERT_EQ(options.size(), 3u);
    // The opening tick is kept beside the current one, so a later change can still be told from
    // the first state.
    EXPECT_TRUE(options[0].selected && options[0].initiallySelected);
    EXPECT_FALSE(options[1].selected);
    EXPECT_EQ(options[1].title, QStringLiteral("مشاور 2"));

    struct Case {
        const char *name;
        std::vector<bool> ticks;
        QStringList removed, added;
    };
    // The ticks start as on, off, on. In the second case m1 goes off and m2 comes on, while m3
    // stays as it was and appears in neither list.
    const std::vector<Case> cases = {
        {"no change", {true, false, true}, {}, {}},
        {"one off, one on", {false, true, true}, {QStringLiteral("m1")}, {QStringLiteral("m2")}},
        {"all off", {false, false, false}, {QStringLiteral("m1"), QStringLiteral("m3")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a fresh copy, so ticks from one case do not carry into the next.
        auto o = options;
        for (std::size_t i = 0; i < o.size(); ++i) o[i].selected = c.ticks[i];
        const auto changed = cabinetAccessChanges(shelf, o);
        EXPECT_EQ(changed.shelfServerId, "s-1");
        EXPECT_EQ(changed.removed, c.removed);
        EXPECT_EQ(changed.added, c.added);
    }
    EXPECT_EQ(cabinetAccessTitle(shelf), QStringLiteral("دسترسی کاربران کمد فروش"));
}

TEST_F(AccessSheetTest, SheetSendsWhatWasTickedOnConfirm) {
    buildAgency(16);
    QWidget window;
    window.resize(800, 700);
    window.show();
    std::optional<CabinetAccessChanged> sent;
    SearchDialog *route = showCabinetAccessSheet(cabinet({QStringLiteral("m4")}), local.currentUser, local,
                                               &window, [&](const CabinetAccessChanged &c) { sent = c; });
    ASSERT_NE(route, nullptr);
    MultiSelectList *list = multiSelectListOf(route);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->searchField(), nullptr);  // more than 7 users
    list->searchField()->setText(QStringLiteral("16"));
    list = multiSelectListOf(route);  // built anew for the search
    EXPECT_EQ(list->visibleRows(), 1);
    // Indexes count through the full list, not the rows left by the search: 15 is m16 although one
    // row is visible. In the same way index 3 below unticks m4 while the search hides it.
    list->setSelected(15, true);
    list->setSelected(1, true);
    list->setSelected(1, false);  // ticked and unticked again: in neither list
    list->setSelected(3, false);
    list->confirm();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->removed, QStringList{QStringLiteral("m4")});
    EXPECT_EQ(sent->added, QStringList{QStringLiteral("m16")});

    // Without a cabinet or an account nothing opens.
    EXPECT_EQ(showCabinetAccessSheet(std::nullopt, local.currentUser, local, &window, {}), nullptr);
    // The cabinet is present here, with an empty access list, so it is the missing account that
    // keeps the sheet closed.
    EXPECT_EQ(showCabinetAccessSheet(cabinet({}), std::nullopt, local, &window, {}), nullptr);
}

}  // namespace
