#pragma once
// The cabinet requests of the REST service, one method each. Each gives the decoded answer or
// none (the REST client has then shown its own message).

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class ShelvesApi {
public:
    explicit ShelvesApi(ApiClient &client) : client_(&client) {}

    // POST shelf {type, color, name, access}.
    QCoro::Task<std::optional<Json>> createShelf(std::int64_t type, std::int64_t color, QString name,
                                                 QStringList access, SessionTokens tokens);
    // PUT shelf/<cabinet> {type, color, name}: the members who may use it do not change here.
    QCoro::Task<std::optional<Json>> updateShelf(QString shelvesId, std::int64_t type, std::int64_t color,
                                                 QString name, SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
