/*
 * Carries a login from the code request to the stored account. LoginService makes an AuthApi per
 * call from the hub's client, and the answer passes through AccountLocalSource, which alone
 * touches the store here. In login() the order matters: the answer is stored and the current user
 * reloaded, then the sync mark is checked, and the socket reconnects last.
 */
#include "data/sync/login_service.h"

#include "data/sync/import/record_import.h"
#include "data/sync/startup/startup_data.h"
#include "data/sync/store_access.h"
#include "network/account_api.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

namespace {
// An absent row and a row without tokens both come out as a pair of empty texts, so a caller
// cannot tell them apart from the result.
SessionTokens tokensOf(const std::optional<db::User> &user) {
    if (!user) return {};
    return {user->accessToken.value_or(QString()), user->refreshToken.value_or(QString())};
}
}  // namespace

SessionTokens AccountLocalSource::loginTokensOf(const QString &userId,
                                                const std::optional<QString> &agentId) const {
    auto &users = local_->entityBox<sync::UserRepository>();
    std::optional<db::User> personal = users.findUserByServerId(userId, db::AccountKind::user);
    if (!agentId) return tokensOf(personal);
    // A member row hangs under its managing account; without that row no member row can match.
    if (!personal) return {};
    // The parent is given by the personal row's local id, not by its server id.
    return tokensOf(users.findUserByServerId(*agentId, db::AccountKind::agent, personal->id));
}

QStringList AccountLocalSource::signedInMobiles() const {
    auto &users = local_->entityBox<sync::UserRepository>();
    QStringList mobiles;
    for (const db::User &u : users.box<db::User>().getAll()) {
        if (!u.loggedIn) continue;
        const QString m = u.mobile.value_or(QString());
        if (!mobiles.contains(m)) mobiles.push_back(m);
    }
    return mobiles;
}

std::optional<SessionTokens> AccountLocalSource::cachedCurrentUserTokens() const {
    auto user = local_->entityBox<sync::UserRepository>().cachedCurrentUser();
    // No cached user gives nullopt, while a cached user without tokens gives a filled optional
    // holding two empty texts.
    if (!user) return std::nullopt;
    return tokensOf(user);
}

void AccountLocalSource::requireSyncWhenStoreHoldsAnother() {
    sync::requireSyncWhenStoreHoldsAnother(*local_);
}

std::optional<db::User> AccountLocalSource::currentOwnerUser() const {
    return sync::currentOwnerUser(*local_);
}

void AccountLocalSource::storeLoginResult(const Json &answer) {
    // The rows are written before the reload, which would otherwise pick up the account as it was
    // before this login.
    sync::storeLoginResult(local_->entityBox<sync::UserRepository>(), answer);
    sync::reloadCurrentUser(*local_);
}

// The mobile is taken by value because the coroutine frame must own it while the request is
// awaited; a reference could outlive its text.
QCoro::Task<bool> LoginService::requestCode(QString mobile) {
    AuthApi api(hub_->apiClient());
    const std::optional<Json> answer = co_await api.requestCode(mobile);
    if (!answer) co_return false;
    co_return login::LoginResponse::fromJson(*answer).data.value_or(false);
}

QCoro::Task<std::optional<login::AccountResponse>> LoginService::verifyCode(QString mobile, QString code) {
    AuthApi api(hub_->apiClient());
    const std::optional<Json> answer = co_await api.verifyCode(mobile, code);
    if (!answer) co_return std::nullopt;
    co_return login::AccountResponse::fromJson(*answer);
}

QCoro::Task<bool> LoginService::login(Json body, SessionTokens tokens) {
    AuthApi api(hub_->apiClient());
    std::optional<Json> answer = co_await api.login(std::move(body), tokens);
    if (!answer) co_return false;
    local_.storeLoginResult(*answer);
    // Before the rejoin, so its sync check does not run over another account's records.
    local_.requireSyncWhenStoreHoldsAnother();
    sync::reconnectSocketIfPresent(*socket_);
    co_return true;
}

}  // namespace kelvaro::sync
