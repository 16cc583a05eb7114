#pragma once
// The REST calls of the login, one method each, all POST version 1.

#include <QCoro/QCoroTask>
#include <QStringList>
#include <optional>

#include "features/login/account_records.h"
#include "network/api_client.h"

namespace kelvaro::login {

class AuthApi {
public:
    explicit AuthApi(ApiClient &client) : client_(&client) {}

    // auth/request-code without tokens; no answer gives an empty response.
    QCoro::Task<LoginResponse> requestCode(QString mobile);
    // auth/verify-code without tokens; none when no answer came.
    QCoro::Task<std::optional<AccountResponse>> verifyCode(QString mobile, QString code);
    // auth/login with the given tokens; the answer map as it came, or none.
    QCoro::Task<std::optional<Json>> login(Json body, SessionTokens tokens);

private:
    ApiClient *client_;
};

class AccountApi {
public:
    explicit AccountApi(ApiClient &client) : client_(&client) {}

    // account/mine with the list of mobiles; none when no answer came.
    QCoro::Task<std::optional<AccountListResponse>> fetchMyAccount(QStringList mobiles, SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro::login
