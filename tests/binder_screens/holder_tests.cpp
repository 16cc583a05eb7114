// The cabinet's binders holder over a real store and the stand-in service: what it reads, when
// it reads again, what each event changes in the list and the store, and what a failure leaves.

#include "data/db/agency_rights.h"
#include "screen_fixture.h"

namespace kelvaro::test {
namespace {

class HolderTest : public ScreenTest {};

TEST_F(HolderTest, StartReadsTheCabinetThenThePseudoBindersOfTheRank) {
    const Shelves s = cabinetWithThree();
    Settings settings;
    // Stored before the holder starts, as the start reads it: xLarge must come out as tile size 2
    // below.
    settings.binderListType = BinderListType::xLarge;
    local.entityBox<SettingsRepository>().box<Settings>().put(settings);

    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    const BindersState &st = h->state();
    EXPECT_EQ(st.status, BindersStatus::normal);
    EXPECT_EQ(ids(st), (QStringList{"A", "B", "C"}));
    // A manager with the phone book: the phone-book tile, then the add tile.
    EXPECT_EQ(colours(st), (std::vector<std::int64_t>{1, 2, 3, contactsTile, addBinderTile}));
    EXPECT_EQ(st.title, QStringLiteral("کمد اصلی"));
    EXPECT_EQ(st.shelfType, 4);
    EXPECT_EQ(st.shelfServerId, QStringLiteral("s1"));
    EXPECT_EQ(st.bannerColor, cabinetBannerColour(3));
    EXPECT_EQ(st.tileSize, 2);
    EXPECT_EQ(pseudoBinderCount(st), 2);
}

TEST_F(HolderTest, AMemberWithoutRightsHasNoPseudoBindersAndSeesOnlyItsBinders) {
    const Shelves s = cabinetWithThree();
    User agent = storeAccount(member("m1"));
    // Access is given on two levels, the cabinet and the binder. The member is named on the
    // cabinet and on B but not on A or C, so the one colour left is 2, which is B's.
    Shelves stored = *box<Shelves>().get(s.id);
    stored.access = QStringList{"m1"};
    box<Shelves>().put(stored);
    Kelvaro b = *findKelvaroByServerId(binders(), "B");
    b.access = QStringList{"m1"};
    box<Kelvaro>().put(b);

    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    EXPECT_EQ(colours(h->state()), (std::vector<std::int64_t>{2}));
    EXPECT_FALSE(isManagerLevelState(h->state()));
    // The phone-book right alone brings the phone-book tile, and only that.
    agent.access = db::rightValue(db::AgencyAccessRight::phoneBook);
    storeAccount(agent);
    ASSERT_TRUE(send(*h, BindersReloadRequested{}));
    EXPECT_EQ(colours(h->state()), (std::vector<std::int64_t>{2, contactsTile}));
}

TEST_F(HolderTest, PhoneBookRightIsTheUsersOwnNotTheSignedInManagers) {
    // The manager stays signed in; the member is asked about.
    EXPECT_FALSE(canUsePhoneBook(binders(), member("m2")));
    EXPECT_TRUE(canUsePhoneBook(binders(), me));
}

TEST_F(HolderTest, AMissingCabinetLoadsEmpty) {
    // No cabinet has this id. The load must still end normally: the title is the bare prefix, the
    // ids are empty or 0, and the banner takes the colour for 0. The two pseudo-binders remain,
    // since they depend on the user's rank and not on the cabinet.
    auto h = holder(4242);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    EXPECT_EQ(h->state().title, QStringLiteral("کمد "));
    EXPECT_EQ(h->state().shelfId, 0u);
    EXPECT_EQ(h->state().shelfServerId, QString());
    EXPECT_EQ(h->state().bannerColor, cabinetBannerColour(0));
    EXPECT_EQ(colours(h->state()), (std::vector<std::int64_t>{contactsTile, addBinderTile}));
}

// A binder notification reloads even with an empty payload. A cabinet one does so when it names
// this cabinet's server id. Of the property notifications, a creation and the actions `bin` and
// `status.delete` reload, while `pin` and `seen` do not. The last case has an array where an
// object is expected and must be passed over quietly.
TEST_F(HolderTest, NotificationsReloadByTheirRules) {
    const Shelves s = cabinetWithThree();
    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    struct Case {
        const char *key;
        Json payload;
        bool reloads;
    };
    const std::vector<Case> cases{
        {notify::kKelvaro, Json::object(), true},
        {notify::kShelf, {{"id", "other"}}, false},
        {notify::kShelf, {{"id", "s1"}}, true},
        {notify::kProperty, {{"type", "action"}, {"key", "pin"}}, false},
        {notify::kProperty, {{"type", "action"}, {"key", "bin"}}, true},
        {notify::kProperty, {{"type", "action"}, {"key", "status.delete"}}, true},
        {notify::kProperty, {{"type", "create"}}, true},
        {notify::kProperty, {{"type", "seen"}}, false},
        {notify::kProperty, Json::array({1}), false},
    };
    for (const Case &c : cases) {
        // Taken anew for each case, because the reloads of earlier cases have already raised the
        // counter.
        const int before = emitted;
        emitter.emitEvent(QString::fromLatin1(c.key), c.payload);
        if (c.reloads) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return emitted > before; }, 5000)) << c.key << c.payload.dump();
        } else {
            // Nothing can be waited for when no reload is expected, so the event loop runs for a
            // moment to let a wrong one show itself.
            QTest::qWait(50);
            EXPECT_EQ(emitted, before) << c.key << c.payload.dump();
        }
    }
}

TEST_F(HolderTest, ClosingOneHolderLeavesTheOthersListening) {
    const Shelves s = cabinetWithThree();
    auto grid = holder(s.id);
    auto page = holder(s.id);
    ASSERT_TRUE(send(*grid, BindersStarted{}));
    ASSERT_TRUE(send(*page, BindersStarted{}));
    // Both holders show the same cabinet, yet they need different listener ids: with a shared one,
    // closing the first could take the second off the emitter too.
    EXPECT_NE(grid->listenerId(), page->listenerId());
    EXPECT_TRUE(grid->listenerId().startsWith(QStringLiteral("kelvaro_list")));
    grid.reset();
    // Taken after the first holder is gone, so any rise from here on comes from the one that is
    // left.
    const int before = emitted;
    emitter.emitEvent(QString::fromLatin1(notify::kKelvaro), Json::object());
    EXPECT_TRUE(QTest::qWaitFor([&] { return emitted > before; }, 5000));
}

TEST_F(HolderTest, AnInsertedBinderGoesBeforeThePseudoBindersWithItsCounts) {
    const Shelves s = cabinetWithThree();
    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    // The new binder lands at index 3: five entries less the two pseudo-binders at the end.
    KelvaroListItem item{coloured("D", 9), &binders()};
    ASSERT_TRUE(send(*h, BinderInserted{item}));
    EXPECT_EQ(colours(h->state()), (std::vector<std::int64_t>{1, 2, 3, 9, contactsTile, addBinderTile}));
    EXPECT_EQ(h->state().binders[3].kelvaro.unseenCount, 0);
}

TEST_F(HolderTest, MovesRewriteTheStoredOrderAndIgnoreThePseudoBinders) {
    const Shelves s = cabinetWithThree();
    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    ASSERT_TRUE(send(*h, BindersReorderStarted{}));
    // Takes the binder at 2 and puts it at 0, which turns A, B, C into C, A, B. The stored
    // positions are numbered again from 0 to match.
    ASSERT_TRUE(send(*h, BinderMoved{2, 0}));
    EXPECT_EQ(ids(h->state()), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(h->state().status, BindersStatus::reorder);
    EXPECT_EQ(rowsOf(s), (Rows{{"C", 0}, {"A", 1}, {"B", 2}}));
    // Onto a pseudo-binder's place, or from one: nothing.
    for (const BinderMoved &m : {BinderMoved{0, 3}, BinderMoved{4, 0}, BinderMoved{-1, 0}})
        expectNoState(*h, m);
    EXPECT_EQ(rowsOf(s), (Rows{{"C", 0}, {"A", 1}, {"B", 2}}));
    // Up to this point the order has changed in the local store alone; the service has not been
    // told.
    EXPECT_TRUE(requestsTo("/v1/kelvaro/shelf/s1/kelvaro").empty());
}

TEST_F(HolderTest, EventsActOnTheBinderTheyNamedAfterTheListChanged) {
    const Shelves s = cabinetWithThree();
    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    // The reference is taken while B is at index 1. After Z comes in front, index 1 is A, so a
    // deletion that trusted the position would hit the wrong binder.
    const BinderRef b = binderRefAt(h->state(), 1);
    // A live change puts a new binder first while the confirmation is open.
    place(s, coloured("Z", 7), -1);
    ASSERT_TRUE(send(*h, BindersReloadRequested{}));
    ASSERT_EQ(ids(h->state()), (QStringList{"Z", "A", "B", "C"}));
    ASSERT_TRUE(send(*h, BinderDeleteRequested{b}));
    EXPECT_EQ(ids(h->state()), (QStringList{"Z", "A", "C"}));
    EXPECT_EQ(requestsArrivedAt("/v1/kelvaro//B").size(), 1u);
    EXPECT_TRUE(requestsArrivedAt("/v1/kelvaro//A").empty());

    // A binder that has left the list meanwhile: nothing is asked and nothing changes.
    const BinderRef gone{0, 999999};
    expectNoState(*h, BinderRenamed{gone, "x"});
    expectNoState(*h, BinderRemoveFromCabinetRequested{gone});
    expectNoState(*h, BinderDeleteRequested{gone});
    EXPECT_TRUE(requestsTo("/v1/kelvaro/999999").empty());
}

TEST_F(HolderTest, AConfirmedRemovalTakesTheTileOffEvenWhenTheRowIsGone) {
    const Shelves s = cabinetWithThree();
    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    const BinderRef a = binderRefAt(h->state(), 0);
    const BinderRef c = binderRefAt(h->state(), 2);
    // Someone else's change already took the rows out of the store.
    KelvaroService(local).deleteStoredBinder("A");
    // A has lost its whole row but C just its link to this cabinet. The holder has not read again,
    // so both still stand in its list when the events arrive.
    KelvaroService(local).unlinkBinderFromShelf("C", "s1");
    ASSERT_TRUE(send(*h, BinderDeleteRequested{a}));
    ASSERT_TRUE(send(*h, BinderRemoveFromCabinetRequested{c}));
    EXPECT_EQ(ids(h->state()), (QStringList{"B"}));
    // The service accepted both requests, so rows already missing from the store are no failure
    // and bring no message.
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(HolderTest, FailuresChangeNothingAndSayWhatTheyShould) {
    const Shelves s = cabinetWithThree();
    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    // The refusal comes with transport status 200 and carries its 403 in the body. Code that
    // looked at the transport status alone would take it for success and change the list.
    const auto refused = Json{{"statusCode", 403}, {"message", "دسترسی ندارید"}};

    serviceOverride(scope, "/v1/kelvaro/A", 200, refused);
    ASSERT_TRUE(sendRefused(*h, BinderDeleteRequested{binderRefAt(h->state(), 0)}));
    EXPECT_EQ(ids(h->state()), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(toasts, (QStringList{"!" + kBinderErrorText}));

    serviceOverride(scope, "/v1/kelvaro/A/access", 200, refused);
    // The deletion and this access change each add one message, which makes two. The count at the
    // end of the test builds on that.
    ASSERT_TRUE(sendRefused(*h, BinderAccessChanged{binderRefAt(h->state(), 0), "A", {}, {"u1"}}));
    EXPECT_EQ(toasts.size(), 2);

    ASSERT_TRUE(send(*h, BinderColorModeRequested{binderRefAt(h->state(), 1)}));
    serviceOverride(scope, "/v1/kelvaro/B", 200, refused);
    ASSERT_TRUE(sendRefused(*h, BinderRecolored{12}));
    // The holder stays in colour mode after the refusal, and the store keeps B's old colour 2.
    EXPECT_EQ(h->state().status, BindersStatus::color);
    EXPECT_EQ(findKelvaroByServerId(binders(), "B")->color, 2);

    serviceOverride(scope, "/v1/kelvaro/shelf/s1/C", 200, refused);
    ASSERT_TRUE(sendRefused(*h, BinderRemoveFromCabinetRequested{binderRefAt(h->state(), 2)}));
    EXPECT_EQ(ids(h->state()), (QStringList{"A", "B", "C"}));
    // A failed rename, recolour or removal adds no message of its own.
    EXPECT_EQ(toasts.size(), 2);
}

TEST_F(HolderTest, RecolourRenameAndAccessKeepTheCounts) {
    const Shelves s = cabinetWithThree();
    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    ASSERT_TRUE(send(*h, BinderColorModeRequested{binderRefAt(h->state(), 1)}));
    EXPECT_EQ(h->state().selectedIndex, 1);
    // A reload that moves the binder does not make the colour land on another one.
    place(s, coloured("Z", 7), -1);
    ASSERT_TRUE(send(*h, BindersReloadRequested{}));
    // The reload ends the colour mode, yet the recolour that follows must still reach the binder
    // chosen before it. B has moved from index 1 to 2 behind Z, and A at index 1 must keep its
    // colour.
    EXPECT_EQ(h->state().status, BindersStatus::normal);
    ASSERT_TRUE(send(*h, BinderRecolored{12}));
    EXPECT_EQ(colours(h->state())[2], 12);
    EXPECT_EQ(findKelvaroByServerId(binders(), "B")->color, 12);
    EXPECT_EQ(findKelvaroByServerId(binders(), "A")->color, 1);

    ASSERT_TRUE(send(*h, BinderRenamed{binderRefAt(h->state(), 1), "اجاره‌ها"}));
    EXPECT_EQ(h->state().binders[1].kelvaro.name, QStringLiteral("اجاره‌ها"));
    // A rename sends the binder's colour along with the new name, here A's unchanged 1.
    EXPECT_EQ(requestsTo("/v1/kelvaro/A").back()["body"],
              (Json{{"color", 1}, {"name", "اجاره‌ها"}}));

    Kelvaro a = *findKelvaroByServerId(binders(), "A");
    // u1 is listed twice and u2 is already there. Removing u1 must take both entries and adding u2
    // must not double it: {u1, u2, u1} less {u1} plus {u2, u3} gives {u2, u3}.
    a.access = QStringList{"u1", "u2", "u1"};
    box<Kelvaro>().put(a);
    // The access list was changed directly in the store, so the holder has to read it before the
    // next event works on it.
    ASSERT_TRUE(send(*h, BindersReloadRequested{}));
    ASSERT_TRUE(send(*h, BinderAccessChanged{binderRefAt(h->state(), 1), "A", {"u1"}, {"u2", "u3"}}));
    EXPECT_EQ(h->state().binders[1].kelvaro.access, (QStringList{"u2", "u3"}));
}

TEST_F(HolderTest, TileSizeIsStoredAndPublished) {
    auto h = holder(cabinetWithThree().id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    struct Case {
        int size;
        BinderListType stored;
    };
    // Sizes 0, 1 and 2 each have a stored type of their own. A size without one, such as 7, is
    // stored as unknown while the state keeps the number as given.
    for (const Case &c : {Case{2, BinderListType::xLarge}, Case{0, BinderListType::normal},
                          Case{1, BinderListType::large}, Case{7, BinderListType::unknown}}) {
        ASSERT_TRUE(send(*h, BinderTileSizeChosen{c.size}));
        EXPECT_EQ(h->state().tileSize, c.size);
        EXPECT_EQ(getSettings(local.entityBox<SettingsRepository>()).binderListType, c.stored);
        ASSERT_FALSE(published.empty());
        EXPECT_EQ(published.back().binderListType, c.stored);
    }
    // Four choices must leave a single settings row: each one updates the stored row and adds no
    // further one.
    const auto rows = local.entityBox<SettingsRepository>().box<Settings>().getAll();
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(HolderTest, CountsOfOneBinderAreReadAgainAndAGoneBinderLeavesTheList) {
    const Shelves s = cabinetWithThree();
    auto h = holder(s.id);
    ASSERT_TRUE(send(*h, BindersStarted{}));
    const Id b = h->state().binders[1].kelvaro.id;
    Kelvaro stored = *box<Kelvaro>().get(b);
    stored.name = QStringLiteral("تازه");
    box<Kelvaro>().put(stored);
    // The row was changed behind the holder's back. This event reads that one binder again by its
    // id, so the new name shows without a reload of the cabinet.
    ASSERT_TRUE(send(*h, BinderCountsRefreshRequested{b}));
    EXPECT_EQ(h->state().binders[1].kelvaro.name, QStringLiteral("تازه"));
    KelvaroService(local).deleteStoredBinder("B");
    // With its row deleted, the refresh has nothing to read. It publishes no state, and B stays in
    // the holder's list.
    expectNoState(*h, BinderCountsRefreshRequested{b});
    EXPECT_EQ(ids(h->state()), (QStringList{"A", "B", "C"}));
}

}  // namespace
}  // namespace kelvaro::test
