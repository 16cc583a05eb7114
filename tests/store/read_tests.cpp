// Ended reads go back to the store and are taken up again by the next read: each new read still
// sees the last commit, one kept open sees its own snapshot until it is renewed, and neither a
// failed write nor a move to another thread leaves a read behind the committed state.

#include <gtest/gtest.h>
#include <lmdb.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "data/db/store_model.h"
#include "data/store/store_internal.h"
#include "store_test_util.h"

using namespace kelvaro::store;
using namespace kelvaro::test;

namespace {

class StoreReads : public ::testing::Test {
protected:
    void SetUp() override {
        folder = freshStoreFolder();
        StoreOptions options;
        options.directory = folder;
        options.model = buildObxModel(kelvaro::db::buildDbModel());
        options.maxDbSizeBytes = kMapSize;  // small, so that a large write runs out of room
        store = Store::open(std::move(options));
    }

    Box &tenants() { return store->box("Tenant"); }
    std::optional<std::string> nameOf(Transaction &txn, uint64_t id) {
        auto rec = tenants().get(txn, id);
        if (!rec) return std::nullopt;
        return rec->getString(2).value_or("");
    }
    uint64_t rentCount(Transaction &txn) {
        return tenants().query(IntegerProperty(tenants().entity(), "rent").equals(5)).count(txn);
    }

    // A tenant committed through LMDB itself by another process, as another program on the
    // folder would write it. Its id is given here: the store's sequence knows nothing of it.
    uint64_t commitFromAnotherProcess(const std::string &name) {
        const uint64_t id = 1000 + ++foreignRows;
        std::span<uint8_t> record =
            writeRecord(store->builder(), tenants().entity(), id, {{"name", name}, {"rent", int64_t(5)}});
        // Appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::to_string(...).
        std::string table = "e";
        table += std::to_string(tenants().entity().id.id);
        const pid_t child = fork();
        if (child == 0) {
            MDB_env *env = nullptr;
            MDB_txn *txn = nullptr;
            MDB_dbi dbi;
            uint8_t key[8];
            putBigEndian64(key, id);
            MDB_val k{8, key}, v{record.size(), record.data()};
            const bool ok = mdb_env_create(&env) == 0 && mdb_env_set_maxdbs(env, 256) == 0 &&
                            mdb_env_set_mapsize(env, kMapSize) == 0 &&
                            mdb_env_open(env, folder.c_str(), MDB_NOTLS, 0600) == 0 &&
                            mdb_txn_begin(env, nullptr, 0, &txn) == 0 &&
                            mdb_dbi_open(txn, table.c_str(), 0, &dbi) == 0 && mdb_put(txn, dbi, &k, &v, 0) == 0 &&
                            mdb_txn_commit(txn) == 0;
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process did not commit";
        return id;
    }

    static constexpr uint64_t kMapSize = uint64_t(8) << 20;
    std::string folder;
    std::unique_ptr<Store> store;
    int foreignRows = 0;
};

TEST_F(StoreReads, ANewReadSeesTheLastCommitAndAKeptOneItsSnapshotUntilRenewed) {
    struct Writer {
        const char *name;
        std::function<uint64_t(const std::string &)> commit;
    };
    const Writer writers[] = {
        {"this store",
         [this](const std::string &name) {
             return putFields(*store, "Tenant", 0, {{"name", name}, {"rent", int64_t(5)}});
         }},
        {"another process", [this](const std::string &name) { return commitFromAnotherProcess(name); }},
    };
    uint64_t stored = 0;
    for (const Writer &writer : writers) {
        SCOPED_TRACE(writer.name);
        for (int round = 0; round < 3; ++round) {
            Transaction kept = store->beginRead();
            // Reads that end before the commit are the ones the next reads take up again.
            store->read([&](Transaction &txn) { EXPECT_EQ(rentCount(txn), stored); });
            std::string name = std::string(writer.name) + " ";
            name += std::to_string(round);
            const uint64_t id = writer.commit(name);
            ++stored;
            for (int again = 0; again < 2; ++again) {
                store->read([&](Transaction &txn) {
                    EXPECT_EQ(nameOf(txn, id), name);
                    EXPECT_EQ(tenants().count(txn), stored);
                    EXPECT_EQ(rentCount(txn), stored);
                });
            }
            EXPECT_EQ(nameOf(kept, id), std::nullopt) << "a kept read keeps its snapshot";
            EXPECT_EQ(rentCount(kept), stored - 1);
            kept.renew();
            EXPECT_EQ(nameOf(kept, id), name);
            EXPECT_EQ(rentCount(kept), stored);
        }
    }
    Transaction write = store->beginWrite();
    EXPECT_THROW(write.renew(), StoreError) << "only a read is renewed";
    write.abort();
    Transaction ended = store->beginRead();
    ended.abort();
    EXPECT_THROW(ended.renew(), StoreError) << "an ended read is not renewed";
}

TEST_F(StoreReads, ReadsAfterAFailedWriteSeeTheLastCommit) {
    putFields(*store, "File", 0, {{"serverId", std::string("s1")}});
    const uint64_t first = putFields(*store, "Tenant", 0, {{"name", std::string("first")}, {"rent", int64_t(5)}});
    struct Failure {
        const char *name;
        std::function<void(Transaction &)> fail;
    };
    const Failure failures[] = {
        {"thrown by the caller", [](Transaction &) { throw std::runtime_error("stop"); }},
        {"refused by a unique index",
         [this](Transaction &txn) { putFields(*store, txn, "File", 0, {{"serverId", std::string("s1")}}); }},
        {"out of room",
         [this](Transaction &txn) {
             putFields(*store, txn, "Tenant", 0, {{"name", std::string(2 * kMapSize, 'x')}});
         }},
    };
    uint64_t stored = 1;
    for (const Failure &failure : failures) {
        SCOPED_TRACE(failure.name);
        Transaction kept = store->beginRead();
        store->read([&](Transaction &txn) { EXPECT_EQ(rentCount(txn), stored); });
        uint64_t lost = 0;
        EXPECT_ANY_THROW(store->write([&](Transaction &txn) {
            lost = putFields(*store, txn, "Tenant", 0, {{"name", std::string("lost")}, {"rent", int64_t(5)}});
            failure.fail(txn);
        }));
        for (Transaction *txn : {&kept, (Transaction *)nullptr, (Transaction *)nullptr}) {
            Transaction fresh = txn ? Transaction(std::move(*txn)) : store->beginRead();
            EXPECT_EQ(nameOf(fresh, lost), std::nullopt);
            EXPECT_EQ(nameOf(fresh, first), "first");
            EXPECT_EQ(tenants().count(fresh), stored);
            EXPECT_EQ(rentCount(fresh), stored);
        }
        // The store writes on, and the reads follow.
        const uint64_t next = putFields(*store, "Tenant", 0, {{"name", std::string("next")}, {"rent", int64_t(5)}});
        ++stored;
        store->read([&](Transaction &txn) {
            EXPECT_EQ(nameOf(txn, next), "next");
            EXPECT_EQ(rentCount(txn), stored);
        });
    }
}

// One thread at a time uses the store, but not always the same one: reads ended on one thread
// are taken up on the next, and none keeps a reader slot for good.
TEST_F(StoreReads, ReadsMoveBetweenThreadsWithoutUsingUpReaderSlots) {
    constexpr int kRounds = 40, kOpenAtOnce = 8;
    for (int round = 0; round < kRounds; ++round) {
        std::thread([&] {
            try {
                std::vector<Transaction> open;
                for (int i = 0; i < kOpenAtOnce; ++i) open.push_back(store->beginRead());
                for (Transaction &txn : open) EXPECT_EQ(tenants().count(txn), uint64_t(round));
                open.clear();
                putFields(*store, "Tenant", 0, {{"rent", int64_t(5)}});
                store->read([&](Transaction &txn) { EXPECT_EQ(rentCount(txn), uint64_t(round + 1)); });
            } catch (const StoreError &e) {
                ADD_FAILURE() << "round " << round << ": " << e.what();
            }
        }).join();
    }
    EXPECT_EQ(tenants().count(), uint64_t(kRounds));
    // The slots ever taken: those open at once and those kept for the next reads.
    MDB_envinfo info;
    ASSERT_EQ(mdb_env_info(store->impl()->env, &info), MDB_SUCCESS);
    EXPECT_LE(info.me_numreaders, unsigned(kOpenAtOnce) + StoreImpl::kIdleReads + 1);
}

}  // namespace
