#pragma once
// The stored visit hours of a file and the visit-hours dialog's working copy, both ways.

#include <optional>

#include "common/visit_hours.h"
#include "data/db/entities.h"

namespace kelvaro::sync {

// No record: free off, every day, no times; a record: its values, free off and every day where unset.
VisitHoursValue visitHoursValueFrom(const std::optional<db::Visit> &visit);
// A new record with the same id and the six values copied one to one.
db::Visit visitRecordFromValue(const VisitHoursValue &value);

}  // namespace kelvaro::sync
