// The initial synchronisation worker against the stand-in's generated data sets.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "data/sync/store_access.h"
#include "file_size_limit.h"
#include "run_task.h"
#include "sync_fixture.h"

namespace kelvaro::test {
namespace {

// The order counts: the first test compares the worker's whole request log with this sequence.
const std::vector<QString> kPagedPaths = {
    "/v1/initial/agent",
    "/v1/initial/note",
    "/v1/initial/task",
    "/v1/initial/contact",
    "/v1/initial/district",
    "/v1/initial/hashtag",
    "/v1/initial/kelvaro",
    "/v1/initial/shelf",
    "/v1/initial/property",
    "/v1/initial/property_seen",
    "/v1/initial/property_activity",
};

// Keeps the order of arrival and drops other messages, such as the closing finish or error.
std::vector<double> progressValues(const std::vector<Json> &messages) {
    std::vector<double> out;
    for (const Json &m : messages) {
        if (m.at("type") == "progress") out.push_back(m.at("progress").get<double>());
    }
    return out;
}

using InitialSyncWorkerTest = SyncStoreTest;

TEST_F(InitialSyncWorkerTest, ThousandAndOneContactsComeInThreePagesWithProgressInOrder) {
    // With 500 records to a page, 1001 contacts make pages of 500, 500 and 1. The short third page
    // ends the kind.
    configure({{"counts", {{"contact", 1001}}}});
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const std::vector<Json> messages = runWorker();

    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Json({{"type", "finish"}}));
    // 0.0 at the start, then one per page: eleven kinds, the contacts in three pages.
    const std::vector<double> progress = progressValues(messages);
    // Progress is records received so far over the total of all kinds. The start and the empty
    // agent, note and task pages give four zeros; the contact pages give about 49.95, 99.90 and
    // 100; the seven kinds after them stay at 100.
    const std::vector<double> expected = {
        0.0,   0.0,   0.0,   0.0,  500 * 100.0 / 1001, 1000 * 100.0 / 1001, 100.0, 100.0, 100.0, 100.0,
        100.0, 100.0, 100.0, 100.0};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(progress[i], expected[i]) << i;
    // The one message beyond the progress values is the finish.
    EXPECT_EQ(messages.size(), progress.size() + 1);

    const std::vector<Json> contactPages = requestsTo("/v1/initial/contact");
    ASSERT_EQ(contactPages.size(), 3u);
    // Pages are numbered from 1 and travel as text in the query.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(contactPages[i].at("query").at("page"), std::to_string(i + 1));
    // The kinds in their order, each asked once except the contacts; then the one sync check.
    std::vector<QString> expectedPaths = {"/v1/initial/count"};
    // A kind without records still costs one request, because only its answer shows that it is
    // empty.
    for (const QString &p : kPagedPaths) {
        const int pages = p == "/v1/initial/contact" ? 3 : 1;
        for (int i = 0; i < pages; ++i) expectedPaths.push_back(p);
    }
    expectedPaths.push_back("/v1/initial/sync");
    EXPECT_EQ(requestPaths(), expectedPaths);

    EXPECT_EQ(box<Contact>().count(), 1001u);
    const User me = owner();
    EXPECT_EQ(me.syncData, std::optional<bool>(true));
    // The sync check asked from the run's start time and stored the payload's time.
    const std::vector<Json> checks = requestsTo("/v1/initial/sync");
    ASSERT_EQ(checks.size(), 1u);
    const qint64 asked = std::stoll(checks[0].at("query").at("timestamp").get<std::string>());
    // The time sent is taken inside the run, so it cannot lie before the moment noted ahead of it.
    EXPECT_GE(asked, before);
    EXPECT_GE(me.updatedDate, asked);
    EXPECT_TRUE(checks[0].at("headers").at("authorization") == "Bearer " + accessToken.toStdString());
}

TEST_F(InitialSyncWorkerTest, EveryKindLandsAndASecondRunReplacesTheFirst) {
    configure({{"counts",
                {{"agent", 3},
                 {"note", 4},
                 {"task", 5},
                 {"contact", 6},
                 {"district", 7},
                 {"hashtag", 8},
                 {"kelvaro", 9},
                 {"shelf", 2},
                 {"property", 501},
                 {"property_seen", 2},
                 {"property_activity", 3}}}});
    // The second run meets a store already filled by the first. Equal counts after both show that
    // the old records were replaced and not added to.
    for (int run = 0; run < 2; ++run) {
        const std::vector<Json> messages = runWorker();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), Json({{"type", "finish"}})) << run;
        EXPECT_EQ(box<Note>().count(), 4u) << run;
        EXPECT_EQ(box<Task>().count(), 5u) << run;
        EXPECT_EQ(box<Contact>().count(), 6u) << run;
        EXPECT_EQ(box<District>().count(), 7u) << run;
        EXPECT_EQ(box<Hashtag>().count(), 8u) << run;
        EXPECT_EQ(box<Kelvaro>().count(), 9u) << run;
        EXPECT_EQ(box<Shelves>().count(), 2u) << run;
        // One record more than a page holds, so this kind also covers the step to a second page
        // within each run.
        EXPECT_EQ(box<File>().count(), 501u) << run;
        EXPECT_EQ(box<FileNote>().count(), 3u) << run;
        // The owner and its three agents.
        EXPECT_EQ(box<User>().count(), 4u) << run;
        const std::vector<double> progress = progressValues(messages);
        EXPECT_DOUBLE_EQ(progress.back(), 100.0);
    }
    // Two pages in each of the two runs; the request log runs on between them.
    EXPECT_EQ(requestsTo("/v1/initial/property").size(), 4u);
}

// Each way a run can stop early: an error message, no later kind asked, the account not marked,
// and a store the interface can open and use.
struct FailureCase {
    const char *name;
    Json initial;
    // An answer of the stand-in replaced: path, status, body.
    std::optional<std::tuple<QString, int, Json>> override;
    // The exact text the closing error must carry: the service's own if it sent one, otherwise the
    // worker's fixed text for that stage.
    QString message;
    // The last request the service may see, which shows that the run stopped there.
    QString lastPath;
};

TEST_F(InitialSyncWorkerTest, AFailedRunEndsWithAnErrorAndLeavesAUsableStore) {
    // 600 contacts need two pages, so the refusal of page 2 comes when a first page has already
    // been received.
    const Json counts = {{"contact", 600}, {"district", 3}, {"hashtag", 3}};
    const std::vector<FailureCase> cases = {
        {"page refused",
         {{"counts", counts}, {"fail", {{"kind", "district"}, {"page", 1}, {"error", "خطای آزمایشی"}}}},
         std::nullopt,
         QStringLiteral("خطای آزمایشی"),
         "/v1/initial/district"},
        {"page without error text",
         {{"counts", counts}, {"fail", {{"kind", "contact"}, {"page", 2}, {"error", ""}}}},
         std::nullopt,
         kSyncPageFailedText,
         "/v1/initial/contact"},
        {"no answer to a page",
         {{"counts", counts}},
         std::make_tuple(QStringLiteral("/v1/initial/hashtag"), 500, Json()),
         kSyncPageFailedText,
         "/v1/initial/hashtag"},
        {"count refused",
         {{"counts", counts}},
         std::make_tuple(QStringLiteral("/v1/initial/count"), 200,
                         Json{{"statusCode", 500}, {"message", "x"}}),
         kSyncCountFailedText,
         "/v1/initial/count"},
        {"malformed record",
         {{"counts", counts}},
         std::make_tuple(QStringLiteral("/v1/initial/district"), 200,
                         Json{{"data", Json::array({{{"_id", 12}, {"title", "x"}}})}, {"timestamp", 1}}),
         kSyncImportFailedText,
         "/v1/initial/district"},
    };
    // The cases share one local store, so each run also starts on whatever the failed one before
    // it left behind.
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes first, so that tokens, counts and overrides are set up anew and nothing
        // carries over from the previous case. The tokens must be known to the service again
        // before the worker signs its requests with them.
        serviceControl(scope, "POST", "/__reset");
        serviceControl(scope, "POST", "/__state",
                       Json{{"tokens", Json::array({{{"access_token", accessToken.toStdString()},
                                                     {"refresh_token", refreshToken.toStdString()}}})}});
        configure(c.initial);
        // An override replaces the whole answer of one path. It covers what the configured refusal
        // does not: a server error without a body, a refusal inside a 200 answer, and a record
        // whose id is a number instead of text.
        if (c.override) {
            const auto &[path, status, body] = *c.override;
            serviceOverride(scope, path, status, body, 1);
        }
        const std::vector<Json> messages = runWorker();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().at("type"), "error");
        EXPECT_EQ(QString::fromStdString(messages.back().at("message").get<std::string>()), c.message);
        // Also rules out the sync check, which would come after all the kinds.
        EXPECT_EQ(requestPaths().back(), c.lastPath);
        // The error has to be the only ending: a finish anywhere before it would tell the
        // interface that the data is complete.
        for (const Json &m : messages) EXPECT_NE(m.at("type"), "finish");

        // The interface's store is open again and takes writes.
        ASSERT_TRUE(local->isOpen());
        // Compared with true and not with false, because an account never marked may hold no value
        // at all.
        EXPECT_NE(owner().syncData, std::optional<bool>(true));
        Contact extra;
        extra.serverId = QStringLiteral("local-only");
        // A write proves more than an open store: it would not go through if the worker still kept
        // the store to itself.
        EXPECT_GT(box<Contact>().put(extra), 0);
        // Taken out again, so the store goes into the next case without the test's own record.
        box<Contact>().remove(extra.id);
    }
    // A retry without the failure completes, and the clearing leaves no duplicates.
    serviceControl(scope, "POST", "/__reset");
    serviceControl(scope, "POST", "/__state",
                   Json{{"tokens", Json::array({{{"access_token", accessToken.toStdString()},
                                                 {"refresh_token", refreshToken.toStdString()}}})}});
    configure({{"counts", counts}});
    const std::vector<Json> messages = runWorker();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Json({{"type", "finish"}}));
    // Some of the failed runs above had already received contacts. Exactly 600 shows that the
    // retry did not add to them.
    EXPECT_EQ(box<Contact>().count(), 600u);
    EXPECT_EQ(box<District>().count(), 3u);
    EXPECT_EQ(owner().syncData, std::optional<bool>(true));
}

TEST_F(InitialSyncWorkerTest, ADiskWithNoRoomEndsTheRunSayingSo) {
    configure({{"counts", {{"contact", 1001}}}});
    // Declared outside the block, so the messages can be checked after the limit is lifted.
    std::vector<Json> messages;
    {
        // The store's file cannot grow: the first page of contacts has no room.
        FileSizeLimit full(QFileInfo(local->storeFolder() + QStringLiteral("/data.mdb")).size());
        // Without a working limit the run would simply succeed, and the test would say nothing
        // about a full disk.
        ASSERT_TRUE(full.active());
        // The limit equals the file's present size, so the first write that needs more space
        // fails, while what is already stored stays readable.
        messages = runWorker();
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().at("type"), "error");
    EXPECT_EQ(QString::fromStdString(messages.back().at("message").get<std::string>()),
              kSyncNoRoomOnDiskText);
    // Checked with the limit gone: the failed write must not have cost the interface its store,
    // nor marked the account as synchronised.
    ASSERT_TRUE(local->isOpen());
    EXPECT_NE(owner().syncData, std::optional<bool>(true));
}

TEST_F(InitialSyncWorkerTest, TokensRenewedDuringTheRunAreWrittenBackToTheAccount) {
    // The token expires in the middle of a kind, at page 2 of 3. The worker has to renew it and
    // fetch that same page again, or the count below would miss records.
    configure({{"counts", {{"contact", 1001}}}, {"expire", {{"kind", "contact"}, {"page", 2}}}});
    const std::vector<Json> messages = runWorker();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Json({{"type", "finish"}}));
    EXPECT_EQ(box<Contact>().count(), 1001u);

    const User me = owner();
    // Both are optional and are dereferenced next, so the test stops here if either is missing.
    ASSERT_TRUE(me.accessToken && me.refreshToken);
    EXPECT_NE(*me.accessToken, accessToken);
    // The renewal replaces the pair. Keeping the old refresh token in the account would leave it
    // out of step with the service.
    EXPECT_NE(*me.refreshToken, refreshToken);
    // The later requests went out with the renewed token.
    const std::vector<Json> checks = requestsTo("/v1/initial/sync");
    ASSERT_EQ(checks.size(), 1u);
    // Compares with the token read from the store, so the one in use and the one saved must be the
    // same.
    EXPECT_EQ(checks[0].at("headers").at("authorization"), "Bearer " + me.accessToken->toStdString());
}

TEST_F(InitialSyncWorkerTest, ACountOfZeroSendsZeroProgressThroughout) {
    configure({{"counts", {{"note", 2}}}, {"total", 0}});
    const std::vector<Json> messages = runWorker();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Json({{"type", "finish"}}));
    // Compared exactly: a value that is infinite or not a number would fail here too.
    for (double p : progressValues(messages)) EXPECT_EQ(p, 0.0);
}

TEST_F(InitialSyncWorkerTest, AKindOfExactlyAFullPageAsksForOneEmptyPageMore) {
    // A full page does not tell whether more follows, so after 500 tasks the worker has to ask for
    // page 2, which comes back empty and ends the kind.
    configure({{"counts", {{"task", 500}}}, {"total", 250}});
    const std::vector<Json> messages = runWorker();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Json({{"type", "finish"}}));
    EXPECT_EQ(requestsTo("/v1/initial/task").size(), 2u);
    // Not clamped: the service counted fewer than it sent.
    EXPECT_DOUBLE_EQ(progressValues(messages).back(), 200.0);
}

TEST_F(InitialSyncWorkerTest, AResetPayloadInTheWorkerLeavesTheStoreAsTheRunWroteIt) {
    Json data = Json::object();
    // Every list is present but empty, so the contact entry and the reset flag are the only
    // content that could change the store.
    for (const char *key : {"agent", "district", "hashtag", "kelvaro", "unseen", "shelf", "note", "task",
                            "properties", "activity"})
        data[key] = Json::array();
    // A record marked this way, together with the reset, would show in the contact count if the
    // worker applied it.
    data["contact"] = Json::array({{{"_id", "contact-1"}, {"die", true}}});
    data["reset"] = true;
    configure({{"counts", {{"contact", 3}}}, {"sync", {{"timestamp", 42}, {"data", data}}}});
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const std::vector<Json> messages = runWorker();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Json({{"type", "finish"}}));
    // All three contacts from the pages are still there, so neither the reset nor the marked
    // record touched them.
    EXPECT_EQ(box<Contact>().count(), 3u);
    EXPECT_EQ(owner().syncData, std::optional<bool>(true));
    // The payload carries the time 42, far below the moment noted before the run, so this would
    // fail if that value ended up in the account.
    EXPECT_GE(owner().updatedDate, before);
}

}  // namespace
}  // namespace kelvaro::test
