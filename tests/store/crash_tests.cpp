// A writer killed mid-batch leaves exactly the batches it committed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "data/db/store_model.h"
#include "store_test_util.h"

using namespace kelvaro::store;
using namespace kelvaro::test;

namespace {

constexpr int kBatch = 200;

// Runs in the forked child: commits batches forever, reporting each committed batch on the pipe.
[[noreturn]] void writeBatchesForever(const std::string &folder, int reportFd) {
    try {
        auto store = openModelStore(folder);
        for (int64_t batch = 0;; ++batch) {
            store->write([&](Transaction &txn) {
                for (int i = 0; i < kBatch; ++i) {
                    // Appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::to_string(...).
                    std::string serverId = "b";
                    serverId += std::to_string(batch) + "-" + std::to_string(i);
                    putFields(*store, txn, "File", 0,
                              {{"serverId", serverId},
                               {"tradeType", batch},
                               {"description", std::string(300, 'x')}});
                }
            });
            const char one = 1;
            if (write(reportFd, &one, 1) != 1) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

TEST(StoreCrash, KilledWriterLeavesExactlyTheCommittedBatches) {
    const std::string folder = freshStoreFolder();
    { openModelStore(folder); }  // made by the parent, so the child only writes
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        writeBatchesForever(folder, fds[1]);
    }
    close(fds[1]);
    int reported = 0;
    char c;
    while (reported < 7 && read(fds[0], &c, 1) == 1) ++reported;
    // Let it get into the next batch, then kill it without warning.
    usleep(3000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
    while (read(fds[0], &c, 1) == 1) ++reported;
    close(fds[0]);

    auto store = openModelStore(folder);
    Box &files = store->box("File");
    const uint64_t count = files.count();
    EXPECT_EQ(count % kBatch, 0u) << "no half batch";
    const uint64_t batches = count / kBatch;
    EXPECT_TRUE(batches == uint64_t(reported) || batches == uint64_t(reported) + 1)
        << batches << " batches stored, " << reported << " reported";

    // Every stored record reads whole, and the indexes agree with the rows.
    const IntegerProperty tradeType(files.entity(), "tradeType");
    const TextProperty serverId(files.entity(), "serverId");
    store->read([&](Transaction &txn) {
        uint64_t seen = 0;
        files.visitAll(txn, [&](uint64_t, const RecordView &rec) {
            EXPECT_EQ(rec.getString(27)->size(), 300u);
            ++seen;
            return true;
        });
        EXPECT_EQ(seen, count);
        for (int64_t b = 0; b < int64_t(batches); ++b) {
            EXPECT_EQ(files.query(tradeType.equals(b)).count(txn), uint64_t(kBatch)) << b;
        }
        EXPECT_EQ(files.query(tradeType.equals(int64_t(batches))).count(txn), 0u);
        EXPECT_EQ(files.query(serverId.equals("b0-7")).count(txn), 1u);
    });
    // The store goes on from where the committed state left it.
    EXPECT_EQ(putFields(*store, "File", 0, {}), count + 1);
}

}  // namespace
