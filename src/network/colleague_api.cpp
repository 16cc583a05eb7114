/*
 * Asks for one page of colleagues around a point, sending the position and page as query values
 * and the tokens in the options, and returns the client's answer unchanged.
 */
#include "network/colleague_api.h"

namespace kelvaro {

QCoro::Task<std::optional<Json>> ColleagueApi::fetchNearby(std::int64_t page, double lat, double lng,
                                                          SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = QStringLiteral("GET");
    o.query = Json{{"lat", lat}, {"lng", lng}, {"page", page}};
    co_return co_await client_->apiRequest(QStringLiteral("colleague"), std::move(o));
}

}  // namespace kelvaro
