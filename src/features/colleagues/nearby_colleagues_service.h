#pragma once
// The service that asks for the colleagues near a point with the signed-in user's tokens.

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

#include "data/sync/local_store.h"
#include "features/colleagues/nearby_colleague.h"
#include "network/api_hub.h"
#include "network/colleague_api.h"

namespace kelvaro::colleagues {

class NearbyColleaguesService {
public:
    NearbyColleaguesService(ApiHub &hub, sync::LocalStore &local) : api_(hub.apiClient()), local_(&local) {}

    // The page at the point with the cached user's tokens (empty when nobody is signed in); an
    // empty list when no answer came (the client has told the user why). An unreadable answer
    // throws JsonTypeError.
    QCoro::Task<std::vector<NearbyColleague>> findNearbyColleagues(std::int64_t page, double lat, double lng);

    sync::LocalStore &local() const { return *local_; }

private:
    ColleagueApi api_;
    sync::LocalStore *local_;
};

}  // namespace kelvaro::colleagues
