#pragma once
// The REST call of the colleagues near a point.

#include <QCoro/QCoroTask>
#include <cstdint>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class ColleagueApi {
public:
    explicit ColleagueApi(ApiClient &client) : client_(&client) {}

    // GET "colleague" with lat, lng (reals) and page (1 for the first); none when the request
    // gave no answer.
    QCoro::Task<std::optional<Json>> fetchNearby(std::int64_t page, double lat, double lng, SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
