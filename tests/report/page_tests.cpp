// The report page in the application's router and window (under Xvfb when DISPLAY is set):
// opened with {} and with an agent's id, its quick box, both date fields and both tiles
// clicked, the list a tile opens read back, and its width on wide and narrow windows.

#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/page_navigation.h"
#include "app/routes.h"
#include "common/jalali.h"
#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/search_dialog.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/query/file_list_services.h"
#include "features/report/activity_report_page.h"
#include "report_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// Drives the report page with simulated mouse clicks in a router window and compares its texts
// with the holder's state. The router builds the real report page over the fixture's store, while
// the file_list route only records its argument, so what a tile opens can be read without a list
// page. The helpers open the page, bring up a chooser, pick a date or follow a tile and come back,
// waiting at each step because the next click needs a settled page. Screenshots are saved on the
// way when KELVARO_REPORT_SHOTS names a folder.
void shoot(QWidget &window, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_REPORT_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/report-") + name + QStringLiteral(".png");
    QTest::qWait(600);
    // Under xcb the whole screen is grabbed, which also takes in separate windows above the
    // router. On other platforms only the given widget is rendered.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && QGuiApplication::primaryScreen())
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    else
        window.grab().save(file);
}

// SetUp changes state that outlives the test object, namely the navigation in use and two route
// builders, and TearDown has to undo each of them.
class ReportPageTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Replaces the fixture's fixed clock. The files below are dated back from this moment, so
        // the counts do not depend on the day of the run.
        now = QDateTime::currentDateTime();
        standardOptions();
        const std::int64_t day = 86400000, t = now.toMSecsSinceEpoch();
        // Trades cycle through 1 to 8 and dates reach at most four days back, inside the opening
        // seven days, so all 1300 count as registered. Even numbers go to the agent, which makes
        // 650.
        for (int i = 0; i < 1300; ++i) file(1 + i % 8, 50 + i % 3, t - (i % 5) * day, i % 2 == 0);
        // Trades cycle through 9 to 16, so these 12 are the archived ones. The agent gets numbers
        // 0, 3, 6 and 9, which makes 4.
        for (int i = 0; i < 12; ++i) file(9 + i % 8, 50 + i % 2, t - (i % 6) * day, i % 3 == 0);
        kelvaro::test::useNavigation(&app::shellNavigation());
        app::setRoutePageBuilder(QStringLiteral("report"), [this](const app::RouteState &state) -> QWidget * {
            return new ActivityReportPage(*local, std::get<QString>(state.argument), [this] { return now; });
        });
        // Stands in for the list page: the argument is kept for tileOpens, and a bare label gives
        // the router something to show.
        app::setRoutePageBuilder(QStringLiteral("file_list"), [this](const app::RouteState &state) -> QWidget * {
            opened << std::get<QString>(state.argument);
            return new QLabel(QStringLiteral("file_list"));
        });
        router = std::make_unique<app::Router>(app::RouterKind::single, QStringLiteral("/"), QString());
        router->setWindowTitle(QStringLiteral("کلوارو"));
        router->resize(1100, 800);
        router->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(router.get()));
    }
    void TearDown() override {
        // The router goes first, because its report page uses the store and the clock of this
        // fixture. The builders capture this, so they are emptied before the object goes away.
        router.reset();
        app::setRoutePageBuilder(QStringLiteral("report"), {});
        app::setRoutePageBuilder(QStringLiteral("file_list"), {});
        kelvaro::test::useNavigation(nullptr);
        ReportTest::TearDown();
    }
    // Returns null when the route is refused, another page is shown or the first count does not
    // finish; the tests assert on the result.
    ActivityReportPage *open(const QString &query) {
        if (!router->pushNamed(QStringLiteral("report"), {{QStringLiteral("query"), query}})) return nullptr;
        auto *page = qobject_cast<ActivityReportPage *>(router->currentPage());
        if (!page) return nullptr;
        if (!waitUntil([&] { return page->holder().state().status == ActivityReportStatus::normal; })) return nullptr;
        QTest::qWait(400);  // the route's transition
        return page;
    }
    // Clicks the widget and waits for the chooser it opens.
    static SearchDialog *chooserOf(ActivityReportPage *page, QWidget *target) {
        QTest::mouseClick(target, Qt::LeftButton);
        if (!waitUntil([&] { return page->chooser() && page->chooser()->isVisible(); })) return nullptr;
        QTest::qWait(300);
        return page->chooser();
    }
    // Returns nothing because ASSERT macros need a void function, so the date goes out through the
    // pointer. A failed assert ends only this helper, and the caller goes on.
    static void pickDate(ActivityReportPage *page, QWidget *field, std::int64_t *picked) {
        SearchDialog *dialog = chooserOf(page, field);
        ASSERT_TRUE(dialog);
        auto *sheet = dialog->findChild<pickers::DatePickerSheet *>();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), QStringLiteral("انتخاب تاریخ"));
        *picked = sheet->value();
        // The sheet's value is read before this click, since choosing may close the sheet.
        QTest::mouseClick(sheet->chooseButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->holder().state().status == ActivityReportStatus::normal; }));
        QTest::qWait(300);
    }
    // The list a tile opened, read as the list page reads it; the router back on the report.
    FileListArgs tileOpens(ActivityReportPage *page, Tappable *tile) {
        // The new request is recognised by the list growing, so requests left from earlier tiles
        // do not end the wait.
        const qsizetype before = opened.size();
        QTest::mouseClick(tile, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return opened.size() > before; }));
        EXPECT_TRUE(waitUntil([&] { return page->holder().state().status == ActivityReportStatus::normal; }));
        QTest::qWait(400);
        const FileListArgs args = fileListArgsFromJson(Json::parse(opened.back().toStdString()));
        router->pop();
        EXPECT_TRUE(waitUntil([&] { return router->currentPage() == page; }));
        QTest::qWait(400);
        return args;
    }
    // Gives the same text as the list page's filters in key=value1:value2 form, but without
    // telling whether an entry is enabled.
    static QStringList keys(const FileListArgs &args) {
        QStringList out;
        for (const FilterItem &f : args.filters)
            out << f.key + QLatin1Char('=') + f.value.value1.value_or(QString()) + QLatin1Char(':') +
                       f.value.value2.value_or(QString());
        return out;
    }

    std::unique_ptr<app::Router> router;
    QStringList opened;
};

TEST_F(ReportPageTest, TheSignedInAccountsReportIsWorkedWithTheMouse) {
    ActivityReportPage *page = open(QStringLiteral("{}"));
    ASSERT_TRUE(page);
    // Kept as a reference on purpose: the checks after each click read the holder's newer values
    // through it.
    const ActivityReportState &s = page->holder().state();
    EXPECT_EQ(page->scaffold()->headerBar()->titleView()->fullText(), QStringLiteral("گزارش فعالیت املاک نمونه"));
    EXPECT_EQ(page->quickText(), QStringLiteral("انتخاب سریع"));
    EXPECT_EQ(page->startText(), jalaliDateText(s.startDate));
    EXPECT_EQ(page->registeredText(), QStringLiteral("1,300"));
    EXPECT_EQ(page->archivedText(), QStringLiteral("12"));
    EXPECT_EQ(page->rowsHeading(), QStringLiteral("گزارش فایل های ثبت شده به تفکیک نوع ملک"));
    const auto rows = page->tableRows();
    ASSERT_EQ(rows.size(), 3);
    // The 1300 files make 162 full rounds of eight trades and 4 more. Trades 1 to 4 get 163 files
    // each, 652 offers, and trades 5 to 8 get 162 each, 648 requests.
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("همه"), QStringLiteral("652"), QStringLiteral("648")}));
    // Wide: the 700 column centred.
    QWidget *column = page->column();
    EXPECT_EQ(column->width(), 700);
    EXPECT_EQ(column->x(), (column->parentWidget()->width() - 700) / 2);
    shoot(*router, QStringLiteral("1-opened"));

    // The quick box: the five ranges; the second chosen.
    SearchDialog *menu = chooserOf(page, page->quickButton());
    ASSERT_TRUE(menu);
    shoot(*router, QStringLiteral("2-quick-menu"));
    QList<MenuRow *> entries = menu->findChildren<MenuRow *>();
    ASSERT_EQ(entries.size(), 5);
    MenuRow *thirty = nullptr;
    // Found by its label rather than its position, so the wait for quickRange 1 below also checks
    // that label and index belong together.
    for (MenuRow *r : entries)
        if (r->entry().label == QStringLiteral("30 روز گذشته")) thirty = r;
    ASSERT_TRUE(thirty);
    QTest::mouseClick(thirty, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return s.status == ActivityReportStatus::normal && s.quickRange == 1; }));
    QTest::qWait(300);
    EXPECT_EQ(page->quickText(), QStringLiteral("30 روز گذشته"));

    // The start field: closed without a choice, then opened again and chosen.
    SearchDialog *sheet = chooserOf(page, page->startField());
    ASSERT_TRUE(sheet);
    shoot(*router, QStringLiteral("3-start-sheet"));
    sheet->close();
    // The old chooser has to be gone first, or the next wait for a visible chooser could end on
    // it.
    ASSERT_TRUE(waitUntil([&] { return !page->chooser(); }));
    QTest::qWait(300);
    // Closing without a choice leaves the status at start. The next click on the same field
    // therefore asks for a status that is already set and must still open the sheet.
    EXPECT_EQ(s.status, ActivityReportStatus::start);
    std::int64_t picked = 0;
    pickDate(page, page->startField(), &picked);
    // A picked start is moved to the first moment of its day, and choosing it clears the 30-day
    // range.
    EXPECT_EQ(s.startDate, dateWithDay(picked, 0, 0, 0));
    EXPECT_EQ(s.quickRange, -1);
    EXPECT_EQ(page->quickText(), QStringLiteral("انتخاب سریع"));
    // The end field: the picked day's last second.
    pickDate(page, page->endField(), &picked);
    // The end is moved to 23:59:59, so that files from the picked day itself are counted.
    EXPECT_EQ(s.endDate, dateWithDay(picked, 23, 59, 59));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(s.endDate).time().toString(QStringLiteral("hh:mm:ss")),
              QStringLiteral("23:59:59"));
    EXPECT_EQ(page->endText(), jalaliDateText(s.endDate));

    // The tiles open the counted files and switch the table's kind.
    const FileListArgs live = tileOpens(page, page->registeredTile());
    // Built once for both tiles: opening a list must leave the period as it is. The owner's lists
    // carry no agent entry.
    const QString date = QStringLiteral("date=%1:%2").arg(s.startDate).arg(s.endDate);
    EXPECT_EQ(keys(live), (QStringList{QStringLiteral("trade_ref=1:8"), date}));
    EXPECT_EQ(live.pageTitle, QStringLiteral("فایل های ثبت شده از تاریخ ") + jalaliDateText(s.startDate) +
                                  QStringLiteral(" تا  ") + jalaliDateText(s.endDate));
    EXPECT_TRUE(live.isFiltered);
    EXPECT_TRUE(live.removeWhenDelete);
    const FileListArgs archived = tileOpens(page, page->archivedTile());
    EXPECT_EQ(keys(archived), (QStringList{QStringLiteral("trade_ref=9:16"), date}));
    EXPECT_EQ(s.reportKind, 1);
    EXPECT_EQ(page->rowsHeading(), QStringLiteral("گزارش فایل های بایگانی به تفکیک نوع ملک"));
    shoot(*router, QStringLiteral("4-archived-kind"));

    // Narrow: the column fills the width.
    router->resize(600, 700);
    QTest::qWait(200);
    // The window is now 600 wide, less than the column's 700, so the column has to shrink to its
    // parent.
    EXPECT_EQ(column->width(), column->parentWidget()->width());
    shoot(*router, QStringLiteral("5-narrow"));
}

TEST_F(ReportPageTest, AnAgentsReportOpensTheAgentsFiles) {
    ActivityReportPage *page = open(QStringLiteral(R"({"user_id":%1})").arg(agent.id));
    ASSERT_TRUE(page);
    const ActivityReportState &s = page->holder().state();
    EXPECT_EQ(page->scaffold()->headerBar()->titleView()->fullText(), QStringLiteral("گزارش فعالیت علی رضایی"));
    EXPECT_EQ(page->registeredText(), QStringLiteral("650"));
    EXPECT_EQ(page->archivedText(), QStringLiteral("4"));
    shoot(*router, QStringLiteral("6-agent"));
    const FileListArgs archived = tileOpens(page, page->archivedTile());
    EXPECT_EQ(keys(archived), (QStringList{QStringLiteral("trade_ref=9:16"), QStringLiteral("agent_id=%1:").arg(agent.id),
                                           QStringLiteral("date=%1:%2").arg(s.startDate).arg(s.endDate)}));
    // Runs the opened list's own filters against the store: they must find as many files as the
    // tile shows, 4 here.
    EXPECT_EQ(countFilesQuery(files(), archived.filters, 0, 0), s.archivedTotal);
}

}  // namespace
}  // namespace kelvaro::test
