// The home desk's account menu over the real shell: its entries by rank, the pages its
// actions open in the desktop panel, my channel, sign-out and add account.

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "app/bootstrap.h"
#include "app/page_navigation.h"
#include "app/shell_actions.h"
#include "app_fixture.h"
#include "common/preferences.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/info_sheet.h"
#include "data/db/agency_rights.h"
#include "data/sync/store_access.h"
#include "features/main/account_menu.h"
#include "features/main/home_desk_view.h"
#include "features/main/home_drawer.h"
#include "features/main/home_header_bar.h"
#include "features/main/home_page_frame.h"
#include "features/shared/identity_check.h"
#include "run_task.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::app;
using kelvaro::main::AccountMenu;
using kelvaro::test::ShellFixture;

namespace {

// Keeps the entries in the order given, so comparing the result with a list checks both which
// entries exist and how they are ranked.
QStringList labelsOf(const std::vector<main::AccountMenuEntry> &entries) {
    QStringList labels;
    for (const auto &e : entries) labels << e.label;
    return labels;
}

// An agency account whose local id (7) and server id ("m-7") differ in form, so a test can tell
// which of the two a filter carries: agent_ref takes "m-7" while agent_id takes "7". Without an
// access argument the rights stay unset, which is different from holding a number with no bits.
db::User member(db::AgencyUserType type, std::optional<std::int64_t> access = std::nullopt) {
    db::User u;
    u.id = 7;
    u.serverId = QStringLiteral("m-7");
    u.accountKind = db::AccountKind::agent;
    u.agencyUserType = type;
    u.access = access;
    u.fullName = QStringLiteral("مینا");
    return u;
}

// An account outside any agency. Its own-files filter is expected to carry "-1" and not "u-3", so
// the server id here also shows when the wrong branch was taken.
db::User independent() {
    db::User u;
    u.id = 3;
    u.serverId = QStringLiteral("u-3");
    u.accountKind = db::AccountKind::user;
    u.fullName = QStringLiteral("رضا");
    return u;
}

// Fills in the account alone. A test whose code has to follow the account's stored links builds
// its scope by hand with the repository, as the colleagues test does.
sync::AccountScope scopeOf(const db::User &u) {
    sync::AccountScope scope;
    scope.account = u;
    return scope;
}

// A page's arguments travel as JSON text under the single key "query", so they are parsed back
// here and compared field by field, independent of key order.
Json queryJson(const PageQuery &query) {
    return Json::parse(query.value(QStringLiteral("query")).toStdString());
}

// A menu on the desk's page, with the shell's navigation.
struct MenuOnDesk {
    // The order matters: the navigation is in place before the desk route opens, and the old
    // folder is removed before the store is opened in it. Going to /main comes last, because
    // make() puts its menu on whatever page the desk router shows at that time.
    explicit MenuOnDesk(ShellFixture &shell) : shell(shell) {
        kelvaro::test::useNavigation(&shellNavigation());
        // A store of its own, so no account of another test is signed in.
        QDir(Preferences::appSupportFolder()).removeRecursively();
        sync::openLocalStore(shell.services->localStore);
        deskRouter()->go(QStringLiteral("/main"));
    }
    // Declare this after the ShellFixture: locals are destroyed in reverse order, so the store is
    // closed and the navigation taken back while the shell's services still exist.
    ~MenuOnDesk() {
        kelvaro::test::useNavigation(nullptr);
        shell.services->localStore.close();
    }
    // Builds a menu whose services and hooks call back into this object. They capture this, so no
    // action may run on the menu once this object is gone. The page is passed as the parent, and
    // the caller gets a plain pointer that it doesn't delete.
    AccountMenu *make(const db::User &account) {
        main::AccountMenuServices s;
        s.localStore = &shell.services->localStore;
        s.socketHolder = &shell.services->socketHolder;
        // Asked at the time of the action, so a test may change hasChannel after the menu is made.
        s.hasChannel = [this] { return hasChannel; };
        s.assetsRoot = QStringLiteral("/assets");
        // The check the test builds later, or the not-yet sheet while it has none.
        s.identityCheck = [this](QWidget *from, const db::User &account, std::function<void()> onVerified) {
            // The member is read on each call, so a check assigned after make() still takes
            // effect. The callback is moved on, since this lambda has no further use for it.
            showIdentityCheckDialog(identityCheck, from, account, std::move(onVerified));
        };
        main::AccountMenuHooks h;
        h.reload = [this] { ++reloads; };
        h.statusCleared = [this] { ++cleared; };
        h.closeDrawer = [this] { ++drawerClosed; };
        auto *menu = new AccountMenu(scopeOf(account), s, h, deskRouter()->currentPage());
        menu->show();
        return menu;
    }
    // Id 0 asks the box for a new record, whatever id the helper functions gave the account. The
    // returned copy carries the assigned id, so callers must keep it in place of the one they
    // passed in.
    db::User store(db::User u) {
        u.id = 0;
        shell.services->localStore.entityBox<sync::UserRepository>().box<db::User>().put(u);
        return u;
    }
    // Reads the record afresh, so it shows what an action wrote and not the copy the test still
    // holds. It is empty when no record has that id.
    std::optional<db::User> stored(db::Id id) {
        return shell.services->localStore.entityBox<sync::UserRepository>().box<db::User>().get(id);
    }

    ShellFixture &shell;
    bool hasChannel = false;
    IdentityCheckDialog identityCheck;
    int reloads = 0;
    int cleared = 0;
    int drawerClosed = 0;
};

}  // namespace

TEST(AccountMenu, EntriesFollowTheRankAndTheLockDeviceRight) {
    const QStringList all{
        QStringLiteral("بنگاه من"),     QStringLiteral("کانال من"),           QStringLiteral("برچسب ها"),
        QStringLiteral("محلات"),        QStringLiteral("سامانه پیامکی"),      QStringLiteral("فایل های من"),
        QStringLiteral("سنجاق شده ها"), QStringLiteral("پیش نویس ها"),        QStringLiteral("گزارش کار"),
        QStringLiteral("تنظیمات"),      QStringLiteral("خروج از حساب کاربری")};
    EXPECT_EQ(labelsOf(main::accountMenuEntries(scopeOf(independent()))), all);
    EXPECT_EQ(labelsOf(main::accountMenuEntries(scopeOf(member(db::AgencyUserType::viceManager)))), all);
    // A vice manager bound to the device still signs out here.
    EXPECT_EQ(main::accountMenuEntries(scopeOf(member(db::AgencyUserType::viceManager, 1024))).size(), 11u);

    // A secretary keeps seven of the eleven entries. The action numbers are the ones runAction()
    // takes in the later tests, so the gap at 2 and 3 means that tags and districts are not
    // offered.
    const auto secretary = main::accountMenuEntries(scopeOf(member(db::AgencyUserType::secretary)));
    ASSERT_EQ(secretary.size(), 7u);
    std::vector<int> actions;
    for (const auto &e : secretary) actions.push_back(e.action);
    EXPECT_EQ(actions, (std::vector<int>{1, 4, 5, 6, 7, 8, 9}));
    // The right is combined with bit 1, so it has to be found among other rights and not by
    // comparing the whole number. It costs a secretary exactly the sign-out entry: 7 becomes 6,
    // and the last action is no longer 9. The vice manager above keeps all 11 with access 1024.
    const auto bound = main::accountMenuEntries(
        scopeOf(member(db::AgencyUserType::secretary, std::int64_t(db::AgencyAccessRight::lockDevice) | 1)));
    EXPECT_EQ(bound.size(), 6u);
    EXPECT_NE(bound.back().action, 9);
    EXPECT_EQ(main::accountKindLine(independent()), QStringLiteral("حساب شخصی"));
    EXPECT_EQ(main::accountKindLine(member(db::AgencyUserType::secretary)), QStringLiteral("منشی دفتر"));
}

TEST(AccountMenu, FileListsOfTheOwnEntries) {
    // One own-list entry with the single filter it must produce. The value is text even for flags,
    // so "true" is compared as a string and not as a boolean.
    struct Case {
        int action;
        db::User account;
        const char *key;
        const char *value;
        const char *title;
        bool removeWhenDelete;
        const char *picture;
    };
    // Action 4 appears twice because its filter depends on the account: "-1" for the independent
    // one, the server id "m-7" for the agent. Pinned files and drafts filter on a flag instead,
    // and drafts alone set remove_when_delete and use a picture of their own.
    const Case cases[] = {
        {4, independent(), "agent_ref", "-1", "فایل های من", false,
         "/assets/image/placeholder/kelvaro_empty.webp"},
        {4, member(db::AgencyUserType::agent), "agent_ref", "m-7", "فایل های من", false,
         "/assets/image/placeholder/kelvaro_empty.webp"},
        {5, independent(), "status.pin", "true", "فایل های سنجاق شده", false,
         "/assets/image/placeholder/kelvaro_empty.webp"},
        {6, independent(), "draft", "true", "پیش نویس", true, "/assets/image/placeholder/draft_empty.webp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        const auto page = main::accountMenuPage(c.action, scopeOf(c.account), QStringLiteral("/assets"));
        // Asserted and not just expected, because the lines below read through the optional. The
        // filter count is asserted for the same reason before the first filter is indexed.
        ASSERT_TRUE(page);
        EXPECT_EQ(page->route, QStringLiteral("file_list"));
        const Json q = queryJson(page->query);
        ASSERT_EQ(q["filters"].size(), 1u);
        EXPECT_EQ(q["filters"][0]["key"], c.key);
        EXPECT_EQ(q["filters"][0]["value"]["value_1"], c.value);
        EXPECT_EQ(q["filters"][0]["enabled"], true);
        EXPECT_EQ(q["page_title"], c.title);
        EXPECT_EQ(q["remove_when_delete"], c.removeWhenDelete);
        EXPECT_EQ(q["lottie_animation"], c.picture);
        EXPECT_EQ(q["is_filtered"], true);
        EXPECT_EQ(q["channel_page"], false);
        EXPECT_EQ(q["is_search"], false);
        EXPECT_EQ(q["can_set_archive_date"], false);
        // The key has to be left out altogether; a null or zero trade type would fail here.
        EXPECT_FALSE(q.contains("trade_type"));
    }
    // Nobody signed in: the own files open nothing.
    EXPECT_FALSE(main::accountMenuPage(4, sync::AccountScope{}, QString()));
    // The channel's posts: the member's own only.
    const Json mine = main::channelFileListArgs(scopeOf(member(db::AgencyUserType::agent))).toRouteMap();
    // For an agent a second filter narrows the channel to that member. It is keyed agent_id and
    // holds the local id 7 as text, unlike the agent_ref filter above with "m-7", so the two are
    // not interchangeable.
    ASSERT_EQ(mine["filters"].size(), 2u);
    EXPECT_EQ(mine["filters"][1]["key"], "agent_id");
    EXPECT_EQ(mine["filters"][1]["value"]["value_1"], "7");
    EXPECT_EQ(mine["page_title"], "آگهی های مینا");
    // An independent account gets the channel without the member filter, and the title names the
    // channel instead of a person.
    const Json managed = main::channelFileListArgs(scopeOf(independent())).toRouteMap();
    EXPECT_EQ(managed["filters"].size(), 1u);
    EXPECT_EQ(managed["page_title"], "آگهی های کانال");
    EXPECT_EQ(managed["channel_page"], true);
}

// Desktop page ids are the route name plus a number that runs on across routes: profile_1,
// report_2, then hashtag_4 and file_list_5 because action 8 takes 3 in between. Adding, removing
// or moving an action here shifts every id after it.
TEST(AccountMenu, ActionsOpenTheirPagesInThePanel) {
    ShellFixture shell(true);
    MenuOnDesk desk(shell);
    AccountMenu *menu = desk.make(independent());

    QTest::mouseClick(menu->accountRow(), Qt::LeftButton);
    EXPECT_EQ(desk.drawerClosed, 1);
    EXPECT_EQ(shell.panel->activeId(), QStringLiteral("profile_1"));
    EXPECT_EQ(shell.panel->tab(QStringLiteral("profile_1"))->title, QStringLiteral("مشخصات من"));
    EXPECT_EQ(shell.panel->tab(QStringLiteral("profile_1"))->iconName, QStringLiteral("profile"));
    EXPECT_EQ(desk.reloads, 1) << "a desktop page's opener hears back at once";

    menu->runAction(7);
    Router *report = desktopPageRouter(QStringLiteral("report_2"));
    ASSERT_NE(report, nullptr);
    // A page opened without filters still gets an empty object as its argument, not a missing one.
    EXPECT_EQ(describeArgument(report->currentRoute()->state().argument), QStringLiteral("{}"));
    menu->runAction(8);
    EXPECT_EQ(desk.cleared, 1);
    // An unbuilt route shows its placeholder in its page.
    menu->runAction(2);
    Router *tags = desktopPageRouter(QStringLiteral("hashtag_4"));
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->currentPage()->objectName(), QStringLiteral("placeholder_hashtag"));
    menu->runAction(4);
    Router *mine = desktopPageRouter(QStringLiteral("file_list_5"));
    ASSERT_NE(mine, nullptr);
    // The tab's title is written without the space that page_title has in the list arguments, so
    // the two texts are separate and must be compared separately.
    EXPECT_EQ(shell.panel->tab(QStringLiteral("file_list_5"))->title, QStringLiteral("فایلهای من"));
    // Follows the filter to its destination: the argument of the opened page's route still holds
    // the "-1" of an independent account.
    EXPECT_EQ(Json::parse(describeArgument(mine->currentRoute()->state().argument)
                              .toStdString())["filters"][0]["value"]["value_1"],
              "-1");
    // Still the one reload from the profile page; the four actions since then did not ask for
    // another.
    EXPECT_EQ(desk.reloads, 1);
}

// Walks action 1 through its three outcomes in turn: a sheet when no check is available, the
// channel route when the check passes without a channel, and the list of posts when the store says
// verified and a channel exists.
TEST(AccountMenu, MyChannelChecksTheStoredAccountFirst) {
    ShellFixture shell(true);
    MenuOnDesk desk(shell);
    db::User me = independent();
    me.current = true;
    me.loggedIn = true;
    me = desk.store(me);
    // The account has to be stored as current and logged in before this call, which picks the
    // signed-in user out of the store.
    sync::loadCurrentUser(shell.services->localStore);
    AccountMenu *menu = desk.make(me);

    // Not verified, and no check built yet: the sheet says so and nothing opens.
    menu->runAction(1);
    ASSERT_TRUE(test::waitUntil([&] { return shell.window->findChild<SheetRoute *>() != nullptr; }));
    // The one page left is the desktop itself, so a refused check opened nothing beside it.
    EXPECT_EQ(shell.panel->pageIds().size(), 1);
    for (SheetRoute *sheet : shell.window->findChildren<SheetRoute *>()) sheet->deleteLater();

    // The check passes: with no channel the channel route opens to make one.
    int checks = 0;
    // Calls onVerified before returning, so the expectations after the action need no waiting.
    desk.identityCheck = [&](QWidget *, const db::User &account, std::function<void()> onVerified) {
        ++checks;
        EXPECT_EQ(account.id, me.id);
        onVerified();
    };
    menu->runAction(1);
    EXPECT_EQ(checks, 1);
    // The channel route opens in the desk's own router on top of /main, not as a page of the
    // panel. That is why it has to be popped before the next action, and why the list opened later
    // is still number 1.
    EXPECT_EQ(deskRouter()->currentPath(), QStringLiteral("/main/channel"));
    deskRouter()->pop();

    // Verified in the store (the copy in memory is not), with a channel: its posts.
    me.identityVerified = true;
    // Only the record changes. The menu was made from an earlier copy, so it can learn of the
    // verification just by reading the store again.
    shell.services->localStore.entityBox<sync::UserRepository>().box<db::User>().put(me);
    desk.hasChannel = true;
    menu->runAction(1);
    // Still 1, so the stored flag let the action skip the check.
    EXPECT_EQ(checks, 1);
    ASSERT_NE(shell.panel->tab(QStringLiteral("file_list_1")), nullptr);
    EXPECT_EQ(shell.panel->tab(QStringLiteral("file_list_1"))->title, QStringLiteral("آگهی های کانال"));
    EXPECT_EQ(shell.panel->tab(QStringLiteral("file_list_1"))->iconName, QStringLiteral("channel"));
}

// Signs out twice, first with a second account to hand over to and then with none left, and
// finally adds an account from the signed-out state. Each part starts from what the one before
// left in the store.
TEST(AccountMenu, SignOutHandsOverOrStartsOverAndAddAccountGoesToTheLogin) {
    ShellFixture shell(true);
    MenuOnDesk desk(shell);
    db::User me = independent();
    me.current = true;
    me.loggedIn = true;
    // Given so that their removal can be seen: an account without tokens would pass the check on
    // accessToken even if sign-out left it alone.
    me.accessToken = QStringLiteral("a-me");
    me.refreshToken = QStringLiteral("r-me");
    me = desk.store(me);
    // Logged in but not current, which makes this the account the sign-out can hand over to.
    db::User other = independent();
    other.serverId = QStringLiteral("u-4");
    other.loggedIn = true;
    other = desk.store(other);
    sync::loadCurrentUser(shell.services->localStore);
    // Gives the sign-out something to close. The panel holds two pages from here on, and the wait
    // below ends when it is back to one. The taskbar is shown for the same reason.
    openNamedPage(shell.root, QStringLiteral("x"), QStringLiteral("notes"), QStringLiteral("icon"),
                  QStringLiteral("notes"));
    shell.panel->activateDesktopPage(QStringLiteral("desktop"));
    shell.panel->showTaskbar();

    AccountMenu *menu = desk.make(me);
    menu->runAction(9);
    QPointer<SheetRoute> sheet = shell.window->findChild<SheetRoute *>(QStringLiteral("signOutSheet"));
    ASSERT_NE(sheet, nullptr);
    const QList<QWidget *> buttons = appSheetButtons(sheet);
    ASSERT_GE(buttons.size(), 2);
    // The first button confirms the sign-out; in the exit question of the last test the first
    // button declines instead.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return shell.panel->pageIds().size() == 1; }));
    EXPECT_FALSE(desk.stored(me.id)->loggedIn);
    EXPECT_FALSE(desk.stored(me.id)->accessToken.has_value());
    // The handover is checked in both places that hold it, the current flag in the store and the
    // currentUser in memory.
    EXPECT_TRUE(desk.stored(other.id)->current);
    EXPECT_EQ(shell.services->localStore.currentUser->id, other.id);
    EXPECT_FALSE(shell.panel->taskbarVisible());
    EXPECT_EQ(deskRouter()->currentLocation(), QStringLiteral("/"));

    // The last one out: nobody is signed in and the start over finds nobody.
    ASSERT_TRUE(test::waitUntil([&] { return sheet.isNull(); }));
    deskRouter()->go(QStringLiteral("/main"));
    // This is now the other account, and no further one is logged in, so this sign-out has nobody
    // to hand over to.
    menu = desk.make(*shell.services->localStore.currentUser);
    menu->runAction(9);
    // The earlier sheet has the same object name, so it had to be gone before this search, or the
    // search could return the old one.
    sheet = shell.window->findChild<SheetRoute *>(QStringLiteral("signOutSheet"));
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(appSheetButtons(sheet)[0], Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return deskRouter()->currentLocation() == QStringLiteral("/"); }));
    EXPECT_FALSE(shell.services->localStore.currentUser);

    // Add account: the taskbar goes and the login opens in add-account mode.
    deskRouter()->go(QStringLiteral("/main"));
    shell.panel->showTaskbar();
    // This account is not in the store and nobody is signed in, so adding an account depends on
    // neither.
    menu = desk.make(independent());
    QTest::mouseClick(menu->addAccountButton(), Qt::LeftButton);
    EXPECT_FALSE(shell.panel->taskbarVisible());
    EXPECT_EQ(deskRouter()->currentPath(), QStringLiteral("/login"));
    EXPECT_EQ(describeArgument(deskRouter()->currentRoute()->state().argument), QStringLiteral("true"));
}

TEST(HomeHeader, BadgesCountFromOneAndTheRentDueRangeFollowsTheMoment) {
    main::HomeHeaderBar bar;
    struct Case {
        std::optional<int> count;
        const char *badge;
    };
    for (const Case &c :
         {Case{std::nullopt, ""}, Case{0, ""}, Case{-2, ""}, Case{7, "7"}, Case{120, "120"}}) {
        // The same count goes into all three places, so each icon can be checked against one
        // expected text. Unset, 0 and -2 give an empty badge, while 120 is shown in full and not
        // capped.
        bar.setValues(main::HomeHeaderValues{QString(), c.count, c.count, c.count});
        EXPECT_EQ(bar.countIcon(main::HeaderPart::conversations)->badgeText(), QString::fromUtf8(c.badge));
        EXPECT_EQ(bar.countIcon(main::HeaderPart::notes)->badgeText(), QString::fromUtf8(c.badge));
    }
    // The last count set was 120, so an empty text here means that this icon takes no count at
    // all.
    EXPECT_TRUE(bar.countIcon(main::HeaderPart::colleagues)->badgeText().isEmpty());
    EXPECT_EQ(bar.countIcon(main::HeaderPart::avatar), nullptr);

    // A fixed moment makes both bounds exact: value_1 is 1767168000000 - 34186659000 =
    // 1732981341000 and value_2 is 1767168000000 - 28927173000 = 1738240827000. Both lie before
    // the moment and shift with it, and they are sent as text.
    const qint64 now = 1767168000000;
    const Json args = main::rentDueListArgs(now, QStringLiteral("/assets")).toRouteMap();
    EXPECT_EQ(args["trade_type"], 10);
    ASSERT_EQ(args["filters"].size(), 1u);
    EXPECT_EQ(args["filters"][0]["key"], "date");
    EXPECT_EQ(args["filters"][0]["value"]["value_1"], std::to_string(now - 34186659000LL));
    EXPECT_EQ(args["filters"][0]["value"]["value_2"], std::to_string(now - 28927173000LL));
    EXPECT_EQ(args["page_title"], "سررسید اجاره");
    EXPECT_EQ(args["can_set_archive_date"], true);
    EXPECT_EQ(args["is_filtered"], true);
    EXPECT_EQ(args["lottie_animation"], "/assets/image/placeholder/kelvaro_empty.webp");
    EXPECT_FALSE(args.contains("property_type"));
}

// An account without a usable workplace gets a sheet that says so, in words that depend on agency
// membership; otherwise the colleagues page opens.
TEST(HomeHeader, ColleaguesNeedAWorkplaceOnTheMap) {
    ShellFixture shell(true);
    MenuOnDesk desk(shell);
    auto &users = shell.services->localStore.entityBox<sync::UserRepository>();
    // Stores a point and returns its id, which is what the account's link takes.
    auto place = [&](std::optional<double> lat, std::optional<double> lng) {
        db::Location point(lat, lng);
        point.id = users.box<db::Location>().put(point);
        return point.id;
    };
    QWidget *page = deskRouter()->currentPage();
    struct Case {
        const char *name;
        std::optional<double> lat, lng;
        bool agencyMember;
        bool opens;
        QString text;
    };
    // Zero in both coordinates counts as no place, just like a missing point, but one coordinate
    // other than zero is enough: (35.7, 0) opens the page.
    const Case cases[] = {
        {"no point", std::nullopt, std::nullopt, false, false, main::kWorkplaceIndependentText},
        {"(0, 0)", 0.0, 0.0, false, false, main::kWorkplaceIndependentText},
        {"member at (0, 0)", 0.0, 0.0, true, false, main::kWorkplaceMemberText},
        {"only a latitude", 35.7, 0.0, false, true, QString()},
        {"a point", 35.7, 51.4, false, true, QString()},
    };
    int opened = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::User account = c.agencyMember ? member(db::AgencyUserType::agent) : independent();
        account.id = 0;
        // This asks whether a coordinate is given, not whether it is zero, so the (0, 0) cases do
        // store a point and link it. Only "no point" leaves the link unset. The point is stored
        // first because the link needs its id.
        if (c.lat || c.lng) account.locationId.setTargetId(place(c.lat, c.lng));
        account.id = users.box<db::User>().put(account);
        // The repository is passed along so that the account's stored location can be looked up.
        sync::AccountScope scope{account, &users};
        // The return value tells the outcomes apart: a sheet when the account is turned away, null
        // when the page opens.
        SheetRoute *sheet = main::openColleagues(page, scope, [] {});
        if (c.opens) {
            EXPECT_EQ(sheet, nullptr);
            // Only openings take a page number, so the first one is colleagues_1 even though three
            // refused cases came before it.
            ++opened;
            EXPECT_EQ(shell.panel->tab(QStringLiteral("colleagues_") + QString::number(opened)) != nullptr,
                      true);
            continue;
        }
        ASSERT_NE(sheet, nullptr);
        QStringList texts;
        for (AppText *t : sheet->findChildren<AppText *>()) texts << t->fullText();
        EXPECT_TRUE(texts.contains(main::kWorkplaceTitle));
        EXPECT_TRUE(texts.contains(c.text)) << texts.join(QStringLiteral(" | ")).toStdString();
        sheet->deleteLater();
    }
}

TEST(HomeFrame, TheExitQuestionAnswersTheBackActionAndTheDrawerHoldsTheMenu) {
    ShellFixture shell(true);
    MenuOnDesk desk(shell);
    QWidget *page = deskRouter()->currentPage();
    main::AccountMenuServices s;
    s.localStore = &shell.services->localStore;
    auto *view = new main::HomeDeskView(new QWidget, s, main::HomeDeskHooks{});
    auto *frame = new main::HomePageFrame(view, page);
    frame->resize(800, 600);
    frame->show();
    int closes = 0;
    // Stands in for closing the application, so the test can count the requests and go on running.
    frame->closeApplicationHook = [&] { ++closes; };
    view->setAccount(scopeOf(independent()));

    // The avatar opens the drawer with the account's menu; an entry closes it again.
    QTest::mouseClick(view->header()->part(main::HeaderPart::avatar), Qt::LeftButton);
    ASSERT_NE(view->accountMenu(), nullptr);
    EXPECT_EQ(view->accountMenu()->entries().size(), 11u);
    view->accountMenu()->runAction(3);
    EXPECT_FALSE(view->drawer()->isOpen());
    EXPECT_NE(shell.panel->tab(QStringLiteral("district_1")), nullptr);

    // "خیر" leaves everything as it was; "بله" closes the application after a moment.
    SheetRoute *question = frame->confirmExit();
    ASSERT_NE(question, nullptr);
    // Asking again while the sheet is up returns the same sheet and does not stack a second one.
    EXPECT_EQ(frame->confirmExit(), question) << "one question at a time";
    // Turns null once the sheet is deleted. The test waits for that before asking again, since
    // confirmExit() would otherwise hand back the old question.
    QPointer<SheetRoute> first(question);
    QTest::mouseClick(appSheetButtons(question)[0], Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(closes, 0);
    SheetRoute *again = frame->confirmExit();
    ASSERT_NE(again, nullptr);
    // The second button is the one that agrees. The close follows later, so the count is waited
    // for and not read at once.
    QTest::mouseClick(appSheetButtons(again)[1], Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return closes == 1; }));
}
