#pragma once
// The SMS panel's REST calls. Every mutating call answers with the whole updated panel in `data`;
// a failed call gives none (the REST client has already shown its message).

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

// Personal templates carry this type; an absent type or one below it marks a default template.
inline constexpr std::int64_t kPersonalTemplateType = 10;

class SmsPanelApi {
public:
    explicit SmsPanelApi(ApiClient &client) : client_(&client) {}

    QCoro::Task<std::optional<Json>> getPanel(SessionTokens tokens);
    QCoro::Task<std::optional<Json>> getProviders(SessionTokens tokens);
    QCoro::Task<std::optional<Json>> saveTokenSettings(std::int64_t provider, QString token, QString sender,
                                                       SessionTokens tokens);
    QCoro::Task<std::optional<Json>> saveAccountSettings(std::int64_t provider, QString username, QString password,
                                                         QString sender, SessionTokens tokens);
    QCoro::Task<std::optional<Json>> addTemplate(QString subject, QString content, SessionTokens tokens);
    QCoro::Task<std::optional<Json>> editTemplate(QString id, QString subject, QString content, std::int64_t type,
                                                  SessionTokens tokens);
    QCoro::Task<std::optional<Json>> deleteTemplate(QString id, SessionTokens tokens);
    QCoro::Task<std::optional<Json>> send(std::int64_t provider, QStringList to, QString message,
                                          SessionTokens tokens);

private:
    QCoro::Task<std::optional<Json>> call(QString path, QString method, Json body, SessionTokens tokens);
    ApiClient *client_;
};

}  // namespace kelvaro
