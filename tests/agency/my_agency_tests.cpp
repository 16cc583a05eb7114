// The agency's members table: its holder over the real store and the stand-in (raw paths and
// bodies from the stand-in's log, what reached the store and what did not), then the page
// offscreen: its width, the head's sort cycle, the member menu, the access sheets, the
// confirmation and the pages it opens.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "agency_fixture.h"
#include "common/event_emitter.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "data/sync/account_members.h"
#include "features/my_agency/my_agency_page.h"
#include "features/shared/user_search_dialog.h"
#include "run_task.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::my_agency;
using namespace kelvaro::test;

namespace {

// A user without a server id gives an empty string and is not skipped, so the result has as many
// entries as the input.
QStringList idsOf(const std::vector<db::User> &users) {
    QStringList out;
    for (const db::User &u : users) out << u.serverId.value_or(QString());
    return out;
}

// Supplies three stored members, one of each type, in the order m1, m2, m3. No holder is made
// here, so a test can still add cabinets, binders or another account before the first load.
class MyAgencyTest : public AgencyTest {
protected:
    void SetUp() override {
        AgencyTest::SetUp();
        mina = storeMember("m1", QStringLiteral("مینا"), db::AgencyUserType::agent);
        bahram = storeMember("m2", QStringLiteral("بهرام"), db::AgencyUserType::secretary);
        arash = storeMember("m3", QStringLiteral("آرش"), db::AgencyUserType::viceManager);
        // Gives the toggle test a member in the other status, so it can check both directions.
        bahram.status = 2;
        const QString mobiles[] = {"09120000001", "09120000002", "09120000003"};
        // Pointers, so that the mobile is set on the fixture's own fields, which tests later pass
        // in events, as well as in the stored rows.
        db::User *rows[] = {&mina, &bahram, &arash};
        for (int i = 0; i < 3; ++i) {
            rows[i]->mobile = mobiles[i];
            users().box<db::User>().put(*rows[i]);
        }
        // The service is given the same three ids as the store, so both sides start out in
        // agreement.
        seedServiceMembers({"m1", "m2", "m3"});
    }

    // The first load is done when this returns: the tests read the state on the next line without
    // waiting.
    std::unique_ptr<MyAgencyHolder> makeHolder() { return std::make_unique<MyAgencyHolder>(hub, local, emitter); }

    // Waits until the holder has published a state after the given one.
    static bool emittedAfter(const MyAgencyHolder &h, std::uint64_t identity) {
        // Compares identities because every published state gets a new one, even with the same
        // content. The caller must read the old identity before it adds the event and after any
        // other event that publishes. Returns false after five seconds.
        return waitUntil([&] { return h.state().identity != identity; }, std::chrono::seconds(5));
    }
    // The service has answered the last request and the event loop has run its continuation.
    void settle() { QTest::qWait(300); }

    // A fixture member, so it outlives the holders, which are locals of the test bodies and listen
    // to it.
    EventEmitter emitter;
    db::User mina, bahram, arash;
};

TEST_F(MyAgencyTest, LoadListsTheMembersInStoreOrderWithAnEmptySearch) {
    auto h = makeHolder();
    const MyAgencyState &s = h->state();
    EXPECT_EQ(s.status, MyAgencyStatus::normal);
    EXPECT_EQ(idsOf(s.members), (QStringList{"m1", "m2", "m3"}));
    ASSERT_TRUE(s.search);
    EXPECT_TRUE(s.search->text.isEmpty());
    ASSERT_TRUE(s.scope);
    EXPECT_EQ(s.scope->account.serverId, QStringLiteral("me"));
    // -1 stands for no sorting, which leaves the rows in store order.
    EXPECT_EQ(s.sort, -1);
    EXPECT_TRUE(h->mayManage());
}

// A head has an ascending and a descending code: 1 and 2 for the name, 3 and 4 for the type. A tap
// goes from ascending to descending, from descending to -1, and from any other code to ascending.
TEST_F(MyAgencyTest, HeadTapsCycleAscendingDescendingOff) {
    struct Case {
        int current, ascending, descending, next;
    };
    // In the last case the list is sorted by 4 and the name head, with codes 1 and 2, is tapped: 4
    // is neither of them, so the result is 1.
    const Case cases[] = {
        {-1, 1, 2, 1}, {1, 1, 2, 2}, {2, 1, 2, -1},  // three taps on the name
        {2, 3, 4, 3},                                // the type while sorted by name descending
        {3, 3, 4, 4}, {4, 3, 4, -1}, {4, 1, 2, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nextSortCode(c.current, c.ascending, c.descending), c.next) << c.current << " " << c.ascending;

    auto h = makeHolder();
    // By name the ascending order is آرش, بهرام, مینا, hence m3, m2, m1. Code 4 sorts by type
    // descending: the vice manager, the secretary, then the agent.
    const struct {
        int code;
        QStringList ids;
    } sorts[] = {{1, {"m3", "m2", "m1"}}, {2, {"m1", "m2", "m3"}}, {-1, {"m1", "m2", "m3"}}, {4, {"m3", "m2", "m1"}}};
    for (const auto &s : sorts) {
        // The event is handled before add returns, so the new state can be read straight away.
        h->add(SortMembers{s.code});
        EXPECT_EQ(h->state().sort, s.code);
        EXPECT_EQ(idsOf(h->state().members), s.ids) << s.code;
    }
}

TEST_F(MyAgencyTest, AccountNotifyShowsEveryMemberWhileTheSearchTextStays) {
    auto h = makeHolder();
    h->add(SortMembers{2});
    h->add(SearchMembers{QStringLiteral("ر")});
    // Two names contain "ر", بهرام and آرش, and code 2 lists them in descending order.
    EXPECT_EQ(idsOf(h->state().members), (QStringList{"m2", "m3"}));
    storeMember("m4", QStringLiteral("نیما"), db::AgencyUserType::agent);
    emitter.emitEvent(QString::fromLatin1(notify::kAccount), Json{{"type", "agent_create"}});
    EXPECT_EQ(h->state().status, MyAgencyStatus::normal);
    // The refresh shows the members in store order although the sort code is still 2. Sorted by
    // it, m4 (نیما) would come first.
    EXPECT_EQ(idsOf(h->state().members), (QStringList{"m1", "m2", "m3", "m4"}));
    EXPECT_EQ(h->state().search->text, QStringLiteral("ر"));
    EXPECT_EQ(h->state().sort, 2);
    // The next keystroke filters again, in the order shown.
    h->add(SearchMembers{QStringLiteral("ا")});
    // Sort and filter both apply again: نیما, مینا, بهرام. m3 drops out because آرش begins with
    // "آ", which does not match a plain "ا".
    EXPECT_EQ(idsOf(h->state().members), (QStringList{"m4", "m1", "m2"}));

    // Closed: its listener is gone and nothing more is published.
    const std::uint64_t before = h->state().identity;
    // Closing removes the listener but does not destroy the holder, so its last state can still be
    // read below.
    h->closeHolder();
    emitter.emitEvent(QString::fromLatin1(notify::kAccount), Json{{"type", "agent_edit"}});
    EXPECT_EQ(h->state().identity, before);
    EXPECT_TRUE(emitter.listenersOf(QString::fromLatin1(notify::kAccount)).callbacks.empty());
}

TEST_F(MyAgencyTest, EveryStateDiffersSoTheSameRowOpensItsMenuTwice) {
    auto h = makeHolder();
    int menus = 0;
    // Counts publications as they happen. Looking at the status afterwards could not tell one
    // opening from two.
    QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] {
        if (h->state().status == MyAgencyStatus::contextMenu) ++menus;
    });
    // A copy, not a reference, so the comparison below still has the old state after later events.
    const MyAgencyState first = h->state();
    h->add(OpenMemberMenu{mina});
    const MyAgencyState second = h->state();
    h->add(OpenMemberMenu{mina});
    EXPECT_EQ(menus, 2);
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(second == h->state());
    EXPECT_EQ(h->state().selected->serverId, QStringLiteral("m1"));
}

// A success publishes a state without a selection. A refusal publishes nothing, so the failing
// half waits for the logged request instead of a new identity.
TEST_F(MyAgencyTest, StatusToggleSendsTheOppositeStatusAndFailureEmitsNothing) {
    auto h = makeHolder();
    struct Case {
        db::User member;
        int sent;
        const char *path;
    };
    // Status 1 is sent as 2, and 2 as 1. The paths are the raw ones from the log, double slash
    // included, which is why they are looked up under "arrivedPath".
    const Case cases[] = {{mina, 2, "/v1/agency//change_status/m1"}, {bahram, 1, "/v1/agency//change_status/m2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        h->add(OpenMemberMenu{c.member});
        // Read after the menu event, which publishes a state of its own. An earlier identity would
        // end the wait before the service had answered.
        const std::uint64_t before = h->state().identity;
        h->add(ToggleMemberStatus{});
        ASSERT_TRUE(emittedAfter(*h, before));
        const Json sent = requestsTo(c.path, "arrivedPath");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["method"], "PUT");
        EXPECT_EQ(sent[0]["body"].dump(), "{\"type\":" + std::to_string(c.sent) + ",\"text\":\"\"}");
        EXPECT_EQ(h->state().status, MyAgencyStatus::normal);
        EXPECT_FALSE(h->state().selected);
        EXPECT_EQ(storedMember(c.member.serverId->toUtf8().constData())->status, c.sent);
    }

    // Refused: the table and the selection stay, the store too.
    h->add(OpenMemberMenu{*storedMember("m1")});
    const MyAgencyState before = h->state();
    // The HTTP status is 200 and the refusal is in the body's statusCode, so success cannot be
    // judged by the HTTP status alone.
    serviceOverride(scope, "/v1/agency/change_status/m1", 200, {{"statusCode", 500}, {"message", "خطای سرور"}});
    h->add(ToggleMemberStatus{});
    // The second request to this path, since the loop above has already sent one for m1.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/agency//change_status/m1", "arrivedPath").size() == 2u; }));
    settle();
    EXPECT_EQ(h->state().identity, before.identity);
    EXPECT_EQ(h->state().selected->serverId, QStringLiteral("m1"));
    EXPECT_EQ(storedMember("m1")->status, 2);
    EXPECT_EQ(shown.last(), QStringLiteral("خطای سرور"));
}

TEST_F(MyAgencyTest, DeleteRemovesTheMemberOnlyWhenTheServiceAgrees) {
    auto h = makeHolder();
    h->add(OpenMemberMenu{mina});
    // The override answers one request: the second delete below goes through with nothing reset.
    serviceOverride(scope, "/v1/agency", 200, {{"statusCode", 404}, {"message", "کاربر مورد نظر عضو بنگاه نیست"}});
    std::uint64_t before = h->state().identity;
    h->add(DeleteMember{});
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/agency").size() == 1u; }));
    // No new state is expected here, so there is nothing to wait on. The pause gives an unwanted
    // one time to show up.
    settle();
    EXPECT_EQ(h->state().identity, before);
    EXPECT_EQ(idsOf(h->state().members), (QStringList{"m1", "m2", "m3"}));
    EXPECT_TRUE(storedMember("m1"));

    // The menu is not opened again, because the refusal left m1 selected. The identity read
    // earlier is still the current one too.
    h->add(DeleteMember{});
    ASSERT_TRUE(emittedAfter(*h, before));
    const Json sent = requestsTo("/v1/agency");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["method"], "DELETE");
    EXPECT_EQ(sent[1]["body"].dump(), R"({"agent_id":"m1"})");
    // The row leaves the list and the store together, with no reload by the test.
    EXPECT_EQ(idsOf(h->state().members), (QStringList{"m2", "m3"}));
    EXPECT_FALSE(h->state().selected);
    EXPECT_FALSE(storedMember("m1"));
}

TEST_F(MyAgencyTest, AccessChangesSendBothListsAndFailureReReads) {
    // The two cabinets start differently: A has no access list at all, B has one with m1 and
    // another id. This covers creating a list and removing one id from a list.
    const db::Shelves a = storeCabinet("A", QStringLiteral("الف"), std::nullopt, 0);
    const db::Shelves b = storeCabinet("B", QStringLiteral("ب"), QStringList{"m1", "x"}, 1);
    const db::Kelvaro k = storeBinder("K", QStringLiteral("فروش"));
    auto h = makeHolder();
    h->add(OpenMemberMenu{mina});
    std::uint64_t before = h->state().identity;

    h->add(SetMemberShelvesAccess{{"A"}, {"B"}});
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/agency/shelf_access").size() == 1u; }));
    settle();
    EXPECT_EQ(requestsTo("/v1/agency/shelf_access")[0]["body"].dump(),
              R"({"agent_id":"m1","add":["A"],"remove":["B"]})");
    // Success publishes nothing: the stored cabinets changed.
    EXPECT_EQ(h->state().identity, before);
    // A's missing list has become one with m1, and B has lost m1 but kept x.
    EXPECT_EQ(cabinetAccess(a), (QStringList{"m1"}));
    EXPECT_EQ(cabinetAccess(b), (QStringList{"x"}));

    // Two empty lists are still sent, so the holder does not treat them as nothing to do.
    h->add(SetMemberKelvaroAccess{{}, {}});
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/agency/kelvaro_access").size() == 1u; }));
    EXPECT_EQ(requestsTo("/v1/agency/kelvaro_access")[0]["body"].dump(), R"({"agent_id":"m1","add":[],"remove":[]})");

    // Refused: the members are read again, the selection goes, the store stays.
    serviceOverride(scope, "/v1/agency/kelvaro_access", 200, {{"statusCode", 500}, {"message", "خطا"}});
    // Set before the failure to show that the search survives the reading that follows it. Only
    // مینا contains "ی", so m1 alone is left, whereas an account notification brings back all the
    // rows.
    h->add(SearchMembers{QStringLiteral("ی")});
    h->add(OpenMemberMenu{mina});
    before = h->state().identity;
    h->add(SetMemberKelvaroAccess{{"K"}, {}});
    // Unlike a refused toggle or delete, a refused access change does publish a state.
    ASSERT_TRUE(emittedAfter(*h, before));
    EXPECT_EQ(h->state().status, MyAgencyStatus::normal);
    EXPECT_FALSE(h->state().selected);
    EXPECT_EQ(idsOf(h->state().members), (QStringList{"m1"}));
    EXPECT_FALSE(binderAccess(k));
}

TEST_F(MyAgencyTest, AccessOptionsTickWhatTheMemberMaySee) {
    storeCabinet("A", QStringLiteral("الف"), std::nullopt, 0);
    storeCabinet("B", QStringLiteral("ب"), QStringList{"x", "m1"}, 1);
    storeBinder("K1", QStringLiteral("فروش"), QStringList{"m1"});
    storeBinder("K2", QStringLiteral("اجاره"), QStringList{});
    // Another account's binder is not offered.
    db::Kelvaro foreign;
    // The binder belongs to m1's account and not to the manager's, which is what must keep it out
    // of the options.
    foreign.serverId = QStringLiteral("KX");
    foreign.name = QStringLiteral("بیگانه");
    foreign.userId.setTargetId(mina.id);
    local.entityBox<sync::KelvaroRepository>().box<db::Kelvaro>().put(foreign);

    // Writes each option as its id and two signs, first the present tick and then the tick at the
    // start. "B++" is ticked now and was from the beginning.
    const auto ticks = [](const SelectOptions &options) {
        QStringList out;
        for (const SelectOption &o : options)
            out << o.payload.toString() + (o.selected ? "+" : "-") + (o.initiallySelected ? "+" : "-");
        return out;
    };
    // A missing access list (A) and an empty one (K2) both leave the option unticked. An empty
    // member id matches no list, so even K1 is unticked for it.
    EXPECT_EQ(ticks(memberAccessOptions(local, AccessKind::cabinets, "m1")), (QStringList{"A--", "B++"}));
    EXPECT_EQ(ticks(memberAccessOptions(local, AccessKind::binders, "m1")), (QStringList{"K1++", "K2--"}));
    EXPECT_EQ(ticks(memberAccessOptions(local, AccessKind::binders, "")), (QStringList{"K1--", "K2--"}));
}

TEST_F(MyAgencyTest, AMemberWithoutTheManagersRankChangesNobody) {
    db::User me = independentAccount();
    me.serverId = QStringLiteral("m1");
    me.mobile = QStringLiteral("09120000001");
    me.accountKind = db::AccountKind::agent;
    me.agencyUserType = db::AgencyUserType::secretary;
    me.parentId.setTargetId(owner.id);
    // Takes over the row id of mina, so the signed-in account replaces her stored row and the list
    // still has three members.
    me.id = mina.id;
    storeAccount(me);
    storeCabinet("A", QStringLiteral("الف"), std::nullopt, 0);
    auto h = makeHolder();
    EXPECT_FALSE(h->mayManage());
    // Still the agency's members: those of the managing account.
    EXPECT_EQ(idsOf(h->state().members), (QStringList{"m1", "m2", "m3"}));
    // Requests may have been sent before this point, so the test compares counts and does not
    // expect an empty log.
    const std::size_t sentBefore = serviceRequests(scope).size();
    const std::uint64_t before = h->state().identity;
    h->add(OpenNewMember{});
    h->add(OpenMemberMenu{bahram});
    const std::uint64_t menu = h->state().identity;
    h->add(ToggleMemberStatus{});
    h->add(DeleteMember{});
    h->add(SetMemberShelvesAccess{{"A"}, {}});
    h->add(SetMemberKelvaroAccess{{}, {}});
    settle();
    // Identities grow by one with each published state. Asking for a new member therefore
    // published nothing, and opening the menu published once.
    EXPECT_EQ(menu, before + 1);
    EXPECT_EQ(h->state().identity, menu);
    EXPECT_EQ(serviceRequests(scope).size(), sentBefore);
}

TEST_F(MyAgencyTest, EditorArgumentsAndMemberFiles) {
    db::User bare = independentAccount();
    bare.id = 41;
    bare.serverId = QStringLiteral("b1");
    // A missing mobile must become an empty string in the form, not null and not a left-out key.
    bare.mobile.reset();
    EXPECT_EQ(agencyUserFormFor(bare, false).dump(),
              R"({"is_editing":false,"type":0,"access":960,"agent_id":"b1","full_name":"","mobile":"","image":""})");
    EXPECT_EQ(agencyUserFormFor(arash, true).dump(),
              R"({"is_editing":true,"type":2,"access":960,"agent_id":"m3","full_name":"آرش","mobile":"09120000003","image":""})");
    // The query carries the local numeric id, 41, and not the server id "b1".
    EXPECT_EQ(userIdQuery(bare), R"({"user_id":41})");

    const routes::FileListArgs args = memberFilesListArgs(mina, QStringLiteral("/assets"));
    const Json map = args.toRouteMap();
    EXPECT_EQ(map["page_title"], "فایل های مینا");
    EXPECT_EQ(map["is_filtered"], true);
    EXPECT_EQ(map["lottie_animation"], "/assets/image/placeholder/kelvaro_empty.webp");
    for (const char *key : {"channel_page", "remove_when_delete", "is_search", "can_set_archive_date"})
        EXPECT_EQ(map[key], false) << key;
    ASSERT_EQ(args.filters.size(), 3u);
    // The expected filters in their order. An empty optional means the second value must be
    // absent, which is not the same as an empty string.
    const struct {
        const char *key;
        std::optional<QString> v1, v2;
    } filters[] = {{"agent_id", QString::number(mina.id), std::nullopt},
                   {"trade_ref", QStringLiteral("1"), QStringLiteral("16")},
                   {"ignore_delete", QStringLiteral("true"), std::nullopt}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(args.filters[i].key, QString::fromLatin1(filters[i].key));
        EXPECT_EQ(args.filters[i].value.value1, filters[i].v1);
        EXPECT_EQ(args.filters[i].value.value2, filters[i].v2);
        EXPECT_TRUE(args.filters[i].enabled);
    }
}

// ---- The page, offscreen ------------------------------------------------------------------

// Records the pages opened from the table, with their result slots.
class RecordingNavigation : public PageNavigation {
public:
    // Keeps the callbacks of each opened page, so a test can play the page's part and return a
    // result itself.
    struct Opened {
        QString route;
        PageQuery query;
        PageCallbacks callbacks;
    };
    // With desktop mode off the pages go through pushPage, which records the call and reports
    // success without building a page.
    bool desktopMode() const override { return false; }
    bool openDesktopPage(QWidget *, const DesktopPageRequest &) override { return false; }
    bool pushPage(QWidget *, const QString &route, const PageQuery &query, PageCallbacks callbacks) override {
        opened.push_back({route, query, std::move(callbacks)});
        return true;
    }
    bool deliverPageResult(QWidget *, const QVariant &) override { return false; }
    bool closeHostingPage(QWidget *) override { return false; }
    void relabelHostingPage(QWidget *, const QString &, const QString &, const QString &) override {}
    std::vector<Opened> opened;
};

class MyAgencyPageTest : public MyAgencyTest {
protected:
    // The three members are stored by the base first, since the page lists them as soon as it
    // exists. The navigation and the toast host are also in place before the page is made.
    void SetUp() override {
        MyAgencyTest::SetUp();
        kelvaro::test::useNavigation(&navigation);
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        kelvaro::test::useToastHost(host.get());
        page = new MyAgencyPage(hub, local, emitter, host.get());
        page->resize(host->size());
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    // Both global hooks are cleared before the host goes. Resetting the host also deletes the
    // page, its child.
    void TearDown() override {
        kelvaro::test::useToastHost(nullptr);
        kelvaro::test::useNavigation(nullptr);
        host.reset();
    }

    // Collects the text of each overlay still alive under the host. Earlier toasts may be among
    // them, so tests ask whether a text is contained.
    QStringList toasts() const {
        QStringList out;
        for (ToastOverlay *t : host->findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }
    // The menu is opened while the click is being handled, so the dialog can be returned without a
    // wait.
    SearchDialog *tapRow(int i) {
        QTest::mouseClick(page->rows()[std::size_t(i)], Qt::LeftButton);
        return page->openDialog();
    }
    QStringList menuLabels(SearchDialog *dialog) {
        QStringList out;
        for (MenuRow *row : dialog->findChildren<MenuRow *>()) out << row->entry().label;
        return out;
    }
    void dismiss(SearchDialog *dialog) {
        dialog->close();
        QTest::qWait(300);
    }

    RecordingNavigation navigation;
    std::unique_ptr<QWidget> host;
    MyAgencyPage *page = nullptr;
};

// The column is as wide as the page up to 700 and keeps equal margins: at 1000 it starts at (1000
// - 700) / 2 = 150, at 640 it fills the page and starts at 0.
TEST_F(MyAgencyPageTest, TheColumnKeepsSevenHundredCentred) {
    const struct {
        int width, column;
    } cases[] = {{1000, 700}, {700, 700}, {640, 640}};
    for (const auto &c : cases) {
        page->resize(c.width, 600);
        QTest::qWait(20);
        EXPECT_EQ(page->column()->width(), c.column) << c.width;
        EXPECT_EQ(page->column()->mapTo(page, QPoint(0, 0)).x(), (c.width - c.column) / 2) << c.width;
    }
    ASSERT_EQ(page->rows().size(), 3u);
    // m1 is active, while m2 was stored with status 2 and shows as inactive.
    EXPECT_TRUE(page->rows()[0]->active());
    EXPECT_FALSE(page->rows()[1]->active());
}

TEST_F(MyAgencyPageTest, HeadTapsSortAndShowTheirArrow) {
    // The taps run one after another, each from the state the last one left. An arrow is 1 for
    // ascending, -1 for descending and 0 for none, and sorting by one head clears the other's
    // arrow.
    const struct {
        SortHead *head;
        int sort, nameArrow, typeArrow;
    } taps[] = {{page->nameHead(), 1, 1, 0},
                {page->nameHead(), 2, -1, 0},
                {page->typeHead(), 3, 0, 1},
                {page->typeHead(), 4, 0, -1},
                {page->typeHead(), -1, 0, 0}};
    for (const auto &t : taps) {
        QTest::mouseClick(t.head, Qt::LeftButton);
        EXPECT_EQ(page->holder().state().sort, t.sort);
        EXPECT_EQ(page->nameHead()->arrow(), t.nameArrow) << t.sort;
        EXPECT_EQ(page->typeHead()->arrow(), t.typeArrow) << t.sort;
    }
    // Typing filters at every change; a live refresh keeps the text on show.
    page->search()->lineEdit()->setText(QStringLiteral("مین"));
    EXPECT_EQ(page->rows().size(), 1u);
    emitter.emitEvent(QString::fromLatin1(notify::kAccount), Json::object());
    // All three rows are back although the box still shows a text that matches one of them.
    EXPECT_EQ(page->rows().size(), 3u);
    EXPECT_EQ(page->search()->text(), QStringLiteral("مین"));
}

TEST_F(MyAgencyPageTest, ARowOpensItsMenuEveryTime) {
    SearchDialog *menu = tapRow(0);
    ASSERT_TRUE(menu);
    // The order of the labels is also the position runMenuAction takes: 1 is the edit, 6 the
    // cabinets, 7 the deletion. The first label names the status the member would change to, so an
    // active member gets "غیر فعال".
    EXPECT_EQ(menuLabels(menu), (QStringList{"غیر فعال", "ویرایش", "گزارش کار", "لیست فایل ها", "دستگاه ها",
                                             "دسترسی کلوارو ها", "دسترسی کمدها", "حذف"}));
    dismiss(menu);
    menu = tapRow(0);
    ASSERT_TRUE(menu);
    dismiss(menu);
    menu = tapRow(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuLabels(menu).first(), QStringLiteral("فعال"));
    dismiss(menu);
}

TEST_F(MyAgencyPageTest, MenuPagesOpenWithTheirQueries) {
    tapRow(0);
    // Closing the menu does not drop the selection in the holder, so the actions below still apply
    // to m1.
    dismiss(page->openDialog());
    for (int position : {1, 2, 3, 4}) page->runMenuAction(position);
    ASSERT_EQ(navigation.opened.size(), 4u);
    const QString id = QString::number(mina.id);
    EXPECT_EQ(navigation.opened[0].route, QStringLiteral("agent"));
    EXPECT_EQ(navigation.opened[0].query.value("query"), QString::fromStdString(agencyUserFormFor(mina, true).dump()));
    EXPECT_EQ(navigation.opened[1].route, QStringLiteral("report"));
    EXPECT_EQ(navigation.opened[1].query.value("query"), "{\"user_id\":" + id + "}");
    EXPECT_EQ(navigation.opened[2].route, QStringLiteral("file_list"));
    const Json files = Json::parse(navigation.opened[2].query.value("query").toStdString());
    EXPECT_EQ(files["page_title"], "فایل های مینا");
    EXPECT_EQ(files["filters"][0]["key"], "agent_id");
    EXPECT_EQ(navigation.opened[3].route, QStringLiteral("device_list"));
    EXPECT_EQ(navigation.opened[3].query.value("query"), "{\"user_id\":" + id + "}");

    // The editor's result reloads on a stored member only.
    const PageResultCallback result = navigation.opened[0].callbacks.onResult;
    ASSERT_TRUE(result);
    // Stored without a notification, so the row count reveals whether a result caused a reload:
    // still 3 after the plain text, 4 after a real member.
    storeMember("m9", QStringLiteral("نو"), db::AgencyUserType::agent);
    result(QVariant(QStringLiteral("not a member")));
    EXPECT_EQ(page->rows().size(), 3u);
    result(QVariant::fromValue(*storedMember("m9")));
    EXPECT_EQ(page->rows().size(), 4u);
    EXPECT_FALSE(page->holder().state().selected);
}

TEST_F(MyAgencyPageTest, NewMemberSearchRefusesBadNumbersThenOpensTheEditor) {
    QTest::mouseClick(page->newMemberButton(), Qt::LeftButton);
    SearchDialog *dialog = page->openDialog();
    ASSERT_TRUE(dialog);
    UserSearchView *view = userSearchViewOf(dialog);
    ASSERT_TRUE(view);
    // One number for each check: too short, already in the table, and the signed-in account's own.
    const struct {
        const char *number;
        QString toast;
    } refused[] = {{"0912", kInvalidMobileText},
                   {"09120000001", kMobileAlreadyListed},  // m1's number
                   {"09121234567", kOwnMobileText}};
    for (const auto &r : refused) {
        view->phoneField()->setText(QString::fromLatin1(r.number));
        // Runs the search to its end, so its toast is already there for the check that follows.
        runTask(view->searchUserByMobile());
        EXPECT_TRUE(toasts().contains(r.toast)) << r.number;
    }
    EXPECT_TRUE(requestsTo("/v1/agency/find/0912").empty());
    // rfind with position 0 can match only at the start of the path, so this says that no request
    // went to any address under the find path.
    for (const Json &r : serviceRequests(scope))
        EXPECT_EQ(r["path"].get<std::string>().rfind("/v1/agency/find", 0), std::string::npos);

    const QString mobile = QStringLiteral("09125550001");
    // Puts the person into the service's directory, so this search gets past the checks and has
    // someone to find.
    serviceControl(scope, "POST", "/__state",
                   {{"data", {{"friend", {{"directory", Json::array({{{"_id", "u-new"}, {"name_family", "نوید"},
                                                                     {"mobile", mobile.toStdString()}, {"date", {{"create", 1735600000000}}}}})},
                                          {"lists", Json::object()},
                                          {"start", Json::array()}}}}}});
    view->phoneField()->setText(mobile);
    runTask(view->searchUserByMobile());
    ASSERT_TRUE(view->addButton());
    EXPECT_EQ(view->addButton()->text(), kAddToAgency);
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    ASSERT_EQ(navigation.opened.size(), 1u);
    EXPECT_EQ(navigation.opened[0].route, QStringLiteral("agent"));
    const Json form = Json::parse(navigation.opened[0].query.value("query").toStdString());
    EXPECT_EQ(form["is_editing"], false);
    EXPECT_EQ(form["mobile"], mobile.toStdString());
    EXPECT_EQ(form["access"], 960);
    // The directory's "_id" is handed to the editor as agent_id.
    EXPECT_EQ(form["agent_id"], "u-new");
}

TEST_F(MyAgencyPageTest, AccessSheetsSendOnlyTheDifference) {
    storeCabinet("A", QStringLiteral("کمد الف"), std::nullopt, 0);
    const db::Shelves b = storeCabinet("B", QStringLiteral("کمد ب"), QStringList{"m1"}, 1);
    storeCabinet("C", QStringLiteral("کمد ج"), std::nullopt, 2);

    // A vice manager sees everything: the toast, no list, no request.
    page->holder().add(OpenMemberMenu{arash});
    dismiss(page->openDialog());
    // Counted once the menu is closed, so a difference later can only come from the two sheets.
    const std::size_t sentBefore = serviceRequests(scope).size();
    page->openAccessSheet(AccessKind::cabinets);
    page->openAccessSheet(AccessKind::binders);
    QTest::qWait(50);
    EXPECT_TRUE(toasts().contains(kViceCabinetsToast));
    EXPECT_TRUE(toasts().contains(kViceBindersToast));
    EXPECT_TRUE(host->findChildren<MultiSelectList *>().isEmpty());
    EXPECT_EQ(serviceRequests(scope).size(), sentBefore);

    // A: ticked now; B: unticked; C: ticked and unticked again.
    page->holder().add(OpenMemberMenu{mina});
    dismiss(page->openDialog());
    page->runMenuAction(6);
    // The options are read first and the sheet follows later, so its list has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return multiSelectListOf(page->openDialog()) != nullptr; }));
    MultiSelectList *list = multiSelectListOf(page->openDialog());
    // Indexes follow the cabinets' stored order: 0 is A, 1 is B, 2 is C. C ends as it began and so
    // belongs in neither list of the request.
    list->setSelected(0, true);
    list->setSelected(1, false);
    list->setSelected(2, true);
    list->setSelected(2, false);
    list->confirm();
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/agency/shelf_access").size() == 1u; }));
    EXPECT_EQ(requestsTo("/v1/agency/shelf_access")[0]["body"].dump(), R"({"agent_id":"m1","add":["A"],"remove":["B"]})");
    settle();
    // B keeps its access list, now empty. It does not go back to having none.
    EXPECT_EQ(cabinetAccess(b), QStringList{});

    // Select all, then submit: every cabinet not ticked at the start, none removed.
    page->holder().add(OpenMemberMenu{mina});
    dismiss(page->openDialog());
    page->runMenuAction(6);
    ASSERT_TRUE(waitUntil([&] { return multiSelectListOf(page->openDialog()) != nullptr; }));
    list = multiSelectListOf(page->openDialog());
    list->toggleSelectAll();
    list->confirm();
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/agency/shelf_access").size() == 2u; }));
    // A was granted by the first submit and is ticked from the start this time, so it is not sent
    // again although everything is now selected.
    EXPECT_EQ(requestsTo("/v1/agency/shelf_access")[1]["body"].dump(),
              R"({"agent_id":"m1","add":["B","C"],"remove":[]})");
}

TEST_F(MyAgencyPageTest, APageClosedWhileTheListIsReadOpensNoSheet) {
    storeCabinet("A", QStringLiteral("کمد الف"), std::nullopt, 0);
    page->holder().add(OpenMemberMenu{mina});
    dismiss(page->openDialog());
    // Only starts the reading. The page is deleted before the result arrives, and what follows the
    // reading must not touch it or open a sheet.
    page->openAccessSheet(AccessKind::cabinets);
    delete page;
    page = nullptr;
    QTest::qWait(100);
    EXPECT_TRUE(host->findChildren<MultiSelectList *>().isEmpty());
    // Deleting the page also has to remove its holder's listener, or the next notification would
    // call into a destroyed object.
    EXPECT_TRUE(emitter.listenersOf(QString::fromLatin1(notify::kAccount)).callbacks.empty());
}

TEST_F(MyAgencyPageTest, DeleteAsksFirst) {
    page->holder().add(OpenMemberMenu{bahram});
    dismiss(page->openDialog());
    page->runMenuAction(7);
    SheetRoute *sheet = page->openSheet();
    ASSERT_TRUE(sheet);
    const QList<QWidget *> buttons = appSheetButtons(sheet);
    // The first button confirms the deletion and the second cancels it.
    ASSERT_EQ(buttons.size(), 2);
    // Cancelling sends nothing.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_TRUE(requestsTo("/v1/agency").empty());

    // The cancel has left m2 selected, so the action runs again without opening the menu.
    page->runMenuAction(7);
    QTest::mouseClick(appSheetButtons(page->openSheet())[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 2u; }));
    // Index 0 is the confirmed deletion, as the cancelled one sent nothing.
    EXPECT_EQ(requestsTo("/v1/agency")[0]["body"].dump(), R"({"agent_id":"m2"})");
}

}  // namespace
