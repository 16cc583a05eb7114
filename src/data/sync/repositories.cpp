#include "data/sync/repositories.h"

#include "data/db/query_properties.h"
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

}  // namespace kelvaro::sync
