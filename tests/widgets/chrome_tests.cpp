/*
 * Tests the window chrome: header bars, pane buttons, the opening door, the home search box, the
 * page shell and the contact card. Each test builds a widget from options, drives it with clicks,
 * keys or hand-sent events, and reads the result back through accessors. Widgets that are to be
 * shown or clicked are created with new under the fixture's host widget or inside a pane placed
 * there, while those whose state is just read can live on the stack. Immediate effects are
 * asserted straight after the call; animated or delayed ones are polled with waitUntil.
 */
#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>

#include "common/connection_indicator.h"
#include "common/event_emitter.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/contact_card.h"
#include "common/widgets/page_shell_view.h"
#include "common/widgets/small_views.h"
#include "kit_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

using HeaderBarTest = KitTest;

// Off the desktop showAction alone is enough for an action button, with no onAction set.
// DesktopActionNeedsACallback pins the opposite rule for the desktop, so a change to the action
// condition has to keep both cases.
TEST_F(HeaderBarTest, PhoneBuildHasNoPaneButtons) {
    HeaderBarOptions o;
    o.desktop = false;
    o.title = QString::fromUtf8("فایل‌ها");
    HeaderBar noAction(o);
    EXPECT_EQ(noAction.closeButton(), nullptr);
    EXPECT_EQ(noAction.minimiseButton(), nullptr);
    EXPECT_EQ(noAction.actionButton(), nullptr);
    o.showAction = true;
    HeaderBar withAction(o);
    EXPECT_NE(withAction.actionButton(), nullptr);
    EXPECT_EQ(withAction.height(), 50);
}

TEST_F(HeaderBarTest, DesktopActionNeedsACallback) {
    HeaderBarOptions o;
    o.showAction = true;
    HeaderBar without(o);
    EXPECT_NE(without.closeButton(), nullptr);
    EXPECT_NE(without.minimiseButton(), nullptr);
    EXPECT_EQ(without.actionButton(), nullptr);
    // An empty lambda will do: what counts is that a callback is set, not what it does.
    o.onAction = [] {};
    HeaderBar with(o);
    EXPECT_NE(with.actionButton(), nullptr);
}

TEST_F(HeaderBarTest, BackChevronOnlyWhenTheRouteCanGoBack) {
    HeaderBarOptions o;
    EXPECT_EQ(HeaderBar(o).backButton(), nullptr);
    o.canGoBack = true;
    auto *bar = new HeaderBar(o, host.get());
    // The bar gets its width and is shown before x() is read, because the layout places the button
    // then. The expected 0 puts the chevron at the left edge even though the interface reads right
    // to left.
    bar->resize(800, 50);
    bar->show();
    ASSERT_NE(bar->backButton(), nullptr);
    EXPECT_EQ(bar->backButton()->x(), 0);
    int backs = 0;
    QObject::connect(bar, &HeaderBar::backRequested, [&] { ++backs; });
    clickAt(bar->backButton());
    EXPECT_EQ(backs, 1);
}

TEST_F(HeaderBarTest, MinimiseAndCloseTheHostingPane) {
    DesktopPages pages;
    for (const char *n : {"desktop", "a", "b", "c"}) {
        DesktopTab tab;
        tab.name = QString::fromLatin1(n);
        pages.tabs.push_back(tab);
    }
    auto *pane = new PagePanelScope(&pages, "c", host.get());
    pane->resize(800, 600);
    HeaderBarOptions o;
    auto *bar = new HeaderBar(o);
    // The bar is given neither a pane nor a pointer to the pages. Being inside the PagePanelScope
    // is what ties its buttons to tab "c", which is index 3 after "desktop", "a" and "b".
    pane->layout()->addWidget(bar);
    pane->show();
    clickAt(bar->minimiseButton());
    EXPECT_TRUE(pages.tabs[3].minimised);
    // The expected y is written from the pane height, 600 - 22.5 = 577.5, so another pane size in
    // this test needs another point here.
    EXPECT_EQ(pages.tabs[3].minimisedAt, QPointF(350, 600 - 22.5));
    clickAt(bar->closeButton());
    // Closing removes the record from pages.tabs, four down to three, whereas minimising just
    // marked it. Index 3 is no longer valid from here on.
    EXPECT_EQ(pages.tabs.size(), 3u);
    // Outside a pane the buttons do nothing.
    auto *loose = new HeaderBar(o, host.get());
    loose->show();
    clickAt(loose->closeButton());
    EXPECT_EQ(pages.tabs.size(), 3u);
}

TEST_F(HeaderBarTest, APageRuleForCloseAndButtonsOfItsOwn) {
    DesktopPages pages;
    for (const char *n : {"desktop", "a"}) {
        DesktopTab tab;
        tab.name = QString::fromLatin1(n);
        pages.tabs.push_back(tab);
    }
    auto *pane = new PagePanelScope(&pages, "a", host.get());
    pane->resize(800, 600);
    int closes = 0;
    HeaderBarOptions o;
    o.onClose = [&] { ++closes; };
    auto *more = new ChromeIconButton(AppIcon::dotsGrid, 22, Qt::white, {});
    // The button is created without a parent. The isAncestorOf check below shows that the bar
    // takes it into its own widget tree, and isVisible that it appears together with the bar.
    o.moreActions = {more};
    auto *bar = new HeaderBar(o);
    pane->layout()->addWidget(bar);
    pane->show();
    // The page's rule decides; the pane stays until it closes it.
    clickAt(bar->closeButton());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(pages.tabs.size(), 2u);
    EXPECT_TRUE(bar->isAncestorOf(more));
    EXPECT_TRUE(more->isVisible());
    bar->setBarColour(QColor(0x12, 0x34, 0x56));
    // The sample lies halfway along the 800 wide bar and two pixels below its top edge, where the
    // plain background shows. A control placed there would break the comparison.
    EXPECT_EQ(bar->grab().toImage().pixelColor(400, 2), QColor(0x12, 0x34, 0x56));
}

TEST_F(HeaderBarTest, PressingTheTitleShowsItWhole) {
    HeaderBarOptions o;
    o.title = QString::fromUtf8(
        "عنوانی بسیار طولانی که در سه خط جا می‌شود و در نوار فقط "
        "دو "
        "خط "
        "از "
        "آن "
        "دیده "
        "می‌شود");
    auto *bar = new HeaderBar(o, host.get());
    bar->resize(300, 50);
    bar->show();
    // QPointer turns null when its widget is deleted, so the wait at the end can watch the
    // overlays disappear without touching freed memory.
    QPointer<QWidget> overlay = bar->showWholeTitle();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_GE(overlay->width(), bar->titleView()->width());
    // Presses in a row each get their own overlay, each removed after its 3 seconds.
    QPointer<QWidget> second = bar->showWholeTitle();
    EXPECT_NE(second.data(), overlay.data());
    // Both overlays must go, not just the later one, so waitUntil has to allow for more than the 3
    // seconds named above.
    EXPECT_TRUE(waitUntil([&] { return overlay.isNull() && second.isNull(); }));
}

using ChromeTest = KitTest;

TEST_F(ChromeTest, BackOrCloseButton) {
    int taps = 0;
    // Without a colour the button falls back to the accent text colour. The last argument adds the
    // label, which is why this one must come out wider than the 40 by 40 button below.
    BackOrCloseButton labelled([&] { ++taps; }, std::nullopt, true);
    EXPECT_EQ(labelled.colour(), AppColors::accentText);
    BackOrCloseButton close({}, QColor(Qt::red), false);
    EXPECT_EQ(close.size(), QSize(40, 40));
    EXPECT_GT(labelled.width(), close.width());
}

TEST_F(ChromeTest, PaneButtonsEmptyOffDesktop) {
    PaneButtons phone(Qt::white, false);
    EXPECT_EQ(phone.closeButton(), nullptr);
    PaneButtons desk(Qt::white, true);
    EXPECT_NE(desk.minimiseButton(), nullptr);
}

// The duration is looked up from the kit style in force at the time of the call: 2000 ms when the
// second style field is unset or true, 10 ms when it is false. The short setting is still active
// when the door opens below, which keeps that wait brief.
TEST_F(ChromeTest, StartingDoorDuration) {
    EXPECT_EQ(StartingDoorPanel::openingDurationMs(), 2000);
    setKitStyle({std::nullopt, true});
    EXPECT_EQ(StartingDoorPanel::openingDurationMs(), 2000);
    setKitStyle({std::nullopt, false});
    EXPECT_EQ(StartingDoorPanel::openingDurationMs(), 10);
    auto *door = new StartingDoorPanel(true, QSize(800, 600), host.get());
    door->show();
    EXPECT_EQ(door->geometry(), QRect(0, 0, 800, 600));
    door->setClosed(false);
    // The door opens by sliding up by its own height, from y = 0 to y = -600, and keeps its size.
    EXPECT_TRUE(waitUntil([&] { return door->geometry() == QRect(0, -600, 800, 600); }));
}

TEST_F(ChromeTest, HomeSearchBoxSubmits) {
    QStringList submitted;
    int mapTaps = 0;
    std::vector<HomeShortcut> shortcuts = {{QString::fromUtf8("ملک"), AppIcon::home, {}},
                                           {QString::fromUtf8("نقشه"), AppIcon::map, [&] { ++mapTaps; }}};
    auto *box = new HomeSearchBox(
        shortcuts, [&](const QString &t) { submitted.append(t); }, host.get());
    box->resize(400, 120);
    box->show();
    EXPECT_EQ(box->field()->placeholderText(), QString::fromUtf8("دنبال چه فایلی هستی؟"));
    typeText(box->field(), QString::fromUtf8("ونک"));
    QTest::keyClick(box->field(), Qt::Key_Return);
    // Comparing the whole list also catches a Return key that submits the same text twice.
    EXPECT_EQ(submitted, QStringList{QString::fromUtf8("ونک")});
}

using PageShellTest = KitTest;

TEST_F(PageShellTest, BadgeShowsAfterTheDelayAndHidesAtOnce) {
    EventEmitter emitter;
    ConnectionIndicator indicator(emitter, true);
    PageShellView::Options o;
    o.body = new QWidget;
    auto *shell = new PageShellView(o, host.get());
    shell->resize(800, 600);
    shell->show();
    shell->attachIndicator(&indicator);
    EXPECT_EQ(shell->body()->height(), 600 - 45);
    EXPECT_EQ(shell->barColour(), AppColors::systemBar);
    EXPECT_FALSE(shell->offlineShown());
    // The change travels from the emitter through the indicator to the shell. online() follows at
    // once, but the badge waits; no event loop runs between this line and the next checks, so a
    // delay timer cannot have fired yet.
    emitter.emitEvent("online_changed", Json(false));
    EXPECT_FALSE(shell->online());
    EXPECT_FALSE(shell->offlineShown());
    ASSERT_TRUE(waitUntil([&] { return shell->offlineShown(); }));
    EXPECT_EQ(shell->badge()->key().toString(), "offline");
    // The badge sits at the bottom left: its top is 600 - 60 - 38 = 502 and its side is 38.
    EXPECT_EQ(shell->badge()->geometry(), QRect(12, 600 - 60 - 38, 38, 38));
    emitter.emitEvent("online_changed", Json(true));
    EXPECT_TRUE(shell->online());
    EXPECT_FALSE(shell->offlineShown());
    // The badge widget stays and changes its key, so badge() can still be called while nothing is
    // shown.
    EXPECT_EQ(shell->badge()->key().toString(), "offline_empty");
}

TEST_F(PageShellTest, StartsOfflineWhenTheSocketIsDown) {
    EventEmitter emitter;
    ConnectionIndicator indicator(emitter, false);
    auto *shell = new PageShellView(PageShellView::Options{}, host.get());
    shell->attachIndicator(&indicator);
    // A connection that is already down when the indicator is attached shows without the delay
    // that applies to a later change.
    EXPECT_TRUE(shell->offlineShown());
    // A shell without an indicator shows no connection state.
    PageShellView alone(PageShellView::Options{});
    EXPECT_FALSE(alone.offlineShown());
}

using ContactCardTest = KitTest;

TEST_F(ContactCardTest, CopyButtonOnlyWhileHovered) {
    auto *card = new ContactCard({QString::fromUtf8("رضا احمدی"), "09121234567", QString::fromUtf8("مالک")},
                                 1, host.get());
    card->resize(400, 90);
    card->show();
    // Mode 1 leaves the description out although the card was given one.
    EXPECT_FALSE(card->showsDescription());
    // The pointer may rest over the window from earlier tests: start from outside.
    QEvent away(QEvent::Leave);
    // sendEvent delivers before it returns, so the button state can be checked on the next line.
    // isHidden reads the button's own flag and does not depend on whether its parents are visible.
    QCoreApplication::sendEvent(card, &away);
    EXPECT_TRUE(card->copyButton()->isHidden());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(card, &enter);
    EXPECT_TRUE(card->hovered());
    EXPECT_FALSE(card->copyButton()->isHidden());
    clickAt(card->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "09121234567");
    EXPECT_EQ(live<ToastOverlay>().size(), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
    EXPECT_TRUE(card->copyButton()->isHidden());
}

TEST_F(ContactCardTest, SpecialModesShowTheDescriptionAndRouteGestures) {
    for (int mode : {17, 18}) {
        ContactCard card({"a", "b", "c"}, mode);
        EXPECT_TRUE(card.showsDescription());
        EXPECT_NE(card.findChild<QWidget *>("contactDescription"), nullptr);
    }
    int opens = 0;
    int menus = 0;
    auto *card = new ContactCard({"a", "b", "c"}, 3, host.get());
    card->openContact = [&](ContactCard *) { ++opens; };
    card->openContactMenu = [&](ContactCard *) { ++menus; };
    card->resize(300, 80);
    card->show();
    clickAt(card, QPoint(150, 40));
    QTest::mouseClick(card, Qt::RightButton, Qt::NoModifier, QPoint(150, 40));
    // One left and one right click raise one counter each, so neither gesture may trigger both
    // callbacks.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(card->findChild<QWidget *>("contactDescription"), nullptr);
}

// A row of a narrow column: the number drawn whole, the text standing still while the copy button
// shows, and no empty line kept for a missing description.
TEST_F(ContactCardTest, AColumnRowKeepsItsNumberWholeAndItsTextStillWhileHovered) {
    for (const QString &description : {QString(), QString::fromUtf8("مجتمع آسمان، شریعتی")}) {
        SCOPED_TRACE(description.toStdString());
        auto *card = new ContactCard({QString::fromUtf8("رضا مرادی"), "09121110006", description}, 17,
                                     ContactCardLook::columnRow, host.get());
        card->resize(110, 110);
        card->show();
        // Layout requests are posted, not run at once. Delivering them here makes the geometry
        // final before it is recorded; otherwise a late layout pass could look like text moved by
        // the hover.
        QCoreApplication::sendPostedEvents();
        auto *mobile = card->findChild<AppText *>("contactMobile");
        ASSERT_TRUE(mobile);
        // Equal strings mean that the number was not shortened to fit the 110 wide card.
        EXPECT_EQ(mobile->shownLine(), mobile->fullText());
        EXPECT_EQ(card->findChild<QWidget *>("contactDescription") != nullptr, !description.isEmpty());
        const QRect still = mobile->geometry();
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(card, &enter);
        QCoreApplication::sendPostedEvents();
        ASSERT_FALSE(card->copyButton()->isHidden());
        EXPECT_EQ(mobile->geometry(), still);
        clickAt(card->copyButton());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "09121110006");
        // Deleting the card empties the host for the second round, so the old card cannot lie over
        // the new one and take its clicks.
        delete card;
    }
}
