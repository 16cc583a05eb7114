/*
 * Answers whether a user may see, edit, delete, archive or manage a file, and reads two facts off
 * the file itself. Most checks combine a role, a right in the access mask and ownership, and one
 * of them is enough. Ownership compares server ids, through the owner link for independent
 * accounts and the agent link for the rest. The file checks that take a scope refuse when it has
 * no user repository. Nothing is changed or cached here.
 */
#include "data/sync/file_rules.h"

#include "data/db/agency_rights.h"
#include "data/sync/account_scope.h"
#include "data/sync/file_record/file_values.h"

namespace kelvaro::sync {

namespace {

// A server id both sides have and agree on; two absent ids are no match.
bool sameServerId(const std::optional<QString> &a, const std::optional<QString> &b) {
    return a && b && !a->isEmpty() && *a == *b;
}

// The link can name a user that fails to load, so the loaded pointer is tested as well; either gap
// gives no id, which sameServerId treats as no match.
std::optional<QString> serverIdOf(const db::ToOneRelation<db::User> &link) {
    if (!link.hasTarget()) return std::nullopt;
    const std::shared_ptr<db::User> user = link.target();
    return user ? user->serverId : std::nullopt;
}

}  // namespace

bool canSeeSensitiveInfo(const StoreRepository &repo, const std::optional<db::User> &user) {
    if (repo.isManagerRole(user)) return true;
    return db::hasRight(db::AgencyAccessRight::sensitiveInfo, repo.userOrCurrent(user).access);
}

bool canSeeSensitiveInfo(const AccountScope &scope) {
    if (scope.users != nullptr) return canSeeSensitiveInfo(*scope.users, scope.account);
    // Without a repository the scope's own account still decides, by its level or its access mask.
    return isManagerLevel(scope) || db::hasRight(db::AgencyAccessRight::sensitiveInfo, scope.account.access);
}

bool hasEditRight(const StoreRepository &repo) {
    if (repo.isManagerRole()) return true;
    return db::hasRight(db::AgencyAccessRight::edit, repo.userOrCurrent().access);
}

bool hasDeleteRight(const StoreRepository &repo, const std::optional<db::User> &user) {
    // The rank is always the signed-in user's; only the mask may be another's.
    if (repo.isManagerRole()) return true;
    return db::hasRight(db::AgencyAccessRight::remove, repo.userOrCurrent(user).access);
}

// With nobody signed in there is no id to compare, so the answer is false even for a file that has
// no owner or agent.
bool isOwnFile(const StoreRepository &repo, const db::File &file) {
    const db::User me = repo.userOrCurrent();
    if (repo.isStandaloneUser(me)) return sameServerId(me.serverId, serverIdOf(file.userId));
    return sameServerId(me.serverId, serverIdOf(file.agentId));
}

bool canDeleteFile(const AccountScope &scope, const db::File &file) {
    if (scope.users == nullptr) return false;
    // Both halves ask about the signed-in user; the scope's account plays no part.
    return hasDeleteRight(*scope.users) || isOwnFile(*scope.users, file);
}

bool canArchiveFile(const AccountScope &scope, const db::File &file) {
    return canDeleteFile(scope, file);
}

// The result is reversed from a yes or no: an empty optional means allowed, and a value is the
// refusal text to show.
std::optional<QString> checkFileEditAccess(const StoreRepository &repo, const db::File &file) {
    if (hasEditRight(repo) || isOwnFile(repo, file)) return std::nullopt;
    return kEditAccessRefused;
}

bool fileAccessCheck(const AccountScope &scope, const db::File &file) {
    if (scope.users == nullptr) return false;
    const StoreRepository &repo = *scope.users;
    // The role and the right are those of the scope's account, while ownership is that of the
    // signed-in user.
    if (repo.isManagerRole(scope.account) || canSeeSensitiveInfo(repo, scope.account) || isOwnFile(repo, file))
        return true;
    if (!file.agentId.hasTarget()) return false;
    const std::shared_ptr<db::User> agent = file.agentId.target();
    return agent && agent->agencyUserType == db::AgencyUserType::secretary;
}

bool canManageLiveFile(const AccountScope &scope, const db::File &file) {
    if (scope.users == nullptr) return false;
    const StoreRepository &repo = *scope.users;
    const bool mayManage = repo.isManagerRole() || repo.isSecretaryRole() || isOwnFile(repo, file);
    // Codes 1 to 4 are live offers. Requests (5 to 8) and archived files (9 to 16) fail here even
    // for a manager.
    return mayManage && file.tradeType < 5;
}

QString fileCustomerName(const db::FileItem &item) {
    if (!item.file.customerId.hasTarget()) return QString();
    const std::shared_ptr<db::Contact> customer = item.file.customerId.target();
    return customer ? customer->fullName.value_or(QString()) : QString();
}

bool isRentConvertible(const db::FileItem &item) {
    // The option is stored as text, so only the exact word "true" counts; an absent value or any
    // other spelling means not convertible.
    return fileInfoText(item, QStringLiteral("722"), QStringLiteral("condition")) == QLatin1String("true");
}

bool hasConvertibleRentPrices(const db::FileItem &item) {
    const db::File &f = item.file;
    return f.tradeType == 2 && isRentConvertible(item) && f.price1 && f.price2 && f.price3 && f.price4;
}

}  // namespace kelvaro::sync
