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
    const QString path = pathWithId(QStringLiteral("agency/find/"), mobile);
    auto request = client_->apiRequest(path, std::move(o));
    auto answer = co_await std::move(request);
    co_return answer;
}

AgencyService::AgencyService(ApiHub &hub, LocalStore &local)
    : hub_(&hub), local_(&local), api_(hub.apiClient()) {}

QCoro::Task<std::optional<db::User>> AgencyService::findAgentByMobile(QString mobile) {
    auto request = api_.findAgentByMobile(std::move(mobile), signedInTokens(*local_));
    auto answer = co_await std::move(request);
    if (!answer) co_return std::nullopt;
    co_return lookedUpUser(*hub_, *answer);
}

}  // namespace kelvaro::sync
