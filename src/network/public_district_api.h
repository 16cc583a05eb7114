#pragma once
// The public districts the service keeps per city: listing a city's and adding one. Each call
// gives the decoded answer or none (the REST client has then shown its own message).

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class PublicDistrictApi {
public:
    explicit PublicDistrictApi(ApiClient &client) : client_(&client) {}

    // GET "public_district/" and the city id.
    QCoro::Task<std::optional<Json>> fetchPublicDistricts(QString cityId, SessionTokens tokens);
    // POST "public_district" with {title, city_ref}.
    QCoro::Task<std::optional<Json>> createPublicDistrict(QString title, QString cityId,
                                                          SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
