// The look at the room left on the disk of a folder, on a small disk of its own that fills up.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/app_folders.h"

using namespace kelvaro;

TEST(DiskRoom, AFullDiskIsNearlyFullAndOneWithRoomIsNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path());
    // A disk of its own needs the right to mount one; without it there is nothing to fill.
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "no small disk could be mounted here";
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount(at.constData()); }
    } unmount{path};

    EXPECT_FALSE(diskNearlyFull(dir.path()));
    QFile filler(dir.path() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(64 * 1024, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    EXPECT_TRUE(diskNearlyFull(dir.path()));
    QFile::remove(dir.path() + QStringLiteral("/filler"));
    EXPECT_FALSE(diskNearlyFull(dir.path()));
}
