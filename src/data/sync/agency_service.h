#pragma once
// The agency area on the service. The user search looks an agent up by mobile number here;
// the agency screens add their calls beside it.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "data/db/entities.h"
#include "network/api_client.h"

namespace kelvaro {
class ApiHub;
}

namespace kelvaro::sync {

class LocalStore;

class AgencyApi {
public:
    explicit AgencyApi(ApiClient &client) : client_(&client) {}

    // GET "agency/find/" + the number, percent-encoded; no body.
    QCoro::Task<std::optional<Json>> findAgentByMobile(QString mobile, SessionTokens tokens);

private:
    ApiClient *client_;
};

class AgencyService {
public:
    AgencyService(ApiHub &hub, LocalStore &local);

    // The user of the answer's `data` (with its `date`.`create`); none when no answer came, and
    // none after the client's server-error text when the record cannot be read.
    QCoro::Task<std::optional<db::User>> findAgentByMobile(QString mobile);

private:
    ApiHub *hub_;
    LocalStore *local_;
    AgencyApi api_;
};

}  // namespace kelvaro::sync
