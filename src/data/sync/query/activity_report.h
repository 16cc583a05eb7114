#pragma once
// The counts of the activity report, all answered by the local store: live and archived files
// of a period, and per stored property-type option its offers and requests. An account of the
// agent kind narrows every count, and the file list a total opens, to that agent's files; any
// other account (or none) counts the whole owner scope.
//
//   auto totals = countReportTotals(files, start, end, account);
//   auto rows = countPropertyTypeRows(local, start, end, 0, account);
//   auto filters = reportFileListFilters(start, end, false, account);

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/db/filter_item.h"
#include "data/sync/local_store.h"

namespace kelvaro::sync {

// One row of the per-type table: the option's title (empty without one) and its two counts.
struct PropertyTypeCountRow {
    QString title;
    std::uint64_t offers = 0;
    std::uint64_t requests = 0;
    friend bool operator==(const PropertyTypeCountRow &, const PropertyTypeCountRow &) = default;
};

struct ReportTotals {
    std::uint64_t registered = 0;  // trade codes 1 to 8
    std::uint64_t archived = 0;    // trade codes 9 to 16
};

// Whether the account's counts carry its own agent_id entry.
bool countsAsAgent(const std::optional<db::User> &account);

// The entries date (start, end), trade_ref (low, high) and, for an agent, agent_id, in that order.
std::vector<db::FilterItem> reportFilters(std::int64_t start, std::int64_t end, std::int64_t tradeLow,
                                          std::int64_t tradeHigh, const std::optional<db::User> &account);

ReportTotals countReportTotals(const FileRepository &files, std::int64_t start, std::int64_t end,
                               const std::optional<db::User> &account);

// The stored "property" options, in store order.
std::vector<db::FormToggle> propertyTypeOptions(const LocalStore &local);
// The option's row; kind 0 counts live trades, any other archived ones.
PropertyTypeCountRow countPropertyTypeRow(const FileRepository &files, const db::FormToggle &option,
                                          std::int64_t start, std::int64_t end, int kind,
                                          const std::optional<db::User> &account);

// One row per stored "property" option in store order; kind 0 counts live trades (1–4, 5–8),
// any other archived ones (9–12, 13–16). An option without a key counts every property type.
std::vector<PropertyTypeCountRow> countPropertyTypeRows(const LocalStore &local, std::int64_t start,
                                                        std::int64_t end, int kind,
                                                        const std::optional<db::User> &account);

// The five quick ranges, by index.
inline constexpr int kQuickRangeCount = 5;
QString quickRangeLabel(int index);

// The local midnight the quick range starts at, reckoned from now's Gregorian date with the
// day or month carried into the neighbouring months (6 months before 31 August is 3 March);
// any other index gives now itself. Milliseconds since the epoch.
std::int64_t quickRangeStart(const QDateTime &now, int index);

// The conditions of the file list a total opens: live (1–8) or archived (9–16) files of the period.
std::vector<db::FilterItem> reportFileListFilters(std::int64_t start, std::int64_t end, bool archived,
                                                  const std::optional<db::User> &account);

}  // namespace kelvaro::sync
