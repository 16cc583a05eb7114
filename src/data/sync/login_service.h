#pragma once
// The login's server calls and what they write: the code request and verification, and the login
// that stores the tokens and the account.

#include <QCoro/QCoroTask>
#include <QStringList>
#include <optional>

#include "data/sync/local_store.h"
#include "data/sync/socket_holder.h"
#include "data/sync/account_records.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

// The stored accounts as the login reads and writes them.
class AccountLocalSource {
public:
    explicit AccountLocalSource(LocalStore &local) : local_(&local) {}

    // The tokens stored with exactly this account: the personal row of userId, or with an
    // agentId the member row of agentId under the personal row of userId. Empty texts when
    // that row is not stored or holds none; never the tokens of another row of the same person.
    SessionTokens loginTokensOf(const QString &userId, const std::optional<QString> &agentId) const;
    // The distinct mobiles of the signed-in stored users (a missing mobile as an empty text).
    QStringList signedInMobiles() const;
    std::optional<SessionTokens> cachedCurrentUserTokens() const;
    std::optional<db::User> currentOwnerUser() const;
    // Stores the login answer as the signed-in account and reloads the current user.
    void storeLoginResult(const Json &answer);
    // When the store's records were synchronised for another account, the signed-in one's
    // owner is marked as not synchronised.
    void requireSyncWhenStoreHoldsAnother();

private:
    LocalStore *local_;
};

class LoginService {
public:
    LoginService(ApiHub &hub, LocalStore &local, SocketHolder &socket)
        : hub_(&hub), local_(local), socket_(&socket) {}

    // True only when the answer's data is true.
    QCoro::Task<bool> requestCode(QString mobile);
    QCoro::Task<std::optional<login::AccountResponse>> verifyCode(QString mobile, QString code);
    // False when no answer came; otherwise the answer is stored, the current user reloaded and
    // the live-update connection rejoins as the new account.
    QCoro::Task<bool> login(Json body, SessionTokens tokens);

    AccountLocalSource &localSource() { return local_; }

private:
    ApiHub *hub_;
    AccountLocalSource local_;
    SocketHolder *socket_;
};

}  // namespace kelvaro::sync
