#include "data/sync/sms_panel_service.h"

#include "data/sync/account_scope.h"
#include "data/sync/local_store.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

std::optional<Json> panelDataOf(const std::optional<Json> &answer) {
    if (!answer || !answer->is_object()) return std::nullopt;
    auto it = answer->find("data");
    if (it == answer->end() || !it->is_object()) return std::nullopt;
    return *it;
}

SmsPanelApi SmsPanelService::api() const { return SmsPanelApi(hub_->apiClient()); }
SessionTokens SmsPanelService::tokens() const { return signedInTokens(*local_); }

QCoro::Task<std::optional<Json>> SmsPanelService::getPanel() {
    SmsPanelApi calls = api();
    auto request = calls.getPanel(tokens());
    auto answer = co_await std::move(request);
    co_return panelDataOf(answer);
}

QCoro::Task<std::optional<Json>> SmsPanelService::saveTokenSettings(std::int64_t provider, QString token,
                                                                    QString sender) {
    SmsPanelApi calls = api();
    auto request = calls.saveTokenSettings(provider, std::move(token), std::move(sender), tokens());
    auto answer = co_await std::move(request);
    co_return panelDataOf(answer);
}

QCoro::Task<std::optional<Json>> SmsPanelService::saveAccountSettings(std::int64_t provider, QString username,
                                                                      QString password, QString sender) {
    SmsPanelApi calls = api();
    auto request = calls.saveAccountSettings(provider, std::move(username), std::move(password),
                                                     std::move(sender), tokens());
    auto answer = co_await std::move(request);
    co_return panelDataOf(answer);
}

QCoro::Task<std::optional<Json>> SmsPanelService::addTemplate(QString subject, QString content) {
    SmsPanelApi calls = api();
    auto request = calls.addTemplate(std::move(subject), std::move(content), tokens());
    auto answer = co_await std::move(request);
    co_return panelDataOf(answer);
}

QCoro::Task<std::optional<Json>> SmsPanelService::editTemplate(QString id, QString subject, QString content,
                                                               std::int64_t type) {
    SmsPanelApi calls = api();
    auto request = calls.editTemplate(std::move(id), std::move(subject), std::move(content), type, tokens());
    auto answer = co_await std::move(request);
    co_return panelDataOf(answer);
}

QCoro::Task<std::optional<Json>> SmsPanelService::deleteTemplate(QString id) {
    SmsPanelApi calls = api();
    auto request = calls.deleteTemplate(std::move(id), tokens());
    auto answer = co_await std::move(request);
    co_return panelDataOf(answer);
}

QCoro::Task<std::optional<Json>> SmsPanelService::send(std::int64_t provider, QStringList numbers, QString message) {
    SmsPanelApi calls = api();
    auto request = calls.send(provider, std::move(numbers), std::move(message), tokens());
    auto answer = co_await std::move(request);
    co_return panelDataOf(answer);
}

QCoro::Task<std::vector<SmsProvider>> SmsPanelService::getProviders() {
    SmsPanelApi calls = api();
    auto request = calls.getProviders(tokens());
    auto answer = co_await std::move(request);
    if (!answer) co_return std::vector<SmsProvider>{};
    co_return providersFromAnswer(*answer).value_or(std::vector<SmsProvider>{});
}

}  // namespace kelvaro::sync
