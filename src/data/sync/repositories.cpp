#include "data/sync/repositories.h"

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

db::User StoreRepository::userOrCurrent(const std::optional<db::User> &user) const {
    if (user) return *user;
    if (auto current = cachedCurrentUser()) return *current;
    return db::User{};
}

bool StoreRepository::isStandaloneUser(const std::optional<db::User> &user) const {
    const db::User u = userOrCurrent(user);
    return u.accountKind == db::AccountKind::user && u.parentId.targetId() == 0;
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

bool isManagerLevel(const AccountScope &scope) {
    const db::User &u = scope.account;
    const bool independent = u.accountKind == db::AccountKind::user && u.parentId.targetId() == 0;
    return independent || u.agencyUserType == db::AgencyUserType::viceManager;
}

bool agencyHasMembers(const AccountScope &scope) {
    if (scope.users == nullptr || scope.account.id == 0) return false;
    const std::optional<db::User> owner = scope.users->ownerAccountOf(scope.account);
    return owner && !membersOfAccount(scope.users->localStore(), *owner).empty();
}

bool canUsePhoneBook(const StoreRepository &repo, const std::optional<db::User> &user) {
    // The rank of the user asked about, not of whoever is signed in.
    if (repo.isManagerRole(user)) return true;
    const std::int64_t mask = repo.userOrCurrent(user).access.value_or(0);
    return (mask & kPhoneBookRight) == kPhoneBookRight;
}

}  // namespace kelvaro::sync
