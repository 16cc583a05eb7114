/*
 * Runs the home desk's state holder against prepared store rows and service answers, and checks
 * what it shows, stores, requests and opens. Rows and answers are mostly set up first, because
 * activeHolder loads them; what is changed later shows only after an event or a reload. Events go
 * through send where a new state must follow, and through add where the event must be ignored or
 * refused. Recorded statuses, toasts and opened pages gather in the fixture, so a test that looks
 * twice clears them in between. The last two tests check plain functions without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/sync/channel_service.h"
#include "data/sync/payment_repository.h"
#include "home_fixture.h"

namespace kelvaro::test {
namespace {

// Builds one announcement as the service sends it. Without a url the key is left out altogether,
// not set to null.
Json announcement(const std::string &id, std::optional<std::string> url, int type = 2) {
    Json a{{"_id", id}, {"type", type}, {"unseen", true}, {"image", "https://x.ir/b.png"}};
    if (url) a["url"] = *url;
    return a;
}

TEST_F(HomeTest, LoadsCabinetsAnnouncementsAndCountsThenActivates) {
    cabinet("s1", "فروش", 0);
    cabinet("s2", "اجاره", 1);
    deskState({{"count", {{"conversation", 3}}},
               {"announcements",
                Json::array({announcement("A", "https://a.ir/"), announcement("B", "https://b.ir/"),
                             announcement("X", std::nullopt), announcement("C", "https://c.ir/")})}});
    auto h = activeHolder();
    const HomeState &s = h->state();
    // Announcements stand before the cabinets and in reverse order of the answer: A, B, X, C gives
    // C, B, A. X has no url and gets no slot.
    EXPECT_EQ(slotNames(s), (QStringList{"@C", "@B", "@A", "s1", "s2"}));
    EXPECT_EQ(s.unreadConversations, 3);
    EXPECT_EQ(s.notesAndTasks, 0);
    EXPECT_EQ(channelFetches, 1);
    // The next check copies three statuses, so there must be at least that many. Later ones may
    // follow and are not compared.
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(std::vector(statuses.begin(), statuses.begin() + 3),
              (std::vector{HomeStatus::open, HomeStatus::door, HomeStatus::loadingData}));
    // The announcement request carries the build number and the platform.
    const Json req = requestsTo("/v1/announcement/latest");
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0]["query"]["version"], "230");
    EXPECT_EQ(req[0]["query"]["platform"], "64");
    // The active wallpaper found (none stored: 0) is written back.
    EXPECT_EQ(getSettings(local.entityBox<SettingsRepository>()).wallpaper, 0);
    EXPECT_TRUE(opened.isEmpty());
}

// Asking for the open door sets openDoor in the state, while the first three statuses come in the
// same order as without it.
TEST_F(HomeTest, OpenDoorWaitsBeforeActivating) {
    auto h = activeHolder(true);
    EXPECT_TRUE(h->state().openDoor);
    EXPECT_EQ(std::vector(statuses.begin(), statuses.begin() + 3),
              (std::vector{HomeStatus::open, HomeStatus::door, HomeStatus::loadingData}));
}

TEST_F(HomeTest, FailedStepKeepsItsFieldsAndActivationFollows) {
    cabinet("s1", "فروش");
    // A malformed announcement and a count of the wrong kind.
    deskState(
        {{"count", {{"conversation", "three"}}},
         {"announcements", Json::array({{{"_id", "A"}, {"url", "https://a.ir/"}, {"unseen", "yes"}}})}});
    auto h = activeHolder();
    // The cabinets were loaded apart from the faulty answer, so their slot stays although "unseen"
    // is a text and the count is a word.
    EXPECT_EQ(slotNames(h->state()), QStringList{"s1"});
    // The count stays empty instead of turning into 0, so a failed load can be told from no unread
    // conversations.
    EXPECT_FALSE(h->state().unreadConversations);
    EXPECT_EQ(h->state().status, HomeStatus::loadingData);
    // The listeners are there: a cabinet change reloads.
    cabinet("s2", "دوم");
    // The row is stored before the event is emitted, because the reload it starts reads the store.
    emitter.emitEvent(QString::fromLatin1(notify::kShelf), Json{{"id", "s2"}});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return h->state().status == HomeStatus::normal && h->state().shelfSlots.size() == 2; }, 10000));
}

TEST_F(HomeTest, LockedSettingsShowTheLock) {
    // The changed row is written and the settings are reloaded before the holder exists, since
    // activation is what reports the lock.
    Settings row = getSettings(local.entityBox<SettingsRepository>());
    row.locked = true;
    storeEntity(local.entityBox<SettingsRepository>(), row);
    reloadSettings(local.entityBox<SettingsRepository>());
    auto h = activeHolder();
    // The activation reports the lock. Without cabinets the after-change check opens the
    // first-cabinet page and reloads, and the reload's normal status may follow at once (the lock
    // stays in front): the lock is in the statuses reported, not necessarily the last one.
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), HomeStatus::lock), statuses.end());
    // Asserted, because the optional is dereferenced on the next line.
    ASSERT_TRUE(h->state().lockSettings);
    EXPECT_TRUE(h->state().lockSettings->locked);
}

TEST_F(HomeTest, NotificationsReachTheDeskUntilItCloses) {
    auto h = activeHolder();
    // The answer changes after activation, so a count of 7 can come only from the reload that the
    // notification starts.
    deskState({{"count", {{"conversation", 7}}}});
    emitter.emitEvent(QString::fromLatin1(notify::kTask));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().unreadConversations == 7; }, 10000));
    // Another account's change is not this desk's.
    const int before = emitted;
    emitter.emitEvent(QString::fromLatin1(notify::kAccount), Json{{"id", "someone"}});
    // An absent reload cannot be waited for, so the test allows 100 ms in which a wrong one would
    // show up.
    QTest::qWait(100);
    EXPECT_EQ(emitted, before);
    // "me" is the server id of the fixture's own account, so the same notification now leads to a
    // new state.
    emitter.emitEvent(QString::fromLatin1(notify::kAccount), Json{{"id", "me"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return emitted > before; }, 10000));
    h->closeController();
    // Closing has to take the callbacks out of the emitter, or later notifications would still
    // call into a closed desk.
    EXPECT_TRUE(emitter.listenersOf(QString::fromLatin1(notify::kShelf)).callbacks.empty());
}

TEST_F(HomeTest, DeletingNamesTheCabinetNotTheIndex) {
    const Shelves s1 = cabinet("s1", "یک", 0);
    const Shelves s2 = cabinet("s2", "دو", 1);
    auto h = activeHolder();
    // The sheet was opened for s2 at index 1; a reload put s3 first meanwhile.
    const SlotRef ref = slotRefAt(h->state(), 1);
    // Order -1 sorts s0 to the front, so index 1, which the reference was made from, now belongs
    // to s1. Deleting by index would remove the wrong cabinet.
    cabinet("s0", "صفر", -1);
    ASSERT_TRUE(send(*h, HomeReloadRequested{}));
    ASSERT_EQ(slotNames(h->state()), (QStringList{"s0", "s1", "s2"}));
    ASSERT_TRUE(send(*h, CabinetSlotRemoved{ref}));
    EXPECT_EQ(slotNames(h->state()), (QStringList{"s0", "s1"}));
    const Json deletes = requestsArrivedAt("/v1/shelf//s2");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0]["method"], "DELETE");
    EXPECT_FALSE(box<Shelves>().get(s2.id));
    // A cabinet that has gone from the list is not deleted at all.
    const int before = emitted;
    // The reference still names s2, which is no longer listed. No new state and no second request
    // may follow, even though another cabinet may stand at the old index.
    h->add(CabinetSlotRemoved{ref});
    QTest::qWait(100);
    EXPECT_EQ(emitted, before);
    EXPECT_EQ(requestsArrivedAt("/v1/shelf//s2").size(), 1u);
    EXPECT_TRUE(box<Shelves>().get(s1.id));
}

TEST_F(HomeTest, ConfirmedDeletionRemovesTheSlotEvenWithoutItsRow) {
    const Shelves s1 = cabinet("s1", "یک");
    cabinet("s2", "دو", 1);
    auto h = activeHolder();
    // The row goes away behind the holder's back while its state still shows s1. The deletion must
    // drop the slot all the same and show no error.
    box<Shelves>().remove(s1.id);
    ASSERT_TRUE(send(*h, CabinetSlotRemoved{slotRefAt(h->state(), 0)}));
    EXPECT_EQ(slotNames(h->state()), QStringList{"s2"});
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(HomeTest, RefusedDeletionAndAccessKeepTheSlot) {
    const Shelves s1 = cabinet("s1", "یک");
    auto h = activeHolder();
    // This answer does not confirm the deletion, so the holder reports the error text and keeps
    // both the slot and the stored row.
    deskState({{"member", true}});
    h->add(CabinetSlotRemoved{slotRefAt(h->state(), 0)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.contains("!" + kHomeErrorText); }, 10000));
    EXPECT_EQ(slotNames(h->state()), QStringList{"s1"});
    EXPECT_TRUE(box<Shelves>().get(s1.id));
    // The same error text is expected again, so without this the next wait would succeed at once
    // on the old toast.
    toasts.clear();
    h->add(CabinetAccessChanged{"s1", {}, {"u1"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.contains("!" + kHomeErrorText); }, 10000));
    EXPECT_FALSE(box<Shelves>().get(s1.id)->access.value_or(QStringList()).contains("u1"));
}

TEST_F(HomeTest, AccessChangeFollowsTheServiceAsASet) {
    Shelves s1 = cabinet("s1", "یک");
    // The stored list holds u1 twice on purpose of the check below: removal has to take out both.
    s1.access = QStringList{"u1", "u2", "u1"};
    box<Shelves>().put(s1);
    auto h = activeHolder();
    ASSERT_TRUE(send(*h, CabinetAccessRequested{slotRefAt(h->state(), 0)}));
    EXPECT_EQ(h->state().status, HomeStatus::shelvesAccess);
    EXPECT_EQ(h->state().accessSlotIndex, 0);
    // The second field lists whom to remove and the third whom to add. From u1, u2, u1 both u1
    // entries go, u2 is already there and is not doubled, and u3 is appended, which leaves u2, u3.
    ASSERT_TRUE(send(*h, CabinetAccessChanged{"s1", {"u1"}, {"u3", "u2"}}));
    const Json puts = requestsArrivedAt("/v1/shelf//s1/access");
    ASSERT_EQ(puts.size(), 1u);
    // The request carries the lists as given, including u2, which already had access. Duplicates
    // are settled only in the stored list.
    EXPECT_EQ(puts[0]["body"], (Json{{"agent_remove", {"u1"}}, {"agent_add", {"u3", "u2"}}}));
    EXPECT_EQ(box<Shelves>().get(s1.id)->access, (QStringList{"u2", "u3"}));
    // The slot shown must match the stored row without a reload.
    EXPECT_EQ(h->state().shelfSlots[0].shelf.access, (QStringList{"u2", "u3"}));
}

TEST_F(HomeTest, SlotEventsReplaceRefreshAndAdd) {
    Shelves s1 = cabinet("s1", "یک");
    auto h = activeHolder();
    // The tile is placed after activation, so the slot does not show it until the refresh event
    // reads the store again.
    place(s1, coloured("A", 5), 0);
    ASSERT_TRUE(send(*h, CabinetSlotRefreshed{slotRefAt(h->state(), 0)}));
    // A's tile, then the phone-book and add tiles of an independent account.
    std::vector<std::int64_t> colours;
    for (const auto &b : h->state().shelfSlots[0].binders) colours.push_back(b.kelvaro.color);
    EXPECT_EQ(colours, (std::vector<std::int64_t>{5, contactsTile, addBinderTile}));

    CabinetSlot other;
    // s9 is in the store but not in the list. A replacement is applied only when the slot at the
    // index is the same cabinet, so this one changes nothing at index 0.
    other.shelf = cabinet("s9", "نه");
    const int before = emitted;
    h->add(CabinetSlotReplaced{other, 0});  // another cabinet: nothing
    EXPECT_EQ(emitted, before);
    CabinetSlot renamed = h->state().shelfSlots[0];
    renamed.shelf.title = QStringLiteral("تازه");
    ASSERT_TRUE(send(*h, CabinetSlotReplaced{renamed, 0}));
    EXPECT_EQ(h->state().shelfSlots[0].shelf.title, QStringLiteral("تازه"));
    // The same slot that was refused as a replacement is accepted as an addition and goes to the
    // end.
    ASSERT_TRUE(send(*h, CabinetSlotAdded{other}));
    EXPECT_EQ(slotNames(h->state()), (QStringList{"s1", "s9"}));
}

TEST_F(HomeTest, AnnouncementTapDropsOnlyItsSlot) {
    cabinet("s1", "یک");
    deskState({{"announcements", Json::array({announcement("A", "https://a.ir/")})}});
    auto h = activeHolder();
    ASSERT_EQ(slotNames(h->state()), (QStringList{"@A", "s1"}));
    // The event is the same one that deletes a cabinet. For an announcement it only takes the slot
    // away, and the cabinet behind it stays.
    ASSERT_TRUE(send(*h, CabinetSlotRemoved{slotRefAt(h->state(), 0)}));
    EXPECT_EQ(slotNames(h->state()), QStringList{"s1"});
    EXPECT_TRUE(requestsTo("/v1/shelf/s1").empty());
}

TEST_F(HomeTest, ChoosingAWallpaperLeavesOneActive) {
    for (int id : {5, 17}) {
        Wallpapers w;
        // An id of 0 lets the store assign one, so 5 and 17 serve just as names and to choose
        // which row is active.
        w.id = 0;
        w.name = QStringLiteral("w%1").arg(id);
        w.active = id == 17;
        box<Wallpapers>().put(w);
    }
    // Ids follow the store's numbering; find 17's stand-in and the other.
    const auto all = box<Wallpapers>().getAll();
    // The rows come back in the order they were put, so the second is the active one.
    const Id active = all[1].id, other = all[0].id;
    auto h = activeHolder();
    EXPECT_EQ(h->state().activeWallpaperId, std::int64_t(active));
    EXPECT_EQ(h->state().wallpaperCount, 2);
    ASSERT_TRUE(send(*h, WallpaperChosen{std::int64_t(other)}));
    // Counting the marks over all rows shows that the former wallpaper lost its mark, which
    // looking at the chosen row alone would miss.
    int marked = 0;
    for (const Wallpapers &w : box<Wallpapers>().getAll()) marked += w.active ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(box<Wallpapers>().get(other)->active);
    EXPECT_EQ(h->state().activeWallpaperId, std::int64_t(other));
    EXPECT_EQ(getSettings(local.entityBox<SettingsRepository>()).wallpaper, std::int64_t(other));
    ASSERT_TRUE(send(*h, WallpaperColourChosen{4}));
    EXPECT_EQ(h->state().wallpaperColour, 4);
    EXPECT_EQ(getSettings(local.entityBox<SettingsRepository>()).wallpaperColor, 4);
    // The colour is checked in three places: the state, the stored settings and the settings last
    // published to the rest of the app.
    EXPECT_EQ(published.back().wallpaperColor, 4);
    // An id without a record keeps the wallpaper shown.
    ASSERT_TRUE(send(*h, WallpaperChosen{999}));
    EXPECT_EQ(h->state().activeWallpaperId, std::int64_t(other));
}

TEST_F(HomeTest, AfterChangeCheckSendsAnIndependentAccountOnItsWay) {
    // With a name and a city but no cabinet: the first cabinet.
    {
        // The block ends this holder before the second one is created, so the two do not react to
        // the same changes.
        auto h = activeHolder();
        EXPECT_EQ(opened, QStringList{R"(shelves {"first_shelves":true})"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return h->state().status == HomeStatus::normal; }, 10000));
    }
    opened.clear();
    // The account now has a cabinet but no name, so the profile page can be opened only because of
    // the missing name.
    me.fullName.reset();
    me = storeAccount(me);
    cabinet("s1", "یک");
    {
        auto h = activeHolder();
        EXPECT_EQ(opened, QStringList{"profile"});
    }
}

TEST_F(HomeTest, AfterChangeCheckLeavesMembersAlone) {
    // This account has no cabinet either, yet the first-cabinet page stays closed, unlike for the
    // independent account above.
    User m = member("m1", 0);
    m = storeAccount(m);
    auto h = activeHolder();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HomeTest, StartLinksCheckTheAddRight) {
    cabinet("s1", "یک");
    // The link is set before activation, which performs it and then clears it, so it cannot run a
    // second time.
    startLink = QStringLiteral("start_new_file");
    {
        auto h = activeHolder();
        EXPECT_EQ(performed, QStringList{"start_new_file"});
        EXPECT_FALSE(startLink);
    }
    performed.clear();
    // The member is created with rights 0. Starting a request then shows the restricted text and
    // is not performed, while the search below needs no add right.
    User m = member("m1", 0);
    m = storeAccount(m);
    startLink = QStringLiteral("start_new_request");
    {
        auto h = activeHolder();
        EXPECT_TRUE(performed.isEmpty());
        EXPECT_TRUE(toasts.contains(kRestrictedText));
    }
    startLink = QStringLiteral("start_search");
    {
        auto h = activeHolder();
        EXPECT_EQ(performed, QStringList{"start_search"});
    }
}

TEST_F(HomeTest, CountsInTheStore) {
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMillis).date();
    const auto at = [&](int h, int m, int s) { return QDateTime(today, QTime(h, m, s)).toMSecsSinceEpoch(); };
    // The day runs from 00:00:00 up to and including 23:59:00. The alarm at 23:59:30 and the one a
    // millisecond before midnight fall outside, so two of the four count.
    for (std::int64_t alarm : {at(0, 0, 0), at(23, 59, 0), at(23, 59, 30), at(0, 0, 0) - 1}) {
        Note n;
        n.userServerId = QStringLiteral("me");
        n.alarmDate = alarm;
        box<Note>().put(n);
    }
    EXPECT_EQ(countNotes(local, nowMillis), 2u);
    // A finished task is not counted, which leaves two of the three.
    for (bool done : {false, false, true}) {
        Task t;
        t.userId.setTargetId(me.id);
        t.isDone = done;
        box<Task>().put(t);
    }
    EXPECT_EQ(countTasks(local), 2u);
    const auto file = [&](std::int64_t trade, std::int64_t date, Id agent = 0, bool bin = false) {
        File f;
        f.userId.setTargetId(me.id);
        f.agentId.setTargetId(agent);
        f.tradeType = trade;
        f.date = date;
        f.recycleBin = bin;
        box<File>().put(f);
    };
    file(10, nowMillis - 30LL * 24 * 3600 * 1000 * 12);  // a year ago: due
    file(10, nowMillis - 34186659000LL);                 // 13 months: the edge, due
    file(10, nowMillis - 34186659000LL - 1);             // just older: not
    file(2, nowMillis - 30LL * 24 * 3600 * 1000 * 12);   // not archived
    // The file 360 days old and the one exactly at the edge count. One more millisecond, or
    // another trade type, rules a file out.
    EXPECT_EQ(countRentDue(local, nowMillis), 2u);
    // The limit is inclusive: a file of exactly kMonthMillis is old, one a millisecond younger is
    // not, and a file in the bin is left out whatever its age.
    file(1, nowMillis - kMonthMillis);               // a month old
    file(1, nowMillis - kMonthMillis + 1);           // younger
    file(1, nowMillis - 2 * kMonthMillis, 0, true);  // in the bin
    // The rent files are archived (10) and so never old; the two of trade 2 and 1 are.
    EXPECT_EQ(countOldFiles(local, nowMillis), 2u);
    // The holder is created last so that its activation sees all the rows. Two notes and two tasks
    // make the combined 4.
    auto h = activeHolder();
    EXPECT_EQ(h->state().notesAndTasks, 4);
    EXPECT_EQ(h->state().rentDueCount, 2);
    EXPECT_EQ(h->state().oldFilesCount, 2);
}

TEST_F(HomeTest, MembersCountOnlyTheirTasks) {
    User m = member("m1", 0);
    m = storeAccount(m);
    // Both tasks belong to the same owner. The active account is now the member, so only the task
    // assigned to that member counts.
    Task mine, others;
    mine.userId.setTargetId(me.id);
    mine.assignedTo.add(m);
    others.userId.setTargetId(me.id);
    box<Task>().put(mine);
    box<Task>().put(others);
    EXPECT_EQ(countTasks(local), 1u);
}

TEST_F(HomeTest, ChannelFetchFillsTheSlot) {
    // The service gets the address of this slot, so the slot is declared first and outlives it.
    std::optional<Channel> mine;
    ChannelService channels(hub, local, &mine);
    deskState({{"channel", {{"user_ref", "u1"}, {"_id", "ch1"}, {"title", "کانال"}, {"image", ""},
                            {"link", "amlak"}, {"description", ""}, {"permission", 0}}}});
    EXPECT_TRUE(runTask(channels.fetchMyChannel()));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->id, "ch1");
    // An answer without a record leaves it.
    deskState({{"channel", nullptr}});
    // A null record makes the fetch return false, and the channel found earlier is neither cleared
    // nor overwritten.
    EXPECT_FALSE(runTask(channels.fetchMyChannel()));
    EXPECT_EQ(mine->id, "ch1");
}

TEST_F(HomeTest, PaymentRepositoryKeepsItsHubAndStore) {
    const PaymentRepository payments = initPaymentRepository(hub, local);
    // Addresses are compared, so the repository must refer to the same hub and store and not to
    // copies.
    EXPECT_EQ(&payments.hub(), &hub);
    EXPECT_EQ(&payments.localStore(), &local);
    EXPECT_EQ(payments.account().account.serverId, QStringLiteral("me"));
}

// A name is refused when it is empty, holds a slash or backslash, or has two dots in a row
// anywhere, as in "x..y". Letters outside ASCII are allowed.
TEST(HomeDesk, WallpaperNamesStayInTheAssetsFolder) {
    const QString folder = QStringLiteral("/tmp/assets");
    for (const char *bad : {"", "../x", "a/b", "a\\b", "..", "x..y", "/etc/passwd"})
        EXPECT_FALSE(isSafeWallpaperName(QString::fromUtf8(bad), folder)) << bad;
    for (const char *good : {"img_wallpaper_1", "بافت"})
        EXPECT_TRUE(isSafeWallpaperName(QString::fromUtf8(good), folder));
}

TEST(HomeDesk, SiteAddressIsAnHttpsAddressEndingInASlash) {
    // An empty value or one that is not https gives the default address. An https address gets a
    // closing slash if it lacks one and no second one if it has it.
    const struct {
        const char *value;
        const char *expected;
    } cases[] = {{"", "https://kelvaro.ir/"},
                 {"https://site.test", "https://site.test/"},
                 {"https://site.test/", "https://site.test/"},
                 {"http://site.test/", "https://kelvaro.ir/"},
                 {"file:///etc/", "https://kelvaro.ir/"}};
    for (const auto &c : cases) {
        // The variable changes on each turn, so siteAddress has to read it at each call and not
        // keep the first value.
        qputenv("KELVARO_SITE_ADDRESS", c.value);
        EXPECT_EQ(config::siteAddress(), QString::fromLatin1(c.expected)) << c.value;
    }
    qunsetenv("KELVARO_SITE_ADDRESS");
}

}  // namespace
}  // namespace kelvaro::test
