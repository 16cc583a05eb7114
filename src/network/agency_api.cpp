#include "network/agency_api.h"

#include "common/json_fields.h"
#include "network/api_paths.h"

namespace kelvaro {

namespace {

ApiRequestOptions optionsFor(SessionTokens tokens, const char *method, Json data = Json::object()) {
    ApiRequestOptions o;
    o.accessToken = std::move(tokens.accessToken);
    o.refreshToken = std::move(tokens.refreshToken);
    o.method = QString::fromLatin1(method);
    o.data = std::move(data);
    return o;
}

Json accessBody(const QStringList &add, const QString &agentId, const QStringList &remove) {
    return Json{{"agent_id", agentId.toStdString()}, {"add", textListJson(add)}, {"remove", textListJson(remove)}};
}

}  // namespace

QCoro::Task<std::optional<Json>> AgencyApi::findAgentByMobile(QString mobile, SessionTokens tokens) {
    const QString path = pathWithId(QStringLiteral("agency/find/"), mobile);
    auto request = client_->apiRequest(path, optionsFor(std::move(tokens), "GET"));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> AgencyApi::changeAgentStatus(QString agentId, std::int64_t status,
                                                              SessionTokens tokens) {
    const QString path = pathWithId(QStringLiteral("agency//change_status/"), agentId);
    auto request = client_->apiRequest(
        path, optionsFor(std::move(tokens), "PUT", Json{{"type", status}, {"text", ""}}));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> AgencyApi::deleteAgent(QString agentId, SessionTokens tokens) {
    auto request = client_->apiRequest(QStringLiteral("agency"),
                                       optionsFor(std::move(tokens), "DELETE", Json{{"agent_id", agentId.toStdString()}}));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> AgencyApi::setShelvesAccess(QStringList add, QString agentId, QStringList remove,
                                                             SessionTokens tokens) {
    auto request = client_->apiRequest(QStringLiteral("agency/shelf_access"),
                                       optionsFor(std::move(tokens), "PUT", accessBody(add, agentId, remove)));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> AgencyApi::setKelvaroAccess(QStringList add, QString agentId, QStringList remove,
                                                             SessionTokens tokens) {
    auto request = client_->apiRequest(QStringLiteral("agency/kelvaro_access"),
                                       optionsFor(std::move(tokens), "PUT", accessBody(add, agentId, remove)));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> AgencyApi::addAgent(Json body, SessionTokens tokens) {
    auto request = client_->apiRequest(QStringLiteral("agency"), optionsFor(std::move(tokens), "POST", std::move(body)));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> AgencyApi::editAgent(QString agentId, Json body, SessionTokens tokens) {
    const QString path = pathWithId(QStringLiteral("agency/edit/"), agentId);
    auto request = client_->apiRequest(path, optionsFor(std::move(tokens), "PUT", std::move(body)));
    auto answer = co_await std::move(request);
    co_return answer;
}

}  // namespace kelvaro
