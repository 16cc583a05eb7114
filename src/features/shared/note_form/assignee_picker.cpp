/*
 * Turns the agency's users into picker options and the ticked options back into users. The local
 * user id in each payload is the only tie between the two steps.
 */
#include "features/shared/note_form/assignee_picker.h"

#include <algorithm>

namespace kelvaro::note_form {

SelectOptions assigneeOptions(const std::vector<db::User> &agencyUsers,
                                          const std::vector<db::User> &assignees) {
    SelectOptions out;
    out.reserve(agencyUsers.size());
    for (const db::User &u : agencyUsers) {
        const bool ticked =
            std::any_of(assignees.begin(), assignees.end(), [&](const db::User &a) { return a.id == u.id; });
        SelectOption o;
        o.title = u.fullName.value_or(QString());
        o.payload = QVariant::fromValue(qulonglong(u.id));
        o.selected = ticked;
        // Keeps the starting tick apart from selected, which the sheet changes.
        o.initiallySelected = ticked;
        out.push_back(std::move(o));
    }
    return out;
}

std::vector<db::User> tickedAssignees(const SelectOptions &options,
                                      const std::vector<db::User> &agencyUsers) {
    std::vector<db::User> out;
    for (const SelectOption &o : options) {
        if (!o.selected) continue;
        const auto it = std::find_if(agencyUsers.begin(), agencyUsers.end(),
                                     [&](const db::User &u) { return qulonglong(u.id) == o.payload.toULongLong(); });
        // An id no longer found among the agency's users is dropped. Ids 3 and 5 ticked with only
        // 5 present give one user.
        if (it != agencyUsers.end()) out.push_back(*it);
    }
    return out;
}

}  // namespace kelvaro::note_form
