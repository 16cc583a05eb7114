/*
 * Turns account changes into authenticated calls on the service and hands its optional answer back
 * unchanged. The two body builders are plain functions that touch no network, so a caller makes
 * the profile body first and passes it to the update call. The awaiting methods fill an options
 * record with tokens and HTTP method, add data where there is some, and give it to the shared
 * client. The other two pass path, method, body and tokens to the client's own token helper
 * instead.
 */
#include "data/sync/account_api.h"

namespace kelvaro::sync {

namespace {

Json textOrNull(const std::optional<QString> &value) {
    return value ? Json(value->toStdString()) : Json(nullptr);
}

Json realOrNull(const std::optional<double> &value) {
    return value ? Json(*value) : Json(nullptr);
}

// Sets no data, so a caller with a body must add it before sending. The version stays 1 unless
// passed: of the callers here only the profile update asks for 2.
ApiRequestOptions withTokens(const SessionTokens &tokens, QString method, int version = 1) {
    ApiRequestOptions o;
    o.version = version;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = std::move(method);
    return o;
}

}  // namespace

// Every key is written even when the account has no value for it: an unset field goes out as null,
// not left out. With no location, "map" is still an object, with null for both lat and lng.
Json profileBody(const db::User &account) {
    Json body = Json::object();
    body["name_family"] = textOrNull(account.fullName);
    const auto city = account.cityId.target();
    // Sends the city's server id, not its local one. Null covers both a missing city and a city
    // without a server id.
    body["city_id"] = city ? textOrNull(city->serverId) : Json(nullptr);
    body["business_name"] = textOrNull(account.businessName);
    body["union_code"] = textOrNull(account.unionCode);
    const auto location = account.locationId.target();
    body["map"] = Json{{"lat", location ? realOrNull(location->lat) : Json(nullptr)},
                       {"lng", location ? realOrNull(location->lng) : Json(nullptr)}};
    const auto info = account.infoId.target();
    // Takes a pointer to member so that one check for missing info serves all eight fields below.
    auto detail = [&info](const std::optional<QString> db::PersonalInfo::*field) {
        return info ? textOrNull((*info).*field) : Json(nullptr);
    };
    body["info"] = Json{{"site", detail(&db::PersonalInfo::site)},
                        {"address", detail(&db::PersonalInfo::address)},
                        {"phone_1", detail(&db::PersonalInfo::phone1)},
                        {"phone_2", detail(&db::PersonalInfo::phone2)},
                        {"mobile_1", detail(&db::PersonalInfo::mobile1)},
                        {"mobile_2", detail(&db::PersonalInfo::mobile2)},
                        {"telegram", detail(&db::PersonalInfo::telegram)},
                        {"instagram", detail(&db::PersonalInfo::instagram)}};
    body["desc"] = textOrNull(account.description);
    return body;
}

// The parameters are taken by value because the coroutine frame must own them: the caller's copies
// may be gone by the time the request resumes.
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

// Shares its path with setProfileImage; only the DELETE method and the absent body tell the two
// requests apart.
QCoro::Task<std::optional<Json>> AccountApi::removeProfileImage(SessionTokens tokens) {
    ApiRequestOptions o = withTokens(tokens, QStringLiteral("DELETE"));
    auto answer = co_await client_->apiRequest(QStringLiteral("account/profile"), std::move(o));
    co_return answer;
}

// Not a coroutine itself: it builds the body at once and returns the client's task for the caller
// to await.
QCoro::Task<std::optional<Json>> AccountApi::setNationalCode(QString nationalCode, QString mobile,
                                                             SessionTokens tokens) {
    Json body = Json::object();
    body["national_code"] = nationalCode.toStdString();
    body["mobile"] = mobile.toStdString();
    return client_->requestWithTokens(QStringLiteral("jibit/set_national_code"),
                                      QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

// The key is fixed, so only the value varies, and it always travels as a string: "7" gives
// {"setting":{"key":"form","value":"7"}}.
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

}  // namespace kelvaro::sync
