#pragma once
// The account's REST calls, one method each. Each gives the decoded answer or none (the REST
// client has then shown its own message).

#include <QCoro/QCoroTask>
#include <QStringList>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

// The body of the form setting: {"setting": {"key": "form", "value": value}}.
Json accountSettingBody(const QString &value);

class AccountApi {
public:
    explicit AccountApi(ApiClient &client) : client_(&client) {}

    // PUT account, version 2.
    QCoro::Task<std::optional<Json>> updateProfile(Json body, SessionTokens tokens);
    // PUT account/verify_email {email}.
    QCoro::Task<std::optional<Json>> verifyEmail(QString email, SessionTokens tokens);
    // PUT account/profile {image}.
    QCoro::Task<std::optional<Json>> setProfileImage(QString reference, SessionTokens tokens);
    // DELETE account/profile.
    QCoro::Task<std::optional<Json>> removeProfileImage(SessionTokens tokens);
    // PUT jibit/set_national_code {national_code, mobile}.
    QCoro::Task<std::optional<Json>> setNationalCode(QString nationalCode, QString mobile, SessionTokens tokens);

    // PUT account/setting {"setting": {"key": "form", "value": value}}.
    QCoro::Task<std::optional<Json>> updateAccountSetting(QString value, SessionTokens tokens);
    // POST account/mine {mobile: [...]}: the accounts of the numbers signed in on this device.
    QCoro::Task<std::optional<Json>> fetchMyAccount(QStringList mobiles, SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
