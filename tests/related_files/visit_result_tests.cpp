// The visit result of a related-files list against the stand-in service: the request for the
// pair, the stored tag, the item moving to its tab, clearing by choosing the same result again,
// and a refusal that changes nothing.

#include <gtest/gtest.h>

#include <QTest>

#include "features/shared/routes/file_routes.h"
#include "data/sync/import/record_import.h"
#include "features/file_list/file_list_holder.h"
#include "features/file_list/visit_status_tabs.h"
#include "related_fixture.h"
#include "run_task.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::file_list;
using namespace kelvaro::file_views;

class VisitResultTest : public RelatedFixture {
protected:
    db::File put(const char *serverId, std::int64_t trade, std::int64_t price) {
        db::File f;
        f.serverId = QString::fromLatin1(serverId);
        f.tradeType = trade;
        f.propertyType = 50;
        f.price2 = price;
        f.userId.setTargetId(me.id);
        // The counter grows with each file, so dates lie a second apart: the first file gets
        // 1700000001000, the second 1700000002000.
        f.date = 1700000000000 + (++made) * 1000;
        f.id = local.store()->box<db::File>().put(f);
        return f;
    }
    std::unique_ptr<FileListStateHolder> startedOn(const db::File &source) {
        FileListServices s;
        s.local = &local;
        s.hub = &hub;
        s.emitter = &emitter;
        auto h = std::make_unique<FileListStateHolder>(std::move(s));
        routes::FileListArgs a;
        a.matchFileId = std::int64_t(source.id);
        a.pageTitle = QStringLiteral("متقاضیان مرتبط");
        // The arguments go in as JSON text, so the holder's own reading of them is covered too;
        // matchFileId ties the list to the source.
        h->add(FileListStarted{QString::fromStdString(a.toRouteMap().dump())});
        EXPECT_TRUE(waitUntil([&] { return h->state().status != FileListStatus::open; }));
        return h;
    }
    // The result refers into s.files, so it must not be kept across a state change. A missing item
    // throws, which GoogleTest reports as a failure.
    static const db::FileItem &itemOf(const FileListState &s, const char *serverId) {
        for (const db::FileItem &i : s.files)
            if (i.file.serverId == QString::fromLatin1(serverId)) return i;
        throw std::runtime_error("not shown");
    }
    std::optional<db::MatchTag> tag(const char *request) {
        return sync::findMatchTag(local.entityBox<sync::FileRepository>(), 50, "src", QString::fromLatin1(request));
    }

    EventEmitter emitter;
    int made = 0;
};

TEST_F(VisitResultTest, ChosenThenClearedAndARefusalChangesNothing) {
    const db::File source = put("src", 1, 1000);
    put("r-1", 5, 1020);
    put("r-2", 5, 980);
    auto h = startedOn(source);
    ASSERT_EQ(h->state().files.size(), 2u);
    EXPECT_EQ(visitTabCounts(h->state().files)[0], 2);

    h->add(FileListVisitResultChosen{itemOf(h->state(), "r-1"), db::VisitResult::visited});
    ASSERT_TRUE(waitUntil([&] { return itemOf(h->state(), "r-1").visitResult == db::VisitResult::visited; }));
    Json r = serviceRequests(scope).back();
    EXPECT_EQ(r["method"], "PUT");
    EXPECT_EQ(r["arrivedPath"], "/v1/property/tag/src");
    EXPECT_EQ(r["body"], (Json{{"tag_for", "r-1"}, {"type", 50}, {"status", 2}}));
    ASSERT_TRUE(tag("r-1"));
    EXPECT_EQ(tag("r-1")->result, db::VisitResult::visited);
    // r-1 has left slot 0 for slot 2, so the 2 counted at the start splits into 1 and 1.
    EXPECT_EQ(visitTabCounts(h->state().files), (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(visitTabItems(h->state().files, 2).front().file.serverId, QStringLiteral("r-1"));

    // The same result again clears it.
    h->add(FileListVisitResultChosen{itemOf(h->state(), "r-1"), db::VisitResult::visited});
    ASSERT_TRUE(waitUntil([&] { return itemOf(h->state(), "r-1").visitResult == db::VisitResult::unknown; }));
    EXPECT_EQ(serviceRequests(scope).back()["body"]["status"], -1);
    EXPECT_FALSE(tag("r-1"));

    // No yes from the service: the item keeps its result and nothing is stored.
    const std::size_t sent = serviceRequests(scope).size();
    // The refusal sits in the body: HTTP itself answers 200, so the HTTP status alone cannot tell
    // it from a yes.
    serviceOverride(scope, "/v1/property/tag/src", 200, Json{{"statusCode", 403}, {"message", "no"}});
    h->add(FileListVisitResultChosen{itemOf(h->state(), "r-2"), db::VisitResult::partPaid});
    ASSERT_TRUE(waitUntil([&] { return serviceRequests(scope).size() > sent; }));
    // The request can be counted before its answer is handled; the pause gives a wrong change time
    // to show.
    QTest::qWait(200);
    // visitResult is optional, and unset counts the same as unknown here.
    EXPECT_EQ(itemOf(h->state(), "r-2").visitResult.value_or(db::VisitResult::unknown), db::VisitResult::unknown);
    EXPECT_FALSE(tag("r-2"));
}

}  // namespace
}  // namespace kelvaro::test
