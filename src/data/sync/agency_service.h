#pragma once
// The agency area on the service: the user search by mobile number, adding and changing a
// member, a member's status, removal, and the cabinets and binders a member may see. Every
// change goes to the service first; only an answer brings the local store into line, so the
// store never shows a change the service refused.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/db/entities.h"
#include "network/agency_api.h"

namespace kelvaro {
class ApiHub;
}

namespace kelvaro::sync {

class LocalStore;

// What the member editor sends: the type and rights, and for a new member the binders and
// cabinets (server ids) it may see.
struct AgencyUserChange {
    bool editing = false;
    QString agentId;
    std::int64_t access = 0;
    db::AgencyUserType type = db::AgencyUserType::agent;
    QStringList binderIds;
    QStringList cabinetIds;
};

class AgencyService {
public:
    AgencyService(ApiHub &hub, LocalStore &local);

    // The user of the answer's `data` (with its `date`.`create`); none when no answer came, and
    // none after the client's server-error text when the record cannot be read.
    QCoro::Task<std::optional<db::User>> findAgentByMobile(QString mobile);

    // False without an answer; otherwise whether the member was stored here and changed.
    QCoro::Task<bool> changeAgentStatus(QString agentId, std::int64_t status);
    QCoro::Task<bool> removeAgent(QString agentId);
    // False without an answer; otherwise the stored cabinets (binders) are brought into line
    // and true, whether or not the member or the cabinets are stored here.
    QCoro::Task<bool> setShelvesAccess(QStringList add, QString agentId, QStringList remove);
    QCoro::Task<bool> setKelvaroAccess(QStringList add, QString agentId, QStringList remove);

    // Adds the member (POST) or changes it (PUT; only its access and type), then stores the
    // answer's member record with the answer's access, type, status, device, date and reset, and
    // for a new member the chosen binders' and cabinets' access lists. None, with nothing
    // sent, when an edited member is not stored here; none, with nothing stored, without an
    // answer or without a readable `data.agent_ref`.
    QCoro::Task<std::optional<db::User>> submitAgencyUser(AgencyUserChange change);

private:
    // Made per call: the hub's client is the one in place at the time of the call.
    AgencyApi api() const;

    ApiHub *hub_;
    LocalStore *local_;
};

// The answer's member record with the answer's own fields copied in (`access`, `type`, `status`,
// `device`, `date`, `reset`, each only when the answer has it); none when `data.agent_ref` is
// not a record with a text `_id`.
std::optional<Json> agencyMemberRecord(const Json &answer);

}  // namespace kelvaro::sync
