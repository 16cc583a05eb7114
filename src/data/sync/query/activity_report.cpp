/*
 * Builds the filter conditions of an activity report and counts property files with them, in total
 * and per property type. Trade codes 1 to 8 are the current files and 9 to 16 the archived ones,
 * each archived code being the current one plus 8. Both filter builders add an agent condition
 * when the account is an agent, so the counts and the file list narrow alike. The quick ranges
 * supply a start time in milliseconds that can serve as the start of those filters.
 */
#include "data/sync/query/activity_report.h"

#include <array>

#include "common/jalali.h"

#include "data/sync/query/file_list_services.h"

namespace kelvaro::sync {
namespace {

// Numbers travel as decimal text in a filter item. Without v2 the second value is left untouched,
// as for agent_id; date and trade_ref pass both ends of a range.
db::FilterItem entry(const char *key, std::int64_t v1, std::optional<std::int64_t> v2 = std::nullopt) {
    db::FilterItem item;
    item.key = QString::fromLatin1(key);
    item.value.value1 = QString::number(v1);
    if (v2) item.value.value2 = QString::number(*v2);
    item.enabled = true;
    return item;
}

// Whole months carried into the years, then the day counted on from the month's first.
QDate carriedDate(int year, int month, int day) {
    const int zeroBased = month - 1;
    // Integer division rounds toward zero, so months before January need their own branch to round
    // down. Month -1 (February less 3) has zeroBased -2, a carry of -1 and m = 11: November of the
    // year before.
    const int yearCarry = zeroBased >= 0 ? zeroBased / 12 : -((11 - zeroBased) / 12);
    const int m = zeroBased - yearCarry * 12 + 1;
    // Counting from the first keeps a day outside the month valid. Day -4 of March 2023 is 1 March
    // less 5 days, 24 February; day 31 of February 2023 runs on to 3 March.
    return QDate(year + yearCarry, m, 1).addDays(day - 1);
}

}  // namespace

// No account counts as not an agent, so reports are then not narrowed. A true result also
// guarantees that the account is set, which the filter builders rely on when they read its id.
bool countsAsAgent(const std::optional<db::User> &account) {
    return account && account->accountKind == db::AccountKind::agent;
}

std::vector<db::FilterItem> reportFilters(std::int64_t start, std::int64_t end, std::int64_t tradeLow,
                                          std::int64_t tradeHigh, const std::optional<db::User> &account) {
    std::vector<db::FilterItem> out{entry("date", start, end), entry("trade_ref", tradeLow, tradeHigh)};
    if (countsAsAgent(account)) out.push_back(entry("agent_id", std::int64_t(account->id)));
    return out;
}

ReportTotals countReportTotals(const FileRepository &files, std::int64_t start, std::int64_t end,
                               const std::optional<db::User> &account) {
    ReportTotals t;
    t.registered = countFilesQuery(files, reportFilters(start, end, 1, 8, account), 0, 0);
    t.archived = countFilesQuery(files, reportFilters(start, end, 9, 16, account), 0, 0);
    return t;
}

std::vector<db::FormToggle> propertyTypeOptions(const LocalStore &local) {
    return loadOptionsByParentKey(local.entityBox<FormRepository>(), QStringLiteral("property"));
}

// Within each block of eight codes the lower four are offers and the upper four requests. Kind 0
// counts 1–4 and 5–8; any other kind shifts by 8 and counts 9–12 and 13–16.
PropertyTypeCountRow countPropertyTypeRow(const FileRepository &files, const db::FormToggle &option,
                                          std::int64_t start, std::int64_t end, int kind,
                                          const std::optional<db::User> &account) {
    const std::int64_t shift = kind == 0 ? 0 : 8;
    // No key: no property condition (0 is below every code).
    const std::int64_t type = option.key.value_or(0);
    PropertyTypeCountRow row;
    row.title = option.title.value_or(QString());
    row.offers = countFilesQuery(files, reportFilters(start, end, 1 + shift, 4 + shift, account), 0, type);
    row.requests = countFilesQuery(files, reportFilters(start, end, 5 + shift, 8 + shift, account), 0, type);
    return row;
}

std::vector<PropertyTypeCountRow> countPropertyTypeRows(const LocalStore &local, std::int64_t start,
                                                        std::int64_t end, int kind,
                                                        const std::optional<db::User> &account) {
    const auto &files = local.entityBox<FileRepository>();
    std::vector<PropertyTypeCountRow> rows;
    // Rows follow the order of the options, and each one costs two count queries, so ten property
    // types run twenty.
    for (const db::FormToggle &option : propertyTypeOptions(local))
        rows.push_back(countPropertyTypeRow(files, option, start, end, kind, account));
    return rows;
}

// The position of a label must match the case with the same number in quickRangeStart, or the text
// and the computed range would disagree. An index outside the range gives the prompt text instead
// of reading past the array.
QString quickRangeLabel(int index) {
    static const std::array<QString, kQuickRangeCount> labels{
        QStringLiteral("7 روز گذشته"), QStringLiteral("30 روز گذشته"), QStringLiteral("3 ماه گذشته"),
        QStringLiteral("6 ماه گذشته"), QStringLiteral("یکسال")};
    if (index < 0 || index >= kQuickRangeCount) return QStringLiteral("انتخاب سریع");
    return labels[std::size_t(index)];
}

std::int64_t quickRangeStart(const QDateTime &now, int index) {
    // The day is taken in local time, so a `now` given in UTC still starts from the user's own
    // calendar date.
    const QDate today = now.toLocalTime().date();
    const int y = today.year(), m = today.month(), d = today.day();
    QDate start;
    switch (index) {
        case 0: start = carriedDate(y, m, d - 7); break;
        case 1: start = carriedDate(y, m, d - 30); break;
        case 2: start = carriedDate(y, m - 3, d); break;
        case 3: start = carriedDate(y, m - 6, d); break;
        case 4: start = carriedDate(y - 1, m, d); break;
        // An unknown index gives the exact current moment, not midnight. The known ones start at
        // local midnight: on 15 May, index 0 gives 8 May 00:00.
        default: return now.toMSecsSinceEpoch();
    }
    return QDateTime(start, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
}

// Carries the same conditions as reportFilters in another order. A condition added to only one of
// them would make the opened list differ from the count shown for it.
std::vector<db::FilterItem> reportFileListFilters(std::int64_t start, std::int64_t end, bool archived,
                                                  const std::optional<db::User> &account) {
    std::vector<db::FilterItem> filters{entry("trade_ref", archived ? 9 : 1, archived ? 16 : 8)};
    if (countsAsAgent(account)) filters.push_back(entry("agent_id", std::int64_t(account->id)));
    filters.push_back(entry("date", start, end));
    return filters;
}

}  // namespace kelvaro::sync
