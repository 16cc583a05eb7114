#include "data/sync/agency_service.h"

#include "common/json_fields.h"
#include "data/db/enums.h"
#include "data/sync/account_scope.h"
#include "data/sync/friend_service.h"
#include "data/sync/import/json_readers.h"
#include "data/sync/import/record_import.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/store_access.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

std::optional<Json> agencyMemberRecord(const Json &answer) {
    if (!answer.is_object()) return std::nullopt;
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object()) return std::nullopt;
    const auto ref = data->find("agent_ref");
    if (ref == data->end() || !ref->is_object()) return std::nullopt;
    const auto id = ref->find("_id");
    if (id == ref->end() || !id->is_string() || id->get<std::string>().empty()) return std::nullopt;
    Json member = *ref;
    for (const char *key : {"access", "type"}) {
        const auto v = data->find(key);
        if (v != data->end() && v->is_number_integer()) member[key] = *v;
    }
    if (const auto v = data->find("status"); v != data->end() && v->is_object()) member["status"] = *v;
    for (const char *key : {"device", "date", "reset"}) {
        const auto v = data->find(key);
        if (v != data->end()) member[key] = *v;
    }
    return member;
}

AgencyService::AgencyService(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local) {}

AgencyApi AgencyService::api() const { return AgencyApi(hub_->apiClient()); }

QCoro::Task<std::optional<db::User>> AgencyService::findAgentByMobile(QString mobile) {
    AgencyApi rest = api();
    auto request = rest.findAgentByMobile(std::move(mobile), signedInTokens(*local_));
    auto answer = co_await std::move(request);
    if (!answer) co_return std::nullopt;
    co_return lookedUpUser(*hub_, *answer);
}

QCoro::Task<bool> AgencyService::changeAgentStatus(QString agentId, std::int64_t status) {
    // An empty id would name the group's own path.
    if (agentId.isEmpty()) co_return false;
    AgencyApi rest = api();
    auto request = rest.changeAgentStatus(agentId, status, signedInTokens(*local_));
    auto answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return setStoredAgentStatus(*local_, agentId, status);
}

QCoro::Task<bool> AgencyService::removeAgent(QString agentId) {
    if (agentId.isEmpty()) co_return false;
    AgencyApi rest = api();
    auto request = rest.deleteAgent(agentId, signedInTokens(*local_));
    auto answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return removeStoredAgent(*local_, agentId);
}

QCoro::Task<bool> AgencyService::setShelvesAccess(QStringList add, QString agentId, QStringList remove) {
    AgencyApi rest = api();
    auto request = rest.setShelvesAccess(add, agentId, remove, signedInTokens(*local_));
    auto answer = co_await std::move(request);
    if (!answer) co_return false;
    grantShelfAccess(*local_, add, agentId, remove);
    co_return true;
}

QCoro::Task<bool> AgencyService::setKelvaroAccess(QStringList add, QString agentId, QStringList remove) {
    AgencyApi rest = api();
    auto request = rest.setKelvaroAccess(add, agentId, remove, signedInTokens(*local_));
    auto answer = co_await std::move(request);
    if (!answer) co_return false;
    grantKelvaroAccess(*local_, add, agentId, remove);
    co_return true;
}

QCoro::Task<std::optional<db::User>> AgencyService::submitAgencyUser(AgencyUserChange change) {
    UserRepository &users = local_->entityBox<UserRepository>();
    std::optional<Json> answer;
    if (change.editing) {
        const auto stored = users.findUserByServerId(change.agentId, db::AccountKind::agent);
        // Never sent as a new member: a member not stored here is left alone.
        if (!stored || change.agentId.isEmpty()) co_return std::nullopt;
        AgencyApi rest = api();
    auto request = rest.editAgent(change.agentId, Json{{"access", change.access}, {"type", db::dbCode(change.type)}},
                                      signedInTokens(*local_));
        answer = co_await std::move(request);
    } else {
        Json body{{"access", change.access},
                  {"type", db::dbCode(change.type)},
                  {"agent_id", change.agentId.toStdString()},
                  {"kelvaro", textListJson(change.binderIds)},
                  {"shelf", textListJson(change.cabinetIds)}};
        AgencyApi rest = api();
    auto request = rest.addAgent(std::move(body), signedInTokens(*local_));
        answer = co_await std::move(request);
    }
    if (!answer) co_return std::nullopt;
    const auto member = agencyMemberRecord(*answer);
    if (!member) {
        if (hub_->showMessage) hub_->showMessage(api_texts::kServerError);
        co_return std::nullopt;
    }
    const QString memberId = QString::fromStdString((*member)["_id"].get<std::string>());
    // The member first: a record it cannot read leaves the binders and cabinets untouched too.
    std::optional<db::User> user;
    try {
        user = userFromJson(users, *member);
    } catch (const JsonTypeError &) {
        if (hub_->showMessage) hub_->showMessage(api_texts::kServerError);
        co_return std::nullopt;
    }
    if (!change.editing) {
        grantKelvaroAccess(*local_, change.binderIds, memberId, {});
        grantShelfAccess(*local_, change.cabinetIds, memberId, {});
    }
    co_return user;
}

}  // namespace kelvaro::sync
