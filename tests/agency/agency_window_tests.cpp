// The member editor opened by route in the application's router with a recording callback in
// its result slot, driven as a manager drives it: a new agent through its three steps with
// binders and cabinets chosen (and a step back), a new secretary, a new vice manager, then an
// edit of a stored member. With KELVARO_AGENCY_SHOTS set it saves screenshots there (the whole
// screen on a display).

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "agency_fixture.h"
#include "app/page_navigation.h"
#include "app/routes.h"
#include "common/navigation.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "data/sync/account_members.h"
#include "features/agent/agency_user_editor_page.h"
#include "run_task.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::agent;
using namespace kelvaro::test;

namespace {

// Returns before the wait when the folder variable is unset, so an ordinary run loses no half
// second per picture. With it set, the folder is created if needed and a picture called "2-edit"
// would land in agency-2-edit.png.
void shoot(QWidget &window, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_AGENCY_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/agency-") + name + QStringLiteral(".png");
    QTest::qWait(500);
    // grabWindow(0) takes the whole screen, so separate top-level windows are in the picture too.
    // On other platforms, such as offscreen, the widget renders itself and its children.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == QLatin1String("xcb")) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    } else {
        window.grab().save(file);
    }
}

class AgencyWindowTest : public AgencyTest {
protected:
    void SetUp() override {
        AgencyTest::SetUp();
        // The names matter to the search step: K1 and K3 share their first word, but only K3
        // contains "زمین", so that search leaves one row.
        storeBinder("K1", QStringLiteral("فروش آپارتمان"));
        storeBinder("K2", QStringLiteral("اجاره آپارتمان"));
        storeBinder("K3", QStringLiteral("فروش زمین"));
        storeCabinet("S1", QStringLiteral("کمد فروش"), {}, 0);
        storeCabinet("S2", QStringLiteral("کمد اجاره"), {}, 1);
        kelvaro::test::useNavigation(&app::shellNavigation());
        // The route's argument is a variant. get_if gives null when it holds another alternative
        // and value_or covers an empty optional, so in both cases the editor receives an empty
        // text.
        app::setRoutePageBuilder(QStringLiteral("agent"), [this](const app::RouteState &state) -> QWidget * {
            const auto *text = std::get_if<std::optional<QString>>(&state.argument);
            return new AgencyUserEditorPage(hub, local, text ? text->value_or(QString()) : QString());
        });
        router = std::make_unique<app::Router>(app::RouterKind::single, QStringLiteral("/"), QString());
        router->setWindowTitle(QStringLiteral("کلوارو"));
        router->resize(1000, 760);
        router->show();
        // A failed assertion in SetUp keeps the test body from running, so no click is sent to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(router.get()));
        kelvaro::test::useToastHost(router.get());
    }
    // The router is a member and is destroyed after TearDown, so the toast host is cleared while
    // the window it points to still exists.
    void TearDown() override { kelvaro::test::useToastHost(nullptr); }

    // Opens the editor as my-agency does; the stored member comes back into `received`.
    AgencyUserEditorPage *openEditor(const AgencyUserForm &form) {
        // Must be reset before the page opens. Otherwise the flag left by the previous editor
        // would satisfy the next wait for closing at once.
        closed = false;
        PageCallbacks callbacks;
        callbacks.onResult = [this](const QVariant &v) { received.push_back(v.value<db::User>()); };
        callbacks.onClosed = [this] { closed = true; };
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
        // pointer. A page of another class makes the cast below yield null, which the callers
        // assert on.
        EXPECT_TRUE(openPage(router->currentPage(), QStringLiteral("agent"),
                             {{QStringLiteral("query"), form.toText()}}, std::move(callbacks)));
        auto *page = qobject_cast<AgencyUserEditorPage *>(router->currentPage());
        QTest::qWait(450);  // the route's transition
        return page;
    }

    // Starts with access 960, which is 512 + 256 + 128 + 64. The expected values in the test build
    // on these four bits.
    static AgencyUserForm newUser(const char *id, const char *name, const char *mobile) {
        AgencyUserForm f;
        f.agentId = QString::fromUtf8(id);
        f.fullName = QString::fromUtf8(name);
        f.mobile = QString::fromUtf8(mobile);
        f.access = 960;
        return f;
    }

    // Clicks the middle of the segment as a user would. The test uses index 1 for a secretary and
    // 2 for a vice manager.
    void chooseType(AgencyUserEditorPage *page, int index) {
        SegmentedTabs *tabs = page->rights()->typeSelector();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->segmentRect(index).center().toPoint());
        QTest::qWait(200);
    }

    std::unique_ptr<app::Router> router;
    // Grows over the whole test and is not cleared between editors, so its size tells how many of
    // them have returned a member.
    std::vector<db::User> received;
    bool closed = false;
};

// The four openings share one router, store and result list, so their order counts: the edit at
// the end works on fr-01, which the first opening created.
TEST_F(AgencyWindowTest, ManagerCreatesEachTypeAndEditsOne) {
    // A new agent: the rights, then binders, then cabinets.
    AgencyUserEditorPage *page = openEditor(newUser("fr-01", "مهسا کریمی", "09121110001"));
    ASSERT_TRUE(page);
    shoot(*router, QStringLiteral("1-agent-rights"));
    // The first row adds bit 2 to the access: 960 + 2 = 962.
    QTest::mouseClick(page->rights()->rightRows()[0], Qt::LeftButton);
    QTest::mouseClick(page->button(), Qt::LeftButton);
    // The next page's rows are clicked only once the slide has ended and they are in place.
    ASSERT_TRUE(waitUntil([&] { return !page->pager()->sliding(); }));
    QTest::mouseClick(page->binderPage()->rows()[0], Qt::LeftButton);
    // The filter leaves K3 as row 0, so the same index now picks another binder. K1, hidden by the
    // filter, has to stay chosen, as the request body shows.
    page->binderPage()->search()->lineEdit()->setText(QStringLiteral("زمین"));
    QTest::mouseClick(page->binderPage()->rows()[0], Qt::LeftButton);
    shoot(*router, QStringLiteral("2-agent-binders-searched"));
    QTest::mouseClick(page->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->pager()->sliding(); }));
    QTest::mouseClick(page->cabinetPage()->selectAll(), Qt::LeftButton);
    shoot(*router, QStringLiteral("3-agent-cabinets"));
    // One step back and forward again.
    page->goBack();
    // Steps count from 0: rights, binders, cabinets. Going back from 2 gives 1 at once, before the
    // slide has finished.
    EXPECT_EQ(page->holder().state().step, 1);
    ASSERT_TRUE(waitUntil([&] { return !page->pager()->sliding(); }));
    QTest::mouseClick(page->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->pager()->sliding(); }));
    QTest::mouseClick(page->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].access, 962);
    EXPECT_EQ(received[0].agencyUserType, db::AgencyUserType::agent);
    const Json first = requestsTo("/v1/agency");
    ASSERT_EQ(first.size(), 1u);
    // Comparing the dumped text checks the order of the keys as well as the values. Both cabinets
    // are still in it after the step back.
    EXPECT_EQ(first[0]["body"].dump(),
              R"({"access":962,"type":0,"agent_id":"fr-01","kelvaro":["K1","K3"],"shelf":["S1","S2"]})");

    // A new secretary with the staff rights, no binders.
    page = openEditor(newUser("fr-02", "حمید موسوی", "09121110002"));
    ASSERT_TRUE(page);
    chooseType(page, 1);
    shoot(*router, QStringLiteral("4-secretary-rights"));
    // Two clicks move on through the steps with nothing chosen and the third submits. There is no
    // wait for the pager between them.
    QTest::mouseClick(page->button(), Qt::LeftButton);
    QTest::mouseClick(page->button(), Qt::LeftButton);
    QTest::mouseClick(page->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_EQ(received.size(), 2u);
    // 3070 is 2048 + 1022, where 1022 is the sum of the bits from 2 to 512. Bit 1024 is left out.
    EXPECT_EQ(received[1].access, 3070);
    EXPECT_EQ(received[1].agencyUserType, db::AgencyUserType::secretary);

    // A new vice manager: submitted from the first step.
    page = openEditor(newUser("fr-03", "نیلوفر جعفری", "09121110003"));
    ASSERT_TRUE(page);
    chooseType(page, 2);
    shoot(*router, QStringLiteral("5-vice-manager"));
    QTest::mouseClick(page->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].agencyUserType, db::AgencyUserType::viceManager);

    // An edit of the stored agent: only the rights section and "ثبت".
    AgencyUserForm edit = newUser("fr-01", "مهسا کریمی", "09121110001");
    edit.isEditing = true;
    edit.access = 962;
    page = openEditor(edit);
    ASSERT_TRUE(page);
    // An edit has no pager and so no steps, and the single click further down submits.
    EXPECT_FALSE(page->pager());
    QTest::mouseClick(page->rights()->rightRows()[9], Qt::LeftButton);
    shoot(*router, QStringLiteral("6-edit"));
    router->resize(800, 600);
    QTest::qWait(200);
    // The button's lower edge in window coordinates must not pass 600, the new height, or the
    // button could not be reached in a small window.
    const QPoint bottom = page->button()->mapTo(router.get(), QPoint(0, page->button()->height()));
    EXPECT_LE(bottom.y(), 600);
    shoot(*router, QStringLiteral("7-edit-small-window"));
    QTest::mouseClick(page->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[3].access, 962 | 1024);
    // 962 + 1024 = 1986. The member's id travels in the path, and the body carries neither binders
    // nor cabinets.
    EXPECT_EQ(requestsTo("/v1/agency/edit/fr-01", "arrivedPath")[0]["body"].dump(), R"({"access":1986,"type":0})");
    // Three were created and one of them edited, so a fourth entry would mean that the edit had
    // added a member.
    EXPECT_EQ(sync::listAgencyMembers(local, owner).size(), 3u);
}

}  // namespace
