#pragma once
// The binder requests of the REST service, one method each. Each gives the decoded answer or
// none (the REST client has then shown its own message). The paths are joined as the service
// spells them: the delete and access paths carry two slashes before the binder's id.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class KelvaroApi {
public:
    explicit KelvaroApi(ApiClient &client) : client_(&client) {}

    // DELETE kelvaro/shelf/<cabinet>/<binder>, body {}.
    QCoro::Task<std::optional<Json>> removeFromShelf(QString shelvesId, QString kelvaroId,
                                                     SessionTokens tokens);
    // DELETE kelvaro//<binder>, body {}.
    QCoro::Task<std::optional<Json>> deleteBinder(QString kelvaroId, SessionTokens tokens);
    // PUT kelvaro/<binder> {color, name}.
    QCoro::Task<std::optional<Json>> updateBinder(std::int64_t color, QString name, QString kelvaroId,
                                                  SessionTokens tokens);
    // PUT kelvaro//<binder>/access {agent_remove, agent_add}.
    QCoro::Task<std::optional<Json>> setBinderAccess(QStringList agentAdd, QString kelvaroId,
                                                     QStringList agentRemove, SessionTokens tokens);
    // PUT kelvaro/shelf/<cabinet>/kelvaro {kelvaro_remove, kelvaro_add}.
    QCoro::Task<std::optional<Json>> setShelfBinders(Json kelvaroAdd, QStringList kelvaroRemove,
                                                     QString shelvesId, SessionTokens tokens);
    // POST kelvaro with the new binder's body.
    QCoro::Task<std::optional<Json>> postBinder(Json body, SessionTokens tokens);

private:
    QCoro::Task<std::optional<Json>> send(QString path, QString method, Json body, SessionTokens tokens);

    ApiClient *client_;
};

}  // namespace kelvaro
