/*
 * Finds the users that belong to an account by comparing their parentId with its local id. One
 * path loads every user and filters in memory; the other lets the store filter and sort through a
 * query. Both give an empty list for an account whose id is 0.
 */
#include "data/sync/account_members.h"

#include "common/digits.h"
#include "common/name_order.h"
#include "data/db/store_model.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

struct MemberListProps {
    store::RelationProperty parentId;
    store::TextProperty fullName;
    store::IntegerProperty agentType;
};

// The property handles are looked up in the model once, on the first call, and shared by later
// queries.
const MemberListProps &memberListProps() {
    static const MemberListProps p = [] {
        const auto &e = db::modelEntity("User");
        return MemberListProps{{e, "parentId"}, {e, "fullName"}, {e, "dbAgentType"}};
    }();
    return p;
}

}  // namespace

// The account kind decides before the parent is looked at, so a user-kind account is returned even
// if it has a parentId.
std::optional<db::User> managingAccountOf(const db::User &account) {
    if (account.accountKind == db::AccountKind::user) return account;
    const auto parent = account.parentId.target();
    if (!parent) return std::nullopt;
    return *parent;
}

std::vector<db::User> membersOfAccount(LocalStore &local, const db::User &account) {
    std::vector<db::User> members;
    // Without this check, id 0 would match every user whose parent target id is also 0.
    if (account.id == 0) return members;
    for (db::User &user : local.entityBox<UserRepository>().box<db::User>().getAll()) {
        if (user.parentId.targetId() == account.id) members.push_back(std::move(user));
    }
    return members;
}

std::vector<db::User> getUsers(LocalStore &local, const std::optional<db::User> &owner) {
    std::optional<db::User> account = owner;
    // Only the signed-in account is mapped to its managing account; a given owner is used as it
    // stands.
    if (!account) {
        const auto current = currentUser(local);
        if (!current) return {};
        account = managingAccountOf(*current);
    }
    if (!account) return {};
    return membersOfAccount(local, *account);
}

}  // namespace kelvaro::sync

namespace kelvaro::sync {

std::vector<db::User> listAgencyMembers(LocalStore &local, const db::User &managing,
                                        const std::optional<QString> &text, int sortCode) {
    if (managing.id == 0) return {};
    const MemberListProps &p = memberListProps();
    store::Condition c = p.parentId.equals(static_cast<std::int64_t>(managing.id));
    const QString wanted = text ? toAsciiDigits(*text) : QString();
    // The overloaded && joins two store conditions into one; it does not short-circuit. Text that
    // is empty after conversion adds no condition.
    if (!wanted.isEmpty()) c = c && p.fullName.contains(wanted.toStdString());
    const auto box = local.entityBox<UserRepository>().box<db::User>();
    store::Query q = box.query(c);
    switch (sortCode) {
        case kMemberSortNameAsc:
        case kMemberSortNameDesc:
            // The second argument asks for descending order: code 2 makes it true, code 1 false.
            // Names go through the project's comparer, while types below sort by their stored
            // number.
            q.orderBy(p.fullName, sortCode == kMemberSortNameDesc, compareUtf8Names);
            break;
        case kMemberSortTypeAsc:
        case kMemberSortTypeDesc:
            q.orderBy(p.agentType, sortCode == kMemberSortTypeDesc);
            break;
        // Any other code, kMemberSortNone included, leaves the query unsorted.
        default:
            break;
    }
    return box.find(q);
}

}  // namespace kelvaro::sync
