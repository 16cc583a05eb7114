/*
 * Checks the panel that keeps the list of open pages and the shell that shows them as widgets. The
 * panel tests call the model directly and play the page's navigator themselves, through hooks set
 * on the page's route and through recordLocation. The shell tests change the panel and then look
 * at the hosts the shell made for its pages; hosts appear within the call, while animated changes
 * are waited for. Two ids run through the checks: the active page is the one in front, the current
 * tab is the one last chosen, and minimising makes them differ.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QTest>

#include "common/widgets/desktop_page_panel.h"
#include "run_task.h"

namespace kelvaro {
namespace {

// The desk's id carries no number, unlike the ids of opened pages, and it is the one id left after
// every other page is closed.
const QString kDesk = QStringLiteral("desktop");

// Opens a page whose route serves as location, title and id stem alike, and returns the id the
// panel made. A test must keep that id, since its number depends on how many pages were opened
// before.
QString open(DesktopPagePanel &panel, const QString &route, const QMap<QString, QString> &query = {}) {
    return panel.addDesktopPage(QStringLiteral("/") + route, query, QStringLiteral("1"),
                                QStringLiteral("icon"), route, route);
}

// One counter serves every route: file_list opens first as file_list_1, and map then becomes
// map_2, not map_1.
TEST(DesktopPagePanel, StartsWithTheDeskAloneAndNumbersPagesWhateverTheirRoute) {
    DesktopPagePanel panel;
    EXPECT_EQ(panel.pageIds(), QStringList{kDesk});
    EXPECT_EQ(panel.activeId(), kDesk);
    EXPECT_EQ(panel.currentTab(), kDesk);
    EXPECT_FALSE(panel.taskbarVisible());
    EXPECT_EQ(panel.tab(kDesk)->title, QStringLiteral("دسکتاپ"));
    EXPECT_EQ(panel.route(kDesk)->kind, QStringLiteral("Desktop"));
    // The desk's two locations differ before anything is recorded, so they are checked separately.
    EXPECT_EQ(panel.route(kDesk)->initialLocation, QStringLiteral("/main"));
    EXPECT_EQ(panel.route(kDesk)->currentLocation, QStringLiteral("/"));

    int notices = 0;
    QObject::connect(&panel, &DesktopPagePanel::changed, [&] { ++notices; });
    bool called = false;
    const QString first =
        panel.addDesktopPage(QStringLiteral("/file_list"), {{QStringLiteral("query"), QStringLiteral("{}")}},
                             QStringLiteral("5"), QStringLiteral("icon"), QStringLiteral("فایل ها"),
                             QStringLiteral("file_list"), [&] { called = true; });
    EXPECT_EQ(first, QStringLiteral("file_list_1"));
    EXPECT_TRUE(called);
    // Adding the page, putting it in front and making it current are announced together, in one
    // notice.
    EXPECT_EQ(notices, 1);
    // The query value is percent-encoded into the location: the braces of {} become %7B and %7D.
    EXPECT_EQ(panel.route(first)->initialLocation, QStringLiteral("/file_list?query=%7B%7D"));
    EXPECT_EQ(open(panel, QStringLiteral("map")), QStringLiteral("map_2"));
    EXPECT_EQ(panel.activeId(), QStringLiteral("map_2"));
    EXPECT_EQ(panel.currentTab(), QStringLiteral("map_2"));
    EXPECT_EQ(panel.taskbarSlotOf(first), 0);
    EXPECT_EQ(panel.taskbarSlotOf(QStringLiteral("map_2")), 1);
    // The desk takes no button, so slots count from the first opened page. It gives the same -1 as
    // an unknown id, and -1 therefore does not prove that a page is missing.
    EXPECT_EQ(panel.taskbarSlotOf(kDesk), -1);
    EXPECT_EQ(panel.taskbarSlotOf(QStringLiteral("nothing_9")), -1);
}

TEST(DesktopPagePanel, ClosingAndMinimising) {
    DesktopPagePanel panel;
    const QString a = open(panel, QStringLiteral("file_list"));
    // Two pages of one route stay apart by their number, here file_list_1 and file_list_2, so
    // closing one must not touch the other.
    const QString b = open(panel, QStringLiteral("file_list"));
    int detached = 0;
    // The page's owner hears of the close through this hook, which has to run once for the page
    // closed.
    panel.route(a)->detach = [&] { ++detached; };

    // Closing an inactive page leaves the front page and the current one alone.
    panel.closeDesktopPage(a);
    EXPECT_EQ(detached, 1);
    EXPECT_EQ(panel.pageIds(), (QStringList{kDesk, b}));
    EXPECT_EQ(panel.activeId(), b);
    EXPECT_EQ(panel.currentTab(), b);
    // Closing the active page brings the desk back and makes it current.
    panel.closeDesktopPage(b);
    EXPECT_EQ(panel.activeId(), kDesk);
    EXPECT_EQ(panel.currentTab(), kDesk);

    // The desk and unknown ids change nothing.
    int notices = 0;
    // Connected after the closes above, so the counter sees just the five calls that must do
    // nothing.
    QObject::connect(&panel, &DesktopPagePanel::changed, [&] { ++notices; });
    panel.closeDesktopPage(kDesk);
    panel.minimizeDesktopPage(kDesk, {1, 1});
    panel.closeDesktopPage(QStringLiteral("map_7"));
    panel.activateDesktopPage(QStringLiteral("map_7"));
    panel.updateDesktopPage(QStringLiteral("map_7"), QStringLiteral("t"), QString(), QString());
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(panel.pageIds(), QStringList{kDesk});

    const QString c = open(panel, QStringLiteral("notes"));
    // No shell is attached here, so nothing animates the page away. The test calls
    // minimizeFinished itself, which is the step that lets the desk come in front.
    panel.minimizeDesktopPage(c, {66, 700});
    EXPECT_TRUE(panel.tab(c)->minimised);
    EXPECT_TRUE(panel.tab(c)->frozen);
    EXPECT_EQ(panel.activeId(), c);  // in front while it shrinks
    panel.recordLocation(c, QStringLiteral("/notes/x"));
    EXPECT_EQ(panel.route(c)->currentLocation, QStringLiteral("/notes"));  // hidden: not followed
    panel.minimizeFinished(c);
    EXPECT_EQ(panel.activeId(), kDesk);
    EXPECT_EQ(panel.currentTab(), c);  // minimising does not move the current page
    panel.activateDesktopPage(c);
    EXPECT_FALSE(panel.tab(c)->minimised);
    EXPECT_FALSE(panel.tab(c)->frozen);
    EXPECT_EQ(panel.activeId(), c);
}

// The five file lists take 1 to 5 and the map 6, so the page opened after the reset gets 7.
// Reusing a number would let an id kept from before the reset name a different page.
TEST(DesktopPagePanel, ResetKeepsTheNumbering) {
    DesktopPagePanel panel;
    for (int i = 0; i < 5; ++i) open(panel, QStringLiteral("file_list"));
    open(panel, QStringLiteral("map"));
    panel.showTaskbar();
    panel.initDesktopTabs();
    EXPECT_EQ(panel.pageIds(), QStringList{kDesk});
    EXPECT_EQ(panel.currentTab(), kDesk);
    EXPECT_EQ(panel.activeId(), QStringLiteral("map_6"));  // names no page: the desk shows
    EXPECT_EQ(open(panel, QStringLiteral("file_list")), QStringLiteral("file_list_7"));
    // The reset drops pages but leaves the taskbar as it was; showing and hiding it is a separate
    // state.
    EXPECT_TRUE(panel.taskbarVisible());
    panel.hideTaskbar();
    EXPECT_FALSE(panel.taskbarVisible());
}

// handleBackPress returns false when the panel used the press itself and true when the system
// should act on it.
TEST(DesktopPagePanel, SystemBackGoesBackInsideThePageThenClosesIt) {
    DesktopPagePanel panel;
    EXPECT_TRUE(panel.handleBackPress());  // the desk: the system goes back
    const QString id = open(panel, QStringLiteral("file_list"));
    int depth = 2;
    DesktopPageRoute *r = panel.route(id);
    // A depth of 2 means one location is pushed over the page's first, so one press can go back
    // and the next cannot.
    r->canGoBack = [&] { return depth > 1; };
    r->goBack = [&] {
        --depth;
        // The hook has to report the location it returns to. Otherwise the page would not count as
        // being at its start, and the second press would be left to the system, as happens for the
        // map page below.
        panel.recordLocation(id, QStringLiteral("/file_list"));
    };
    panel.recordLocation(id, QStringLiteral("/file_list/file_details"));
    EXPECT_FALSE(panel.route(id)->isOnInitialPage);
    EXPECT_FALSE(panel.handleBackPress());
    EXPECT_EQ(depth, 1);
    EXPECT_TRUE(panel.route(id)->isOnInitialPage);
    // Now depth is 1 and the page is at its start, so the same call closes the page instead of
    // going back.
    EXPECT_FALSE(panel.handleBackPress());
    EXPECT_EQ(panel.pageIds(), QStringList{kDesk});
    EXPECT_TRUE(panel.handleBackPress());

    // Neither able to go back nor at its start: the system decides.
    const QString other = open(panel, QStringLiteral("map"));
    panel.recordLocation(other, QStringLiteral("/elsewhere"));
    EXPECT_TRUE(panel.handleBackPress());
    // The desk and the map remain: a press handed to the system closes nothing.
    EXPECT_EQ(panel.pageIds().size(), 2);
}

// A page body with a navigation stack of its own.
QWidget *stackPage(DesktopPagePanel &panel, const QString &id, const QString &location, QWidget *parent) {
    // The shell calls this to build the body of a page, the desk included. The page must already
    // be in the panel by then, because its route is looked up and written to below.
    auto *stack = new QStackedWidget(parent);
    stack->setObjectName(QStringLiteral("page_") + id);
    stack->addWidget(new QLabel(location));
    DesktopPageRoute *r = panel.route(id);
    // The bottom widget is the page's start and must stay, so going back is possible only from two
    // widgets up.
    r->canGoBack = [stack] { return stack->count() > 1; };
    // Deleting a child takes it out of the QStackedWidget, so the count drops at once and the next
    // canGoBack answers for the new depth.
    r->goBack = [stack] { delete stack->widget(stack->count() - 1); };
    return stack;
}

TEST(DesktopShell, ShowsTheActivePageOverTheDeskAndKeepsTheOthersAlive) {
    DesktopPagePanel panel;
    DesktopShell shell(panel, stackPage);
    shell.resize(1000, 700);
    shell.show();
    ASSERT_TRUE(shell.host(kDesk));
    EXPECT_TRUE(shell.host(kDesk)->isVisible());

    const QString a = open(panel, QStringLiteral("file_list"));
    // The host is used right after open returns, with no event loop turn between: the shell builds
    // it while the panel announces the page.
    auto *pageA = qobject_cast<QStackedWidget *>(shell.host(a)->body());
    ASSERT_TRUE(pageA);
    // The second label marks this body. A body built anew by stackPage would hold one widget, so
    // the count of 2 below shows that the old one was kept.
    pageA->addWidget(new QLabel(QStringLiteral("pushed")));
    pageA->setCurrentIndex(1);
    const QString b = open(panel, QStringLiteral("map"));
    EXPECT_TRUE(shell.host(b)->isVisible());
    EXPECT_FALSE(shell.host(a)->isVisible());
    // The desk stays visible beneath whichever page is in front; only the other opened pages are
    // hidden.
    EXPECT_TRUE(shell.host(kDesk)->isVisible());

    panel.activateDesktopPage(a);
    EXPECT_EQ(shell.host(a)->body(), pageA);  // the same page, its stack intact
    EXPECT_EQ(pageA->count(), 2);
    EXPECT_TRUE(shell.host(a)->isVisible());
    EXPECT_FALSE(shell.host(b)->isVisible());

    // The page's header finds its scope and closes it through the kit.
    auto *inner = pageA->widget(1);
    // A widget inside the body, not the body itself, is asked for its scope, so the search has to
    // climb through the stack to reach the host.
    ASSERT_EQ(panelScopeOf(inner), shell.host(a));
    closeHostingPane(inner);
    EXPECT_EQ(panel.pageIds(), (QStringList{kDesk, b}));
    // Closing the front page leads to the desk, not to page b, although b is still open.
    EXPECT_EQ(panel.currentTab(), kDesk);
    // The ids change at once, but the host may go later, since the widget that asked for the close
    // lives inside it. From here on pageA and inner must not be used.
    ASSERT_TRUE(test::waitUntil([&] { return shell.host(a) == nullptr; }));
}

TEST(DesktopShell, MinimisedPageShrinksThenTheDeskComesInFrontAndActivationRestoresIt) {
    DesktopPagePanel panel;
    DesktopShell shell(panel, stackPage);
    shell.resize(1000, 700);
    shell.show();
    const QString id = open(panel, QStringLiteral("notes"));
    DesktopTabHost *host = shell.host(id);
    QWidget *body = host->body();
    minimiseHostingPane(body);  // the page header's minimise button
    EXPECT_TRUE(panel.tab(id)->minimised);
    // The page shrinks towards the middle of the strip's height. The strip is 45 high (pages end
    // at 655 of 700 when it is shown), so the point lies 22.5 above the bottom edge, at 677.5.
    EXPECT_EQ(panel.tab(id)->minimisedAt, QPointF(70, 700 - 22.5));
    EXPECT_EQ(panel.activeId(), id);
    EXPECT_TRUE(host->animating());
    // The desk becomes active only when the shrinking ends, so this wait also shows that the shell
    // reports the end to the panel.
    ASSERT_TRUE(test::waitUntil([&] { return panel.activeId() == kDesk; }));
    EXPECT_EQ(host->zoom(), 0.0);
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(panel.taskbarSlotOf(id), 0);  // its button stays

    // The host is shown as soon as the page is activated and grows from 0 back to 1, so the final
    // zoom can be checked only after the animation.
    panel.activateDesktopPage(id);
    EXPECT_TRUE(host->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return !host->animating(); }));
    EXPECT_EQ(host->zoom(), 1.0);
    // Minimising hides the host and keeps the body, so whatever the user had open in the page
    // survives.
    EXPECT_EQ(host->body(), body);
    EXPECT_TRUE(body->isVisible());
}

TEST(DesktopShell, TaskbarSlidesInAndOut) {
    DesktopPagePanel panel;
    DesktopShell shell(panel, stackPage);
    shell.resize(1000, 700);
    auto *bar = new QLabel(QStringLiteral("taskbar"));
    shell.taskbarSlot()->setTaskbar(bar);
    shell.show();
    // The offset is the part of the strip pushed out of view: at 1.0 the bar sits one full height
    // down, at 0.0 it is at the top of its slot.
    EXPECT_EQ(shell.taskbarSlot()->offset(), 1.0);
    panel.showTaskbar();
    ASSERT_TRUE(test::waitUntil([&] { return shell.taskbarSlot()->offset() == 0.0; }));
    EXPECT_EQ(bar->y(), 0);
    // Pages end above the shown strip, so nothing of theirs lies under it.
    DesktopTabHost *page = shell.host(open(panel, QStringLiteral("map")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->geometry(), QRect(0, 0, 1000, 655));
    EXPECT_EQ(shell.host(kDesk)->geometry(), QRect(0, 0, 1000, 655));
    panel.hideTaskbar();
    ASSERT_TRUE(test::waitUntil([&] { return shell.taskbarSlot()->offset() == 1.0; }));
    EXPECT_EQ(bar->y(), shell.taskbarSlot()->height());
    // Once the strip is gone the page gets its 45 pixels back, without being reopened.
    EXPECT_EQ(page->geometry(), QRect(0, 0, 1000, 700));
}

// A page's button follows its navigator back: a label set at a pushed location gives way to
// the one the page had where it goes back to.
TEST(DesktopPagePanel, GoingBackBringsBackTheLabelOfThatLocation) {
    struct Case {
        const char *name;
        // Left empty, the page keeps the title it was opened with, so both sources of a first
        // label are covered.
        QString relabelAtStart;  // the page labels itself once loaded, before the push
    };
    for (const Case &c : {Case{"opened label", {}}, Case{"label once loaded", QStringLiteral("1001")}}) {
        SCOPED_TRACE(c.name);
        DesktopPagePanel panel;
        const QString id = panel.addDesktopPage(QStringLiteral("/file_details"), {}, QStringLiteral("4"),
                                                QStringLiteral("file"), QStringLiteral("جستجوی 1001"),
                                                QStringLiteral("file_details"));
        QString location = QStringLiteral("/file_details");
        // The hook reads the variable by reference, so the test moves the variable first and then
        // calls recordLocation with the same value, keeping both in agreement.
        panel.route(id)->readLocation = [&location] { return location; };
        if (!c.relabelAtStart.isEmpty())
            panel.updateDesktopPage(id, c.relabelAtStart, QStringLiteral("4"), QStringLiteral("file"));
        const QString before = panel.tab(id)->title;

        location = QStringLiteral("/print?id=1");
        // The move is recorded before the new label is set. In the other order the print label
        // would replace the one belonging to /file_details, and there would be nothing to bring
        // back.
        panel.recordLocation(id, location);
        panel.updateDesktopPage(id, QStringLiteral("چاپ 1001"), QStringLiteral("print"), QStringLiteral("icon"));
        EXPECT_EQ(panel.tab(id)->title, QStringLiteral("چاپ 1001"));

        int notices = 0;
        QObject::connect(&panel, &DesktopPagePanel::changed, [&] { ++notices; });
        location = QStringLiteral("/file_details");
        panel.recordLocation(id, location);
        EXPECT_EQ(panel.tab(id)->title, before);
        // Icon and kind return with the title. The single notice below shows that the three are
        // restored as one change.
        EXPECT_EQ(panel.tab(id)->iconName, QStringLiteral("4"));
        EXPECT_EQ(panel.route(id)->kind, QStringLiteral("file"));
        EXPECT_EQ(notices, 1);
        // A location the page never labelled keeps the current label.
        panel.recordLocation(id, QStringLiteral("/elsewhere"));
        EXPECT_EQ(panel.tab(id)->title, before);
        EXPECT_EQ(notices, 1);
    }
}

// With its navigator's depth known, a page that rewrites its own location while it stands (a
// pager moving to the next file) still gets its label back when the user returns to it.
TEST(DesktopPagePanel, LabelsFollowTheNavigatorsDepth) {
    DesktopPagePanel panel;
    const QString id = panel.addDesktopPage(QStringLiteral("/file_list"), {}, QStringLiteral("5"),
                                            QStringLiteral("kelvaro"), QStringLiteral("فروش آپارتمان"),
                                            QStringLiteral("file_list"));
    // This list plays the navigator: its last entry is the location and its size is the depth.
    QStringList stack{QStringLiteral("/file_list")};
    panel.route(id)->readLocation = [&stack] { return stack.last(); };
    // Depth tells a push from a rewrite: a new location at the same depth replaces the old one,
    // while a greater depth means something was pushed on top.
    panel.route(id)->readDepth = [&stack] { return int(stack.size()); };
    // Both helpers change the stack before recording, so the two hooks already describe the new
    // state when the panel asks.
    const auto go = [&](const QString &to) {
        stack << to;
        panel.recordLocation(id, to);
    };
    const auto back = [&] {
        stack.removeLast();
        panel.recordLocation(id, stack.last());
    };
    panel.recordLocation(id, stack.last());
    go(QStringLiteral("/file_details?index=0"));
    panel.updateDesktopPage(id, QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("file"));
    stack.last() = QStringLiteral("/file_details?index=1");  // the page rewrites its location
    // Depth stays at 2 here. The label 2001 was set under index=0, so a lookup by location alone
    // would find nothing for index=1 on the way back and leave the print label standing.
    panel.recordLocation(id, stack.last());
    go(QStringLiteral("/print"));
    panel.updateDesktopPage(id, QStringLiteral("چاپ 2001"), QStringLiteral("print"), QStringLiteral("icon"));
    back();
    EXPECT_EQ(panel.tab(id)->title, QStringLiteral("2001"));
    back();
    EXPECT_EQ(panel.tab(id)->title, QStringLiteral("فروش آپارتمان"));
    EXPECT_EQ(panel.route(id)->kind, QStringLiteral("kelvaro"));
    // A page pushed again at a depth once left starts from the label in front.
    go(QStringLiteral("/map"));
    // Depth 2 last carried the label 2001; it must have been dropped when the page went back to
    // depth 1, or it would show here.
    EXPECT_EQ(panel.tab(id)->title, QStringLiteral("فروش آپارتمان"));
}

// True when the focus is on the host or anywhere inside it. isAncestorOf is false for the widget
// itself, hence the separate comparison; a missing host or no focus at all counts as false.
bool holdsFocus(QWidget *host) {
    QWidget *f = QApplication::focusWidget();
    return host != nullptr && f != nullptr && (f == host || host->isAncestorOf(f));
}

// Each page gets one field that can take the focus, named after the page id so that the test can
// find it. The desk gets one too, which the last check relies on.
QWidget *fieldPage(DesktopPagePanel &, const QString &id, const QString &, QWidget *parent) {
    auto *body = new QWidget(parent);
    auto *column = new QVBoxLayout(body);
    auto *field = new QLineEdit(body);
    field->setObjectName(QStringLiteral("field_") + id);
    column->addWidget(field);
    return body;
}

// Keys go to the page the user is on: bringing a page in front moves the focus into it, back
// to the control it had there; a control of the shell outside the pages never keeps it.
TEST(DesktopShell, FocusFollowsThePageInFront) {
    QWidget window;
    window.resize(1000, 700);
    DesktopPagePanel panel;
    auto *shell = new DesktopShell(panel, fieldPage, &window);
    shell->resize(1000, 700);
    auto *strip = new QLineEdit;
    strip->setObjectName(QStringLiteral("strip"));
    shell->taskbarSlot()->setTaskbar(strip);
    window.show();
    QApplication::setActiveWindow(&window);
    // Qt reports no focus widget while the application has no active window, so the checks below
    // would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    panel.showTaskbar();

    const QString a = open(panel, QStringLiteral("file"));
    auto *fieldA = shell->findChild<QLineEdit *>(QStringLiteral("field_") + a);
    ASSERT_NE(fieldA, nullptr);
    EXPECT_TRUE(holdsFocus(shell->host(a)));
    fieldA->setFocus();
    const QString b = open(panel, QStringLiteral("map"));
    EXPECT_TRUE(holdsFocus(shell->host(b)));
    // Puts the focus on a control outside the pages that stays visible, so activating page a has
    // to take it away rather than find it free.
    strip->setFocus();
    panel.activateDesktopPage(a);
    EXPECT_EQ(QApplication::focusWidget(), fieldA);
    panel.closeDesktopPage(a);
    EXPECT_TRUE(holdsFocus(shell->host(kDesk)));
}

}  // namespace
}  // namespace kelvaro
