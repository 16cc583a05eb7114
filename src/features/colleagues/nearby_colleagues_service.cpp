#include "features/colleagues/nearby_colleagues_service.h"

#include "data/sync/account_scope.h"

namespace kelvaro::colleagues {

QCoro::Task<std::optional<std::vector<NearbyColleague>>> NearbyColleaguesApi::fetchNearbyColleagues(
    std::int64_t page, double lat, double lng, SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = QStringLiteral("GET");
    o.query = Json{{"lat", lat}, {"lng", lng}, {"page", page}};
    auto answer = co_await client_->apiRequest(QStringLiteral("colleague"), std::move(o));
    if (!answer) co_return std::nullopt;
    NearbyColleagueList list = nearbyColleagueListFromJson(*answer);
    co_return list.data.value_or(std::vector<NearbyColleague>{});
}

QCoro::Task<std::vector<NearbyColleague>> NearbyColleaguesService::findNearbyColleagues(std::int64_t page,
                                                                                        double lat,
                                                                                        double lng) {
    const SessionTokens tokens = sync::signedInTokens(*local_);
    auto found = co_await api_.fetchNearbyColleagues(page, lat, lng, tokens);
    co_return found.value_or(std::vector<NearbyColleague>{});
}

}  // namespace kelvaro::colleagues
