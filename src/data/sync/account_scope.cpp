#include "data/sync/account_scope.h"

#include "data/sync/record_helpers.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

AccountScope currentAccount(LocalStore &local, bool useCache) {
    auto user = currentUser(local, useCache);
    return AccountScope{user.value_or(db::User{}), &local.entityBox<UserRepository>()};
}

db::User managingAccountOf(const AccountScope &scope) {
    const db::User &subject = scope.account;
    if (subject.accountKind == db::AccountKind::user) return subject;
    const db::Id parentId = subject.parentId.targetId();
    if (parentId == 0 || !scope.users) return subject;
    auto parent = readRecordById<db::User>(*scope.users, parentId);
    return parent ? *parent : subject;
}

SessionTokens signedInTokens(const LocalStore &local) {
    const auto &user = local.currentUser;
    if (!user) return {};
    return SessionTokens{user->accessToken.value_or(QString()), user->refreshToken.value_or(QString())};
}

}  // namespace kelvaro::sync
