#include "features/login/login_api.h"

namespace kelvaro::login {

QCoro::Task<LoginResponse> AuthApi::requestCode(QString mobile) {
    ApiRequestOptions options;
    options.data = Json{{"mobile", mobile.toStdString()}};
    // The page waits on this answer alone: a service that is down or answers garbage says so.
    options.reportFailures = true;
    std::optional<Json> answer = co_await client_->apiRequest(QStringLiteral("auth/request-code"), options);
    if (!answer) co_return LoginResponse{};
    LoginResponse response = LoginResponse::fromJson(*answer);
    co_return response;
}

QCoro::Task<std::optional<AccountResponse>> AuthApi::verifyCode(QString mobile, QString code) {
    ApiRequestOptions options;
    options.data = Json{{"mobile", mobile.toStdString()}, {"code", code.toStdString()}};
    std::optional<Json> answer = co_await client_->apiRequest(QStringLiteral("auth/verify-code"), options);
    if (!answer) co_return std::nullopt;
    std::optional<AccountResponse> response = AccountResponse::fromJson(*answer);
    co_return response;
}

QCoro::Task<std::optional<Json>> AuthApi::login(Json body, SessionTokens tokens) {
    ApiRequestOptions options;
    options.accessToken = tokens.accessToken;
    options.refreshToken = tokens.refreshToken;
    options.data = std::move(body);
    std::optional<Json> answer = co_await client_->apiRequest(QStringLiteral("auth/login"), options);
    co_return answer;
}

QCoro::Task<std::optional<AccountListResponse>> AccountApi::fetchMyAccount(QStringList mobiles,
                                                                           SessionTokens tokens) {
    Json list = Json::array();
    for (const QString &m : mobiles) list.push_back(m.toStdString());
    ApiRequestOptions options;
    options.accessToken = tokens.accessToken;
    options.refreshToken = tokens.refreshToken;
    options.data = Json{{"mobile", std::move(list)}};
    std::optional<Json> answer = co_await client_->apiRequest(QStringLiteral("account/mine"), options);
    if (!answer) co_return std::nullopt;
    std::optional<AccountListResponse> response = AccountListResponse::fromJson(*answer);
    co_return response;
}

}  // namespace kelvaro::login
