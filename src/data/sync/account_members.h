#pragma once
// The users of an account (an agency's members), the source of agency users for the screens.

#include <optional>
#include <vector>

#include "data/sync/local_store.h"

namespace kelvaro::sync {

// The account itself when it is a personal (user-kind) account, else its managing account;
// none when a member's managing account is not stored.
std::optional<db::User> managingAccountOf(const db::User &account);

// Every stored User whose parentId is the account, in the store's order.
std::vector<db::User> membersOfAccount(LocalStore &local, const db::User &account);

// The members of the owner; without one, of the signed-in account's managing account (none
// signed in: an empty list).
std::vector<db::User> getUsers(LocalStore &local, const std::optional<db::User> &owner = std::nullopt);

// How the members table orders its rows.
enum MemberSortCode : int {
    kMemberSortNone = -1,      // store order (ascending local id)
    kMemberSortNameAsc = 1,
    kMemberSortNameDesc = 2,
    kMemberSortTypeAsc = 3,    // by the stored agency user type number
    kMemberSortTypeDesc = 4,
};

// The members of the managing account whose name contains the text (its Persian and
// Arabic-Indic digits read as ASCII first; an empty or absent text lists every member), in the
// sort code's order. Reads the local store only; an account without members gives none.
std::vector<db::User> listAgencyMembers(LocalStore &local, const db::User &managing,
                                        const std::optional<QString> &text = std::nullopt,
                                        int sortCode = kMemberSortNone);

}  // namespace kelvaro::sync
