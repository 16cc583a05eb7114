#pragma once
// The request of the colleagues near a point, and the service that makes it with the signed-in
// user's tokens.

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

#include "data/sync/local_store.h"
#include "features/colleagues/nearby_colleague.h"
#include "network/api_hub.h"

namespace kelvaro::colleagues {

class NearbyColleaguesApi {
public:
    explicit NearbyColleaguesApi(ApiClient &client) : client_(&client) {}

    // GET "colleague" with lat, lng (reals) and page (1 for the first): the answer's `data`
    // read as colleagues; none when the request gave no answer. An unreadable answer throws
    // JsonTypeError.
    QCoro::Task<std::optional<std::vector<NearbyColleague>>> fetchNearbyColleagues(std::int64_t page,
                                                                                   double lat, double lng,
                                                                                   SessionTokens tokens);

private:
    ApiClient *client_;
};

class NearbyColleaguesService {
public:
    NearbyColleaguesService(ApiHub &hub, sync::LocalStore &local) : api_(hub.apiClient()), local_(&local) {}

    // The page at the point with the cached user's tokens (empty when nobody is signed in); an
    // empty list when no answer came (the client has told the user why).
    QCoro::Task<std::vector<NearbyColleague>> findNearbyColleagues(std::int64_t page, double lat, double lng);

    sync::LocalStore &local() const { return *local_; }

private:
    NearbyColleaguesApi api_;
    sync::LocalStore *local_;
};

}  // namespace kelvaro::colleagues
