#pragma once
// The service the SMS panel's state holder calls (its REST calls are SmsPanelApi). Every mutating
// call answers with the whole updated panel in `data`; a failed call gives none (the REST
// client has already shown its message).

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "network/sms_panel_records.h"
#include "network/sms_panel_api.h"

namespace kelvaro {
class ApiHub;
}
namespace kelvaro::sync {

class LocalStore;

class SmsPanelService {
public:
    SmsPanelService(LocalStore &local, ApiHub &hub) : local_(&local), hub_(&hub) {}

    // Each gives the answer's `data` map (the panel) or none.
    QCoro::Task<std::optional<Json>> getPanel();
    QCoro::Task<std::optional<Json>> saveTokenSettings(std::int64_t provider, QString token, QString sender);
    QCoro::Task<std::optional<Json>> saveAccountSettings(std::int64_t provider, QString username, QString password,
                                                         QString sender);
    QCoro::Task<std::optional<Json>> addTemplate(QString subject, QString content);
    QCoro::Task<std::optional<Json>> editTemplate(QString id, QString subject, QString content, std::int64_t type);
    QCoro::Task<std::optional<Json>> deleteTemplate(QString id);
    QCoro::Task<std::optional<Json>> send(std::int64_t provider, QStringList numbers, QString message);
    // The supported providers; empty when the call failed.
    QCoro::Task<std::vector<SmsProvider>> getProviders();

private:
    SmsPanelApi api() const;
    SessionTokens tokens() const;

    LocalStore *local_;
    ApiHub *hub_;
};

// The answer's `data` when it is a map; none otherwise.
std::optional<Json> panelDataOf(const std::optional<Json> &answer);

}  // namespace kelvaro::sync
