#include "data/sync/agency_service.h"

#include "data/sync/account_scope.h"
#include "data/sync/friend_service.h"
#include "network/api_hub.h"
#include "network/api_paths.h"

namespace kelvaro::sync {

QCoro::Task<std::optional<Json>> AgencyApi::findAgentByMobile(QString mobile, SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = std::move(tokens.accessToken);
    o.refreshToken = std::move(tokens.refreshToken);
    o.method = QStringLiteral("GET");
    auto answer = co_await client_->apiRequest(pathWithId(QStringLiteral("agency/find/"), mobile), std::move(o));
    co_return answer;
}

AgencyService::AgencyService(ApiHub &hub, LocalStore &local)
    : hub_(&hub), local_(&local), api_(hub.apiClient()) {}

QCoro::Task<std::optional<db::User>> AgencyService::findAgentByMobile(QString mobile) {
    auto answer = co_await api_.findAgentByMobile(std::move(mobile), signedInTokens(*local_));
    if (!answer) co_return std::nullopt;
    co_return lookedUpUser(*hub_, *answer);
}

}  // namespace kelvaro::sync
