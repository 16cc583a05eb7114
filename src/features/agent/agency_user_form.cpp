/*
 * Turns the member editor's arguments into JSON text and back. toJson and fromJson name the same
 * keys separately, so a key changed in one must be changed in the other.
 */
#include "features/agent/agency_user_form.h"

#include "data/sync/import/json_readers.h"

namespace kelvaro::agent {

Json AgencyUserForm::toJson() const {
    return Json{{"is_editing", isEditing},       {"type", db::dbCode(type)},
                {"access", access},              {"agent_id", agentId.toStdString()},
                {"full_name", fullName.toStdString()}, {"mobile", mobile.toStdString()},
                {"image", image.toStdString()}};
}

QString AgencyUserForm::toText() const { return QString::fromStdString(toJson().dump()); }

AgencyUserForm AgencyUserForm::fromJson(const Json &json) {
    // Tested first, so that an array or a bare number also ends in JsonTypeError before any key is
    // looked up.
    if (!json.is_object()) throw sync::JsonTypeError("the member form is not an object");
    AgencyUserForm form;
    form.isEditing = sync::jsonGetBool(json, "is_editing");
    form.type = db::agencyUserTypeFromCode(sync::jsonGetInt(json, "type"));
    form.access = sync::jsonGetInt(json, "access");
    form.agentId = sync::jsonRequiredString(json, "agent_id");
    form.fullName = sync::jsonRequiredString(json, "full_name");
    form.mobile = sync::jsonRequiredString(json, "mobile");
    form.image = sync::jsonRequiredString(json, "image");
    return form;
}

}  // namespace kelvaro::agent
