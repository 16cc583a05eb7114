#include "data/sync/account_members.h"

#include "data/sync/store_access.h"

namespace kelvaro::sync {

std::optional<db::User> managingAccountOf(const db::User &account) {
    if (account.accountKind == db::AccountKind::user) return account;
    const auto parent = account.parentId.target();
    if (!parent) return std::nullopt;
    return *parent;
}

std::vector<db::User> membersOfAccount(LocalStore &local, const db::User &account) {
    std::vector<db::User> members;
    if (account.id == 0) return members;
    for (db::User &user : local.entityBox<UserRepository>().box<db::User>().getAll()) {
        if (user.parentId.targetId() == account.id) members.push_back(std::move(user));
    }
    return members;
}

std::vector<db::User> getUsers(LocalStore &local, const std::optional<db::User> &owner) {
    std::optional<db::User> account = owner;
    if (!account) {
        const auto current = currentUser(local);
        if (!current) return {};
        account = managingAccountOf(*current);
    }
    if (!account) return {};
    return membersOfAccount(local, *account);
}

}  // namespace kelvaro::sync
