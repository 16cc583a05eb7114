#pragma once
// A signed-in agency owner with one agent, three property-type options (one without a key),
// files spread over trades, types, agents and dates, and a controller over a fixed clock.

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <ctime>

#include "features/report/activity_report_holder.h"
#include "features/shared/routes/file_routes.h"
#include "run_task.h"
#include "sync_fixture.h"

namespace kelvaro::test {

using namespace kelvaro::report;
using namespace kelvaro::routes;

// Sets the process's time zone for the scope.
class TimeZone {
public:
    explicit TimeZone(const char *zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old_;
    bool had_;
};

inline std::int64_t localMillis(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toMSecsSinceEpoch();
}

class ReportTest : public SyncStoreTest {
protected:
    void SetUp() override {
        SyncStoreTest::SetUp();
        ownerWithAgent();
        owner.businessName = QStringLiteral("املاک نمونه");
        box<User>().put(owner);
        loadCurrentUser(*local);
        agent.fullName = QStringLiteral("علی رضایی");
        box<User>().put(agent);
        now = QDateTime(QDate(2023, 3, 15), QTime(10, 30), Qt::LocalTime);
    }

    void addOption(std::optional<std::int64_t> key, const QString &title) {
        FormToggle t;
        t.key = key;
        t.parentKey = QStringLiteral("property");
        t.title = title;
        box<FormToggle>().put(t);
    }
    void standardOptions() {
        addOption(50, QStringLiteral("آپارتمان"));
        addOption(51, QStringLiteral("ویلا"));
        addOption(std::nullopt, QStringLiteral("همه"));
        // Another group's toggle never makes a row.
        FormToggle other;
        other.key = 1;
        other.parentKey = QStringLiteral("trade");
        other.title = QStringLiteral("فروش");
        box<FormToggle>().put(other);
    }
    void file(std::int64_t trade, std::int64_t type, std::int64_t date, bool byAgent = false, User *of = nullptr) {
        File f;
        f.serverId = QStringLiteral("f-%1").arg(++fileNumber);
        f.tradeType = trade;
        f.propertyType = type;
        f.date = date;
        f.userId.setTargetId((of ? *of : owner).id);
        if (byAgent) f.agentId.setTargetId(agent.id);
        box<File>().put(f);
    }

    std::unique_ptr<ActivityReportHolder> controller() {
        return std::make_unique<ActivityReportHolder>(*local, [this] { return now; });
    }
    // Sends the event and waits until the controller has published a normal state.
    static void settle(ActivityReportHolder &c, ActivityReportHolder::Event e) {
        QSignalSpy spy(&c, &StateHolderBase::stateChanged);
        c.add(std::move(e));
        ASSERT_TRUE(waitUntil([&] { return !spy.isEmpty() && c.state().status == ActivityReportStatus::normal; }));
        QCoreApplication::processEvents();
    }

    QDateTime now;
    int fileNumber = 0;
};

}  // namespace kelvaro::test
