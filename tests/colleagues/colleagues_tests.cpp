// The colleagues near a point: the answer's records, the distance and channel texts, and the
// page's state holder against the stand-in (start point, paging, new points, late and
// unreadable answers).

#include <gtest/gtest.h>

#include <QTest>

#include "colleagues_fixture.h"
#include "console_capture.h"
#include "data/sync/record_helpers.h"
#include "features/colleagues/nearby_colleague.h"
#include "features/colleagues/nearby_colleagues_holder.h"

using namespace kelvaro;
using namespace kelvaro::colleagues;
using namespace kelvaro::test;

namespace {

TEST(NearbyColleagueRecords, ReadsStrictlyAndWritesInKeyOrder) {
    // The distance is a whole number here but is held as a double, so it is written back as 250.0.
    // The null image must survive as null.
    const Json full = Json::parse(R"({"_id":"c1","name_family":"علی","business_name":"املاک پارس",
        "profile_image":"https://x/p.png","address":"تهران","distance":250,
        "channel":{"_id":"ch1","user_ref":"c1","title":"کانال","image":null,"link":"pars","description":"d"}})");
    const NearbyColleague read = nearbyColleagueFromJson(full);
    ASSERT_TRUE(read.distance);
    EXPECT_EQ(*read.distance, 250.0);
    ASSERT_TRUE(read.channel);
    EXPECT_EQ(read.channel->link, QStringLiteral("pars"));
    // Compared as text, not as parsed JSON, so the order of the keys and the form of the numbers
    // count too.
    EXPECT_EQ(
        nearbyColleagueToJson(read).dump(),
        R"({"_id":"c1","name_family":"علی","business_name":"املاک پارس","profile_image":"https://x/p.png",)"
        R"("address":"تهران","distance":250.0,"channel":{"_id":"ch1","user_ref":"c1","title":"کانال",)"
        R"("image":null,"link":"pars","description":"d"}})");
    EXPECT_EQ(nearbyColleagueFromJson(nearbyColleagueToJson(read)), read);

    NearbyColleagueList list;
    // Only _id is needed to read a record. The absent fields are written out as null, not left
    // out.
    list.data = std::vector<NearbyColleague>{nearbyColleagueFromJson(Json{{"_id", "c2"}})};
    EXPECT_EQ(sync::wrapData(list).dump(),
              R"({"data":[{"_id":"c2","name_family":null,"business_name":null,"profile_image":null,)"
              R"("address":null,"distance":null,"channel":null}]})");
    // A null "data" is readable and gives a list without data, unlike the malformed answers below,
    // which throw.
    EXPECT_FALSE(nearbyColleagueListFromJson(Json{{"data", nullptr}}).data);

    // Each of these makes the whole answer unreadable.
    const char *broken[] = {
        R"({"data":[{"name_family":"x"}]})",
        R"({"data":[{"_id":7}]})",
        R"({"data":[{"_id":"c","channel":{"user_ref":"c"}}]})",
        R"({"data":[{"_id":"c","channel":{"_id":"ch"}}]})",
        R"({"data":[{"_id":"c","distance":"12"}]})",
        R"({"data":["c"]})",
        R"({"data":{"_id":"c"}})",
    };
    // The cases in turn: no _id, a numeric _id, a channel without _id, a channel without user_ref,
    // a distance given as text, a record that is no object, and data that is no array. A bad
    // record is not skipped; it fails the list.
    for (const char *text : broken) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nearbyColleagueListFromJson(Json::parse(text)), sync::JsonTypeError);
    }
}

TEST(NearbyColleagueTexts, DistanceAndChannelAddress) {
    const std::pair<std::optional<double>, const char *> distances[] = {
        {249.5, " (250 متر)"}, {12.4, " (12 متر)"},     {250.0, " (250 متر)"}, {0.4, " (0 متر)"},
        {-2.5, " (-3 متر)"},   {1e6, " (1000000 متر)"}, {std::nullopt, ""},
    };
    // Distances round to whole metres with halves going away from zero: 249.5 gives 250 and -2.5
    // gives -3, where rounding to even would give -2. A million is written out in digits, without
    // an exponent. No distance gives an empty text, without the brackets.
    for (const auto &[distance, text] : distances) {
        SCOPED_TRACE(text);
        EXPECT_EQ(nearbyDistanceText(distance), QString::fromUtf8(text));
    }

    const QString site = QStringLiteral("https://kelvaro.example/");
    NearbyChannel channel;
    const std::pair<std::optional<QString>, QString> links[] = {
        {QStringLiteral("agency-3"), QStringLiteral("https://kelvaro.example/agency-3")},
        // The link stays one segment: no way up the site's paths, into a query or another host.
        {QStringLiteral("../admin?x=1#top"),
         QStringLiteral("https://kelvaro.example/..%2Fadmin%3Fx%3D1%23top")},
        {QStringLiteral("//evil.example"), QStringLiteral("https://kelvaro.example/%2F%2Fevil.example")},
        {QStringLiteral("کانال"), QStringLiteral("https://kelvaro.example/%DA%A9%D8%A7%D9%86%D8%A7%D9%84")},
        {QString(), QString()},
        {std::nullopt, QString()},
    };
    // Reserved characters are percent-encoded: "/" becomes %2F, "?" %3F and "#" %23, while dots
    // stay as they are. Persian letters are encoded as their UTF-8 bytes. An empty or absent link
    // gives an empty address, not the bare site.
    for (const auto &[link, address] : links) {
        SCOPED_TRACE(link.value_or(QStringLiteral("<none>")).toStdString());
        channel.link = link;
        EXPECT_EQ(nearbyChannelAddress(site, channel), address);
    }
}

class ControllerTest : public ColleaguesTest {
protected:
    // Returns a holder whose first page has arrived. The check is an EXPECT because an ASSERT
    // can't be used in a function that returns a value; a timeout is reported, but the test goes
    // on.
    std::unique_ptr<NearbyColleaguesHolder> open() {
        auto holder = std::make_unique<NearbyColleaguesHolder>(hub, local);
        holder->add(NearbyColleaguesOpened{});
        EXPECT_TRUE(waitUntil([&] { return holder->state().status == NearbyColleaguesStatus::normal; }));
        return holder;
    }
    // Scrolls to `distance` from the end of a list that can scroll 2000.
    static void scrollTo(NearbyColleaguesHolder &holder, double distance) {
        // The holder has no scroll controller until its opening has been handled, so scroll only
        // after open().
        ASSERT_TRUE(holder.state().scrollController);
        // The position counts from the top: a distance of 300 is position 1700 of 2000.
        holder.state().scrollController->setPosition(2000 - distance, 2000);
    }
    static std::vector<std::string> ids(const NearbyColleaguesState &state) {
        std::vector<std::string> out;
        for (const NearbyColleague &c : state.colleagues) out.push_back(c._id.toStdString());
        return out;
    }
};

TEST_F(ControllerTest, StartsAtTheManagingAccountsLocationElseTheOwnElseZero) {
    struct Case {
        const char *name;
        std::optional<std::pair<double, double>> owner, member;
        const char *asked;
    };
    // The managing account's location wins even when the member has one. The coordinates are exact
    // in binary, so their texts in the request can be compared literally.
    const Case cases[] = {
        {"owner's", std::pair{35.75, 51.25}, std::pair{36.5, 52.5}, "35.75 51.25 1"},
        {"own", std::nullopt, std::pair{36.5, 52.5}, "36.5 52.5 1"},
        {"none", std::nullopt, std::nullopt, "0.0 0.0 1"},
    };
    seedColleagues(3, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The owner is stored first, and not as the signed-in account, because the member's parent
        // link needs its id.
        db::User owner = store(account("owner", db::AccountKind::user, c.owner), false);
        db::User member = account("member", db::AccountKind::agent, c.member);
        member.parentId.setTargetId(owner.id);
        store(member);
        auto holder = open();
        EXPECT_EQ(asked().back(), c.asked);
        ASSERT_TRUE(holder->state().account);
        // Only the starting point comes from the owner; the account in the state is still the
        // member.
        EXPECT_EQ(holder->state().account->account.serverId, QStringLiteral("member"));
        EXPECT_EQ(holder->state().colleagues.size(), 3u);
        EXPECT_EQ(holder->state().page, 1);
        // Three colleagues don't fill a page of ten, yet more is still expected: a short page
        // doesn't end paging, only an empty one does.
        EXPECT_TRUE(holder->state().hasMore);
    }
    // An independent account searches around its own location.
    store(account("me", db::AccountKind::user, std::pair{35.5, 51.5}));
    open();
    EXPECT_EQ(asked().back(), "35.5 51.5 1");
    // The request log runs on through the test: three cases and the independent account make four
    // openings, with one request each.
    EXPECT_EQ(asked().size(), 4u);
}

TEST_F(ControllerTest, PagesWhileScrollingThenStopsAtTheFirstEmptyPage) {
    store(account("me", db::AccountKind::user, std::pair{0.0, 0.0}));
    seedColleagues(25, 10);
    auto holder = open();
    ASSERT_EQ(holder->state().colleagues.size(), 10u);
    EXPECT_EQ(holder->state().colleagues[0]._id, QStringLiteral("col-01"));

    // Far from the end nothing is asked; near it the next page, once however often it fires.
    scrollTo(*holder, 300);
    // Neither 300 nor 1000 from the end asks for a page, while 299 in the loop below does, so the
    // limit is strictly below 300.
    scrollTo(*holder, 1000);
    EXPECT_EQ(asked().size(), 1u);
    // 25 colleagues in pages of 10 give 10 at opening, then 20, then 25. Page 4 is empty: the list
    // stays at 25 and hasMore turns false, though the page number still moves on to 4.
    const std::pair<std::size_t, bool> steps[] = {{20, true}, {25, true}, {25, false}};
    std::int64_t page = 1;
    for (const auto &[size, more] : steps) {
        scrollTo(*holder, 299);
        // hasMore is switched off as soon as a page is asked for and comes back with a page that
        // holds records. That is what keeps the two scrolls below from asking again while the
        // answer is on its way.
        EXPECT_FALSE(holder->state().hasMore);
        scrollTo(*holder, 0);
        scrollTo(*holder, 10);
        ++page;
        ASSERT_TRUE(waitUntil([&] { return holder->state().page == page; }));
        EXPECT_EQ(holder->state().colleagues.size(), size);
        EXPECT_EQ(holder->state().hasMore, more);
    }
    scrollTo(*holder, 0);
    // Leaves time for an unwanted fifth request to reach the service before the log is compared.
    QTest::qWait(200);
    EXPECT_EQ(asked(), (std::vector<std::string>{"0.0 0.0 1", "0.0 0.0 2", "0.0 0.0 3", "0.0 0.0 4"}));
    EXPECT_EQ(ids(holder->state())[24], "col-25");

    // A new point starts again at page 1 there, and scrolling on asks for page 2 there.
    const MapPoint north{std::nullopt, 0.5, 0.25};
    // The colleagues lie between 100 m and 2.5 km north of (0, 0), and the new point is half a
    // degree north, about 55 km. Seen from there the order turns round, so col-25 comes first.
    holder->add(SearchPointChosen{north});
    ASSERT_TRUE(waitUntil([&] { return holder->state().searchPoint == north; }));
    EXPECT_EQ(holder->state().page, 1);
    EXPECT_TRUE(holder->state().hasMore);
    EXPECT_EQ(holder->state().colleagues.size(), 10u);
    EXPECT_EQ(holder->state().colleagues[0]._id, QStringLiteral("col-25"));
    scrollTo(*holder, 100);
    ASSERT_TRUE(waitUntil([&] { return holder->state().page == 2; }));
    EXPECT_EQ(holder->state().colleagues.size(), 20u);
    // Kept in one variable because both iterators below must come from the same vector. The first
    // four entries belong to the old point.
    const auto all = asked();
    EXPECT_EQ(std::vector<std::string>(all.begin() + 4, all.end()),
              (std::vector<std::string>{"0.5 0.25 1", "0.5 0.25 2"}));
}

TEST_F(ControllerTest, ALatePageOrOpeningNeverTakesTheNewPointsList) {
    store(account("me", db::AccountKind::user, std::pair{0.0, 0.0}));
    seedColleagues(25, 10);
    auto holder = open();
    const MapPoint north{std::nullopt, 0.5, 0.25};

    // Page 2 of the old point is on its way when the new point is chosen.
    serviceControl(scope, "POST", "/__control", {{"path", "/v1/colleague"}, {"delayMs", 600}});
    scrollTo(*holder, 0);
    // Lets the request for page 2 leave before the new point is chosen; its answer is held back
    // for 600 ms.
    QTest::qWait(100);
    holder->add(SearchPointChosen{north});
    ASSERT_TRUE(waitUntil([&] { return holder->state().searchPoint == north; }));
    // The opening, the old point's page 2 and the new point. This shows that the late page really
    // was asked for, so there is an answer to drop.
    ASSERT_EQ(asked().size(), 3u);
    // Outlasts the 600 ms delay. Had the late page been taken, the list would have grown past 10
    // or the page number moved on.
    QTest::qWait(900);
    EXPECT_EQ(holder->state().searchPoint, north);
    EXPECT_EQ(holder->state().page, 1);
    EXPECT_TRUE(holder->state().hasMore);
    ASSERT_EQ(holder->state().colleagues.size(), 10u);
    EXPECT_EQ(holder->state().colleagues[0]._id, QStringLiteral("col-25"));

    // Two points in a row: the first one's answer, coming last, is dropped too; and so is an
    // opening that answers after a point was chosen, though its account and scroller stay.
    auto late = std::make_unique<NearbyColleaguesHolder>(hub, local);
    // This time the opening itself is held back, in a holder that has no state yet.
    serviceControl(scope, "POST", "/__control", {{"path", "/v1/colleague"}, {"delayMs", 600}});
    late->add(NearbyColleaguesOpened{});
    QTest::qWait(100);
    late->add(SearchPointChosen{north});
    ASSERT_TRUE(waitUntil([&] { return late->state().status == NearbyColleaguesStatus::normal; }));
    // Waits out the delayed opening. Its list must not replace the point's, but the account and
    // the scroll controller it brings are still needed, for instance for paging on from the point.
    QTest::qWait(900);
    EXPECT_EQ(late->state().searchPoint, north);
    EXPECT_EQ(late->state().colleagues[0]._id, QStringLiteral("col-25"));
    EXPECT_TRUE(late->state().account);
    EXPECT_TRUE(late->state().scrollController);
}

TEST_F(ControllerTest, UnreadableAndMissingAnswers) {
    store(account("me", db::AccountKind::user, std::pair{0.0, 0.0}));
    seedColleagues(25, 10);

    // An unreadable opening: one error line and no state.
    {
        // The capture must exist before the holder handles the event, or the error line would be
        // missed. The block ends it before the next part.
        ConsoleCapture console;
        // A successful HTTP answer whose record lacks _id, so it is the reading that fails and not
        // the request.
        serviceOverride(scope, "/v1/colleague", 200, {{"data", {{{"name_family", "x"}}}}});
        NearbyColleaguesHolder holder(hub, local);
        int states = 0;
        QObject::connect(&holder, &StateHolderBase::stateChanged, [&] { ++states; });
        holder.add(NearbyColleaguesOpened{});
        // The log shows only that the request has arrived. The pause after it gives the holder
        // time to read the answer, so that the zero below means something.
        ASSERT_TRUE(waitUntil([&] { return asked().size() == 1; }));
        QTest::qWait(200);
        EXPECT_EQ(states, 0);
        EXPECT_EQ(holder.state().status, NearbyColleaguesStatus::open);
        EXPECT_EQ(console.starting(QStringLiteral("onError(")).size(), 1);
    }

    // An unreadable next page: the list as it was, and paging off until a new point.
    auto holder = open();
    serviceOverride(scope, "/v1/colleague", 200, {{"data", {{{"_id", "c"}, {"channel", {{"_id", "ch"}}}}}}});
    scrollTo(*holder, 0);
    // The failed opening, the good one and this page make three requests.
    ASSERT_TRUE(waitUntil([&] { return asked().size() == 3; }));
    QTest::qWait(200);
    EXPECT_EQ(holder->state().colleagues.size(), 10u);
    // Asking for the page switched hasMore off, and an unreadable answer never switches it back
    // on. That is why the next scroll asks nothing and the count stays at three.
    EXPECT_FALSE(holder->state().hasMore);
    scrollTo(*holder, 0);
    QTest::qWait(200);
    EXPECT_EQ(asked().size(), 3u);
    // The same coordinates as the account's own location, yet choosing them still loads the list
    // again and turns paging back on.
    holder->add(SearchPointChosen{MapPoint{std::nullopt, 0.0, 0.0}});
    ASSERT_TRUE(waitUntil([&] { return holder->state().hasMore; }));
    EXPECT_EQ(holder->state().colleagues.size(), 10u);

    // No answer counts as an empty page: an empty list for a point, the end of paging for a page.
    serviceOverride(scope, "/v1/colleague", 200, {{"statusCode", 500}, {"message", "خطای سرور"}}, 2);
    scrollTo(*holder, 0);
    // The page number moves to 2 although no records came, because a refused request is handled as
    // an empty page. The ten records already shown stay.
    ASSERT_TRUE(waitUntil([&] { return holder->state().page == 2; }));
    EXPECT_FALSE(holder->state().hasMore);
    EXPECT_EQ(holder->state().colleagues.size(), 10u);
    holder->add(SearchPointChosen{MapPoint{std::nullopt, 1.0, 1.0}});
    // A latitude of 1.0 differs from the 0.0 of the point before, so the wait can't end on the old
    // state.
    ASSERT_TRUE(waitUntil([&] { return holder->state().searchPoint->lat == 1.0; }));
    EXPECT_TRUE(holder->state().colleagues.empty());
    // One message for each of the two refused requests, and none for the unreadable answers
    // earlier in the test.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("خطای سرور"), QStringLiteral("خطای سرور")}));
}

TEST_F(ControllerTest, TheStandInRefusesBadPointsAndPages) {
    store(account("me", db::AccountKind::user, std::nullopt));
    // The client is called directly, without a holder, so the tokens that store() gives the
    // account are set by hand.
    ApiRequestOptions o;
    o.accessToken = QStringLiteral("a1");
    o.refreshToken = QStringLiteral("r1");
    o.method = QStringLiteral("GET");
    // A latitude that is text, a page below 1, a fractional page and a missing page.
    const Json queries[] = {
        {{"lat", "north"}, {"lng", 1.0}, {"page", 1}},
        {{"lat", 1.0}, {"lng", 1.0}, {"page", 0}},
        {{"lat", 1.0}, {"lng", 1.0}, {"page", 1.5}},
        {{"lat", 1.0}, {"lng", 1.0}},
    };
    for (const Json &q : queries) {
        SCOPED_TRACE(q.dump());
        o.query = q;
        EXPECT_FALSE(runTask(hub.apiClient().apiRequest(QStringLiteral("colleague"), o)));
    }
    // Each refusal gives an empty result and shows one message, so four queries leave four texts.
    EXPECT_EQ(shown.size(), 4);
    // A page past the end is no error: it succeeds with an empty array, which is the answer that
    // ends the holder's paging.
    o.query = {{"lat", 35.7}, {"lng", 51.4}, {"page", 9}};
    auto past = runTask(hub.apiClient().apiRequest(QStringLiteral("colleague"), o));
    ASSERT_TRUE(past);
    EXPECT_EQ((*past)["data"], Json::array());
}

}  // namespace
