// Unpacking packs: both ciphers with the right and a wrong password, the nested pack, and
// entries that try to leave the target folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <string>

#include "common/archive.h"
#include "zip_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Shared by the encrypted packs below. The wrong passwords in the cipher test are chosen against
// it: one of the same length that differs only in its last character, an empty one and a very
// short one.
const QString kPassword = QStringLiteral("AB123456cd");

// One folder entry and two files, so unpacking reports a total of 3: the folder counts as an entry
// although filesUnder never lists it. The long run of equal bytes gives an entry that shrinks a
// lot when packed.
std::vector<ZipEntry> sampleEntries() {
    return {{QStringLiteral("db_structure/"), {}, true},
            {QStringLiteral("db_structure/database.json"), QByteArray("[{\"title\":\"آپارتمان\"}]")},
            {QStringLiteral("lottie/anim_bell.json"), QByteArray(50000, 'b')}};
}

// Lists files only, so an empty folder left behind does not show here; treeOf is the helper that
// sees folders. A root that does not exist gives an empty list.
QStringList filesUnder(const QString &root) {
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, and the tests compare whole lists.
    out.sort();
    return out;
}

// Every folder and file under root, a file with its bytes.
std::map<std::string, std::string> treeOf(const QString &root) {
    std::map<std::string, std::string> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // next() has to come before fileInfo(), which describes the entry that next() last
        // returned. The map sorts by path, so two trees compare equal whatever order the disk
        // listed them in.
        const QString path = it.next();
        out[QDir(root).relativeFilePath(path).toStdString()] =
            it.fileInfo().isDir() ? std::string("<folder>") : readAll(path).toStdString();
    }
    return out;
}

// Creates the parent folders first, so a test can name a deep path directly. ASSERT_TRUE returns
// from this helper only, which is why it returns nothing; the bytes are flushed when f is
// destroyed at the end.
void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Names directly inside the work folder, in QDir's default order by name. Hidden entries are
// included so that a staging folder with a leading dot would be noticed too.
QStringList besideTarget(const QString &work) {
    return QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Bytes that do not compress.
QByteArray noise(qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    // A fixed start makes the bytes the same on every run. It must not be zero: shifts and XOR
    // would then keep x at zero for good and the result would compress to almost nothing.
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The cast keeps the lowest 8 of the 32 bits. Every position is written, so the
        // uninitialized buffer above never shows through.
        out[i] = static_cast<char>(x);
    }
    return out;
}

// The archive with its one entry claiming to unpack to `claimed` bytes, in the local header
// and in the central directory alike.
QByteArray withClaimedSize(QByteArray zip, quint32 claimed) {
    // Writes four bytes with the lowest first, as ZIP stores its numbers: 1000 is 0x3E8 and
    // becomes E8 03 00 00. The lambda changes the by-value parameter, so the caller's archive
    // keeps its true size.
    const auto put = [&zip, claimed](qsizetype at) {
        for (int b = 0; b < 4; ++b) zip[at + b] = static_cast<char>((claimed >> (8 * b)) & 0xff);
    };
    // The unpacked size sits 22 bytes into a local header and 24 bytes into a central directory
    // record. indexOf finds the first of each, which is enough only because the archive holds one
    // entry.
    put(zip.indexOf(QByteArray("PK\x03\x04", 4)) + 22);
    put(zip.indexOf(QByteArray("PK\x01\x02", 4)) + 24);
    return zip;
}

}  // namespace

TEST(Archive, BothCiphersOpenWithThePasswordAndFailCleanlyWithAnother) {
    for (const ZipCipher cipher : {ZipCipher::pkware, ZipCipher::aes256}) {
        const QString work = freshFolder(QStringLiteral("cipher"));
        const QString pack = work + QStringLiteral("/pack.zip");
        writeZip(pack, sampleEntries(), cipher, kPassword);
        const QString assets = work + QStringLiteral("/assets");
        QDir().mkpath(assets + QStringLiteral("/image"));
        // A file the pack does not contain. It has to survive the refused attempts and the
        // successful one, which shows that unpacking merges into the folder and does not replace
        // it.
        QFile old(assets + QStringLiteral("/image/old.webp"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        // old stays in scope for the whole round, so it is closed here to get its bytes to disk
        // before unpacking starts.
        old.close();

        // The three attempts run before the right password is used, so anything they left in the
        // folder would show up in the file list as an extra name.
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
        // Pairs of total and done. The callback runs once before the first entry and once after
        // each, so three entries give four calls.
        EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
        // Nothing of the staging is left beside the folder.
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("assets"), QStringLiteral("pack.zip")}));
    }
}

TEST(Archive, NestedPackUnpacksItsInnerPlainArchive) {
    const QString work = freshFolder(QStringLiteral("nested"));
    // zipBytes is called without a cipher here, so the inner archive is plain; only the outer pack
    // below is encrypted.
    const QByteArray inner =
        zipBytes({{QStringLiteral("image/"), {}, true},
                  {QStringLiteral("image/placeholder/bin_empty.webp"), QByteArray("webp")},
                  {QStringLiteral("lottie/anim_logo_roll.json"), QByteArray("{}")}});
    const QString pack = work + QStringLiteral("/assets.zip");
    // The inner archive comes first because nested unpacking takes the first entry. The text file
    // after it must not reach the target folder, and neither must assets_inner.zip itself.
    writeZip(pack, {{QStringLiteral("assets_inner.zip"), inner}, {QStringLiteral("readme.txt"), "ignored"}},
             ZipCipher::aes256, kPassword);
    const QString assets = work + QStringLiteral("/assets");
    const auto done = archive::unpackZip(pack, assets, {kPassword, true, {}});
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_EQ(filesUnder(assets), (QStringList{QStringLiteral("image/placeholder/bin_empty.webp"),
                                               QStringLiteral("lottie/anim_logo_roll.json")}));

    // A first entry that is not a ZIP, or an inner archive that wants a password: refused.
    writeZip(pack, {{QStringLiteral("notzip.bin"), "plain bytes"}}, ZipCipher::pkware, kPassword);
    // This and the next attempt each get a target of their own, so the files unpacked above cannot
    // influence the result.
    EXPECT_FALSE(archive::unpackZip(pack, work + QStringLiteral("/b"), {kPassword, true, {}}).ok);
    writeZip(pack,
             {{QStringLiteral("inner.zip"),
               zipBytes({{QStringLiteral("a.txt"), "a"}}, ZipCipher::aes256, kPassword)}},
             ZipCipher::aes256, kPassword);
    // The inner archive is encrypted with the very password that opens the outer one and is still
    // refused: the password is not tried on the inner archive.
    EXPECT_FALSE(archive::unpackZip(pack, work + QStringLiteral("/c"), {kPassword, true, {}}).ok);
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/c/a.txt")));
}

TEST(Archive, EntriesLeavingTheFolderWriteNothingAnywhere) {
    // Each pack starts with a harmless entry, so code that checks names only while writing would
    // leave lottie/ok.json behind. In image/../../evil.txt the first parent step cancels image and
    // the second leaves the folder. The last entry is a symbolic link whose data is its
    // destination.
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
        // The target lies two levels below work and does not exist yet. Both ../evil.txt and
        // image/../../evil.txt would land in work/box, which the listing of work below still
        // covers.
        const QString assets = work + QStringLiteral("/box/assets");
        const auto result = archive::unpackZip(pack, assets, {kPassword, false, {}});
        EXPECT_FALSE(result.ok) << entries.back().name.toStdString();
        EXPECT_EQ(filesUnder(work), QStringList{QStringLiteral("pack.zip")})
            << entries.back().name.toStdString();
        // An absolute path would end outside work, where filesUnder cannot see it, so it needs a
        // check of its own.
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
    // Closed before unpackZip opens the same path, as the record could otherwise still sit in the
    // write buffer.
    f.close();
    std::vector<std::pair<int, int>> progress;
    const auto done =
        archive::unpackZip(pack, work + QStringLiteral("/assets"),
                           {kPassword, false, [&](int t, int d) { progress.emplace_back(t, d); }});
    EXPECT_TRUE(done.ok) << done.error.toStdString();
    // The opening report is made even when there is nothing to unpack, so a progress callback has
    // to cope with a total of zero.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_TRUE(filesUnder(work + QStringLiteral("/assets")).isEmpty());
    // Having no entries does not stop a file from being a ZIP archive, while a path without a file
    // simply gives false.
    EXPECT_TRUE(archive::isZipArchive(pack));
    EXPECT_FALSE(archive::isZipArchive(work + QStringLiteral("/missing.zip")));
}

TEST(Archive, SafeEntryPaths) {
    // Empty and single-dot parts are dropped: a, ., b, an empty part and c.txt become a/b/c.txt.
    EXPECT_EQ(archive::safeEntryPath(QStringLiteral("a/./b//c.txt")), QStringLiteral("a/b/c.txt"));
    EXPECT_EQ(archive::safeEntryPath(QStringLiteral("image\\x.webp")), QStringLiteral("image/x.webp"));
    // Two dots matter only as a whole path part; inside a longer name they are ordinary
    // characters.
    EXPECT_EQ(archive::safeEntryPath(QStringLiteral("a..b/c")), QStringLiteral("a..b/c"));
    // An empty result means refusal. Backslashes count as separators, a drive prefix is refused
    // even without a slash after it, and "./" is refused because no name is left once the dot is
    // dropped.
    for (const char *bad : {"../a", "a/../../b", "/abs", "\\abs", "c:evil", "..", "./"}) {
        EXPECT_TRUE(archive::safeEntryPath(QString::fromLatin1(bad)).isEmpty()) << bad;
    }
}

// In each case a.txt could be placed without trouble and a later entry clashes with what the
// folder holds. The refusal must therefore cover the whole pack: a new a.txt, or a replaced
// keep.txt, would show in the comparison.
TEST(Archive, APackThatCannotBePlacedLeavesTheFolderAsItWas) {
    const struct {
        const char *name;
        std::vector<ZipEntry> entries;
        const char *error;
    } cases[] = {
        {"a file where the folder holds a folder",
         {{QStringLiteral("a.txt"), "new a"},
          {QStringLiteral("keep.txt"), "new keep"},
          {QStringLiteral("sub"), "file"}},
         "cannot place sub"},
        {"a folder where the folder holds a file",
         {{QStringLiteral("a.txt"), "new a"}, {QStringLiteral("keep.txt/"), {}, true}},
         "cannot place keep.txt"},
        {"a file inside what the folder holds as a file",
         {{QStringLiteral("a.txt"), "new a"}, {QStringLiteral("keep.txt/inner.txt"), "x"}},
         "cannot place keep.txt"},
    };
    for (const auto &c : cases) {
        const QString work = freshFolder(QStringLiteral("placing"));
        const QString assets = work + QStringLiteral("/assets");
        writeFile(assets + QStringLiteral("/keep.txt"), "old keep");
        writeFile(assets + QStringLiteral("/sub/inner.txt"), "old inner");
        // Taken with bytes and folders, so replaced contents and added or lost empty folders count
        // as a difference, not only file names.
        const auto before = treeOf(assets);
        const QString pack = work + QStringLiteral("/pack.zip");
        writeZip(pack, c.entries, ZipCipher::aes256, kPassword);

        const auto result = archive::unpackZip(pack, assets, {kPassword, false, {}});
        EXPECT_FALSE(result.ok) << c.name;
        // Only the part that names the clash has to appear in the message. In the last case that
        // is keep.txt, the file in the way, and not the entry inner.txt.
        EXPECT_NE(result.error.toStdString().find(c.error), std::string::npos)
            << c.name << ": " << result.error.toStdString();
        EXPECT_EQ(treeOf(assets), before) << c.name;
        EXPECT_EQ(besideTarget(work), (QStringList{QStringLiteral("assets"), QStringLiteral("pack.zip")}))
            << c.name;
    }

    // The same folder then takes a pack that fits: its files are added or replaced, the rest stay.
    const QString work = freshFolder(QStringLiteral("placing"));
    const QString assets = work + QStringLiteral("/assets");
    writeFile(assets + QStringLiteral("/keep.txt"), "old keep");
    writeFile(assets + QStringLiteral("/sub/inner.txt"), "old inner");
    // This file lies in a folder the pack also writes to, but the pack does not contain it. It
    // would be lost if sub were replaced as a whole instead of being merged.
    writeFile(assets + QStringLiteral("/sub/deeper/left.txt"), "left");
    const QString pack = work + QStringLiteral("/pack.zip");
    writeZip(pack, {{QStringLiteral("a.txt"), "new a"}, {QStringLiteral("sub/inner.txt"), "new inner"}},
             ZipCipher::aes256, kPassword);
    const auto done = archive::unpackZip(pack, assets, {kPassword, false, {}});
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_EQ(treeOf(assets), (std::map<std::string, std::string>{{"a.txt", "new a"},
                                                                  {"keep.txt", "old keep"},
                                                                  {"sub", "<folder>"},
                                                                  {"sub/deeper", "<folder>"},
                                                                  {"sub/deeper/left.txt", "left"},
                                                                  {"sub/inner.txt", "new inner"}}));
    EXPECT_EQ(besideTarget(work), (QStringList{QStringLiteral("assets"), QStringLiteral("pack.zip")}));
}

TEST(Archive, EntriesThatUnpackPastTheBoundsAreRefused) {
    // 1048576 bytes, the number spelled out in the expected messages below.
    constexpr qint64 kBound = qint64{1} << 20;
    // Really 4 MiB of zeros, declared as 1000 bytes. A check of the declared size alone would let
    // it through, so the bound has to hold for the bytes that actually come out.
    const QByteArray lying =
        withClaimedSize(zipBytes({{QStringLiteral("lie.bin"), QByteArray(4 * kBound, '\0')}}), 1000);
    // The inner archive is filled with noise because its own size has to pass the bound; zeros
    // would pack to almost nothing. For the whole pack, 524289 + 524288 = 1048577 is one byte too
    // many, while two halves of 524288 reach the bound exactly and are accepted.
    const struct {
        const char *name;
        bool nested;
        std::vector<ZipEntry> entries;
        QByteArray rawPack;  // used as it is when set
        qint64 maxEntry, maxUnpacked;
        const char *error;  // empty: the pack unpacks
    } cases[] = {
        {"an inner archive past the entry bound",
         true,
         {{QStringLiteral("inner.zip"), zipBytes({{QStringLiteral("a.bin"), noise(kBound + 4096)}})}},
         {},
         kBound,
         archive::kMaxUnpackedBytes,
         "cannot read the inner archive: unpacks to more than 1048576 bytes"},
        {"a file past the entry bound",
         false,
         {{QStringLiteral("big.bin"), QByteArray(kBound + 1, '\0')}},
         {},
         kBound,
         archive::kMaxUnpackedBytes,
         "cannot read entry big.bin: unpacks to more than 1048576 bytes"},
        {"a file whose size lies",
         false,
         {},
         lying,
         kBound,
         archive::kMaxUnpackedBytes,
         "cannot read entry lie.bin: unpacks to more than 1048576 bytes"},
        {"files past the pack's bound together",
         false,
         {{QStringLiteral("a.bin"), QByteArray(kBound / 2 + 1, 'a')},
          {QStringLiteral("b.bin"), QByteArray(kBound / 2, 'b')}},
         {},
         kBound,
         kBound,
         "the pack unpacks to more than 1048576 bytes in all"},
        {"files at the bounds",
         false,
         {{QStringLiteral("a.bin"), QByteArray(kBound / 2, 'a')},
          {QStringLiteral("b.bin"), QByteArray(kBound / 2, 'b')}},
         {},
         kBound / 2,
         kBound,
         ""},
    };
    for (const auto &c : cases) {
        const QString work = freshFolder(QStringLiteral("bounds"));
        const QString assets = work + QStringLiteral("/assets");
        writeFile(assets + QStringLiteral("/keep.txt"), "old keep");
        const auto before = treeOf(assets);
        const QString pack = work + QStringLiteral("/pack.zip");
        if (c.rawPack.isEmpty()) {
            // The nested flag also selects encryption, so the plain cases run without any
            // password, both here and in the options below.
            writeZip(pack, c.entries, c.nested ? ZipCipher::aes256 : ZipCipher::none,
                     c.nested ? kPassword : QString());
        } else {
            writeFile(pack, c.rawPack);
        }
        archive::UnpackOptions options;
        options.password = c.nested ? kPassword : QString();
        options.nested = c.nested;
        options.maxEntryBytes = c.maxEntry;
        options.maxUnpackedBytes = c.maxUnpacked;
        const auto result = archive::unpackZip(pack, assets, options);
        EXPECT_EQ(result.error.toStdString(), c.error) << c.name;
        // An empty expected message stands for success, so ok must be true exactly in that case.
        EXPECT_EQ(result.ok, *c.error == '\0') << c.name;
        // A pack that unpacks adds its files, so the comparison with the earlier tree holds only
        // for refusals.
        if (!result.ok) {
            EXPECT_EQ(treeOf(assets), before) << c.name;
        }
        EXPECT_EQ(besideTarget(work), (QStringList{QStringLiteral("assets"), QStringLiteral("pack.zip")}))
            << c.name;
    }
}

TEST(Archive, ANestedPackOfZerosPastTheEntryBoundIsRefused) {
    // A pack of about a megabyte whose first entry inflates past what any entry may be.
    const QString work = freshFolder(QStringLiteral("zeros"));
    const QString pack = work + QStringLiteral("/assets.zip");
    ZipEntry zeros{QStringLiteral("inner.zip"), {}};
    // The fixture gets a length instead of the bytes, so the test builds no buffer of that size.
    // One byte above the bound is the smallest size that must be refused.
    zeros.zeros = archive::kMaxEntryBytes + 1;
    writeZip(pack, {zeros}, ZipCipher::aes256, kPassword);
    const QString assets = work + QStringLiteral("/assets");
    writeFile(assets + QStringLiteral("/keep.txt"), "old keep");
    // Only the first three options are given, so the default bounds apply, unlike in the table
    // test before.
    const auto result = archive::unpackZip(pack, assets, {kPassword, true, {}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.toStdString(), "cannot read the inner archive: unpacks to more than " +
                                              std::to_string(archive::kMaxEntryBytes) + " bytes");
    EXPECT_EQ(treeOf(assets), (std::map<std::string, std::string>{{"keep.txt", "old keep"}}));
    EXPECT_EQ(besideTarget(work), (QStringList{QStringLiteral("assets"), QStringLiteral("assets.zip")}));
}
