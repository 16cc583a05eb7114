#include "data/sync/profile_body.h"

namespace kelvaro::sync {

namespace {

Json textOrNull(const std::optional<QString> &value) {
    return value ? Json(value->toStdString()) : Json(nullptr);
}

Json realOrNull(const std::optional<double> &value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Json profileBody(const db::User &account) {
    Json body = Json::object();
    body["name_family"] = textOrNull(account.fullName);
    const auto city = account.cityId.target();
    body["city_id"] = city ? textOrNull(city->serverId) : Json(nullptr);
    body["business_name"] = textOrNull(account.businessName);
    body["union_code"] = textOrNull(account.unionCode);
    const auto location = account.locationId.target();
    body["map"] = Json{{"lat", location ? realOrNull(location->lat) : Json(nullptr)},
                       {"lng", location ? realOrNull(location->lng) : Json(nullptr)}};
    const auto info = account.infoId.target();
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

}  // namespace kelvaro::sync
