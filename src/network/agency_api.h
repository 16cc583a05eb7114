#pragma once
// The agency area's REST calls, one method each: the member search by mobile number, adding and
// changing a member, its status, removal, and the cabinets and binders it may see. Each gives the
// decoded answer or none (the REST client has then shown its own message).

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class AgencyApi {
public:
    explicit AgencyApi(ApiClient &client) : client_(&client) {}

    // GET "agency/find/" + the number, percent-encoded; no body.
    QCoro::Task<std::optional<Json>> findAgentByMobile(QString mobile, SessionTokens tokens);
    // PUT "agency//change_status/<id>" {"type": status, "text": ""}: the service's path has two
    // slashes after "agency".
    QCoro::Task<std::optional<Json>> changeAgentStatus(QString agentId, std::int64_t status, SessionTokens tokens);
    // DELETE "agency" {"agent_id"}.
    QCoro::Task<std::optional<Json>> deleteAgent(QString agentId, SessionTokens tokens);
    // PUT "agency/shelf_access" and "agency/kelvaro_access" {"agent_id", "add", "remove"}.
    QCoro::Task<std::optional<Json>> setShelvesAccess(QStringList add, QString agentId, QStringList remove,
                                                      SessionTokens tokens);
    QCoro::Task<std::optional<Json>> setKelvaroAccess(QStringList add, QString agentId, QStringList remove,
                                                      SessionTokens tokens);
    // POST "agency" with the new member's body; PUT "agency/edit/<id>" with a member's change.
    QCoro::Task<std::optional<Json>> addAgent(Json body, SessionTokens tokens);
    QCoro::Task<std::optional<Json>> editAgent(QString agentId, Json body, SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
