#pragma once
// The arguments of the member editor (route "agent", query "query"): a JSON object with the
// keys is_editing, type, access, agent_id, full_name, mobile and image.

#include <QString>
#include <cstdint>

#include "data/db/enums.h"
#include "network/api_client.h"

namespace kelvaro::agent {

struct AgencyUserForm {
    bool isEditing = false;
    db::AgencyUserType type = db::AgencyUserType::agent;
    std::int64_t access = 0;
    QString agentId;
    QString fullName;
    QString mobile;
    QString image;

    // All seven keys; the type as its number.
    Json toJson() const;
    QString toText() const;
    // is_editing a truth value, type and access whole numbers (an unknown type number reads as
    // unknown), the four texts required. Throws sync::JsonTypeError when one is missing or of
    // another kind.
    static AgencyUserForm fromJson(const Json &json);
};

}  // namespace kelvaro::agent
