/*
 * Translates between a stored visit record, whose free flag and days may be unset, and the plain
 * value that gets edited; a record sent through both functions comes back with those two fields
 * filled in.
 */
#include "data/sync/visit_hours_record.h"

namespace kelvaro::sync {

VisitHoursValue visitHoursValueFrom(const std::optional<db::Visit> &visit) {
    VisitHoursValue value;
    if (!visit) {
        return value;
    }
    value.id = visit->id;
    value.free = visit->free.value_or(false);
    // value_or steps in only for an unset field, so a stored days value passes through unchanged.
    value.days = visit->days.value_or(kAllVisitDays);
    value.morningFrom = visit->morningFrom;
    value.morningTo = visit->morningTo;
    value.eveningFrom = visit->eveningFrom;
    value.eveningTo = visit->eveningTo;
    return value;
}

db::Visit visitRecordFromValue(const VisitHoursValue &value) {
    db::Visit visit;
    visit.id = value.id;
    visit.free = value.free;
    visit.days = value.days;
    visit.morningFrom = value.morningFrom;
    visit.morningTo = value.morningTo;
    visit.eveningFrom = value.eveningFrom;
    visit.eveningTo = value.eveningTo;
    return visit;
}

}  // namespace kelvaro::sync
