#pragma once
// The list of provinces and cities over the REST client.

#include <QCoro/QCoroTask>
#include <optional>

#include "network/api_client.h"
#include "network/places/province_records.h"

namespace kelvaro {

class ProvinceApi {
public:
    explicit ProvinceApi(ApiClient &client) : client_(client) {}

    // GET "province", version 1, no data: the answer map, or none after the client has
    // shown its own text.
    QCoro::Task<std::optional<Json>> fetchProvinces();

private:
    ApiClient &client_;
};

// The answer's `data` as the import's two passes; throws nlohmann::json::exception when it
// is not a list of place records.
PlaceImportPlan planFromProvinceAnswer(const Json &answer);

}  // namespace kelvaro
