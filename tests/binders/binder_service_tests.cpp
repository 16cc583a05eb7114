// The binder services against a real store and the stand-in service over loopback: the paths
// as they reach the service (two slashes where the service spells them so), the bodies in
// their key order, and the rows each answer leaves in the store.

#include <QDebug>

#include "binder_fixture.h"
#include "data/db/query_properties.h"
#include "run_task.h"

namespace kelvaro::test {
namespace {

// Runs each service call to its end with runTask and then checks the request, the store and the
// messages shown. The base SetUp comes first, so the account is already stored when the service is
// built on the same store and hub.
class BinderServiceTest : public BinderTest {
protected:
    void SetUp() override {
        BinderTest::SetUp();
        service = std::make_unique<KelvaroListService>(local, hub);
    }

    static Json placement(const char *id) { return Json{{"kelvaro_id", id}}; }

    std::unique_ptr<KelvaroListService> service;
};

// A Qt message handler is a plain function and cannot capture a test's local list, so it reaches
// the list through this pointer. The pointer must go back to null before that list is destroyed.
QStringList *capturedLog = nullptr;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &text) {
    if (capturedLog) capturedLog->append(text);
}

TEST_F(BinderServiceTest, EachRequestReachesItsPathWithItsBody) {
    shelf("s1");
    binder("k1");
    struct Case {
        std::function<QCoro::Task<bool>()> call;
        const char *method;
        const char *arrivedPath;
        const char *body;
    };
    // The calls are kept as functions, so each request starts only on its turn. Order matters:
    // updating a binder and setting its access need k1 in the store, so its deletion comes last.
    // The closures live in this vector until the loop is over, which keeps their references valid
    // while a coroutine is suspended.
    const std::vector<Case> cases = {
        {[&] { return service->removeBinderFromShelf("k1", "s1"); }, "DELETE", "/v1/kelvaro/shelf/s1/k1",
         "{}"},
        {[&]() -> QCoro::Task<bool> {
             // The update returns an optional item, and this wrapper reduces it to the bool that
             // the table expects.
             auto task = service->updateBinder(7, QStringLiteral("فایل‌های ونک"), "k1");
             co_return (co_await std::move(task)).has_value();
         },
         "PUT", "/v1/kelvaro/k1", R"({"color":7,"name":"فایل‌های ونک"})"},
        {[&] {
             // The ids to add come first in the call and the ids to remove last, while the body
             // lists the removals first. The cabinet call below has the same crossing.
             return service->setBinderAccess({"a2", "a3"}, "k1", {"a1"});
         },
         "PUT", "/v1/kelvaro//k1/access", R"({"agent_remove":["a1"],"agent_add":["a2","a3"]})"},
        {[&] {
             return service->setShelfBinders(
                 Json::array({placement("k1"),
                              {{"kelvaro", {{"trade_ref", 2}, {"property_ref", 51}, {"color", 16}}}}}),
                 {"k9"}, "s1");
         },
         "PUT", "/v1/kelvaro/shelf/s1/kelvaro",
         R"({"kelvaro_remove":["k9"],"kelvaro_add":[{"kelvaro_id":"k1"},{"kelvaro":{"trade_ref":2,"property_ref":51,"color":16}}]})"},
        {[&] { return service->deleteBinder("k1"); }, "DELETE", "/v1/kelvaro//k1", "{}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arrivedPath);
        EXPECT_TRUE(runTask(c.call()));
        const Json sent = requestsArrivedAt(c.arrivedPath);
        // No two cases share a path, so one request is expected at each. The assertion also guards
        // the sent[0] reads below.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["method"], c.method);
        // The text as sent is compared, not parsed JSON, so key order and the unescaped Persian
        // name count too.
        EXPECT_EQ(sent[0]["raw"].get<std::string>(), c.body);
        EXPECT_EQ(sent[0]["headers"]["authorization"], "Bearer a1");
    }
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(BinderServiceTest, AChangeTheServiceConfirmedCountsAsDoneWithOrWithoutALocalRow) {
    const Shelves s1 = shelf("s1");
    const Kelvaro k1 = binder("k1");
    place(s1, k1, 0);

    // Taking a binder off a cabinet has to clear both its position row and its relation entry. The
    // binder itself stays stored, as the deletion below relies on it.
    EXPECT_TRUE(runTask(service->removeBinderFromShelf("k1", "s1")));
    EXPECT_TRUE(rowsOf(s1).empty());
    EXPECT_TRUE(relationOf(s1).isEmpty());
    EXPECT_TRUE(runTask(service->removeBinderFromShelf("k1", "s1")));  // nothing left to change
    EXPECT_TRUE(runTask(service->removeBinderFromShelf("k-gone", "s-gone")));

    EXPECT_TRUE(runTask(service->deleteBinder("k1")));
    EXPECT_FALSE(box<Kelvaro>().get(k1.id));
    // The local row is already gone, but the result follows the service's answer, so this is still
    // true.
    EXPECT_TRUE(runTask(service->deleteBinder("k1")));

    // A refusal changes nothing and says so.
    const Kelvaro k2 = binder("k2");
    place(s1, k2, 0);
    // The answer itself is a 200 and the refusal sits in the body's statusCode, so success cannot
    // be judged from the outer status. Both calls below get this answer, which is why the message
    // is shown twice.
    serviceOverride(scope, "/v1/kelvaro/k2", 200, {{"statusCode", 403}, {"message", "دسترسی ندارید"}}, 2);
    EXPECT_FALSE(runTask(service->deleteBinder("k2")));
    EXPECT_FALSE(runTask(service->updateBinder(9, "x", "k2")).has_value());
    EXPECT_TRUE(box<Kelvaro>().get(k2.id));
    EXPECT_EQ(box<Kelvaro>().get(k2.id)->color, 4);
    EXPECT_EQ(shown, (QStringList{"دسترسی ندارید", "دسترسی ندارید"}));
}

TEST_F(BinderServiceTest, UpdateAndAccessChangeTheStoredBinder) {
    Kelvaro k1 = binder("k1");
    // A is held twice to show that a removal takes every copy. Removing A leaves B, then B is not
    // added again and C joins, which gives B, C.
    k1.access = QStringList{"A", "B", "A"};
    box<Kelvaro>().put(k1);

    auto updated = runTask(service->updateBinder(23, QStringLiteral("ویلاها"), "k1"));
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(updated->kelvaro.name, QStringLiteral("ویلاها"));
    EXPECT_EQ(box<Kelvaro>().get(k1.id)->color, 23);
    EXPECT_EQ(updated->repository, &binders());
    // With no stored binder there is no item to hand back, so the result is empty, unlike a
    // deletion, which succeeds without a local row.
    EXPECT_FALSE(runTask(service->updateBinder(1, "x", "not-stored")).has_value());

    // Access lists are sets: a removed id goes wherever it stands, an added one joins once.
    EXPECT_TRUE(runTask(service->setBinderAccess({"B", "C"}, "k1", {"A"})));
    EXPECT_EQ(box<Kelvaro>().get(k1.id)->access, (QStringList{"B", "C"}));
    EXPECT_FALSE(runTask(service->setBinderAccess({"B"}, "not-stored", {})));
}

TEST_F(BinderServiceTest, PlacedBindersKeepTheirRowAndTheRestGoAfterTheLastPosition) {
    const Shelves s1 = shelf("s1");
    const Kelvaro a = binder("A"), b = binder("B"), c = binder("C"), d = binder("D"), gone = binder("G");
    place(s1, a, 0);
    place(s1, b, 5);
    place(s1, d, -1);
    place(s1, gone, 2);
    // G leaves first, so the last position still in use is 5. A keeps 0, C is named twice but gets
    // one row at 6, D's -1 is replaced by 7, the unknown id is skipped, and the binder that the
    // service makes lands at 8.
    const Json add = Json::array({placement("A"),
                                  placement("C"),
                                  placement("C"),
                                  placement("D"),
                                  placement("not-stored"),
                                  {{"kelvaro", {{"trade_ref", 6}, {"property_ref", 50}, {"color", 16}}}}});
    ASSERT_TRUE(runTask(service->setShelfBinders(add, {"G", "also-not-stored"}, "s1")));

    // The stand-in names the binders it makes k-<scope>-1, k-<scope>-2 …
    auto made = box<Kelvaro>().find(db::kelvaroProps().serverId.equals("k-" + scope.toStdString() + "-1"));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].tradeType, 6);
    EXPECT_EQ(made[0].color, 16);
    EXPECT_EQ(made[0].userId.targetId(), me.id);
    const QString madeId = *made[0].serverId;
    EXPECT_EQ(rowsOf(s1), (Rows{{"A", 0}, {"B", 5}, {"C", 6}, {"D", 7}, {madeId, 8}}));
    // The relation keeps the order of joining, not of position. D was in it from the start and so
    // stands before C, although its position is the higher one.
    EXPECT_EQ(relationOf(s1), (QStringList{"A", "B", "D", "C", madeId}));
}

TEST_F(BinderServiceTest, ThePagesAreToldToReloadOnceTheMergeIsStored) {
    const Shelves s1 = shelf("s1");
    const Kelvaro a = binder("A");
    Rows seen;
    int refreshes = 0;
    // The rows are read inside the callback, so they show what was stored at the moment the pages
    // are told to reload. A reload sent too early would find none.
    hub.refreshInterface = [&] {
        ++refreshes;
        seen = rowsOf(s1);
    };
    ASSERT_TRUE(runTask(service->setShelfBinders(Json::array({placement("A")}), {}, "s1")));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(seen, (Rows{{"A", 0}}));

    // No "kelvaros" in the answer: no merge and no reload.
    serviceOverride(scope, "/v1/kelvaro/shelf/s1/kelvaro", 200, {{"data", {{"shelf_id", "s1"}}}});
    // A is named for removal here, so its row below proves that the request alone changes nothing:
    // the store follows the answer.
    EXPECT_FALSE(runTask(service->setShelfBinders(Json::array(), {"A"}, "s1")));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(rowsOf(s1), (Rows{{"A", 0}}));
}

TEST_F(BinderServiceTest, AMalformedBinderRecordEndsTheMergeWithTheStoreAsItWas) {
    const Shelves s1 = shelf("s1");
    const Kelvaro a = binder("A");
    place(s1, a, 0);
    int refreshes = 0;
    hub.refreshInterface = [&] { ++refreshes; };
    // The good record comes first in the answer. If records were stored as they are read, N1 would
    // remain after the bad one fails, and the count of one binder below would be wrong.
    const Json good = {{"_id", "N1"}, {"trade_ref", 1}, {"property_ref", 50}, {"color", 3}};
    // The faults are a numeric id, a trade_ref in quotes, a filter whose value is plain text, and
    // an element that is no object at all.
    for (const Json &bad : {Json{{"_id", 5}, {"trade_ref", 1}, {"property_ref", 50}, {"color", 3}},
                            Json{{"_id", "N2"}, {"trade_ref", "1"}, {"property_ref", 50}, {"color", 3}},
                            Json{{"_id", "N2"},
                                 {"trade_ref", 1},
                                 {"property_ref", 50},
                                 {"color", 3},
                                 {"filter", Json::array({{{"key", "k"}, {"value", "v"}}})}},
                            Json("not a record")}) {
        SCOPED_TRACE(bad.dump());
        serviceOverride(scope, "/v1/kelvaro/shelf/s1/kelvaro", 200,
                        {{"data", {{"kelvaros", Json::array({good, bad})}}}});
        QStringList log;
        capturedLog = &log;
        // The handler is swapped only around the call. The previous one is put back and the
        // pointer cleared before the checks, since the list it points to ends with this pass of
        // the loop.
        auto previous = qInstallMessageHandler(captureLog);
        // Starting from true means that a call that throws cannot pass for one that returned
        // false.
        bool result = true;
        EXPECT_NO_THROW(result =
                            runTask(service->setShelfBinders(Json::array({placement("A")}), {"A"}, "s1")));
        qInstallMessageHandler(previous);
        capturedLog = nullptr;
        EXPECT_FALSE(result);
        EXPECT_EQ(log.size(), 1) << log.join('\n').toStdString();
        EXPECT_EQ(box<Kelvaro>().count(), 1u);
        EXPECT_EQ(rowsOf(s1), (Rows{{"A", 0}}));
        EXPECT_EQ(relationOf(s1), QStringList{"A"});
    }
    EXPECT_EQ(refreshes, 0);
}

TEST_F(BinderServiceTest, TheAddBindersPanelSendsWhatChangedAndAlwaysCallsItsDoneAction) {
    const Shelves s1 = shelf("s1");
    Kelvaro stays = binder("S"), leaves = binder("L"), joins = binder("J"), untouched = binder("U");
    place(s1, stays, 0);
    place(s1, leaves, 1);
    // onShelf says whether the binder was in the cabinet when the panel opened, selected whether
    // it is ticked now. Only a difference between the two leads to a change.
    auto item = [&](Kelvaro k, bool onShelf, bool selected) {
        k.onShelf = onShelf;
        k.selected = selected;
        return KelvaroListItem{std::move(k), &binders()};
    };
    Kelvaro fresh;
    fresh.tradeType = 3;
    fresh.propertyType = 53;
    fresh.color = 9;
    int done = 0;
    std::vector<ShelfBindersSave> saved;
    const auto onDone = [&](ShelfBindersSave result) {
        ++done;
        saved.push_back(result);
    };
    // S and U have equal flags and are not sent. L was on the shelf and is unticked, so it is
    // removed. J is newly ticked and goes by its id, while fresh has no server id and goes as its
    // kind and color. The cabinet is passed by its local id, and its server id s1 appears in the
    // path.
    runTask(service->saveCabinetBinderChoice(
        s1.id,
        {item(stays, true, true), item(leaves, true, false), item(joins, false, true),
         item(untouched, false, false), item(fresh, false, true)},
        onDone));
    EXPECT_EQ(done, 1);
    const Json sent = requestsArrivedAt("/v1/kelvaro/shelf/s1/kelvaro");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(
        sent[0]["raw"].get<std::string>(),
        R"({"kelvaro_remove":["L"],"kelvaro_add":[{"kelvaro_id":"J"},{"kelvaro":{"trade_ref":3,"property_ref":53,"color":9}}]})");
    ASSERT_EQ(rowsOf(s1).size(), 3u);
    // With L gone, S at 0 is the last row, so J takes position 1, and the binder made from the
    // description is the third row.
    EXPECT_EQ(rowsOf(s1)[1], (std::pair<QString, std::int64_t>{"J", 1}));

    // No change still asks; a cabinet that is not stored asks with an empty identifier.
    runTask(service->saveCabinetBinderChoice(s1.id, {item(stays, true, true)}, onDone));
    EXPECT_EQ(requestsArrivedAt("/v1/kelvaro/shelf/s1/kelvaro").back()["raw"].get<std::string>(),
              R"({"kelvaro_remove":[],"kelvaro_add":[]})");
    runTask(service->saveCabinetBinderChoice(9999, {}, onDone));
    EXPECT_EQ(requestsArrivedAt("/v1/kelvaro/shelf//kelvaro").size(), 1u);
    EXPECT_EQ(done, 3);
    // The done callback learns how it ended: refused with the service's own message (the
    // cabinet that is not stored has no identifier to send), or answered with no binders, of
    // which nobody has told the user yet.
    serviceOverride(scope, "/v1/kelvaro/shelf/s1/kelvaro", 200, {{"data", {{"shelf_id", "s1"}}}});
    runTask(service->saveCabinetBinderChoice(s1.id, {item(stays, true, true)}, onDone));
    EXPECT_EQ(saved, (std::vector<ShelfBindersSave>{ShelfBindersSave::saved, ShelfBindersSave::saved,
                                                    ShelfBindersSave::refused, ShelfBindersSave::unusable}));
}

TEST_F(BinderServiceTest, MovingABinderShiftsThoseBetweenAndSendsNothing) {
    struct Case {
        int from, to;
        Rows expected;
    };
    // The arguments are indexes in the sorted list, not stored positions. Moving 0 to 2 renumbers
    // the indexes it spans, so B, C, A become 0, 1, 2, while D lies outside and keeps 40. Moving 3
    // to 0 spans all four. An unchanged index, or a target past the end such as 9, leaves the rows
    // as they were and still returns true.
    for (const Case &c : {Case{0, 2, {{"B", 0}, {"C", 1}, {"A", 2}, {"D", 40}}},
                          Case{3, 0, {{"D", 0}, {"A", 1}, {"B", 2}, {"C", 3}}},
                          Case{1, 1, {{"A", 10}, {"B", 20}, {"C", 30}, {"D", 40}}},
                          Case{0, 9, {{"A", 10}, {"B", 20}, {"C", 30}, {"D", 40}}}}) {
        SCOPED_TRACE(testing::Message() << c.from << " → " << c.to);
        for (auto &p : box<KelvaroPosition>().getAll()) box<KelvaroPosition>().remove(p.id);
        const Shelves s = shelf(QString("s-%1-%2").arg(c.from).arg(c.to));
        std::int64_t at = 10;
        for (const char *id : {"A", "B", "C", "D"}) {
            // Binders are reused from one case to the next, because a second one with the same
            // server id would make the lookup ambiguous. Only the cabinet is new each time.
            auto existing = findKelvaroByServerId(binders(), id);
            place(s, existing ? *existing : binder(id), at);
            at += 10;
        }
        // The target index comes before the source index.
        EXPECT_TRUE(runTask(service->moveBinder(c.to, c.from, s.id)));
        EXPECT_EQ(rowsOf(s), c.expected);
    }
    EXPECT_TRUE(serviceRequests(scope).empty());
}

TEST_F(BinderServiceTest, ACabinetsBindersComeWithTheirFileCounts) {
    const Shelves s1 = shelf("s1");
    // Prices run from 1000 to 5000. The first four files have trade type 1 and the fifth has 2,
    // and files 0, 2 and 4 are marked as not seen.
    for (int i = 0; i < 5; ++i) {
        File f;
        f.userId.setTargetId(me.id);
        f.tradeType = i < 4 ? 1 : 2;
        f.propertyType = 50;
        f.price1 = 1000 * (i + 1);
        if (i % 2 == 0) f.notSeen = QStringList{"me"};
        box<File>().put(f);
    }
    Kelvaro all = binder("all"), cheap = binder("cheap", 1, 50, {{"price.price_1", "1000"}});
    Kelvaro unknown = binder("unknown", 0, 50);
    unknown.count = 7;
    box<Kelvaro>().put(unknown);
    // The binder for position 1 is placed before the one for position 0, so the tiles come out
    // right only if they are sorted by position.
    place(s1, cheap, 1);
    place(s1, all, 0);
    place(s1, unknown, 2);
    // The fixture stored the upper bound as the text "null". It is changed on the stored filter
    // row, so the local cheap object does not know of it and the count has to come from the store.
    KelvaroFilter upper = *box<Kelvaro>().get(cheap.id)->filters.items()[0];
    upper.value2 = "2000";
    box<KelvaroFilter>().put(upper);

    const auto tiles = runTask(service->bindersOfShelf(s1.id));
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].kelvaro.serverId, "all");
    // Files 0 to 3 match the kind, and 0 and 2 of them are unseen. The price range of 1000 to 2000
    // leaves files 0 and 1 for the next tile, with only file 0 unseen.
    EXPECT_EQ(tiles[0].kelvaro.count, 4);
    EXPECT_EQ(tiles[0].kelvaro.unseenCount, 2);
    EXPECT_EQ(tiles[1].kelvaro.count, 2);
    EXPECT_EQ(tiles[1].kelvaro.unseenCount, 1);
    EXPECT_EQ(tiles[2].kelvaro.count, 7);  // a binder of no kind keeps what it had
    EXPECT_FALSE(tiles[2].kelvaro.unseenCount.has_value());
    EXPECT_EQ(tiles[0].repository, &binders());
    EXPECT_EQ(box<Kelvaro>().get(all.id)->count, 0);  // counts live on the objects only

    // Lookups of the sheets.
    EXPECT_EQ(service->shelvesService().getShelfById(s1.id)->serverId, "s1");
    EXPECT_FALSE(service->shelvesService().getShelfById(9999).has_value());
    EXPECT_EQ(runTask(service->loadBinderWithBox("cheap"))->kelvaro.id, cheap.id);
    EXPECT_FALSE(runTask(service->loadBinderWithBox("nope")).has_value());
}

}  // namespace
}  // namespace kelvaro::test
