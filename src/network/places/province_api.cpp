/*
 * Fetches the province list through the REST client and passes the answer's data to
 * planProvincesAndCities, which separates provinces from cities.
 */
#include "network/places/province_api.h"

namespace kelvaro {

QCoro::Task<std::optional<Json>> ProvinceApi::fetchProvinces() {
    ApiRequestOptions options;
    options.version = 1;
    options.method = QStringLiteral("GET");
    co_return co_await client_.apiRequest(QString::fromLatin1(kProvincePath), options);
}

PlaceImportPlan planFromProvinceAnswer(const Json &answer) {
    return planProvincesAndCities(answer.at("data"));
}

}  // namespace kelvaro
