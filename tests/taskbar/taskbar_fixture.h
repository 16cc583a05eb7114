/*
 * Fills the store with accounts before each test and leaves the owner signed in. The owner is
 * stored first, because the vice manager, the secretary and both agents take its id as their
 * parent; the account named other has no parent and stands outside the agency. Tests then add
 * files and change the viewer with signIn(), which just swaps the store's current user.
 */
#pragma once
// A real store with an agency: its owner, a vice manager, a secretary and agents of several
// rights, and property files of the owner by automatic code.

#include <QTest>

#include "data/db/agency_rights.h"
#include "data/db/query_properties.h"
#include "data/sync/account_scope.h"
#include "data/sync/repositories.h"
#include "db_fixture.h"

namespace kelvaro::test {

using namespace kelvaro::db;

class AgencyStoreTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        owner = account("owner", AccountKind::user);
        vice = account("vice", AccountKind::agent, AgencyUserType::viceManager, owner.id);
        secretary = account("sec", AccountKind::agent, AgencyUserType::secretary, owner.id,
                            rightValue(AgencyAccessRight::add));
        agent = account("agent", AccountKind::agent, AgencyUserType::agent, owner.id);
        searcher = account("searcher", AccountKind::agent, AgencyUserType::agent, owner.id,
                           rightValue(AgencyAccessRight::advancedSearch));
        other = account("other", AccountKind::user);
        signIn(owner);
    }

    // Relies on put() writing the new id into the user, since SetUp() passes owner.id on. A parent
    // of 0 means none.
    User account(const QString &serverId, AccountKind kind, std::optional<AgencyUserType> role = std::nullopt,
                 Id parent = 0, std::optional<std::int64_t> access = std::nullopt) {
        User u;
        u.serverId = serverId;
        u.accountKind = kind;
        u.agencyUserType = role;
        u.parentId.setTargetId(parent);
        u.access = access;
        box<User>().put(u);
        return u;
    }

    // Doesn't check the code for duplicates; the caller picks distinct ones.
    Id file(std::int64_t code, Id ownerId, bool binned = false) {
        File f;
        f.userId.setTargetId(ownerId);
        f.autoCode = code;
        f.tradeType = 1;
        f.propertyType = 50;
        f.recycleBin = binned;
        return box<File>().put(f);
    }

    void signIn(const std::optional<User> &u) { local.currentUser = u; }
    sync::FileRepository &files() { return local.entityBox<sync::FileRepository>(); }

    User owner, vice, secretary, agent, searcher, other;
};

}  // namespace kelvaro::test
