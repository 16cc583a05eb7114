#pragma once
// The activity report's state and events: the period, the account counted, the two totals and
// the per-property-type rows of the chosen kind (0 live, 1 archived).

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/db/entities.h"
#include "data/sync/query/activity_report.h"

namespace kelvaro::report {

using sync::PropertyTypeCountRow;

// quick, start and end ask the page to open a chooser and change nothing else.
enum class ActivityReportStatus { open, normal, quick, start, end };

struct ActivityReportState {
    ActivityReportStatus status = ActivityReportStatus::open;
    std::optional<db::User> account;
    std::int64_t startDate = 0;
    std::int64_t endDate = 0;
    int quickRange = -1;
    std::vector<PropertyTypeCountRow> rows;
    std::uint64_t archivedTotal = 0;
    std::uint64_t registeredTotal = 0;
    int reportKind = 0;
};

struct ReportOpened {
    QString query;
};
struct QuickRangeMenuRequested {};
struct StartDatePickerRequested {};
struct EndDatePickerRequested {};
struct QuickRangeChosen {
    int index = 0;
};
struct StartDateChosen {
    std::int64_t millis = 0;
};
struct EndDateChosen {
    std::int64_t millis = 0;
};
struct ReportKindChosen {
    int kind = 0;
};

}  // namespace kelvaro::report
