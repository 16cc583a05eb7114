/*
 * Converts the place list to records and sorts them into provinces and cities, each city carrying
 * the index of its province. Provinces are collected completely before any city is linked, so a
 * city may precede its province in the list.
 */
#include "network/places/province_records.h"

#include <unordered_map>

namespace kelvaro {

using Json = nlohmann::ordered_json;

PlaceRecord PlaceRecord::fromJson(const Json &json) {
    if (!json.is_object()) throw Json::type_error::create(302, "place record is not an object", &json);
    PlaceRecord place;
    place.id = json.at("_id").get<std::string>();
    place.name = json.at("name").get<std::string>();
    const auto ref = json.find("province_ref");
    // Null means a province, like an absent key; any other non-text value makes get throw.
    if (ref != json.end() && !ref->is_null()) place.provinceRef = ref->get<std::string>();
    return place;
}

Json PlaceRecord::toJson() const {
    Json json = Json::object();
    json["_id"] = id;
    json["name"] = name;
    if (provinceRef) json["province_ref"] = *provinceRef;
    return json;
}

PlaceImportPlan planProvincesAndCities(const Json &data) {
    if (!data.is_array()) throw Json::type_error::create(302, "the place list is not an array", &data);
    std::vector<PlaceRecord> all;
    all.reserve(data.size());
    // Every record is parsed before planning starts, so one bad record fails the whole call.
    for (const Json &item : data) all.push_back(PlaceRecord::fromJson(item));

    PlaceImportPlan plan;
    std::unordered_map<std::string, std::size_t> firstProvince;
    for (PlaceRecord &place : all) {
        if (!place.isProvince()) continue;
        // emplace ignores an id already present: with provinces p1, p2, p1 the index for p1 stays
        // 0. It must run before the move below, which takes the id away.
        firstProvince.emplace(place.id, plan.provinces.size());
        plan.provinces.push_back(std::move(place));
    }
    for (PlaceRecord &place : all) {
        // The test still works on a moved record, because its provinceRef was empty before the
        // move and stays so.
        if (place.isProvince()) continue;  // moved into the plan above
        PlannedCity city;
        const auto found = firstProvince.find(*place.provinceRef);
        if (found != firstProvince.end()) city.province = found->second;
        city.record = std::move(place);
        plan.cities.push_back(std::move(city));
    }
    return plan;
}

}  // namespace kelvaro
