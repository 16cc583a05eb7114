// The cabinet editor's holder over a real store and the stand-in service: what it reads when
// it starts, the bodies it sends, and what a refused or bad save leaves.

#include "data/sync/record_helpers.h"
#include "editor_fixture.h"

namespace kelvaro::test {
namespace {

// Drives the cabinet editor's holder by events alone, without widgets, and checks each save from
// three sides: the request the service logged, the local store, and what the fixture's callbacks
// recorded. Members and cabinets are seeded before editor(), because it adds the start event at
// once and the tests read the resulting state straight after. The name is then written into the
// state's text controller, while colour, style and ticks go in as events, and submit() runs the
// event loop until submitting is false again. The recorded lists grow through a whole test, so
// their counts cover every holder made in it.
class EditorHolder : public EditorTest {
protected:
    // An empty name leaves fullName as member() made it. The record is read back after the put, so
    // the returned copy carries the stored id that CabinetUserToggled needs.
    User storedMember(const QString &serverId, const QString &name) {
        User m = member(serverId);
        if (!name.isEmpty()) m.fullName = name;
        box<User>().put(m);
        return *box<User>().get(m.id);
    }
    // rfind(…, 0) == 0 is a prefix test, so "/v1/shelf" for a new cabinet and "/v1/shelf/s1" for a
    // change both count, while "/v1/kelvaro/shelf/s1/kelvaro" does not.
    Json shelfRequests(const char *method) {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope))
            if (r["method"] == method && std::string(r["path"]).rfind("/v1/shelf", 0) == 0) out.push_back(r);
        return out;
    }
    // Puts one cabinet on both sides, in the store and at the service, with the same type 9,
    // colour 6, name and binder K1. Change the two together, or the tests start from sides that
    // disagree.
    Shelves storedCabinet() {
        Shelves s = shelf(QStringLiteral("s1"));
        s.title = QStringLiteral("اصلی");
        s.type = 9;
        s.bannerColor = 6;
        box<Shelves>().put(s);
        place(s, binder("K1"), 0);
        serviceShelves({{"s1",
                         {{"_id", "s1"},
                          {"type", 9},
                          {"color", 6},
                          {"name", "اصلی"},
                          {"access", Json::array()},
                          {"kelvaro", Json::array({"K1"})}}}});
        return s;
    }
};

// Colour and style both start at 3, so the test picks two different numbers, 5 and 12; a swap of
// the two fields would show in the body.
TEST_F(EditorHolder, NewCabinetStartsAtColourAndStyleThreeAndPostsItsChoices) {
    auto h = editor(QStringLiteral("{}"));
    const CabinetEditorState &s = h->state();
    ASSERT_EQ(s.status, CabinetEditorStatus::normal);
    EXPECT_EQ(s.boardColor, 3);
    EXPECT_EQ(s.style, 3);
    EXPECT_FALSE(s.shelfId);
    EXPECT_FALSE(s.showUserStep);  // no members: the single page
    EXPECT_FALSE(s.firstCabinet);
    ASSERT_TRUE(s.nameController);
    // QString's == treats a null and an empty string as equal, so this holds for either.
    EXPECT_EQ(s.nameController->text, QString());

    s.nameController->text = QStringLiteral("کمد تازه");
    h->add(CabinetBoardColorChosen{5});
    h->add(CabinetStyleChosen{12});
    // An ASSERT inside submit() ends only that helper. After a time-out the test is marked failed
    // but still runs on into the checks below.
    submit(*h);

    const Json posts = shelfRequests("POST");
    ASSERT_EQ(posts.size(), 1u);
    // The whole dump is compared, so key order counts too. access is present and empty, since no
    // member exists to be ticked.
    EXPECT_EQ(posts[0]["body"].dump(), R"({"type":12,"color":5,"name":"کمد تازه","access":[]})");
    EXPECT_EQ(h->state().status, CabinetEditorStatus::close);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].shelf.title.value_or(QString()), QStringLiteral("کمد تازه"));
    EXPECT_EQ(delivered[0].shelf.type.value_or(-1), 12);
    // The independent account's tiles end with the phone book and the add tile.
    ASSERT_EQ(delivered[0].binders.size(), 2u);
    EXPECT_EQ(delivered[0].binders[0].kelvaro.color, contactsTile);
    EXPECT_EQ(delivered[0].binders[1].kelvaro.color, addBinderTile);
    ASSERT_TRUE(findShelvesByServerId(local.entityBox<ShelvesRepository>(), *delivered[0].shelf.serverId));
    // The views were told to refresh once the store held the new cabinet.
    EXPECT_EQ(refreshes, std::vector<int>{1});
}

TEST_F(EditorHolder, AgencyMembersMakeTheWizardAndTheTickedOnesGetAccess) {
    const User a = storedMember("m-a", QStringLiteral("علی رضایی"));
    const User b = storedMember("m-b", QStringLiteral("زهرا علیزاده"));
    storedMember("m-c", QString());  // no name: never found by a search
    const User d = storedMember("m-d", QStringLiteral("حسن کریمی"));
    auto h = editor(QStringLiteral(R"({"first_shelves":true})"));
    const CabinetEditorState &s = h->state();
    ASSERT_TRUE(s.showUserStep);
    EXPECT_TRUE(s.firstCabinet);
    ASSERT_EQ(s.allUsers.size(), 4u);
    // shownUsers holds positions in allUsers, not ids. At the start all four stand in it, the
    // nameless one at 2 included.
    EXPECT_EQ(s.shownUsers, (std::vector<int>{0, 1, 2, 3}));

    h->add(CabinetUserSearchChanged{QStringLiteral("علی")});
    // The text may stand anywhere in the name: position 0 begins with it, position 1 has it inside
    // the second word.
    EXPECT_EQ(h->state().shownUsers, (std::vector<int>{0, 1}));
    h->add(CabinetUserSearchChanged{QString()});
    // Clearing the search is not the same as never searching: the start showed four members, an
    // empty text shows three.
    EXPECT_EQ(h->state().shownUsers, (std::vector<int>{0, 1, 3}));  // the nameless member is left out
    h->add(CabinetUserSearchChanged{QStringLiteral("حسن")});
    // "انتخاب همه" ticks the members the search hides too.
    h->add(CabinetAllUsersToggled{true});
    EXPECT_TRUE(h->state().allSelected);
    for (const User &u : h->state().allUsers) EXPECT_TRUE(u.selected);
    // Of the four ticked members only m-b is unticked again, so three must reach the service.
    h->add(CabinetUserToggled{b.id, false});
    h->add(CabinetUserToggled{987654, true});  // nobody: a state all the same
    h->state().nameController->text = QStringLiteral("مشترک");
    submit(*h);

    const Json posts = shelfRequests("POST");
    ASSERT_EQ(posts.size(), 1u);
    // The search for position 3 is still on when the save goes out, yet m-a and m-c are sent:
    // access is taken from allUsers, not from shownUsers.
    EXPECT_EQ(posts[0]["body"]["access"].dump(), R"(["m-a","m-c","m-d"])");
    EXPECT_EQ(h->state().status, CabinetEditorStatus::close);
    (void)a;
    (void)d;
}

// The opposite of a new cabinet in three ways: PUT to the cabinet's own path, no access key at
// all, and no call of refreshInterface.
TEST_F(EditorHolder, AnExistingCabinetIsPutWithoutAccessAndDoesNotRefresh) {
    storedMember("m-a", QStringLiteral("علی رضایی"));
    const Shelves s = storedCabinet();
    auto h = editor(QStringLiteral(R"({"first_shelves":false,"shelves_id":%1})").arg(s.id));
    ASSERT_EQ(h->state().status, CabinetEditorStatus::normal);
    EXPECT_EQ(h->state().nameController->text, QStringLiteral("اصلی"));
    EXPECT_EQ(h->state().style, 9);
    EXPECT_EQ(h->state().boardColor, 6);
    EXPECT_EQ(h->state().shelfId, std::optional<Id>(s.id));
    EXPECT_FALSE(h->state().showUserStep);  // members or not: the single page

    h->state().nameController->text = QStringLiteral("اصلی دوم");
    // 0 is a real style, so it must be sent as type 0 and not be dropped as if nothing were
    // chosen.
    h->add(CabinetStyleChosen{0});
    submit(*h);
    const Json puts = shelfRequests("PUT");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0]["path"], "/v1/shelf/s1");
    // The colour was not touched, but the stored 6 goes along: a change sends all three fields,
    // not only the edited ones.
    EXPECT_EQ(puts[0]["body"].dump(), R"({"type":0,"color":6,"name":"اصلی دوم"})");
    EXPECT_EQ(h->state().status, CabinetEditorStatus::close);
    const auto stored = readRecordById<Shelves>(local.entityBox<ShelvesRepository>(), s.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title.value_or(QString()), QStringLiteral("اصلی دوم"));
    // The cabinet keeps its binder, and the slot shows it before the pseudo-binders.
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_FALSE(delivered[0].binders.empty());
    EXPECT_EQ(delivered[0].binders[0].kelvaro.serverId.value_or(QString()), QStringLiteral("K1"));
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(EditorHolder, BadInputSendsNothingOrOpensANewCabinet) {
    {
        // An empty name is refused; a name of spaces is a name.
        auto h = editor(QStringLiteral("{}"));
        submit(*h);
        // The "!" is put there by the fixture's showMessage when its error flag is set, so this
        // also checks that the message came as an error.
        EXPECT_EQ(toasts, QStringList{QStringLiteral("!") + kCabinetNameMissing});
        EXPECT_TRUE(shelfRequests("POST").empty());
        EXPECT_EQ(h->state().status, CabinetEditorStatus::normal);
        h->state().nameController->text = QStringLiteral("   ");
        // The same holder takes a second submit, so the refused one left it neither busy nor
        // closed.
        submit(*h);
        EXPECT_EQ(shelfRequests("POST").size(), 1u);
    }
    {
        // A cabinet id the store does not hold: a new cabinet.
        auto h = editor(QStringLiteral(R"({"shelves_id":4242})"));
        EXPECT_EQ(h->state().status, CabinetEditorStatus::normal);
        EXPECT_FALSE(h->state().shelfId);
        EXPECT_EQ(h->state().style, 3);
        EXPECT_EQ(h->state().nameController->text, QString());
    }
    // Two texts are valid JSON but no object, one does not parse, and one has an id that is no
    // number. An unknown but numeric id such as 4242 is a different case and opens a new cabinet.
    for (const char *query : {"null", "[]", "not json", R"({"shelves_id":"x"})"}) {
        // Not a cabinet query: the editor stays closed to input.
        auto h = editor(QString::fromUtf8(query));
        EXPECT_EQ(h->state().status, CabinetEditorStatus::open) << query;
        // The controller is null here, so code that handles the open status must not read text
        // through it.
        EXPECT_FALSE(h->state().nameController) << query;
    }
}

TEST_F(EditorHolder, ARefusedSaveKeepsEveryInputAndANewCabinetStillRefreshes) {
    storedMember("m-a", QStringLiteral("علی رضایی"));
    signInAsPlainMember();
    auto h = editor(QStringLiteral("{}"));
    h->state().nameController->text = QStringLiteral("کمد من");
    h->add(CabinetBoardColorChosen{7});
    h->add(CabinetStyleChosen{10});
    h->add(CabinetUserToggled{h->state().allUsers[0].id, true});
    // Keeps the reference from before the save, to prove afterwards that the same controller is
    // still in the state and was not replaced by one with equal text.
    const TextControllerRef name = h->state().nameController;
    submit(*h);

    EXPECT_EQ(shown, QStringList{QStringLiteral("شما اجازه ساخت یا ویرایش کمد را ندارید")});
    const CabinetEditorState &s = h->state();
    EXPECT_EQ(s.status, CabinetEditorStatus::normal);
    EXPECT_FALSE(s.submitting);
    EXPECT_EQ(s.nameController, name);
    EXPECT_EQ(s.nameController->text, QStringLiteral("کمد من"));
    EXPECT_EQ(s.boardColor, 7);
    EXPECT_EQ(s.style, 10);
    EXPECT_TRUE(s.allUsers[0].selected);
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(box<Shelves>().getAll().empty());
    // The refusal still tells the views to refresh, as a new cabinet's save always does.
    EXPECT_EQ(refreshes, std::vector<int>{0});
}

TEST_F(EditorHolder, AChangeIsRefusedForAPlainMemberAndTheCabinetStaysAsItWas) {
    const Shelves s = storedCabinet();
    signInAsPlainMember();
    auto h = editor(QStringLiteral(R"({"shelves_id":%1})").arg(s.id));
    h->state().nameController->text = QStringLiteral("دیگر");
    submit(*h);
    EXPECT_EQ(h->state().status, CabinetEditorStatus::normal);
    // The typed name stays in the form while the store keeps the old one, so the user can try
    // again without typing.
    EXPECT_EQ(h->state().nameController->text, QStringLiteral("دیگر"));
    const auto stored = readRecordById<Shelves>(local.entityBox<ShelvesRepository>(), s.id);
    EXPECT_EQ(stored->title.value_or(QString()), QStringLiteral("اصلی"));
    // A refused change stays silent, unlike a refused new cabinet, which refreshes once.
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(EditorHolder, ASecondSubmitWhileOneRunsSendsNothing) {
    auto h = editor(QStringLiteral("{}"));
    h->state().nameController->text = QStringLiteral("یکی");
    // Added directly, because submit() would wait for the first save to end and the second request
    // would no longer overlap it.
    h->add(CabinetSubmitRequested{});
    // submitting is already true when add returns, before the event loop runs; that is what the
    // second request meets.
    EXPECT_TRUE(h->state().submitting);
    h->add(CabinetSubmitRequested{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == CabinetEditorStatus::close; }, 10000));
    h->add(CabinetSubmitRequested{});  // closed: nothing either
    // Gives a request sent by mistake time to reach the service before the count is taken.
    QTest::qWait(50);
    EXPECT_EQ(shelfRequests("POST").size(), 1u);
    EXPECT_EQ(delivered.size(), 1u);
}

}  // namespace
}  // namespace kelvaro::test
