// The friend list and the user look-ups against the stand-in over loopback (paths, bodies,
// tokens, unreadable answers), the user-search dialog in both modes, and the send-to page's
// state holder and page (marks through filtering, adding and removing; what "ارسال" hands over).

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "account_fixture.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "data/sync/agency_service.h"
#include "data/sync/friend_service.h"
#include "data/sync/import/json_readers.h"
#include "features/friend/colleague_row.h"
#include "features/friend/send_to_colleagues_holder.h"
#include "features/friend/send_to_colleagues_page.h"
#include "features/my_agency/my_agency_holder.h"
#include "common/event_emitter.h"
#include "features/shared/user_search_dialog.h"
#include "run_task.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::friends;
using namespace kelvaro::test;

namespace {

// Runs the look-ups, the search dialog, the holder and the page against a loopback service that
// records what it receives, so tests check both the returned values and the requests sent. A
// FriendTest case starts with a stored account and a visible host widget, then seeds friends or
// overrides an answer under its own scope before driving the code. Answers arrive through the
// event loop: tasks are run to their end with runTask, while state reached by clicks or events is
// polled with waitUntil. Colleague marks live in records shared between the full list and the
// filtered one, which is what the later cases lean on.
QCoro::Task<std::optional<db::User>> lookUpIn(ApiHub *hub, sync::LocalStore *local, bool friendMode, QString mobile) {
    if (friendMode) {
        // The service sits in this coroutine's frame. Awaiting the look-up here, not handing its
        // task straight back, keeps the service alive until the answer has been read.
        sync::FriendService friends(*hub, *local);
        co_return co_await friends.findUserByMobile(std::move(mobile));
    }
    sync::AgencyService agency(*hub, *local);
    co_return co_await agency.findAgentByMobile(std::move(mobile));
}

// Adds to the account fixture a right-to-left host window in which dialogs, pages and toasts
// appear. The host is a member, so it outlives the test body and is destroyed with the fixture.
class FriendTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        storeAccount(independentAccount());
        host = std::make_unique<QWidget>();
        host->setLayoutDirection(Qt::RightToLeft);
        host->resize(900, 700);
        host->show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no case clicks on a
        // window that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        kelvaro::test::useToastHost(host.get());
    }
    // The host is destroyed with the fixture, after TearDown, so it is taken back as toast host
    // while the widget still exists.
    void TearDown() override { kelvaro::test::useToastHost(nullptr); }

    // The signed-in account's friends on the service (tokens bound to nobody share "*").
    void seedFriends(const std::vector<std::string> &ids) {
        // The nested braces build {"data":{"friend":{"lists":{"*":[ids]}}}}. Order matters: the
        // tests expect the list back in the order given here.
        serviceControl(scope, "POST", "/__state", {{"data", {{"friend", {{"lists", {{"*", ids}}}}}}}});
    }

    // Collects texts from the toast overlays below the host in findChildren order. Callers take
    // the last entry as the newest, and must have caused a toast first, since last() needs a
    // non-empty list.
    QStringList toasts() const {
        QStringList out;
        for (ToastOverlay *t : host->findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }

    // A null name or mobile leaves that optional field unset, which differs from an empty string.
    // The id must not be null in meaning, as it becomes the serverId the service is asked about.
    static db::User user(const char *id, const char *name, const char *mobile) {
        db::User u;
        u.serverId = QString::fromUtf8(id);
        if (name) u.fullName = QString::fromUtf8(name);
        if (mobile) u.mobile = QString::fromUtf8(mobile);
        return u;
    }

    std::unique_ptr<QWidget> host;
};

TEST(IranianMobile, Pattern) {
    // Accepted is 09 followed by nine more ASCII digits, with no trimming or conversion.
    // 0912111000 has ten digits and 091211100066 has twelve, so both fail, as do the +98 form,
    // Persian digits and a leading space.
    const std::pair<const char *, bool> cases[] = {
        {"09121110006", true},  {"09000000000", true},   {"0912111000", false}, {"+989121110006", false},
        {"9121110006", false},  {"091211100066", false}, {"۰۹۱۲۱۱۱۰۰۰۶", false}, {"0912111000a", false},
        {" 09121110006", false}, {"", false},
    };
    for (const auto &[text, ok] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(isIranianMobile(QString::fromUtf8(text)), ok);
    }
}

TEST(ServiceUserRecords, ReadsAndRefuses) {
    // The last argument makes date.create required. With true, a record holding just an _id is
    // refused below; with false, {"_id":"u2"} is read and its name stays unset.
    const db::User u = sync::serviceUserFromJson(
        Json::parse(R"({"_id":"u1","name_family":"مهسا","mobile":"0912","profile_image":"https://x/p.png",
                        "date":{"create":5}})"),
        true);
    EXPECT_EQ(u.serverId, QStringLiteral("u1"));
    EXPECT_EQ(u.fullName, QStringLiteral("مهسا"));
    EXPECT_EQ(u.mobile, QStringLiteral("0912"));
    EXPECT_EQ(u.image, QStringLiteral("https://x/p.png"));
    EXPECT_FALSE(u.selected);
    // The numeric id stays 0 because the service's identifier goes into serverId.
    EXPECT_EQ(u.id, 0u);
    EXPECT_FALSE(sync::serviceUserFromJson(Json{{"_id", "u2"}}, false).fullName);
    // In order: no _id, a numeric _id, no date, a create given as text, a numeric mobile, and an
    // array in place of an object. An optional field may be absent, but one of the wrong type
    // still refuses the record.
    const char *broken[] = {R"({"name_family":"x","date":{"create":1}})", R"({"_id":3,"date":{"create":1}})",
                            R"({"_id":"u"})", R"({"_id":"u","date":{"create":"1"}})",
                            R"({"_id":"u","date":{"create":1},"mobile":912})", R"(["u"])"};
    for (const char *text : broken) {
        SCOPED_TRACE(text);
        EXPECT_THROW(sync::serviceUserFromJson(Json::parse(text), true), sync::JsonTypeError);
    }
}

TEST_F(FriendTest, FriendCallsGoWithTheirPathsBodiesAndTokens) {
    sync::FriendService service(hub, local);
    seedFriends({"fr-01", "fr-02"});
    std::vector<db::User> friends = runTask(service.fetchFriends());
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0].serverId, QStringLiteral("fr-01"));
    EXPECT_EQ(friends[1].fullName, QStringLiteral("حمید موسوی"));
    EXPECT_EQ(friends[1].mobile, QStringLiteral("09121110002"));
    ASSERT_TRUE(friends[0].image);
    EXPECT_TRUE(friends[0].image->endsWith(QStringLiteral("colleague-avatar/1.svg")));

    EXPECT_TRUE(runTask(service.addFriend(QStringLiteral("fr-06"))));
    EXPECT_TRUE(runTask(service.removeFriend(QStringLiteral("fr-01"))));
    // The add goes to the same path as the fetch, so two requests match here: the GET first, then
    // the POST.
    const Json get = requestsTo("/v1/friend");
    ASSERT_EQ(get.size(), 2u);
    EXPECT_EQ(get[0]["method"], "GET");
    EXPECT_EQ(get[0]["headers"]["authorization"], "Bearer a1");
    EXPECT_EQ(get[1]["method"], "POST");
    // Comparing the dumped body as a whole also fails on an extra key, which a check of friend_id
    // alone would let through.
    EXPECT_EQ(get[1]["body"].dump(), R"({"friend_id":"fr-06"})");
    // Matching on arrivedPath compares the path as it came over the wire, with its percent escapes
    // still in place.
    const Json removed = requestsTo("/v1/friend/fr-01", "arrivedPath");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]["method"], "DELETE");
    // Starting from fr-01 and fr-02, adding fr-06 and removing fr-01 leaves fr-02 and fr-06, so
    // the newcomer is at index 1.
    friends = runTask(service.fetchFriends());
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[1].serverId, QStringLiteral("fr-06"));

    // An identifier stays one segment; an empty one never reaches the list's own path.
    const std::size_t before = serviceRequests(scope).size();
    EXPECT_FALSE(runTask(service.removeFriend(QString())));
    EXPECT_EQ(serviceRequests(scope).size(), before);
    // The slashes, question mark and hash become %2F, %3F and %23, while the dots stay. Unescaped,
    // the text would split into path segments, a query and a fragment and name another resource.
    EXPECT_FALSE(runTask(service.removeFriend(QStringLiteral("a/../b?c#d"))));
    EXPECT_EQ(requestsTo("/v1/friend/a%2F..%2Fb%3Fc%23d", "arrivedPath").size(), 1u);
    EXPECT_EQ(shown.last(), QStringLiteral("کاربر مورد نظر در لیست شما نیست"));
    // fr-02 is still on the list, so the service turns the duplicate down and the call returns
    // false.
    EXPECT_FALSE(runTask(service.addFriend(QStringLiteral("fr-02"))));
}

TEST_F(FriendTest, FriendListPassesOverWhatItCannotRead) {
    sync::FriendService service(hub, local);
    // Of six entries two survive. The number, the string, the record without _id and the one with
    // a numeric _id are dropped singly, without failing the whole list. Neither survivor has a
    // date, so list reading does not require one.
    serviceOverride(scope, "/v1/friend", 200,
                    Json::parse(R"({"data":[{"_id":"a","name_family":"الف"},7,"x",{"name_family":"بی شناسه"},
                                            {"_id":5},{"_id":"b","mobile":"09121110009"}]})"));
    const std::vector<db::User> friends = runTask(service.fetchFriends());
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0].serverId, QStringLiteral("a"));
    EXPECT_EQ(friends[1].serverId, QStringLiteral("b"));
    // The HTTP status is 200 but the body carries statusCode 500. The body's code decides: the
    // list comes back empty and the body's message is shown.
    serviceOverride(scope, "/v1/friend", 200, {{"statusCode", 500}, {"message", "خطای سرور"}});
    EXPECT_TRUE(runTask(service.fetchFriends()).empty());
    EXPECT_EQ(shown.last(), QStringLiteral("خطای سرور"));
}

TEST_F(FriendTest, LookUpsByMobile) {
    sync::FriendService friends(hub, local);
    sync::AgencyService agency(hub, local);
    // The two look-ups carry the number differently: the friend search puts it in the query, the
    // agency one in the path. That is why the checks below look at different parts of the request.
    std::optional<db::User> found = runTask(friends.findUserByMobile(QStringLiteral("09121110006")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->serverId, QStringLiteral("fr-06"));
    EXPECT_EQ(found->fullName, QStringLiteral("بهرام طاهری"));
    Json asked = requestsTo("/v1/friend/search");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["method"], "GET");
    EXPECT_EQ(asked[0]["query"].dump(), R"({"mobile":"09121110006"})");

    found = runTask(agency.findAgentByMobile(QStringLiteral("09121110003")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->serverId, QStringLiteral("fr-03"));
    EXPECT_FALSE(found->image);
    asked = requestsTo("/v1/agency/find/09121110003", "arrivedPath");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["method"], "GET");
    EXPECT_EQ(asked[0]["headers"]["authorization"], "Bearer a1");

    // An unknown number gives an empty optional and shows the service's own message, not the
    // generic server-error text used for unreadable records.
    EXPECT_FALSE(runTask(friends.findUserByMobile(QStringLiteral("09129999999"))));
    EXPECT_EQ(shown.last(), QStringLiteral("کاربری با این شماره همراه یافت نشد"));

    // Records that cannot be read end the look-up with the client's server-error text.
    const Json unreadable[] = {
        Json::parse(R"({"data":{"name_family":"x","date":{"create":1}}})"),
        Json::parse(R"({"data":{"_id":"u"}})"),
        Json::parse(R"({"data":{"_id":"u","date":{"create":1.5}}})"),
        Json::parse(R"({"data":null})"),
    };
    for (const Json &answer : unreadable) {
        SCOPED_TRACE(answer.dump());
        // Clearing first lets the comparison with a one-element list prove that exactly one
        // message was shown for this answer.
        shown.clear();
        serviceOverride(scope, "/v1/friend/search", 200, answer);
        EXPECT_FALSE(runTask(friends.findUserByMobile(QStringLiteral("09121110006"))));
        EXPECT_EQ(shown, QStringList{api_texts::kServerError});
        shown.clear();
        serviceOverride(scope, "/v1/agency/find/09121110006", 200, answer);
        EXPECT_FALSE(runTask(agency.findAgentByMobile(QStringLiteral("09121110006"))));
        EXPECT_EQ(shown, QStringList{api_texts::kServerError});
    }
}

// The dialog in both modes: refusals in order, the busy button, the found row, add and cancel.
TEST_F(FriendTest, UserSearchDialogInBothModes) {
    std::vector<db::User> added;
    // Members and account are filled in agency mode only, and the already-listed and own-number
    // refusals depend on them. In friend mode both stay empty, which leaves the pattern check.
    const auto open = [&](bool friendMode) {
        UserSearchDialog record;
        record.friendMode = friendMode;
        record.addLabel = friendMode ? QStringLiteral("افزودن") : QStringLiteral("اضافه به بنگاه");
        // The closure is kept by the dialog after this lambda has returned, so friendMode is
        // captured by value. A reference to the parameter would dangle by the time the button is
        // clicked.
        record.lookUp = [this, friendMode](QString mobile) { return lookUpIn(&hub, &local, friendMode, mobile); };
        record.onAdd = [&](const db::User &u) { added.push_back(u); };
        if (!friendMode) {
            record.members = {user("m1", "عضو", "09121110001")};
            record.account = sync::currentAccount(local);
        }
        SearchDialog *dialog = showUserSearchDialog(std::move(record), host.get());
        EXPECT_TRUE(dialog);
        return dialog;
    };
    // QLineEdit::setText emits textChanged but not textEdited, so the view's reactions to a new
    // number must not hang on textEdited.
    const auto type = [](UserSearchView *view, const char *text) {
        view->phoneField()->lineEdit()->setText(QString::fromUtf8(text));
    };

    // Agency mode: each refusal sends nothing, leaves the dialog open, and is the first that applies.
    SearchDialog *dialog = open(false);
    UserSearchView *view = userSearchViewOf(dialog);
    ASSERT_TRUE(view);
    EXPECT_EQ(dialog->options().title, kUserSearchTitle);
    EXPECT_FALSE(dialog->searchInput());
    EXPECT_EQ(view->searchButton()->text(), kUserSearchButton);
    EXPECT_FALSE(view->record().attempted);
    // The order of checks shows in the first case: its Persian digits spell the number of member
    // m1, yet the pattern text appears, not the already-listed one. The second is a digit short,
    // the third is m1's number in ASCII digits, and the fourth is the account's own.
    const std::pair<const char *, QString> refusals[] = {
        {"۰۹۱۲۱۱۱۰۰۰۱", kInvalidMobileText},
        {"0912111000", kInvalidMobileText},
        {"09121110001", kMobileAlreadyListed},
        {"09121234567", kOwnMobileText},
    };
    // Counted before the loop and compared after it, so a request sent by any of the four refusals
    // would show.
    const std::size_t before = serviceRequests(scope).size();
    for (const auto &[number, text] : refusals) {
        SCOPED_TRACE(number);
        type(view, number);
        QTest::mouseClick(view->searchButton(), Qt::LeftButton);
        EXPECT_EQ(toasts().last(), text);
        EXPECT_TRUE(view->record().attempted);
        EXPECT_FALSE(view->record().busy);
        EXPECT_TRUE(view->searchButton()->isButtonEnabled());
        EXPECT_FALSE(dialog->isClosing());
    }
    EXPECT_EQ(serviceRequests(scope).size(), before);
    // The panel grows with its content: nothing is squeezed below its size.
    QTest::qWait(300);
    EXPECT_GE(view->phoneField()->height(), view->phoneField()->sizeHint().height());
    EXPECT_GE(view->height(), view->sizeHint().height());

    // A slow answer: the button waits, disabled, and cannot start a second look-up.
    serviceControl(scope, "POST", "/__control",
                   {{"path", "/v1/agency/find/09121110004"}, {"delayMs", 400}, {"times", 1}});
    type(view, "09121110004");
    QTest::mouseClick(view->searchButton(), Qt::LeftButton);
    EXPECT_TRUE(view->record().busy);
    EXPECT_EQ(view->searchButton()->text(), QStringLiteral("لطفا منتظر بمانید ..."));
    EXPECT_FALSE(view->searchButton()->isButtonEnabled());
    // This second click falls on the disabled button. The request count of one below proves that
    // it started nothing.
    QTest::mouseClick(view->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return view->record().found.has_value(); }));
    EXPECT_EQ(requestsTo("/v1/agency/find/09121110004").size(), 1u);
    EXPECT_FALSE(view->record().busy);
    EXPECT_EQ(view->searchButton()->text(), kUserSearchButton);
    // After a hit the search button stays disabled although busy is over: the same number need not
    // be asked again, and an edit enables it.
    EXPECT_FALSE(view->searchButton()->isButtonEnabled());
    ASSERT_TRUE(view->foundRow());
    ASSERT_TRUE(view->addButton());
    EXPECT_EQ(view->addButton()->text(), QStringLiteral("اضافه به بنگاه"));
    EXPECT_EQ(view->cancelButton()->text(), kUserSearchCancel);

    // Editing the number forgets the user and enables the button again.
    type(view, "0912111000");
    EXPECT_FALSE(view->record().found);
    EXPECT_FALSE(view->foundRow());
    EXPECT_TRUE(view->searchButton()->isButtonEnabled());

    // An unreadable answer clears busy and shows the server-error text.
    serviceOverride(scope, "/v1/agency/find/09121110005", 200, {{"data", {{"_id", "x"}}}});
    type(view, "09121110005");
    QTest::mouseClick(view->searchButton(), Qt::LeftButton);
    // Waiting for busy to clear is enough because the click sets it before returning, as the slow
    // look-up above showed. Waiting for a found user would time out here.
    ASSERT_TRUE(waitUntil([&] { return !view->record().busy; }));
    EXPECT_FALSE(view->record().found);
    EXPECT_TRUE(view->searchButton()->isButtonEnabled());
    EXPECT_EQ(shown.last(), api_texts::kServerError);

    // Cancel closes without handing anything over.
    type(view, "09121110005");
    QTest::mouseClick(view->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return view->record().found.has_value(); }));
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_TRUE(added.empty());

    // Friend mode: no members and no account, so only the pattern refuses; add hands the user over.
    dialog = open(true);
    view = userSearchViewOf(dialog);
    ASSERT_TRUE(view);
    // The wait below is on busy, not on a found user, so it holds whether or not the service knows
    // this number. The recorded request is what shows that the number was not refused.
    type(view, "09121234567");  // the account's own number is not refused here
    QTest::mouseClick(view->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !view->record().busy; }));
    EXPECT_EQ(requestsTo("/v1/friend/search").size(), 1u);
    type(view, "09121110006");
    QTest::mouseClick(view->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return view->record().found.has_value(); }));
    EXPECT_EQ(view->addButton()->text(), QStringLiteral("افزودن"));
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isClosing());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].serverId, QStringLiteral("fr-06"));

    // Enter in the number field looks the number up as the button does.
    dialog = open(true);
    view = userSearchViewOf(dialog);
    ASSERT_TRUE(view);
    type(view, "09121110006");
    view->phoneField()->lineEdit()->setFocus();
    // The key event goes straight to the line edit, so this covers its Return handling without the
    // search button being touched.
    QTest::keyClick(view->phoneField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return view->record().found.has_value(); }));
    EXPECT_EQ(view->record().found->serverId, QStringLiteral("fr-06"));
}

TEST(ColleagueFilter, NameOrMobileContainsTheText) {
    auto make = [](const char *id, std::optional<const char *> name, std::optional<const char *> mobile) {
        auto u = std::make_shared<db::User>();
        u->serverId = QString::fromUtf8(id);
        if (name) u->fullName = QString::fromUtf8(*name);
        if (mobile) u->mobile = QString::fromUtf8(*mobile);
        return u;
    };
    // The four records cover both fields set, mobile alone, name alone and neither, so each unset
    // optional is met by the filter.
    const std::vector<ColleagueRef> list = {make("a", "مهسا کریمی", "09121110001"), make("b", std::nullopt, "0935"),
                                            make("c", "Ali", std::nullopt), make("d", std::nullopt, std::nullopt)};
    // "09" finds a and b by mobile, and "ali" misses "Ali" because case counts. Empty text is no
    // bypass: d has neither name nor mobile, so nothing in it can contain even the empty text and
    // it is left out.
    const std::pair<const char *, std::vector<const char *>> cases[] = {
        {"کریمی", {"a"}}, {"09", {"a", "b"}}, {"Ali", {"c"}}, {"ali", {}}, {"", {"a", "b", "c"}},
    };
    for (const auto &[text, ids] : cases) {
        SCOPED_TRACE(text);
        QStringList gotIds;
        for (const ColleagueRef &c : filterColleagues(list, QString::fromUtf8(text))) gotIds << *c->serverId;
        QStringList want;
        for (const char *id : ids) want << QString::fromUtf8(id);
        EXPECT_EQ(gotIds, want);
    }
}

// The holder over the stand-in: marks survive filtering, adding and a failed removal; "ارسال"
// hands every marked colleague (hidden ones too) in list order and closes.
TEST_F(FriendTest, ControllerKeepsMarksAndSendsThemInListOrder) {
    seedFriends({"fr-01", "fr-02", "fr-03"});
    std::vector<QVariant> delivered;
    SendToColleaguesHolder holder(hub, local, QStringLiteral(R"({"file_id":7})"), [&](const QVariant &v) {
        delivered.push_back(v);
        return true;
    });
    // The list is fetched asynchronously, so right after construction the status is still open. It
    // turns normal once the answer has been handled, and the lists may be read from then on.
    EXPECT_EQ(holder.state().status, FriendStatus::open);
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == FriendStatus::normal; }));
    ASSERT_EQ(holder.state().colleagues.size(), 3u);
    EXPECT_EQ(holder.state().shown.size(), 3u);
    ASSERT_TRUE(holder.state().searchController);
    EXPECT_FALSE(holder.state().colleagues[0]->selected);

    holder.add(SelectAllColleagues{true});
    EXPECT_TRUE(holder.state().selectAll);
    holder.add(FilterColleagues{QStringLiteral("نیلوفر")});
    ASSERT_EQ(holder.state().shown.size(), 1u);
    // The shown list holds shared pointers to the same records as the full list, so a mark changed
    // through one is seen through the other.
    holder.state().shown[0]->selected = false;  // fr-03 unmarked through the shown list
    holder.add(SelectAllColleagues{false});
    holder.state().colleagues[1]->selected = true;  // only fr-02, which the search hides
    holder.state().colleagues[2]->selected = true;

    // Adding shows the whole list again and keeps the marks; the new colleague starts unmarked.
    db::User found = user("fr-06", "بهرام طاهری", "09121110006");
    // The record is marked on purpose: the holder must clear the mark when adding, or a colleague
    // nobody picked would be sent.
    found.selected = true;
    holder.add(AddColleague{found});
    ASSERT_TRUE(waitUntil([&] { return holder.state().colleagues.size() == 4u; }));
    EXPECT_EQ(holder.state().shown.size(), 4u);
    EXPECT_FALSE(holder.state().colleagues[3]->selected);
    EXPECT_TRUE(holder.state().colleagues[1]->selected);

    // A failed add or removal changes nothing (the service refuses a friend already listed).
    const auto *listBefore = holder.state().colleagues.data();
    // Three ways to fail: an id already listed, an id not on the list, and a record without an id.
    // The last must send nothing, which the check for an empty /v1/friend/ path confirms.
    holder.add(AddColleague{user("fr-01", "مهسا کریمی", "09121110001")});
    holder.add(RemoveColleague{user("fr-08", nullptr, nullptr)});
    holder.add(RemoveColleague{db::User{}});
    // Three requests reach the list path: the first fetch, the add of fr-06 and the refused add of
    // fr-01. They are recorded before their answers are handled, hence the extra 100 ms before the
    // state is compared.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/friend").size() >= 3 && requestsTo("/v1/friend/fr-08").size() == 1; }));
    QTest::qWait(100);
    EXPECT_EQ(holder.state().colleagues.size(), 4u);
    EXPECT_EQ(holder.state().colleagues.data(), listBefore);
    EXPECT_TRUE(requestsTo("/v1/friend/", "arrivedPath").empty());

    holder.add(RemoveColleague{*holder.state().colleagues[0]});
    ASSERT_TRUE(waitUntil([&] { return holder.state().colleagues.size() == 3u; }));
    // With fr-01 gone the others move up one place, and fr-02 brings its mark along because the
    // mark belongs to the record, not to the position.
    EXPECT_EQ(holder.state().colleagues[0]->serverId, QStringLiteral("fr-02"));
    EXPECT_TRUE(holder.state().colleagues[0]->selected);

    holder.add(FilterColleagues{QStringLiteral("بهرام")});
    holder.state().shown[0]->selected = true;
    // A text that matches nobody empties the shown list, so whatever is sent next must come from
    // the full list.
    holder.add(FilterColleagues{QStringLiteral("هیچ")});
    EXPECT_TRUE(holder.state().shown.empty());
    holder.add(SendToSelectedColleagues{});
    ASSERT_EQ(delivered.size(), 1u);
    // fr-02 and fr-03 were marked before the add, fr-06 through the filtered list. The result
    // follows list order, and the ids go out as a string list.
    EXPECT_EQ(delivered[0].toStringList(), (QStringList{"fr-02", "fr-03", "fr-06"}));
    EXPECT_EQ(holder.state().status, FriendStatus::close);
}

// The search dialog asks the page's holder; a look-up under way ends well when the page and its
// holder go first.
TEST_F(FriendTest, TheHoldersLookUpsOutliveTheirHolders) {
    auto friends = std::make_unique<SendToColleaguesHolder>(hub, local, QString(), [](const QVariant &) { return true; });
    EventEmitter emitter;
    auto agency = std::make_unique<my_agency::MyAgencyHolder>(hub, local, emitter);
    // QCoro tasks start at once and run to their first suspension, so both look-ups are already
    // under way when the holders are destroyed. Their coroutines must therefore not touch the
    // holder after resuming.
    auto friendLookUp = friends->findUserByMobile(QStringLiteral("09121110006"));
    auto agentLookUp = agency->findAgentByMobile(QStringLiteral("09121110003"));
    friends.reset();
    agency.reset();
    const std::optional<db::User> friendFound = runTask(std::move(friendLookUp));
    ASSERT_TRUE(friendFound);
    EXPECT_EQ(friendFound->serverId, QStringLiteral("fr-06"));
    const std::optional<db::User> agentFound = runTask(std::move(agentLookUp));
    ASSERT_TRUE(agentFound);
    EXPECT_EQ(agentFound->serverId, QStringLiteral("fr-03"));
    // One request for each look-up shows that losing the holder neither cancelled nor repeated it.
    EXPECT_EQ(requestsTo("/v1/friend/search").size(), 1u);
    EXPECT_EQ(requestsTo("/v1/agency/find/09121110003", "arrivedPath").size(), 1u);
}

TEST_F(FriendTest, ControllerWithAnUnreachableListAndNothingMarked) {
    serviceOverride(scope, "/v1/friend", 200, {{"statusCode", 500}, {"message", "خطای سرور"}});
    std::vector<QVariant> delivered;
    SendToColleaguesHolder holder(hub, local, QString(), [&](const QVariant &v) {
        delivered.push_back(v);
        return false;
    });
    // A failed fetch also ends in normal, with an empty list, so the page does not stay in its
    // opening state.
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == FriendStatus::normal; }));
    EXPECT_TRUE(holder.state().colleagues.empty());
    // With nothing marked an empty list is still delivered, not skipped. The callback returns
    // false here, and the holder closes all the same.
    holder.add(SendToSelectedColleagues{});
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].toStringList(), QStringList{});
    EXPECT_EQ(holder.state().status, FriendStatus::close);
}

// The page offscreen: rows follow the shown list, the marks survive filtering and adding, and
// the removal goes through the row's question.
TEST_F(FriendTest, PageRowsMarksAndRemoval) {
    seedFriends({"fr-01", "fr-02", "fr-03"});
    auto *page = new SendToColleaguesPage(hub, local, QStringLiteral("{}"), host.get());
    page->resize(900, 700);
    page->show();
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 3; }));
    // The card is 700 wide, centred.
    QTest::qWait(50);
    EXPECT_EQ(page->card()->width(), 700);

    QTest::mouseClick(page->rows()[1], Qt::LeftButton);
    EXPECT_TRUE(page->holder().state().colleagues[1]->selected);
    // These ten digits begin all three seeded numbers, so no row drops out. The filter runs within
    // setText, which is why the count is read without waiting.
    page->searchBox()->lineEdit()->setText(QStringLiteral("0912111000"));
    EXPECT_EQ(page->rows().size(), 3);
    page->searchBox()->lineEdit()->setText(QStringLiteral("حمید"));
    ASSERT_EQ(page->rows().size(), 1);
    // The mark was made on row 1 and now shows on row 0: a row takes it from its colleague's
    // record, not from its place on the page.
    EXPECT_TRUE(page->rows()[0]->selected());
    page->searchBox()->lineEdit()->setText(QString());
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 3; }));
    EXPECT_FALSE(page->rows()[0]->selected());
    EXPECT_TRUE(page->rows()[1]->selected());

    QTest::mouseClick(page->selectAllRow(), Qt::LeftButton);
    EXPECT_TRUE(page->holder().state().selectAll);
    for (ColleagueRow *row : page->rows()) EXPECT_TRUE(row->selected());

    page->rows()[0]->confirmDelete();
    SheetRoute *sheet = page->rows()[0]->lastSheet();
    ASSERT_TRUE(sheet);
    // Button 0 of the question confirms. The row goes after the service has answered, so the state
    // is awaited first and the rows after it.
    QTest::mouseClick(appSheetButtons(sheet)[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->holder().state().colleagues.size() == 2u; }));
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 2; }));
    for (ColleagueRow *row : page->rows()) EXPECT_TRUE(row->selected());
    // The host is the page's parent and would delete it as well, for instance when an assertion
    // returns early. Deleting here ends the page inside the test.
    delete page;
}

}  // namespace
