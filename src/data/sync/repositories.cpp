#include "data/sync/repositories.h"

#include "data/db/agency_rights.h"
#include "data/db/query_properties.h"
#include "data/sync/account_members.h"
#include "data/sync/account_scope.h"
#include "data/sync/local_store.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

std::optional<db::User> StoreRepository::cachedCurrentUser() const {
    if (!local_->currentUser) loadCurrentUser(*local_);
    return local_->currentUser;
}

bool StoreRepository::markIdentityVerified() const {
    std::optional<db::User> user = cachedCurrentUser();
    if (!user) return false;
    user->identityVerified = true;
    saveEntityWithRelations(*this, *user);
    local_->currentUser = *user;
    return true;
}

db::User StoreRepository::userOrCurrent(const std::optional<db::User> &user) const {
    if (user) return *user;
    if (auto current = cachedCurrentUser()) return *current;
    return db::User{};
}

bool StoreRepository::isStandaloneUser(const std::optional<db::User> &user) const {
    const db::User u = userOrCurrent(user);
    return isIndependentAccount(u);
}

bool StoreRepository::isManagerRole(const std::optional<db::User> &user) const {
    const db::User u = userOrCurrent(user);
    return isStandaloneUser(u) || u.agencyUserType == db::AgencyUserType::viceManager;
}

bool StoreRepository::isSecretaryRole(const std::optional<db::User> &user) const {
    return userOrCurrent(user).agencyUserType == db::AgencyUserType::secretary;
}

std::optional<db::User> StoreRepository::ownerAccountOf(const std::optional<db::User> &user) const {
    const db::User u = userOrCurrent(user);
    if (u.accountKind == db::AccountKind::user) return u;
    if (auto parent = u.parentId.target()) return *parent;
    return std::nullopt;
}

std::optional<db::User> StoreRepository::findUserByServerId(const QString &serverId, db::AccountKind kind,
                                                            std::optional<Id> ownerId) const {
    const auto &p = db::userProps();
    switch (kind) {
        case db::AccountKind::unknown:
            return std::nullopt;
        case db::AccountKind::user:
            return box<db::User>().findFirst(p.serverId.equals(serverId.toStdString()) &&
                                             p.dbUserType.equals(db::dbCode(db::AccountKind::user)));
        case db::AccountKind::agent: {
            if (!ownerId) {
                auto owner = ownerAccountOf();
                ownerId = owner ? owner->id : 0;
            }
            return box<db::User>().findFirst(store::all(
                {p.serverId.equals(serverId.toStdString()),
                 p.dbUserType.equals(db::dbCode(db::AccountKind::agent)), p.parentId.equals(*ownerId)}));
        }
    }
    return std::nullopt;
}

bool isIndependentAccount(const db::User &account) {
    return account.accountKind == db::AccountKind::user && account.parentId.targetId() == 0;
}

bool isIndependentAccount(const AccountScope &scope) { return isIndependentAccount(scope.account); }

bool isManagerLevel(const AccountScope &scope) {
    return isIndependentAccount(scope.account) ||
           scope.account.agencyUserType == db::AgencyUserType::viceManager;
}

bool agencyHasMembers(const AccountScope &scope) {
    if (scope.users == nullptr || scope.account.id == 0) return false;
    const std::optional<db::User> owner = scope.users->ownerAccountOf(scope.account);
    return owner && !membersOfAccount(scope.users->localStore(), *owner).empty();
}

bool canUsePhoneBook(const StoreRepository &repo, const std::optional<db::User> &user) {
    // The rank of the user asked about, not of whoever is signed in.
    if (repo.isManagerRole(user)) return true;
    return db::hasRight(db::AgencyAccessRight::phoneBook, repo.userOrCurrent(user).access);
}

bool mayAddFiles(const db::User &user) {
    return isManagerLevel(AccountScope{user, nullptr}) || db::hasRight(db::AgencyAccessRight::add, user.access);
}

bool canAdvancedSearch(const AccountScope &scope) {
    return isManagerLevel(scope) || db::hasRight(db::AgencyAccessRight::advancedSearch, scope.account.access);
}

}  // namespace kelvaro::sync
