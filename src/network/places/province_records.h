#pragma once
// The answer to GET "province": one list of provinces and cities. A record without
// `province_ref` (absent or null) is a province; a city names its province's `_id`.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

inline constexpr const char *kProvincePath = "province";

struct PlaceRecord {
    std::string id;
    std::string name;
    std::optional<std::string> provinceRef;

    // Throws nlohmann::json::exception when `_id` or `name` is missing or not text.
    static PlaceRecord fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool isProvince() const { return !provinceRef.has_value(); }
};

struct PlannedCity {
    PlaceRecord record;
    // Index into PlaceImportPlan::provinces of the first province with that `_id`; none when
    // the list holds no such province.
    std::optional<std::size_t> province;
};

// The two passes of the import: every province in list order, then every city linked to the
// first province of its `province_ref`. A repeated `_id` is kept here; the store's unique
// `serverId` refuses it.
struct PlaceImportPlan {
    std::vector<PlaceRecord> provinces;
    std::vector<PlannedCity> cities;
};

// `data` must be an array of place records; throws nlohmann::json::exception otherwise.
PlaceImportPlan planProvincesAndCities(const nlohmann::ordered_json &data);

}  // namespace kelvaro
