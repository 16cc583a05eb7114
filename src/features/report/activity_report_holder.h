#pragma once
// ActivityReportHolder: the state holder of the route `report`. Everything is counted in
// the local store; no request goes to the service. Counting yields to the event loop between
// property types, so the window stays live over a large store; a newer period or kind choice
// overtakes a recomputation still under way, which then ends without publishing.
//
//   ActivityReportHolder report(local);
//   report.add(ReportOpened{QStringLiteral("{}")});   // the signed-in account, the last 7 days

#include <QDateTime>
#include <functional>

#include "common/state_holder.h"
#include "data/sync/local_store.h"
#include "features/report/activity_report_state.h"

namespace kelvaro::report {

class ActivityReportHolder
    : public StateHolder<ActivityReportHolder, ActivityReportState, ReportOpened, QuickRangeMenuRequested,
                         StartDatePickerRequested, EndDatePickerRequested, QuickRangeChosen, StartDateChosen,
                         EndDateChosen, ReportKindChosen> {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    // The clock defaults to the current local time.
    explicit ActivityReportHolder(sync::LocalStore &local, Clock clock = {}, QObject *parent = nullptr);

    QCoro::Task<> handle(const ReportOpened &e);
    void handle(const QuickRangeMenuRequested &);
    void handle(const StartDatePickerRequested &);
    void handle(const EndDatePickerRequested &);
    QCoro::Task<> handle(const QuickRangeChosen &e);
    QCoro::Task<> handle(const StartDateChosen &e);
    QCoro::Task<> handle(const EndDateChosen &e);
    QCoro::Task<> handle(const ReportKindChosen &e);

    // The stored User with that local id, else (no id) the signed-in one; none when not stored.
    std::optional<db::User> accountByIdOrCurrent(std::optional<std::int64_t> localId) const;

private:
    // What the latest choice asks for; each recomputation works on a copy of it.
    struct Request {
        std::optional<db::User> account;
        std::int64_t start = 0, end = 0;
        int quickRange = -1;
        int kind = 0;
        bool totals = true;
    };
    // Counts the request and publishes it unless a newer one has begun meanwhile.
    QCoro::Task<> recompute(Request request);
    QCoro::Task<> recomputeReport(std::int64_t start, std::int64_t end, int quickRange);
    ActivityReportState withStatus(ActivityReportStatus status) const;

    sync::LocalStore *local_;
    Clock clock_;
    // The period, account and kind the latest choice set (the state may still lag behind).
    Request latest_;
    std::uint64_t generation_ = 0;
};

}  // namespace kelvaro::report
