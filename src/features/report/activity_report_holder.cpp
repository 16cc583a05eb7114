/*
 * Keeps an activity report for one account over a period: registered and archived totals plus one
 * row per property type. Events that change the account, period or kind write to latest_, the
 * newest request, and then count from a copy of it, while the emitted state holds the last
 * finished result. Counting gives way to the event loop between rows, so a newer request can
 * overtake a running one; a generation number decides which may publish.
 */
#include "features/report/activity_report_holder.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <chrono>
#include <stdexcept>

#include "common/json_reader.h"
#include "features/shared/routes/home_routes.h"

namespace kelvaro::report {

using namespace std::chrono_literals;

ActivityReportHolder::ActivityReportHolder(sync::LocalStore &local, Clock clock, QObject *parent)
    : StateHolder(ActivityReportState{}, parent), local_(&local), clock_(std::move(clock)) {
    // An empty std::function throws when called, so the system clock stands in.
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
}

std::optional<db::User> ActivityReportHolder::accountByIdOrCurrent(
    std::optional<std::int64_t> localId) const {
    // No id means the signed-in user. With nobody signed in, or an id of zero or less, the result
    // is empty and the store isn't queried.
    if (!localId) {
        if (!local_->currentUser) return std::nullopt;
        localId = std::int64_t(local_->currentUser->id);
    }
    if (*localId <= 0) return std::nullopt;
    return local_->entityBox<sync::UserRepository>().box<db::User>().get(db::Id(*localId));
}

ActivityReportState ActivityReportHolder::withStatus(ActivityReportStatus status) const {
    ActivityReportState next = state();
    next.status = status;
    return next;
}

QCoro::Task<> ActivityReportHolder::handle(const ReportOpened &e) {
    const std::optional<routes::UserIdQuery> query = routes::readReportRoute(e.query);
    // The page keeps its initial state; the holder reports why.
    if (!query) throw std::runtime_error("report: the query is not the report's arguments");
    latest_.account = accountByIdOrCurrent(query->user_id);
    const QDateTime now = clock_();
    co_await recomputeReport(sync::quickRangeStart(now, 0), now.toMSecsSinceEpoch(), -1);
}

void ActivityReportHolder::handle(const QuickRangeMenuRequested &) {
    emitState(withStatus(ActivityReportStatus::quick));
}

void ActivityReportHolder::handle(const StartDatePickerRequested &) {
    emitState(withStatus(ActivityReportStatus::start));
}

void ActivityReportHolder::handle(const EndDatePickerRequested &) {
    emitState(withStatus(ActivityReportStatus::end));
}

QCoro::Task<> ActivityReportHolder::handle(const QuickRangeChosen &e) {
    const QDateTime now = clock_();
    co_await recomputeReport(sync::quickRangeStart(now, e.index), now.toMSecsSinceEpoch(), e.index);
}

QCoro::Task<> ActivityReportHolder::handle(const StartDateChosen &e) {
    // The other bound comes from latest_, not from the state, so a second date picked during a
    // count builds on the first one.
    co_await recomputeReport(e.millis, latest_.end, -1);
}

QCoro::Task<> ActivityReportHolder::handle(const EndDateChosen &e) {
    co_await recomputeReport(latest_.start, e.millis, -1);
}

QCoro::Task<> ActivityReportHolder::handle(const ReportKindChosen &e) {
    latest_.kind = e.kind;
    Request r = latest_;
    // The totals stay unless an overtaken period change has not reached the state yet.
    const ActivityReportState &now = state();
    // Example: the state shows start 100 while a count for start 150 is running. Choosing a kind
    // overtakes that count, so this request must bring the totals for 150 itself; otherwise the
    // new rows would stand beside the totals for 100.
    r.totals = now.status == ActivityReportStatus::open || now.startDate != r.start || now.endDate != r.end ||
               now.account != r.account;
    co_await recompute(std::move(r));
}

QCoro::Task<> ActivityReportHolder::recomputeReport(std::int64_t start, std::int64_t end, int quickRange) {
    latest_.start = start;
    latest_.end = end;
    latest_.quickRange = quickRange;
    Request r = latest_;
    r.totals = true;
    co_await recompute(std::move(r));
}

QCoro::Task<> ActivityReportHolder::recompute(Request r) {
    // If this run is 4 and another starts, generation_ becomes 5 and run 4 stops at its next
    // check. The QPointer is tested first because the holder may be destroyed while the coroutine
    // is suspended.
    const std::uint64_t generation = ++generation_;
    QPointer<ActivityReportHolder> self(this);
    const auto overtaken = [&] { return !self || self->isClosed() || self->generation_ != generation; };

    std::optional<sync::ReportTotals> totals;
    std::vector<PropertyTypeCountRow> rows;
    try {
        const auto &files = local_->entityBox<sync::FileRepository>();
        if (r.totals) totals = sync::countReportTotals(files, r.start, r.end, r.account);
        for (const db::FormToggle &option : sync::propertyTypeOptions(*local_)) {
            // A choice made meanwhile runs first and makes this count moot.
            co_await QCoro::sleepFor(0ms);
            if (overtaken()) co_return;
            rows.push_back(sync::countPropertyTypeRow(files, option, r.start, r.end, r.kind, r.account));
        }
    } catch (...) {
        // The figures shown stay, and so does the period they belong to.
        if (!overtaken()) {
            const ActivityReportState &s = state();
            // Without this, a later pick of one date would combine with a bound from the failed
            // request. An overtaken run leaves latest_ alone, since it belongs to the newer
            // request.
            latest_ = Request{s.account, s.startDate, s.endDate, s.quickRange, s.reportKind, true};
        }
        throw;
    }
    co_await QCoro::sleepFor(0ms);
    if (overtaken()) co_return;

    ActivityReportState next = withStatus(ActivityReportStatus::normal);
    next.account = r.account;
    next.startDate = r.start;
    next.endDate = r.end;
    next.quickRange = r.quickRange;
    next.rows = std::move(rows);
    next.reportKind = r.kind;
    // Without new totals, the figures copied from the current state by withStatus remain.
    if (totals) {
        next.registeredTotal = totals->registered;
        next.archivedTotal = totals->archived;
    }
    emitState(std::move(next));
}

}  // namespace kelvaro::report
