#pragma once
// The signed-in account handed to editors and detail pages, with the user repository its
// related accounts are read through.

#include <optional>

#include "data/sync/local_store.h"
#include "network/api_client.h"

namespace kelvaro::sync {

struct AccountScope {
    // The signed-in User; an empty one when nobody is signed in.
    db::User account;
    UserRepository *users = nullptr;
};

// The signed-in account (an empty User when none) with the store's user repository; without
// the cache it is read afresh.
AccountScope currentAccount(LocalStore &local, bool useCache = true);

// The account that manages the scope's account: a personal (user-type) account itself; any
// other its parent account as stored, or itself when it has no stored parent.
db::User managingAccountOf(const AccountScope &scope);

// The signed-in user's tokens; both empty when nobody is signed in.
SessionTokens signedInTokens(const LocalStore &local);

}  // namespace kelvaro::sync
