// The member editor's holder over the real store and the stand-in (types, rights, steps, the
// searches and "انتخاب همه", the submit and its failures), and its page offscreen.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "agency_fixture.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "features/agent/agency_user_editor_holder.h"
#include "features/agent/agency_user_editor_page.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::agent;
using namespace kelvaro::test;

namespace {

// Reduces a list of options to its titles in list order, so one comparison checks both which
// options are present and how they are ordered.
QStringList titles(const std::vector<EditorOption> &options) {
    QStringList out;
    for (const EditorOption &o : options) out << o->title;
    return out;
}

// Adds three binders and two cabinets to the agency, and catches what the holder hands back when a
// submit succeeds. The titles share words on purpose: a search for one word matches some entries
// of a list and leaves others out.
class EditorTest : public AgencyTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the store helpers below link each row to the
        // id of the owner that it creates.
        AgencyTest::SetUp();
        storeBinder("K1", QStringLiteral("فروش آپارتمان"));
        storeBinder("K2", QStringLiteral("اجاره آپارتمان"));
        // A null id leaves this binder without a service id. It still appears in the editor, and
        // later tests expect it as an empty string among the chosen ids.
        storeBinder(nullptr, QStringLiteral("فروش زمین"));
        storeCabinet("S1", QStringLiteral("کمد فروش"), {}, 0);
        storeCabinet("S2", QStringLiteral("کمد اجاره"), {}, 1);
    }

    // Builds the text query that opens the editor. Only the mode, type, mask and member id vary;
    // name and number stay fixed so that tests can compare them.
    static QString form(bool editing, db::AgencyUserType type, std::int64_t access, const char *agentId = "fr-06") {
        AgencyUserForm f;
        f.isEditing = editing;
        f.type = type;
        f.access = access;
        f.agentId = QString::fromUtf8(agentId);
        f.fullName = QStringLiteral("بهرام طاهری");
        f.mobile = QStringLiteral("09121110006");
        f.image = QString();
        return f.toText();
    }

    // The last argument is the holder's way of handing over the saved user: it records the user
    // and answers with acceptResult. The callback captures the fixture, so a holder must not
    // outlive it; the tests keep each one in a local variable.
    std::unique_ptr<AgencyUserEditorHolder> holder(const QString &query) {
        return std::make_unique<AgencyUserEditorHolder>(hub, local, query, [this](const QVariant &v) {
            delivered.push_back(v.value<db::User>());
            return acceptResult;
        });
    }

    std::vector<db::User> delivered;
    // What the callback answers to the holder. True lets the editor close after a successful
    // submit; false stands for a result that nobody takes, and the editor then stays open.
    bool acceptResult = true;
};

// The form travels as text between pages, so its keys, their order and their value types are
// pinned here, along with which deviations are rejected.
TEST(AgencyUserFormJson, WritesAllKeysAndReadsThemStrictly) {
    AgencyUserForm f;
    f.isEditing = true;
    f.type = db::AgencyUserType::viceManager;
    f.access = 3070;
    f.agentId = QStringLiteral("a");
    f.fullName = QStringLiteral("ن");
    f.mobile = QStringLiteral("0912");
    f.image = QStringLiteral("http://p");
    // Comparing the dumped text rather than parsed values also fixes the key order and shows that
    // the type is written as its number, 2 for a vice manager.
    EXPECT_EQ(f.toJson().dump(),
              R"({"is_editing":true,"type":2,"access":3070,"agent_id":"a","full_name":"ن","mobile":"0912","image":"http://p"})");
    const AgencyUserForm back = AgencyUserForm::fromJson(f.toJson());
    EXPECT_EQ(back.toJson(), f.toJson());
    // A type number outside the known ones is not an error: 7 is read as unknown, while a type of
    // the wrong JSON kind throws in the cases below.
    EXPECT_EQ(AgencyUserForm::fromJson(Json::parse(
                  R"({"is_editing":false,"type":7,"access":0,"agent_id":"","full_name":"","mobile":"","image":""})"))
                  .type,
              db::AgencyUserType::unknown);
    // In order: is_editing missing, is_editing as a number, agent_id missing, type as a string,
    // and an array where an object is expected. Each has to throw rather than fall back to a
    // default.
    for (const char *bad : {R"({"type":0,"access":0,"agent_id":"","full_name":"","mobile":"","image":""})",
                            R"({"is_editing":1,"type":0,"access":0,"agent_id":"","full_name":"","mobile":"","image":""})",
                            R"({"is_editing":false,"type":0,"access":0,"full_name":"","mobile":"","image":""})",
                            R"({"is_editing":false,"type":"0","access":0,"agent_id":"","full_name":"","mobile":"","image":""})",
                            R"([])"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(AgencyUserForm::fromJson(Json::parse(bad)));
    }
}

TEST_F(EditorTest, LoadsTheFormTheOwnersBindersAndTheCabinets) {
    auto h = holder(form(false, db::AgencyUserType::secretary, 3070));
    const AgencyUserEditorState &s = h->state();
    // The status tells the outcome of reading the query: normal once the form is loaded, open when
    // it could not be read.
    EXPECT_EQ(s.status, AgencyUserEditorStatus::normal);
    EXPECT_FALSE(s.isEditing);
    EXPECT_EQ(s.userType, db::AgencyUserType::secretary);
    EXPECT_EQ(s.access, 3070);
    EXPECT_EQ(s.agentId, QStringLiteral("fr-06"));
    EXPECT_EQ(s.fullName, QStringLiteral("بهرام طاهری"));
    EXPECT_EQ(s.step, 0);
    ASSERT_TRUE(s.pager);
    EXPECT_EQ(s.pager->page(), 0);
    EXPECT_EQ(titles(s.binders), (QStringList{"فروش آپارتمان", "اجاره آپارتمان", "فروش زمین"}));
    // The binder stored without a service id gives an empty option id, not a missing option.
    EXPECT_EQ(optionId(s.binders[2]), QString());
    EXPECT_EQ(titles(s.cabinets), (QStringList{"کمد فروش", "کمد اجاره"}));
    // The shown lists hold the same options.
    EXPECT_EQ(s.shownBinders, s.binders);
    EXPECT_EQ(s.shownCabinets, s.cabinets);
    // A new member starts with no binder ticked, so access is given only by an explicit choice.
    for (const EditorOption &o : s.binders) EXPECT_FALSE(o->selected);

    // An unreadable query leaves the editor unopened.
    auto broken = holder(QStringLiteral("not json"));
    EXPECT_EQ(broken->state().status, AgencyUserEditorStatus::open);
    auto empty = holder(QString());
    EXPECT_EQ(empty->state().status, AgencyUserEditorStatus::open);
}

// Rights are bits of one mask. 960 is 64 + 128 + 256 + 512, so it holds neither 2 (add) nor 8
// (remove) nor 1024 (lockDevice), the three rights toggled here.
TEST_F(EditorTest, TypesResetTheMaskAndTicksSetAndClearBits) {
    auto h = holder(form(false, db::AgencyUserType::agent, 960));
    h->add(ToggleRight{db::AgencyAccessRight::add, true});
    // The repeated tick is the point: setting bit 2 twice leaves 960 + 2 = 962, whereas adding
    // twice would give 964 and turn on the right with value 4 instead.
    h->add(ToggleRight{db::AgencyAccessRight::add, true});
    EXPECT_EQ(h->state().access, 962);
    // The right with value 8 is not held, so clearing it must leave 962; a subtraction would give
    // 954 and disturb other bits.
    h->add(ToggleRight{db::AgencyAccessRight::remove, false});
    EXPECT_EQ(h->state().access, 962);
    h->add(ToggleRight{db::AgencyAccessRight::add, false});
    EXPECT_EQ(h->state().access, 960);
    h->add(ToggleRight{db::AgencyAccessRight::lockDevice, true});
    // 960 + 1024 = 1984: the new bit joins the mask and the others stay.
    EXPECT_EQ(h->state().access, 1984);

    const std::pair<db::AgencyUserType, std::int64_t> types[] = {
        {db::AgencyUserType::secretary, 3070}, {db::AgencyUserType::agent, 960},
        {db::AgencyUserType::viceManager, 3070}, {db::AgencyUserType::unknown, 3070}};
    for (const auto &[type, mask] : types) {
        // None of the default masks contains 1024, so ticking it first tells a real reset from a
        // mask that was merely kept. In the first pass the mask stands at 1984 and choosing the
        // secretary must bring it to 3070.
        h->add(ToggleRight{db::AgencyAccessRight::lockDevice, true});
        h->add(ChooseUserType{type});
        EXPECT_EQ(h->state().userType, type);
        EXPECT_EQ(h->state().access, mask);
    }
}

// The current step decides which list an event reaches: step 1 works on the binders and step 2 on
// the cabinets. The test changes one list at a time and checks that the other is untouched.
TEST_F(EditorTest, StepsSlideTheirPagesAndSearchesKeepToTheirList) {
    auto h = holder(form(false, db::AgencyUserType::agent, 960));
    std::vector<std::pair<int, int>> slides;
    // Records each slide as a page and a duration, in place of a real view, so the test can check
    // the animation without any widget.
    h->state().pager->onAnimate = [&](int page, int ms) { slides.emplace_back(page, ms); };
    h->add(GoToStep{1});
    EXPECT_EQ(h->state().step, 1);
    EXPECT_EQ(h->state().pager->page(), 1);
    // One step gives exactly one slide, to page 1 in 400 ms.
    EXPECT_EQ(slides, (std::vector<std::pair<int, int>>{{1, 400}}));

    h->add(SearchOptions{QStringLiteral("فروش")});
    EXPECT_EQ(titles(h->state().shownBinders), (QStringList{"فروش آپارتمان", "فروش زمین"}));
    // Both cabinets are still shown although only one title contains the searched word, so the
    // search stayed with the binders.
    EXPECT_EQ(h->state().shownCabinets.size(), 2u);
    // "انتخاب همه" after a search also takes what the search hides.
    h->add(ChooseAllOptions{true});
    EXPECT_TRUE(h->state().allBindersChosen);
    // Each list has its own flag for being chosen as a whole, and step 1 sets only that of the
    // binders.
    EXPECT_FALSE(h->state().allCabinetsChosen);
    for (const EditorOption &o : h->state().binders) EXPECT_TRUE(o->selected) << o->title.toStdString();
    for (const EditorOption &o : h->state().cabinets) EXPECT_FALSE(o->selected);

    h->add(GoToStep{2});
    h->add(SearchOptions{QStringLiteral("اجاره")});
    EXPECT_EQ(titles(h->state().shownCabinets), QStringList{"کمد اجاره"});
    // The binders still show the result of their own earlier search: moving to another step and
    // searching there does not reset it.
    EXPECT_EQ(titles(h->state().shownBinders), (QStringList{"فروش آپارتمان", "فروش زمین"}));
    // The search is plain: no match across a letter's other forms.
    h->add(SearchOptions{QStringLiteral("كمد")});
    // The searched word begins with the Arabic kaf, while the stored titles use the Persian one.
    // They look alike but are different code points, so nothing matches.
    EXPECT_TRUE(h->state().shownCabinets.empty());
    h->add(SearchOptions{QString()});
    // Ticks the option directly, without an event. The state holds options through pointers, so
    // the holder sees the change when it gathers the chosen ids.
    h->state().cabinets[1]->selected = true;
    h->add(GoToStep{1});
    // Going back slides in the same way as going forward, with the same duration.
    EXPECT_EQ(slides.back(), (std::pair<int, int>{1, 400}));

    // What is sent: every chosen binder, and the ticked cabinet.
    h->add(SubmitUser{});
    // The submit runs asynchronously; the callback filling the list marks that the answer has
    // arrived and the user was handed over.
    ASSERT_TRUE(waitUntil([&] { return !delivered.empty(); }));
    const Json sent = requestsTo("/v1/agency");
    ASSERT_EQ(sent.size(), 1u);
    // All three binders go out, the last as an empty string because it has no service id. The
    // submit is made from step 1, yet the cabinets are sent too.
    EXPECT_EQ(sent[0]["body"]["kelvaro"].dump(), R"(["K1","K2",""])");
    EXPECT_EQ(sent[0]["body"]["shelf"].dump(), R"(["S2"])");
    // The callback returned true, so the holder closes the editor.
    EXPECT_EQ(h->state().status, AgencyUserEditorStatus::close);
    EXPECT_EQ(delivered[0].serverId, QStringLiteral("fr-06"));
}

// Before any list is shown (step 0) a search or "انتخاب همه" reaches both lists, each over its
// own options: a binder list never holds cabinets.
TEST_F(EditorTest, OnTheFirstStepBothListsKeepTheirOwnOptions) {
    auto h = holder(form(false, db::AgencyUserType::agent, 960));
    h->add(SearchOptions{QStringLiteral("اجاره")});
    EXPECT_EQ(titles(h->state().shownBinders), QStringList{"اجاره آپارتمان"});
    EXPECT_EQ(titles(h->state().shownCabinets), QStringList{"کمد اجاره"});
    // The search left one entry visible in each list, but choosing all still takes the hidden
    // ones: three binder ids and two cabinet ids come back below.
    h->add(ChooseAllOptions{true});
    EXPECT_TRUE(h->state().allBindersChosen);
    EXPECT_TRUE(h->state().allCabinetsChosen);
    EXPECT_EQ(chosenOptionIds(h->state().binders), (QStringList{"K1", "K2", ""}));
    EXPECT_EQ(chosenOptionIds(h->state().cabinets), (QStringList{"S1", "S2"}));
}

// Three ways for a submit not to close the editor: the service refuses, nobody takes the result,
// or the member to edit is not in the store.
TEST_F(EditorTest, FailedOrUndeliveredSubmitsKeepTheEditorOpen) {
    auto h = holder(form(false, db::AgencyUserType::secretary, 3070));
    serviceOverride(scope, "/v1/agency", 200, {{"statusCode", 500}, {"message", "خطای سرور"}});
    h->add(SubmitUser{});
    // A refused submit delivers nothing, so the test waits for the submitting flag to drop instead
    // of for the callback.
    ASSERT_TRUE(waitUntil([&] { return !h->submitting(); }));
    EXPECT_EQ(h->state().status, AgencyUserEditorStatus::normal);
    EXPECT_EQ(h->state().access, 3070);
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(storedMember("fr-06"));
    EXPECT_EQ(shown.last(), QStringLiteral("خطای سرور"));

    // Nothing waits in the slot: stored, but the page stays.
    acceptResult = false;
    h->add(SubmitUser{});
    // A second press while the first waits sends nothing more.
    h->add(SubmitUser{});
    ASSERT_TRUE(waitUntil([&] { return !delivered.empty(); }));
    // Two in total: the refused submit and the first press of the second round. The press made
    // while that one was under way was ignored.
    EXPECT_EQ(requestsTo("/v1/agency").size(), 2u);
    EXPECT_EQ(h->state().status, AgencyUserEditorStatus::normal);
    // The service accepted and the member was stored; only the closing depends on the callback's
    // answer.
    EXPECT_TRUE(storedMember("fr-06"));

    // Editing a member not stored here sends nothing and changes nothing.
    auto edit = holder(form(true, db::AgencyUserType::agent, 960, "nobody"));
    // Earlier submits in this test already left requests in the log, so the check compares counts
    // instead of expecting an empty log.
    const std::size_t before = serviceRequests(scope).size();
    edit->add(SubmitUser{});
    ASSERT_TRUE(waitUntil([&] { return !edit->submitting(); }));
    EXPECT_EQ(serviceRequests(scope).size(), before);
    EXPECT_EQ(edit->state().status, AgencyUserEditorStatus::normal);
}

// Drives the same editor through its real widgets: mouse clicks go in, and both the widgets and
// the holder's state behind them are checked.
class EditorPageTest : public EditorTest {
protected:
    std::unique_ptr<AgencyUserEditorPage> open(const QString &query) {
        auto page = std::make_unique<AgencyUserEditorPage>(hub, local, query);
        // Size and exposure come before any click, because click positions are computed from the
        // laid-out geometry of the widgets.
        page->resize(900, 700);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }
};

TEST_F(EditorPageTest, RowsFollowTheMaskAndAViceManagersAreInert) {
    auto page = open(form(true, db::AgencyUserType::agent, 960));
    EXPECT_EQ(page->heading()->fullText(), QStringLiteral("نوع کاربر"));
    EXPECT_EQ(page->button()->text(), QStringLiteral("ثبت"));
    // An edit has no steps: only the type and the rights can be changed, so the page has no pager
    // and its button submits straight away.
    EXPECT_FALSE(page->pager());
    const auto &rows = page->rights()->rightRows();
    ASSERT_EQ(rows.size(), 10u);
    const auto ticked = [&] {
        int n = 0;
        for (TapCheckRow *r : rows) n += r->value() ? 1 : 0;
        return n;
    };
    // The mask has four bits but three ticks: 64, 128 and 256 have rows, while 512 belongs to no
    // listed right.
    EXPECT_EQ(ticked(), 3);
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_EQ(page->holder().state().access, 962);
    EXPECT_EQ(ticked(), 4);
    // The secretary's segment.
    SegmentedTabs *tabs = page->rights()->typeSelector();
    EXPECT_EQ(tabs->height(), 45);
    // The selector is one widget, so the click must land inside the wanted segment. Index 1 is the
    // secretary and index 2 the vice manager.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->segmentRect(1).center().toPoint());
    EXPECT_EQ(page->holder().state().userType, db::AgencyUserType::secretary);
    // The secretary's default of 3070 covers every listed right except lockDevice (1024), which
    // leaves 9 of the 10 rows ticked.
    EXPECT_EQ(ticked(), 9);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->segmentRect(2).center().toPoint());
    EXPECT_EQ(page->holder().state().userType, db::AgencyUserType::viceManager);
    // For a vice manager a click on a right must do nothing. Had it cleared the first right, the
    // mask would have dropped from 3070 to 3068.
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_EQ(page->holder().state().access, 3070);
    // Gives the event loop time to deliver a late repaint or toggle, so the tick is checked in its
    // settled state and not just before it changes.
    QTest::qWait(50);
    EXPECT_TRUE(rows[0]->value());
}

// For a new agent the button leads through rights, binders and cabinets, and only the last step
// submits. Going back must work from code as well as from the header's control.
TEST_F(EditorPageTest, CreatingWalksTheStepsAndBackAndAViceManagerSubmitsAtOnce) {
    auto page = open(form(false, db::AgencyUserType::agent, 960));
    ASSERT_TRUE(page->pager());
    EXPECT_FALSE(page->header()->compact());
    EXPECT_EQ(page->button()->text(), QStringLiteral("ادامه"));
    QTest::mouseClick(page->button(), Qt::LeftButton);
    EXPECT_EQ(page->holder().state().step, 1);
    // The header is compact on the steps after the first and returns to its full form when the
    // user is back at step 0.
    EXPECT_TRUE(page->header()->compact());
    EXPECT_EQ(page->heading()->fullText(), QStringLiteral("دسترسی کلوارو ها"));
    ASSERT_EQ(page->binderPage()->rows().size(), 3);
    QTest::mouseClick(page->button(), Qt::LeftButton);
    EXPECT_EQ(page->holder().state().step, 2);
    EXPECT_EQ(page->heading()->fullText(), QStringLiteral("دسترسی کمدها"));
    EXPECT_EQ(page->button()->text(), QStringLiteral("ثبت"));
    page->goBack();
    EXPECT_EQ(page->holder().state().step, 1);
    ASSERT_TRUE(page->header()->backControl());
    QTest::mouseClick(page->header()->backControl(), Qt::LeftButton);
    EXPECT_EQ(page->holder().state().step, 0);
    EXPECT_FALSE(page->header()->compact());

    // A new vice manager goes straight to the service, with no binder and no cabinet.
    QTest::mouseClick(page->rights()->typeSelector(), Qt::LeftButton, {},
                      page->rights()->typeSelector()->segmentRect(2).center().toPoint());
    // The caption does not change for a vice manager, although pressing the button now submits
    // instead of moving to step 1.
    EXPECT_EQ(page->button()->text(), QStringLiteral("ادامه"));
    QTest::mouseClick(page->button(), Qt::LeftButton);
    // Waits for the stored row rather than the request, since the row appears only after the
    // service has answered.
    ASSERT_TRUE(waitUntil([&] { return storedMember("fr-06").has_value(); }));
    const Json sent = requestsTo("/v1/agency");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["body"].dump(),
              R"({"access":3070,"type":2,"agent_id":"fr-06","kelvaro":[],"shelf":[]})");
}

TEST_F(EditorPageTest, ListTicksAndSearchOnThePage) {
    auto page = open(form(false, db::AgencyUserType::agent, 960));
    // The event goes straight to the holder; the page follows its state, so the binder list is
    // ready for clicks without pressing the button.
    page->holder().add(GoToStep{1});
    OptionListPage *binders = page->binderPage();
    QTest::mouseClick(binders->rows()[1], Qt::LeftButton);
    EXPECT_TRUE(page->holder().state().binders[1]->selected);
    // The row count is checked immediately afterwards, so the list has to be filtered as soon as
    // the text changes, without a delay.
    binders->search()->lineEdit()->setText(QStringLiteral("زمین"));
    ASSERT_EQ(binders->rows().size(), 1);
    QTest::mouseClick(binders->selectAll(), Qt::LeftButton);
    EXPECT_TRUE(page->holder().state().allBindersChosen);
    // Only one row is visible, yet the button chooses all three binders, hidden ones included.
    EXPECT_EQ(chosenOptionIds(page->holder().state().binders), (QStringList{"K1", "K2", ""}));
    // Row 0 of the filtered list is the third binder of the full one. The click must follow the
    // option, not the row number, so binders[2] is the one that loses its tick.
    QTest::mouseClick(binders->rows()[0], Qt::LeftButton);
    EXPECT_FALSE(page->holder().state().binders[2]->selected);
    // The content stays within 700 on a wide window.
    page->resize(1400, 700);
    // The resize reaches the inner column through the event loop, so its width is read after a
    // short wait.
    QTest::qWait(20);
    EXPECT_LE(page->column()->width(), 700);
}

}  // namespace
