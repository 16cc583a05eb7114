// The activity report's controller over a real store: which entries every count carries for
// an agent, an independent account and an unknown one, the quick ranges across month ends and
// leap years in two time zones, the kind switch, bad queries, and a recomputation that a newer
// choice overtakes.

#include "common/jalali.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/query/file_list_services.h"
#include "report_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// Checks the report controller's figures against a handful of files whose counts can be worked out
// by hand. The tests with a holder open it with a JSON query, send events through settle, or
// through add where waiting for a normal state would not fit, and compare the published state.
// Filter entries are turned into short text such as trade_ref=1:8, with a mark on disabled ones,
// so that whole lists compare at once. The controllers read the fixture's now as their clock, so
// setting it moves the end of the period.
QStringList entriesText(const std::vector<FilterItem> &items) {
    QStringList out;
    for (const FilterItem &i : items)
        out << i.key + QLatin1Char('=') + i.value.value1.value_or(QString()) + QLatin1Char(':') +
                   i.value.value2.value_or(QString()) + (i.enabled ? QString() : QStringLiteral("(off)"));
    return out;
}

using Rows = std::vector<PropertyTypeCountRow>;
// The titles are plain UTF-8 literals in the expected rows, hence the conversion.
PropertyTypeCountRow row(const char *title, std::uint64_t offers, std::uint64_t requests) {
    return {QString::fromUtf8(title), offers, requests};
}

// Stores ten files around one period, from 8 March 2023 at midnight to now, 15 March 10:30. Seven
// count for the owner: five with trades 1 to 8 and two with trades 9 to 16. The other three miss
// by one condition each (a millisecond early, a millisecond late, another account), so a wrong
// bound or a lost account filter changes a figure.
class ReportCountTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        standardOptions();
        const std::int64_t in = localMillis(2023, 3, 10, 12);
        file(1, 50, in);
        file(2, 50, in, true);
        file(5, 51, in, true);
        // Type 52 has no option of its own, so this file shows up only in the row without a key.
        // That row has 2 requests while the typed rows together have 1.
        file(6, 52, in);
        file(9, 50, in, true);
        file(13, 51, in);
        file(1, 51, localMillis(2023, 3, 8));              // the first moment of the period
        file(1, 50, localMillis(2023, 3, 8) - 1, true);    // just before it
        file(1, 50, now.toMSecsSinceEpoch() + 1);          // after now
        User stranger = account("u-other", AccountKind::user);
        file(1, 50, in, false, &stranger);                 // another account's file
    }
    // Returns after the first count has been published, so a test starts from finished figures.
    std::unique_ptr<ActivityReportHolder> opened(const QString &query) {
        auto c = controller();
        settle(*c, ReportOpened{query});
        return c;
    }
};

TEST_F(ReportCountTest, EveryCountCarriesTheAgentEntryOnlyForAnAgent) {
    const QStringList plain{QStringLiteral("date=100:200"), QStringLiteral("trade_ref=1:8")};
    // The agent entry has no second value, so its text ends in the colon.
    EXPECT_EQ(entriesText(reportFilters(100, 200, 1, 8, agent)),
              plain + QStringList{QStringLiteral("agent_id=%1:").arg(agent.id)});
    EXPECT_EQ(entriesText(reportFilters(100, 200, 1, 8, owner)), plain);
    EXPECT_EQ(entriesText(reportFilters(100, 200, 1, 8, std::nullopt)), plain);
}

TEST_F(ReportCountTest, OpeningCountsTheLastSevenDaysOfTheAccount) {
    // The account field is the id expected in the state, empty when the query's user is not found.
    // The two Rows fields are the table for kind 0 and for kind 1.
    struct Case {
        const char *name;
        QString query;
        std::optional<Id> account;
        std::uint64_t registered, archived;
        Rows live, archivedRows;
    };
    // Trades 1 and 2 are the two offers of type 50. Type 51 has an offer from trade 1 and a
    // request from trade 5, and the trade 6 file adds the second request to the last row.
    const Rows all{row("آپارتمان", 2, 0), row("ویلا", 1, 1), row("همه", 3, 2)};
    // Trade 9 counts as an offer and trade 13 as a request, the same split as trades 1 and 5 eight
    // numbers lower.
    const Rows allArchived{row("آپارتمان", 1, 0), row("ویلا", 0, 1), row("همه", 1, 1)};
    // The agent's files inside the period have trades 2, 5 and 9, which gives 2 registered and 1
    // archived. The id 999 leaves the account empty, and the figures are then the signed-in
    // owner's.
    const std::vector<Case> cases{
        {"signed-in owner", QStringLiteral("{}"), owner.id, 5, 2, all, allArchived},
        {"owner by id", QStringLiteral(R"({"user_id":%1})").arg(owner.id), owner.id, 5, 2, all, allArchived},
        {"agent", QStringLiteral(R"({"user_id":%1})").arg(agent.id), agent.id, 2, 1,
         Rows{row("آپارتمان", 1, 0), row("ویلا", 0, 1), row("همه", 1, 1)},
         Rows{row("آپارتمان", 1, 0), row("ویلا", 0, 0), row("همه", 1, 0)}},
        {"unknown user", QStringLiteral(R"({"user_id":999})"), std::nullopt, 5, 2, all, allArchived},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        auto c = opened(k.query);
        const ActivityReportState &s = c->state();
        EXPECT_EQ(s.account ? std::optional<Id>(s.account->id) : std::nullopt, k.account);
        // The opening period is the same seven days that quick range 0 gives, yet no range is
        // marked: quickRange is -1 until one is chosen.
        EXPECT_EQ(s.startDate, localMillis(2023, 3, 8));
        EXPECT_EQ(s.endDate, now.toMSecsSinceEpoch());
        EXPECT_EQ(s.quickRange, -1);
        EXPECT_EQ(s.registeredTotal, k.registered);
        EXPECT_EQ(s.archivedTotal, k.archived);
        EXPECT_EQ(s.rows, k.live);
        EXPECT_EQ(s.reportKind, 0);

        // The list a tile opens holds exactly the files its number counts.
        for (bool archived : {false, true}) {
            const FileListArgs args = reportFileListArgs(s.startDate, s.endDate, archived, s.account, "/a");
            EXPECT_EQ(countFilesQuery(files(), args.filters, 0, 0), archived ? k.archived : k.registered);
        }

        // The archived kind recounts the rows only.
        settle(*c, ReportKindChosen{1});
        EXPECT_EQ(c->state().rows, k.archivedRows);
        EXPECT_EQ(c->state().reportKind, 1);
        EXPECT_EQ(c->state().registeredTotal, k.registered);
        EXPECT_EQ(c->state().archivedTotal, k.archived);
        // A period chosen after keeps the kind.
        settle(*c, StartDateChosen{localMillis(2023, 3, 10)});
        EXPECT_EQ(c->state().reportKind, 1);
        // The rows stay equal although the start moved from 8 to 10 March, because both archived
        // files are dated 10 March at noon.
        EXPECT_EQ(c->state().rows, k.archivedRows);
    }
}

TEST_F(ReportCountTest, TheFileListOfATileNamesItsFilesAndPeriod) {
    const std::int64_t start = localMillis(2023, 3, 8), end = localMillis(2023, 3, 15, 23, 59, 59);
    struct Case {
        const char *name;
        std::optional<User> account;
        bool archived;
        QStringList filters;
    };
    const QString date = QStringLiteral("date=%1:%2").arg(start).arg(end);
    const std::vector<Case> cases{
        {"agent, archived", agent, true,
         {QStringLiteral("trade_ref=9:16"), QStringLiteral("agent_id=%1:").arg(agent.id), date}},
        {"owner, live", owner, false, {QStringLiteral("trade_ref=1:8"), date}},
        {"nobody, live", std::nullopt, false, {QStringLiteral("trade_ref=1:8"), date}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const FileListArgs args = reportFileListArgs(start, end, k.archived, k.account, QStringLiteral("/assets"));
        // Read back from the route text as the list page reads it.
        const FileListArgs read = fileListArgsFromJson(Json::parse(args.toRouteMap().dump()));
        // The order is part of the check: trade range, agent if there is one, then date, whereas
        // reportFilters puts the date first. An entry that came back disabled would carry the
        // (off) mark and fail.
        EXPECT_EQ(entriesText(read.filters), k.filters);
        EXPECT_FALSE(read.channelPage);
        EXPECT_TRUE(read.removeWhenDelete);
        EXPECT_FALSE(read.isSearch);
        EXPECT_TRUE(read.isFiltered);
        EXPECT_FALSE(read.canSetArchiveDate);
        // Live and archived lists share this title, and the double space before the second date
        // belongs to it.
        EXPECT_EQ(read.pageTitle, QStringLiteral("فایل های ثبت شده از تاریخ ") + jalaliDateText(start) +
                                      QStringLiteral(" تا  ") + jalaliDateText(end));
        EXPECT_EQ(read.lottieAnimation, QStringLiteral("/assets/image/placeholder/kelvaro_empty.webp"));
        EXPECT_FALSE(read.tradeType || read.propertyType || read.kelvaroId || read.matchFileId);
    }
}

TEST_F(ReportCountTest, AStartAfterTheEndCountsNothing) {
    auto c = opened(QStringLiteral("{}"));
    // The end stays at now, so the period runs backwards by one second. The rows are still
    // expected, filled with zeros.
    settle(*c, StartDateChosen{now.toMSecsSinceEpoch() + 1000});
    EXPECT_EQ(c->state().registeredTotal, 0u);
    EXPECT_EQ(c->state().archivedTotal, 0u);
    EXPECT_EQ(c->state().rows, (Rows{row("آپارتمان", 0, 0), row("ویلا", 0, 0), row("همه", 0, 0)}));
}

TEST_F(ReportCountTest, AQueryThatIsNoObjectKeepsTheInitialStateAndIsReported) {
    QStringList reported;
    kelvaro::test::useStateErrorObserver([&](const QString &, const QString &error, const QString &) { reported << error; });
    for (const QString &query : {QString(), QStringLiteral("null"), QStringLiteral("[1]"), QStringLiteral("{"),
                                 QStringLiteral(R"({"user_id":"3"})")}) {
        SCOPED_TRACE(query.toStdString());
        reported.clear();
        auto c = controller();
        QSignalSpy spy(c.get(), &StateHolderBase::stateChanged);
        // Sent with add, since settle would wait for a normal state that a failed query never
        // brings. The reported error is the signal to wait for instead.
        c->add(ReportOpened{query});
        ASSERT_TRUE(waitUntil([&] { return !reported.isEmpty(); }));
        // A state published after the error would still be caught in this pause.
        QTest::qWait(20);
        EXPECT_TRUE(spy.isEmpty());
        EXPECT_EQ(c->state().status, ActivityReportStatus::open);
        EXPECT_EQ(c->state().registeredTotal, 0u);
        EXPECT_TRUE(c->state().rows.empty());
    }
    kelvaro::test::useStateErrorObserver({});
}

TEST_F(ReportCountTest, AFailingCountKeepsThePreviousFigures) {
    auto c = opened(QStringLiteral("{}"));
    // A copy, not a reference: it has to hold the old figures while the holder handles further
    // events.
    const ActivityReportState before = c->state();
    QStringList reported;
    kelvaro::test::useStateErrorObserver([&](const QString &, const QString &error, const QString &) { reported << error; });
    // Closing the store under a live controller is what makes the following recounts fail.
    local->close();
    QSignalSpy spy(c.get(), &StateHolderBase::stateChanged);
    for (ActivityReportHolder::Event e : {ActivityReportHolder::Event{QuickRangeChosen{2}},
                                              ActivityReportHolder::Event{ReportKindChosen{1}}}) {
        reported.clear();
        c->add(e);
        // Waiting for each error before the next event keeps the second choice from overtaking the
        // first, so both failures are really seen.
        ASSERT_TRUE(waitUntil([&] { return !reported.isEmpty(); }));
    }
    QTest::qWait(20);
    kelvaro::test::useStateErrorObserver({});
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(c->state().registeredTotal, before.registeredTotal);
    EXPECT_EQ(c->state().rows, before.rows);
    // The failed choices are not marked either; otherwise the page would name a range or kind that
    // its figures do not belong to.
    EXPECT_EQ(c->state().quickRange, -1);
    EXPECT_EQ(c->state().reportKind, 0);
}

TEST_F(ReportCountTest, ChooserRequestsChangeOnlyTheStatus) {
    auto c = opened(QStringLiteral("{}"));
    const ActivityReportState before = c->state();
    const std::vector<std::pair<ActivityReportHolder::Event, ActivityReportStatus>> cases{
        {QuickRangeMenuRequested{}, ActivityReportStatus::quick},
        {StartDatePickerRequested{}, ActivityReportStatus::start},
        {EndDatePickerRequested{}, ActivityReportStatus::end},
        {StartDatePickerRequested{}, ActivityReportStatus::start},
    };
    for (const auto &[event, status] : cases) {
        QSignalSpy spy(c.get(), &StateHolderBase::stateChanged);
        // No wait follows, so the new status has to be published before add returns. Nothing is
        // counted for these events.
        c->add(event);
        EXPECT_EQ(spy.count(), 1);  // every request reaches the page, the same one again too
        EXPECT_EQ(c->state().status, status);
        EXPECT_EQ(c->state().startDate, before.startDate);
        EXPECT_EQ(c->state().registeredTotal, before.registeredTotal);
        EXPECT_EQ(c->state().rows, before.rows);
    }
}

// Built on the plain fixture, which stores no options: there is no row to fill, not even the total
// one. The two totals come from the trades alone, 1 being registered and 10 archived.
TEST_F(ReportTest, WithoutOptionsTheTotalsAreStillCounted) {
    file(1, 50, localMillis(2023, 3, 14));
    file(10, 50, localMillis(2023, 3, 14));
    auto c = controller();
    settle(*c, ReportOpened{QStringLiteral("{}")});
    EXPECT_TRUE(c->state().rows.empty());
    EXPECT_EQ(c->state().registeredTotal, 1u);
    EXPECT_EQ(c->state().archivedTotal, 1u);
}

TEST_F(ReportTest, QuickRangesCarryDaysAndMonthsInBothTimeZones) {
    struct Case {
        QDate today;
        int index;
        QDate start;
    };
    // Indexes 0 and 1 go back 7 and 30 days; 2, 3 and 4 go back 3, 6 and 12 months. A day that the
    // target month lacks runs over: three months before 31 May 2023 is 31 February, three days
    // past the 28th, which gives 3 March.
    const std::vector<Case> cases{
        {QDate(2023, 3, 15), 0, QDate(2023, 3, 8)},
        {QDate(2023, 3, 15), 1, QDate(2023, 2, 13)},
        {QDate(2023, 1, 5), 0, QDate(2022, 12, 29)},
        {QDate(2024, 3, 31), 1, QDate(2024, 3, 1)},    // leap February has 29 days
        {QDate(2023, 5, 31), 2, QDate(2023, 3, 3)},    // 31 February runs on into March
        {QDate(2024, 5, 31), 2, QDate(2024, 3, 2)},
        {QDate(2023, 8, 31), 3, QDate(2023, 3, 3)},
        {QDate(2024, 8, 31), 3, QDate(2024, 3, 2)},
        {QDate(2023, 2, 10), 3, QDate(2022, 8, 10)},   // back over the year's start
        {QDate(2024, 2, 29), 4, QDate(2023, 3, 1)},    // no 29 February the year before
        {QDate(2023, 12, 31), 4, QDate(2022, 12, 31)},
    };
    for (const char *zone : {"Asia/Tehran", "UTC"}) {
        // Must come before now is built, because Qt::LocalTime takes its zone from TZ. The
        // destructor restores the old value at the end of each pass.
        TimeZone tz(zone);
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(zone) + " " + k.today.toString(Qt::ISODate).toStdString() + " #" +
                         std::to_string(k.index));
            // The 15.250 seconds tell the two bounds apart: the start is cut to local midnight,
            // while the end keeps now to the millisecond.
            now = QDateTime(k.today, QTime(10, 30, 15, 250), Qt::LocalTime);
            auto c = controller();
            settle(*c, ReportOpened{QStringLiteral(R"({"user_id":%1})").arg(agent.id)});
            settle(*c, QuickRangeChosen{k.index});
            EXPECT_EQ(c->state().startDate, QDateTime(k.start, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch());
            EXPECT_EQ(c->state().endDate, now.toMSecsSinceEpoch());
            EXPECT_EQ(c->state().quickRange, k.index);
            // Choosing a range must not drop the account that the query named.
            ASSERT_TRUE(c->state().account);
            EXPECT_EQ(c->state().account->id, agent.id);
        }
        // Any other index makes the period start at now.
        auto c = controller();
        settle(*c, ReportOpened{QStringLiteral("{}")});
        settle(*c, QuickRangeChosen{7});
        EXPECT_EQ(c->state().startDate, now.toMSecsSinceEpoch());
        // A date chosen by hand clears the quick range.
        settle(*c, QuickRangeChosen{1});
        // Five milliseconds past now shows that a chosen end is kept as given and not cut back to
        // the clock.
        settle(*c, EndDateChosen{now.toMSecsSinceEpoch() + 5});
        EXPECT_EQ(c->state().quickRange, -1);
        EXPECT_EQ(c->state().endDate, now.toMSecsSinceEpoch() + 5);
    }
}

TEST_F(ReportCountTest, ANewerChoiceOvertakesARecomputationUnderWay) {
    auto c = opened(QStringLiteral("{}"));
    const std::int64_t start = localMillis(2023, 3, 10);
    const std::int64_t yearAgo = localMillis(2022, 3, 15);

    // A period, then a date chosen before the first has finished: only the second is shown.
    {
        QSignalSpy spy(c.get(), &StateHolderBase::stateChanged);
        // Both events go in through add with no turn of the event loop between them; settle would
        // wait for the first result and leave nothing to overtake.
        c->add(QuickRangeChosen{4});
        c->add(StartDateChosen{start});
        ASSERT_TRUE(waitUntil([&] { return !spy.isEmpty(); }));
        // An overtaken result that was still published would arrive during this pause and raise
        // the count to 2.
        QTest::qWait(50);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(c->state().startDate, start);
        EXPECT_EQ(c->state().endDate, now.toMSecsSinceEpoch());
        EXPECT_EQ(c->state().quickRange, -1);
        // Starting on 10 March leaves out the file of 8 March, so 5 becomes 4. The overtaken year
        // would have given 6.
        EXPECT_EQ(c->state().registeredTotal, 4u);
    }
    // A period, then a kind: the kind's state counts the newer period whole.
    {
        QSignalSpy spy(c.get(), &StateHolderBase::stateChanged);
        c->add(QuickRangeChosen{4});
        c->add(ReportKindChosen{1});
        ASSERT_TRUE(waitUntil([&] { return !spy.isEmpty(); }));
        QTest::qWait(50);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(c->state().startDate, yearAgo);
        EXPECT_EQ(c->state().quickRange, 4);
        EXPECT_EQ(c->state().reportKind, 1);
        // A year back also takes in the file dated a millisecond before 8 March, so 5 becomes 6;
        // no archived file lies there, so that total stays 2.
        EXPECT_EQ(c->state().registeredTotal, 6u);
        EXPECT_EQ(c->state().archivedTotal, 2u);
        EXPECT_EQ(c->state().rows, (Rows{row("آپارتمان", 1, 0), row("ویلا", 0, 1), row("همه", 1, 1)}));
    }
    // A kind, then a period: the period's state keeps the newer kind.
    {
        QSignalSpy spy(c.get(), &StateHolderBase::stateChanged);
        // Starts from kind 1 and range 4, left by the block above, so both values have to change
        // for the checks below to hold.
        c->add(ReportKindChosen{0});
        c->add(QuickRangeChosen{0});
        ASSERT_TRUE(waitUntil([&] { return !spy.isEmpty(); }));
        QTest::qWait(50);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(c->state().reportKind, 0);
        EXPECT_EQ(c->state().quickRange, 0);
        // Had the older kind won, these would be the archived rows, with 1 and 1 in the last one.
        EXPECT_EQ(c->state().rows, (Rows{row("آپارتمان", 2, 0), row("ویلا", 1, 1), row("همه", 3, 2)}));
    }
}

}  // namespace
}  // namespace kelvaro::test
