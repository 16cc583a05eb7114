#include "features/colleagues/nearby_colleagues_service.h"

#include "data/sync/account_scope.h"

namespace kelvaro::colleagues {

QCoro::Task<std::vector<NearbyColleague>> NearbyColleaguesService::findNearbyColleagues(std::int64_t page,
                                                                                        double lat,
                                                                                        double lng) {
    const SessionTokens tokens = sync::signedInTokens(*local_);
    auto answer = co_await api_.fetchNearby(page, lat, lng, tokens);
    if (!answer) co_return std::vector<NearbyColleague>{};
    NearbyColleagueList list = nearbyColleagueListFromJson(*answer);
    co_return list.data.value_or(std::vector<NearbyColleague>{});
}

}  // namespace kelvaro::colleagues
