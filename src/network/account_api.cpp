#include "network/account_api.h"

namespace kelvaro {

namespace {

ApiRequestOptions withTokens(const SessionTokens &tokens, QString method, int version = 1) {
    ApiRequestOptions o;
    o.version = version;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = std::move(method);
    return o;
}

}  // namespace

QCoro::Task<std::optional<Json>> AccountApi::updateProfile(Json body, SessionTokens tokens) {
    ApiRequestOptions o = withTokens(tokens, QStringLiteral("PUT"), 2);
    o.data = std::move(body);
    auto answer = co_await client_->apiRequest(QStringLiteral("account"), std::move(o));
    co_return answer;
}

QCoro::Task<std::optional<Json>> AccountApi::verifyEmail(QString email, SessionTokens tokens) {
    ApiRequestOptions o = withTokens(tokens, QStringLiteral("PUT"));
    o.data = Json{{"email", email.toStdString()}};
    auto answer = co_await client_->apiRequest(QStringLiteral("account/verify_email"), std::move(o));
    co_return answer;
}

QCoro::Task<std::optional<Json>> AccountApi::setProfileImage(QString reference, SessionTokens tokens) {
    ApiRequestOptions o = withTokens(tokens, QStringLiteral("PUT"));
    o.data = Json{{"image", reference.toStdString()}};
    auto answer = co_await client_->apiRequest(QStringLiteral("account/profile"), std::move(o));
    co_return answer;
}

QCoro::Task<std::optional<Json>> AccountApi::removeProfileImage(SessionTokens tokens) {
    ApiRequestOptions o = withTokens(tokens, QStringLiteral("DELETE"));
    auto answer = co_await client_->apiRequest(QStringLiteral("account/profile"), std::move(o));
    co_return answer;
}

QCoro::Task<std::optional<Json>> AccountApi::setNationalCode(QString nationalCode, QString mobile,
                                                             SessionTokens tokens) {
    Json body = Json::object();
    body["national_code"] = nationalCode.toStdString();
    body["mobile"] = mobile.toStdString();
    return client_->requestWithTokens(QStringLiteral("jibit/set_national_code"),
                                      QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

Json accountSettingBody(const QString &value) {
    Json setting = Json::object();
    setting["key"] = "form";
    setting["value"] = value.toStdString();
    Json body = Json::object();
    body["setting"] = std::move(setting);
    return body;
}

QCoro::Task<std::optional<Json>> AccountApi::updateAccountSetting(QString value, SessionTokens tokens) {
    Json body = accountSettingBody(value);
    return client_->requestWithTokens(QStringLiteral("account/setting"), QStringLiteral("PUT"),
                                      std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> AccountApi::fetchMyAccount(QStringList mobiles, SessionTokens tokens) {
    Json list = Json::array();
    for (const QString &m : mobiles) list.push_back(m.toStdString());
    ApiRequestOptions options = withTokens(tokens, QStringLiteral("POST"));
    options.data = Json{{"mobile", std::move(list)}};
    co_return co_await client_->apiRequest(QStringLiteral("account/mine"), std::move(options));
}

}  // namespace kelvaro
