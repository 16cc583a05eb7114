/*
 * Gives a locked-out user a way back in through a login code. recoveryAccountOf picks a stored
 * account, makeLockRecovery wraps it in callbacks for the lock, and signInAgain verifies the code,
 * logs in and switches the lock off in the settings row. Where no account qualifies, the recovery
 * offers erasing the data instead. readLockSettings uses the same account search to decide whether
 * an unreadable settings row may be replaced.
 */
#include "app/lock_recovery.h"

#include <QDebug>
#include <exception>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/bootstrap.h"
#include "app/start_pages.h"
#include "app/routes.h"
#include "data/sync/store_access.h"
#include "features/lock/lock_passcode.h"
#include "features/login/login_holder.h"
#include "data/sync/login_service.h"
#include "network/api_client.h"

namespace kelvaro::app {

namespace {

// Both values have to be there and not empty: the code goes to the mobile, and the login needs the
// serverId.
bool hasMobile(const db::User &user) {
    return user.mobile && !user.mobile->isEmpty() && user.serverId && !user.serverId->isEmpty();
}

// The login ids of a stored account: a member logs in under its managing account.
std::optional<RecoveryAccount> loginIdsOf(const db::User &user) {
    if (!hasMobile(user)) return std::nullopt;
    RecoveryAccount account;
    account.mobile = *user.mobile;
    account.picture = user.image.value_or(QString());
    // For an agent the login names the owner first: serverId 12 under an owner with serverId 7
    // gives userId 7 and agentId 12. Other kinds give their own serverId as userId and leave
    // agentId unset.
    if (user.accountKind == db::AccountKind::agent) {
        const auto owner = user.parentId.target();
        if (!owner || !owner->serverId || owner->serverId->isEmpty()) return std::nullopt;
        account.userId = *owner->serverId;
        account.agentId = *user.serverId;
    } else {
        account.userId = *user.serverId;
    }
    return account;
}

// mobile comes by value so that the text lives in the coroutine during the wait, whatever becomes
// of the callback that started it.
QCoro::Task<bool> requestRecoveryCode(AppServices *app, QString mobile) {
    sync::LoginService service(app->hub, app->localStore, app->socketHolder);
    const bool sent = co_await service.requestCode(mobile);
    co_return sent;
}

void showFailedRead(AppServices *app, const std::exception &e) {
    qWarning().noquote() << "lock recovery: the answer could not be read:" << e.what();
    if (app->hub.showMessage) app->hub.showMessage(api_texts::kServerError);
}

// The login path of the login page for one known account: verify the code, log in with it.
QCoro::Task<bool> signInAgain(AppServices *app, RecoveryAccount account, QString code) {
    sync::LoginService service(app->hub, app->localStore, app->socketHolder);
    try {
        const std::optional<login::AccountResponse> verified =
            co_await service.verifyCode(account.mobile, code);
        // The answer is checked for presence only; the ids for the login come from the stored
        // account.
        if (!verified) co_return false;
        const Json description = co_await login::deviceClientDescription();
        const login::AccountChosen choice{account.mobile, code, account.userId, account.agentId};
        const Json body = login::buildLoginBody(choice, description);
        const SessionTokens tokens = service.localSource().loginTokensOf(account.userId, account.agentId);
        const bool loggedIn = co_await service.login(body, tokens);
        // A login that succeeds still counts as failed when no owner user can be read back from
        // the local source; the lock settings then stay as they were.
        if (!loggedIn || !service.localSource().currentOwnerUser()) co_return false;
    } catch (const std::exception &e) {
        showFailedRead(app, e);
        co_return false;
    }
    // A forgotten passcode: the row is kept with the lock off. A row that cannot be read keeps
    // nothing: a new default row, lock off.
    auto &settings = app->localStore.entityBox<sync::SettingsRepository>();
    try {
        db::Settings row = sync::getSettings(settings);
        lock::disableAppLock(row);
        sync::storeEntity(settings, row);
    } catch (const std::exception &) {
        sync::replaceSettingsWithDefaults(settings);
    }
    // Read again from the store, because after the fallback above the row in hand is no longer the
    // stored one.
    publishSettings(*app, sync::getSettings(settings));
    qInfo().noquote() << "lock recovery: signed in again; the lock settings are cleared";
    co_return true;
}

void restartAtSplash(const QPointer<QWidget> &window) {
    Router *router = currentNavigator();
    // With no navigator in front, the first router found under the window serves instead; if that
    // fails too, resetApp gets null.
    if (router == nullptr && window) {
        const QList<Router *> routers = window->findChildren<Router *>();
        if (!routers.isEmpty()) router = routers.first();
    }
    resetApp(router);
}

}  // namespace

std::optional<RecoveryAccount> recoveryAccountOf(AppServices &services) {
    sync::LocalStore &local = services.localStore;
    if (!local.isOpen()) return std::nullopt;
    // A signed-in user without usable login ids does not end the search; the stored accounts are
    // tried next.
    if (local.currentUser) {
        if (auto account = loginIdsOf(*local.currentUser)) return account;
    }
    // Nobody signed in: an account kept on this device, signed-in ones first.
    const std::vector<db::User> users = local.entityBox<sync::UserRepository>().box<db::User>().getAll();
    // Two passes over one list: with a signed-out user first and a signed-in one second, the
    // second is returned if it qualifies.
    for (const bool signedIn : {true, false}) {
        for (const db::User &user : users) {
            if (user.loggedIn != signedIn) continue;
            if (auto account = loginIdsOf(user)) return account;
        }
    }
    return std::nullopt;
}

lock::LockSettings readLockSettings(AppServices &services) {
    sync::LocalStore &local = services.localStore;
    auto &settings = local.entityBox<sync::SettingsRepository>();
    try {
        return lock::lockSettingsOf(sync::getSettings(settings), local.currentUser);
    } catch (const std::exception &e) {
        // An account that can receive a code exists, so the error goes on to the caller and the
        // row is left untouched.
        if (recoveryAccountOf(services)) throw;
        qWarning().noquote() << "settings row not readable and no account stored; made anew:" << e.what();
    }
    sync::replaceSettingsWithDefaults(settings);
    const db::Settings row = sync::getSettings(settings);
    publishSettings(services, row);
    return lock::lockSettingsOf(row, local.currentUser);
}

lock::LockRecovery makeLockRecovery(AppServices &services, QPointer<QWidget> window) {
    lock::LockRecovery recovery;
    AppServices *app = &services;
    const std::optional<RecoveryAccount> account = recoveryAccountOf(services);
    if (!account) {
        // No account a code could reach: the data can only go, never be opened.
        recovery.eraseData = [app] { return app->resetLocalDataAndRestart(); };
        return recovery;
    }
    recovery.mobile = account->mobile;
    recovery.picture = account->picture;
    const QString mobile = account->mobile;
    recovery.requestCode = [app, mobile] { return requestRecoveryCode(app, mobile); };
    // Copied into the callback, so the login uses the account whose mobile the lock was given,
    // even if the stored users change meanwhile.
    const RecoveryAccount who = *account;
    recovery.signIn = [app, who](QString code) { return signInAgain(app, who, std::move(code)); };
    recovery.afterRecovery = [window] { restartAtSplash(window); };
    return recovery;
}

}  // namespace kelvaro::app
