#pragma once
// The task editor's assignee picker: one option per agency user in their order, with the user's
// local id as payload, ticked when a user of the same local id is assigned; what the sheet leaves
// ticked becomes the assignees, in option order.

#include <vector>

#include "common/widgets/multi_select_sheet.h"
#include "data/db/entities.h"

namespace kelvaro::note_form {

inline const QString kAssigneePickerTitle = QStringLiteral("انتخاب مشاور");

SelectOptions assigneeOptions(const std::vector<db::User> &agencyUsers,
                                          const std::vector<db::User> &assignees);
// The agency users of the ticked options, in option order.
std::vector<db::User> tickedAssignees(const SelectOptions &options,
                                      const std::vector<db::User> &agencyUsers);

}  // namespace kelvaro::note_form
