// Unpacking packs: both ciphers with the right and a wrong password, the nested pack, and
// entries that try to leave the target folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "common/archive.h"
#include "zip_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

const QString kPassword = QStringLiteral("AB123456cd");

std::vector<ZipEntry> sampleEntries() {
    return {{QStringLiteral("db_structure/"), {}, true},
            {QStringLiteral("db_structure/database.json"), QByteArray("[{\"title\":\"آپارتمان\"}]")},
            {QStringLiteral("lottie/anim_bell.json"), QByteArray(50000, 'b')}};
}

QStringList filesUnder(const QString &root) {
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

}  // namespace

TEST(Archive, BothCiphersOpenWithThePasswordAndFailCleanlyWithAnother) {
    for (const ZipCipher cipher : {ZipCipher::pkware, ZipCipher::aes256}) {
        const QString work = freshFolder(QStringLiteral("cipher"));
        const QString pack = work + QStringLiteral("/pack.zip");
        writeZip(pack, sampleEntries(), cipher, kPassword);
        const QString assets = work + QStringLiteral("/assets");
        QDir().mkpath(assets + QStringLiteral("/image"));
        QFile old(assets + QStringLiteral("/image/old.webp"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        for (const QString &wrong : {QStringLiteral("AB123456ce"), QString(), QStringLiteral("x")}) {
            const auto failed = archive::unpackZip(pack, assets, {wrong, false, {}});
            EXPECT_FALSE(failed.ok) << static_cast<int>(cipher) << wrong.toStdString();
            EXPECT_EQ(filesUnder(assets), QStringList{QStringLiteral("image/old.webp")});
        }

        std::vector<std::pair<int, int>> progress;
        const auto done = archive::unpackZip(
            pack, assets, {kPassword, false, [&](int t, int d) { progress.emplace_back(t, d); }});
        ASSERT_TRUE(done.ok) << done.error.toStdString();
        EXPECT_EQ(filesUnder(assets),
                  (QStringList{QStringLiteral("db_structure/database.json"), QStringLiteral("image/old.webp"),
                               QStringLiteral("lottie/anim_bell.json")}));
        EXPECT_EQ(readAll(assets + QStringLiteral("/lottie/anim_bell.json")), QByteArray(50000, 'b'));
        EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
        // Nothing of the staging is left beside the folder.
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("assets"), QStringLiteral("pack.zip")}));
    }
}

TEST(Archive, NestedPackUnpacksItsInnerPlainArchive) {
    const QString work = freshFolder(QStringLiteral("nested"));
    const QByteArray inner =
        zipBytes({{QStringLiteral("image/"), {}, true},
                  {QStringLiteral("image/placeholder/bin_empty.webp"), QByteArray("webp")},
                  {QStringLiteral("lottie/anim_logo_roll.json"), QByteArray("{}")}});
    const QString pack = work + QStringLiteral("/assets.zip");
    writeZip(pack, {{QStringLiteral("assets_inner.zip"), inner}, {QStringLiteral("readme.txt"), "ignored"}},
             ZipCipher::aes256, kPassword);
    const QString assets = work + QStringLiteral("/assets");
    const auto done = archive::unpackZip(pack, assets, {kPassword, true, {}});
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_EQ(filesUnder(assets), (QStringList{QStringLiteral("image/placeholder/bin_empty.webp"),
                                               QStringLiteral("lottie/anim_logo_roll.json")}));

    // A first entry that is not a ZIP, or an inner archive that wants a password: refused.
    writeZip(pack, {{QStringLiteral("notzip.bin"), "plain bytes"}}, ZipCipher::pkware, kPassword);
    EXPECT_FALSE(archive::unpackZip(pack, work + QStringLiteral("/b"), {kPassword, true, {}}).ok);
    writeZip(pack,
             {{QStringLiteral("inner.zip"),
               zipBytes({{QStringLiteral("a.txt"), "a"}}, ZipCipher::aes256, kPassword)}},
             ZipCipher::aes256, kPassword);
    EXPECT_FALSE(archive::unpackZip(pack, work + QStringLiteral("/c"), {kPassword, true, {}}).ok);
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/c/a.txt")));
}

TEST(Archive, EntriesLeavingTheFolderWriteNothingAnywhere) {
    const std::vector<ZipEntry> hostile[] = {
        {{QStringLiteral("lottie/ok.json"), "ok"}, {QStringLiteral("../evil.txt"), "evil"}},
        {{QStringLiteral("lottie/ok.json"), "ok"}, {QStringLiteral("image/../../evil.txt"), "evil"}},
        {{QStringLiteral("lottie/ok.json"), "ok"}, {QStringLiteral("..\\evil.txt"), "evil"}},
        {{QStringLiteral("lottie/ok.json"), "ok"}, {QStringLiteral("/tmp/evil.txt"), "evil"}},
        {{QStringLiteral("lottie/ok.json"), "ok"}, {QStringLiteral("C:/evil.txt"), "evil"}},
        {{QStringLiteral("lottie/ok.json"), "ok"}, {QStringLiteral("link"), "/etc", false, true}},
    };
    for (const auto &entries : hostile) {
        const QString work = freshFolder(QStringLiteral("hostile"));
        const QString pack = work + QStringLiteral("/pack.zip");
        writeZip(pack, entries, ZipCipher::pkware, kPassword);
        const QString assets = work + QStringLiteral("/box/assets");
        const auto result = archive::unpackZip(pack, assets, {kPassword, false, {}});
        EXPECT_FALSE(result.ok) << entries.back().name.toStdString();
        EXPECT_EQ(filesUnder(work), QStringList{QStringLiteral("pack.zip")})
            << entries.back().name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.txt")));
    }
}

TEST(Archive, EmptyArchiveReportsZeroOfZero) {
    const QString work = freshFolder(QStringLiteral("empty"));
    const QString pack = work + QStringLiteral("/empty.zip");
    // libzip writes no file for an archive without entries; this is the 22-byte end record.
    QFile f(pack);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("504b0506000000000000000000000000000000000000"));
    f.close();
    std::vector<std::pair<int, int>> progress;
    const auto done =
        archive::unpackZip(pack, work + QStringLiteral("/assets"),
                           {kPassword, false, [&](int t, int d) { progress.emplace_back(t, d); }});
    EXPECT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_TRUE(filesUnder(work + QStringLiteral("/assets")).isEmpty());
    EXPECT_TRUE(archive::isZipArchive(pack));
    EXPECT_FALSE(archive::isZipArchive(work + QStringLiteral("/missing.zip")));
}

TEST(Archive, SafeEntryPaths) {
    EXPECT_EQ(archive::safeEntryPath(QStringLiteral("a/./b//c.txt")), QStringLiteral("a/b/c.txt"));
    EXPECT_EQ(archive::safeEntryPath(QStringLiteral("image\\x.webp")), QStringLiteral("image/x.webp"));
    EXPECT_EQ(archive::safeEntryPath(QStringLiteral("a..b/c")), QStringLiteral("a..b/c"));
    for (const char *bad : {"../a", "a/../../b", "/abs", "\\abs", "c:evil", "..", "./"}) {
        EXPECT_TRUE(archive::safeEntryPath(QString::fromLatin1(bad)).isEmpty()) << bad;
    }
}
