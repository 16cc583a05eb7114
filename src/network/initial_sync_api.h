#pragma once
// The REST calls of the initial synchronisation and of the sync check, each a GET of version 1.
// Each gives the decoded answer or none.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class InitialSyncApi {
public:
    explicit InitialSyncApi(ApiClient &client) : client_(&client) {}

    // "initial/count".
    QCoro::Task<std::optional<Json>> getSyncCount(SessionTokens tokens);
    // One page of a kind's records: its path with ?page.
    QCoro::Task<std::optional<Json>> getSyncPage(QString path, int page, SessionTokens tokens);
    // "initial/sync" with the last sync time.
    QCoro::Task<std::optional<Json>> fetchSyncStatus(SessionTokens tokens, qint64 lastSync);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
