// A store file damaged behind the store's back, a disk with no room, and who may read the store.

#include <gtest/gtest.h>
#include <lmdb.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "data/db/store_model.h"
#include "file_size_limit.h"
#include "store_test_util.h"

using namespace kelvaro::store;
using namespace kelvaro::test;
namespace fs = std::filesystem;

namespace {

// Records enough to spread the store over many pages.
void fillStore(const std::string &folder, int rows) {
    // The store handle is local, so it is gone when this returns, and callers can then measure,
    // cut or limit the data file with no handle from here still on it.
    auto store = openModelStore(folder);
    store->write([&](Transaction &txn) {
        for (int i = 0; i < rows; ++i) {
            std::string serverId = "f-";
            serverId += std::to_string(i);
            // Id 0 asks for a new record; on an empty store the first one gets id 1, as later
            // tests check.
            putFields(*store, txn, "File", 0,
                      {{"serverId", serverId}, {"description", std::string(400, 'd')}});
        }
    });
}

// Returns 0 when the path can't be read, which matches no mode expected below, so a missing file
// fails the check. The mask drops the file type: 0100644 becomes 0644.
unsigned modeOf(const fs::path &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

}  // namespace

TEST(StoreDamage, ADataFileCutShortIsRefusedAsCorruptAndLeftAsItIs) {
    const long page = sysconf(_SC_PAGESIZE);
    struct Cut {
        const char *what;
        // 0.0 is a marker for "keep three pages", not a share of the length.
        double keep;  // of the full length
        long less;    // bytes taken off after that
    };
    for (const Cut cut :
         {Cut{"to half", 0.5, 0}, Cut{"to three pages", 0.0, 0}, Cut{"by part of a page", 1.0, 100}}) {
        SCOPED_TRACE(cut.what);
        const std::string folder = freshStoreFolder();
        fillStore(folder, 3000);
        const fs::path data = fs::path(folder) / "data.mdb";
        const auto full = fs::file_size(data);
        // Makes sure three pages is a real cut. Half of such a file is also more than four pages,
        // so each cut spares LMDB's two meta pages at the front and the loss lies behind them.
        ASSERT_GT(full, uintmax_t(8 * page));
        // With 4096-byte pages and a full length of 1,000,000, the cuts would leave 500,000,
        // 12,288 and 999,900 bytes.
        const auto shorter =
            cut.keep == 0.0 ? uintmax_t(3 * page) : uintmax_t(double(full) * cut.keep) - cut.less;
        fs::resize_file(data, shorter);
        try {
            openModelStore(folder);
            FAIL() << "a cut data file was opened";
        } catch (const StoreError &e) {
            EXPECT_EQ(e.code(), OBX_ERROR_FILE_CORRUPT) << e.what();
        }
        // The refused open must neither grow the file back nor trim it further.
        EXPECT_EQ(fs::file_size(data), shorter);
    }
}

TEST(StoreDamage, ASetUpTheDiskHasNoRoomForFailsAsNoRoomAndTheStoreOpensOnceThereIsRoom) {
    const std::string folder = freshStoreFolder();
    // The environment's files as LMDB makes them, without the store's tables yet.
    {
        // Opening a new environment writes its meta pages, so data.mdb exists with a size to use
        // as the limit below.
        MDB_env *env = nullptr;
        ASSERT_EQ(mdb_env_create(&env), 0);
        ASSERT_EQ(mdb_env_open(env, folder.c_str(), MDB_NOTLS, 0600), 0);
        mdb_env_close(env);
    }
    const fs::path data = fs::path(folder) / "data.mdb";
    {
        // The limit is the present size, so any growth fails. It must end with this block, because
        // the open after it has to add the tables.
        FileSizeLimit full(fs::file_size(data));
        ASSERT_TRUE(full.active());
        try {
            openModelStore(folder);
            FAIL() << "the set-up was stored beyond the room there is";
        } catch (const StoreError &e) {
            EXPECT_TRUE(e.noRoomOnDisk()) << e.what();
        }
    }
    auto store = openModelStore(folder);
    // Id 1 shows that the failed set-up left no record behind.
    EXPECT_EQ(putFields(*store, "File", 0, {{"serverId", std::string("f-1")}}), 1u);
}

TEST(StoreDamage, AStoreThatNeedsNoChangeOpensAndReadsOnAFullDiskAndAWriteSaysNoRoom) {
    const std::string folder = freshStoreFolder();
    fillStore(folder, 20);
    FileSizeLimit full(fs::file_size(fs::path(folder) / "data.mdb"));
    ASSERT_TRUE(full.active());
    auto store = openModelStore(folder);
    EXPECT_EQ(store->box("File").count(), 20u);
    try {
        // The text alone is 1,048,576 bytes, or 256 pages of 4096, so the write can't fit without
        // growing the file.
        putFields(*store, "File", 0,
                  {{"serverId", std::string("f-big")}, {"description", std::string(1 << 20, 'x')}});
        FAIL() << "a megabyte was stored with no room on the disk";
    } catch (const StoreError &e) {
        EXPECT_TRUE(e.noRoomOnDisk()) << e.what();
    }
    full.lift();
    // Asked of the same open store: the failed write must leave the 20 records and a usable
    // handle.
    EXPECT_EQ(store->box("File").count(), 20u);
}

TEST(StoreDamage, OnlyTheOwnerReadsTheStoreAlsoOneAnEarlierBuildMadeOpen) {
    const std::string folder = freshStoreFolder();
    fs::permissions(folder, fs::perms(0755));
    { openModelStore(folder); }
    EXPECT_EQ(modeOf(folder), 0700u);
    for (const char *file : {"data.mdb", "lock.mdb"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(modeOf(fs::path(folder) / file), 0600u);
        // Widens what the first open made private, so the second open has to narrow existing files
        // and not just create new ones.
        fs::permissions(fs::path(folder) / file, fs::perms(0644));
    }
    fs::permissions(folder, fs::perms(0755));
    { openModelStore(folder); }
    EXPECT_EQ(modeOf(folder), 0700u);
    for (const char *file : {"data.mdb", "lock.mdb"})
        EXPECT_EQ(modeOf(fs::path(folder) / file), 0600u) << file;
}

TEST(StoreDamage, ANewStoreOnAFullDiskFailsAsNoRoomInsteadOfEndingTheProcess) {
    const std::string folder = freshStoreFolder();
    // A disk of its own needs the right to mount one; the file-size limit cannot stand in here,
    // as it refuses to size the lock file at all.
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small disk could be mounted here";
    // Declared before the store below, so it is destroyed after it; unmounting fails as busy while
    // files there are still open.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{folder};
    {
        std::ofstream filler(fs::path(folder) / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing each block brings the disk's refusal to light at once; at 256k that is after 64
        // blocks at most.
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    try {
        // LMDB maps its lock file, and touching a mapped page the disk can't back raises SIGBUS,
        // which no catch would see. The shortage has to surface as a StoreError instead.
        openModelStore(folder);
        FAIL() << "a store was made on a full disk";
    } catch (const StoreError &e) {
        EXPECT_TRUE(e.noRoomOnDisk()) << e.what();
    }
    // This frees the room only because the stream was closed at the end of its block; an open file
    // keeps its space after removal.
    fs::remove(fs::path(folder) / "filler");
    auto store = openModelStore(folder);
    EXPECT_EQ(putFields(*store, "File", 0, {{"serverId", std::string("f-1")}}), 1u);
}
