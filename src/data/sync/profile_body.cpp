/*
 * Builds the JSON for a profile update from one account row and the city, location and info rows
 * it points to. Every key is written on every call, with null for what is unset, so the shape of
 * the body does not depend on how complete the profile is.
 */
#include "data/sync/profile_body.h"

#include "common/json_fields.h"

namespace kelvaro::sync {

Json profileBody(const db::User &account) {
    Json body = Json::object();
    body["name_family"] = jsonOrNull(account.fullName);
    const auto city = account.cityId.target();
    // The city goes out by its server id, not its local one; no city and a city without a server
    // id both give null.
    body["city_id"] = city ? jsonOrNull(city->serverId) : Json(nullptr);
    body["business_name"] = jsonOrNull(account.businessName);
    body["union_code"] = jsonOrNull(account.unionCode);
    const auto location = account.locationId.target();
    body["map"] = Json{{"lat", location ? jsonOrNull(location->lat) : Json(nullptr)},
                       {"lng", location ? jsonOrNull(location->lng) : Json(nullptr)}};
    const auto info = account.infoId.target();
    // Takes the field as a member pointer so that the check for a missing info row stands in one
    // place; without that row all eight entries are null.
    auto detail = [&info](const std::optional<QString> db::PersonalInfo::*field) {
        return info ? jsonOrNull((*info).*field) : Json(nullptr);
    };
    body["info"] = Json{{"site", detail(&db::PersonalInfo::site)},
                        {"address", detail(&db::PersonalInfo::address)},
                        {"phone_1", detail(&db::PersonalInfo::phone1)},
                        {"phone_2", detail(&db::PersonalInfo::phone2)},
                        {"mobile_1", detail(&db::PersonalInfo::mobile1)},
                        {"mobile_2", detail(&db::PersonalInfo::mobile2)},
                        {"telegram", detail(&db::PersonalInfo::telegram)},
                        {"instagram", detail(&db::PersonalInfo::instagram)}};
    body["desc"] = jsonOrNull(account.description);
    return body;
}

}  // namespace kelvaro::sync
