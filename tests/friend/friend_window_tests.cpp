// The send-to page opened by route in the application's router with a recording callback in its
// result slot, driven as a user drives it: a friend searched and added, colleagues marked,
// filtered and one removed through its question, and "ارسال" handing the marked ids over. With
// KELVARO_FRIEND_SHOTS set it saves screenshots there (the whole screen on a display).

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "account_fixture.h"
#include "app/page_navigation.h"
#include "app/routes.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "features/friend/colleague_row.h"
#include "features/friend/send_to_colleagues_page.h"
#include "features/shared/user_search_dialog.h"
#include "run_task.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::friends;
using namespace kelvaro::test;

namespace {

// Drives the page inside a real router: a builder registered for the route creates the page,
// openPage carries the argument in and the callbacks out, and the send button delivers the marked
// ids before the route closes. The account and friends must be in place before the page opens,
// because its holder fetches the list on construction. Navigation, toast host and route builder
// are set outside the router, so each test installs what it needs first. Clicks and typed text go
// through the widgets, and the recorded requests confirm what was sent.
void shoot(QWidget &window, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_FRIEND_SHOTS");
    // Without the folder the function also skips its 400 ms wait, so a test must not count on a
    // screenshot to let an animation finish.
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/friend-") + name + QStringLiteral(".png");
    QTest::qWait(400);
    // On an X11 display window id 0 grabs the whole screen, including what lies outside the
    // router. On other platforms, such as offscreen, the widget renders itself.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == QLatin1String("xcb")) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    } else {
        window.grab().save(file);
    }
}

void typeInto(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    // Selecting everything and pressing Backspace empties the field through key handling, so
    // earlier text cannot mix with the new.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Key events for ASCII; Persian letters arrive as the input method commits them.
    for (const QChar c : text) {
        // QTest key clicks take ASCII characters, so a digit goes through keyClick and a Persian
        // letter is inserted at the cursor. Text arrives one character at a time, and a search box
        // filters on every step.
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            edit->insert(QString(c));
        }
    }
}

class FriendWindowTest : public AccountTest {};

TEST_F(FriendWindowTest, SearchAddMarkFilterRemoveAndSend) {
    storeAccount(independentAccount());
    serviceControl(scope, "POST", "/__state",
                   {{"data", {{"friend", {{"lists", {{"*", {"fr-01", "fr-02", "fr-03", "fr-04", "fr-05"}}}}}}}}});
    kelvaro::test::useNavigation(&app::shellNavigation());
    QString openedWith;
    // The builder captures locals of this test by reference, so the route may be opened only while
    // the test runs. The next test registers its own builder under the same name.
    app::setRoutePageBuilder(QStringLiteral("friend"), [&](const app::RouteState &state) -> QWidget * {
        // std::get throws if the argument is not a QString, so the route must be opened with its
        // query text.
        openedWith = std::get<QString>(state.argument);
        return new SendToColleaguesPage(hub, local, openedWith);
    });
    app::Router router(app::RouterKind::single, QStringLiteral("/"), QString());
    router.setWindowTitle(QStringLiteral("کلوارو"));
    router.resize(1000, 720);
    router.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&router));
    kelvaro::test::useToastHost(&router);

    std::vector<QStringList> received;
    bool closed = false;
    PageCallbacks callbacks;
    callbacks.onResult = [&](const QVariant &v) { received.push_back(v.toStringList()); };
    callbacks.onClosed = [&] { closed = true; };
    ASSERT_TRUE(openPage(router.currentPage(), QStringLiteral("friend"),
                         {{QStringLiteral("query"), QStringLiteral(R"({"file_id":12})")}}, std::move(callbacks)));
    EXPECT_EQ(openedWith, QStringLiteral(R"({"file_id":12})"));
    auto *page = qobject_cast<SendToColleaguesPage *>(router.currentPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 5; }));
    QTest::qWait(400);  // the route's transition
    shoot(router, QStringLiteral("1-list"));

    // Search a number and add the colleague found.
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    SearchDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = router.findChild<SearchDialog *>()) != nullptr; }));
    UserSearchView *view = userSearchViewOf(dialog);
    ASSERT_TRUE(view);
    QTest::qWait(300);
    // Seven digits fail the number pattern, so this click yields a refusal and the dialog stays
    // open for the second attempt.
    typeInto(view->phoneField()->lineEdit(), QStringLiteral("0912111"));
    QTest::mouseClick(view->searchButton(), Qt::LeftButton);
    shoot(router, QStringLiteral("2-invalid-number"));
    typeInto(view->phoneField()->lineEdit(), QStringLiteral("09121110006"));
    QTest::mouseClick(view->searchButton(), Qt::LeftButton);
    // The add button does not exist until a user is found, so its pointer serves as the sign that
    // the look-up has succeeded.
    ASSERT_TRUE(waitUntil([&] { return view->addButton() != nullptr; }));
    shoot(router, QStringLiteral("3-found"));
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 6; }));
    ASSERT_TRUE(waitUntil([&] { return router.findChild<SearchDialog *>() == nullptr; }));

    // Mark two, filter so one of them hides, mark one more.
    QTest::mouseClick(page->rows()[1], Qt::LeftButton);
    QTest::mouseClick(page->rows()[5], Qt::LeftButton);
    typeInto(page->searchBox()->lineEdit(), QStringLiteral("کاظمی"));
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 0; }));
    typeInto(page->searchBox()->lineEdit(), QStringLiteral("نوری"));
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 1; }));
    // The single filtered row is fr-05, fifth in the full list, so its mark turns up at index 4
    // once the filter is cleared.
    QTest::mouseClick(page->rows()[0], Qt::LeftButton);
    shoot(router, QStringLiteral("4-filtered"));
    page->searchBox()->clear();
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 6; }));
    std::vector<bool> marks;
    for (ColleagueRow *row : page->rows()) marks.push_back(row->selected());
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, false, true, true}));

    // Remove the first through its question (a right click), after declining once.
    QTest::mouseClick(page->rows()[0], Qt::RightButton);
    SheetRoute *sheet = page->rows()[0]->lastSheet();
    ASSERT_TRUE(sheet);
    shoot(router, QStringLiteral("5-remove-question"));
    // Button 1 declines. The six rows after the wait, and the single request to fr-01's path
    // checked later, show that nothing was sent for it.
    QTest::mouseClick(appSheetButtons(sheet)[1], Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_EQ(page->rows().size(), 6);
    QTest::mouseClick(page->rows()[0], Qt::RightButton);
    // Asking again opens a new question, so lastSheet is read afresh; the earlier pointer belongs
    // to the declined one.
    sheet = page->rows()[0]->lastSheet();
    ASSERT_TRUE(sheet);
    QTest::qWait(300);
    QTest::mouseClick(appSheetButtons(sheet)[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 5; }));
    EXPECT_EQ(requestsTo("/v1/friend/fr-01", "arrivedPath").size(), 1u);
    shoot(router, QStringLiteral("6-removed"));

    // The 800 × 600 window keeps every control in view.
    router.resize(800, 600);
    QTest::qWait(200);
    EXPECT_LE(page->card()->width(), 800);
    // The button's bottom edge is mapped into router coordinates and must lie between 0 and the
    // window's height of 600.
    EXPECT_GE(page->sendButton()->mapTo(&router, QPoint(0, page->sendButton()->height())).y(), 0);
    EXPECT_LE(page->sendButton()->mapTo(&router, QPoint(0, page->sendButton()->height())).y(), 600);
    shoot(router, QStringLiteral("7-small-window"));

    QTest::mouseClick(page->sendButton(), Qt::LeftButton);
    // The result arrives during the click, so it is checked without waiting. Closing runs through
    // the route's transition and has to be awaited.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (QStringList{"fr-02", "fr-05", "fr-06"}));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_FALSE(qobject_cast<SendToColleaguesPage *>(router.currentPage()));
    // The router is a local and goes at the end of this scope, so it is taken back as toast host
    // first.
    kelvaro::test::useToastHost(nullptr);
}

// A page opened with nothing in its slot only closes on "ارسال".
TEST_F(FriendWindowTest, SendWithAnEmptySlotOnlyCloses) {
    storeAccount(independentAccount());
    kelvaro::test::useNavigation(&app::shellNavigation());
    app::setRoutePageBuilder(QStringLiteral("friend"), [&](const app::RouteState &state) -> QWidget * {
        return new SendToColleaguesPage(hub, local, std::get<QString>(state.argument));
    });
    app::Router router(app::RouterKind::single, QStringLiteral("/"), QString());
    router.resize(900, 650);
    router.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&router));
    // Pushing by name on the router, in place of openPage, passes no callbacks, so the page has
    // nowhere to deliver its result.
    ASSERT_TRUE(router.pushNamed(QStringLiteral("friend"), {{QStringLiteral("query"), QStringLiteral("{}")}}));
    auto *page = qobject_cast<SendToColleaguesPage *>(router.currentPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->holder().state().status == FriendStatus::normal; }));
    EXPECT_TRUE(page->rows().isEmpty());
    const int depth = router.depth();
    QTest::mouseClick(page->sendButton(), Qt::LeftButton);
    // No friends were seeded, so nothing could be marked. A depth exactly one lower shows that the
    // send button popped this page and no other.
    ASSERT_TRUE(waitUntil([&] { return router.depth() == depth - 1; }));
}

}  // namespace
