// Sharing and saving a file's photos from the image cache, with HOME, XDG_* and TMPDIR in the
// test's own folder; the media cache names and the desktop share sheet's file list.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>

#include "common/media_cache.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/toast.h"
#include "features/file_details/file_share_actions.h"
#include "platform/shell_links.h"
#include "test_env.h"
#include "url_recorder.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// Customers' photos and voice notes: in the user's own cache, out of the shared temporary
// folder, where only the user may list, read or add a file.
TEST(MediaCache, FoldersArePrivateToTheUser) {
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The slash added to the temporary path keeps a sibling such as /tmpfoo from counting as
    // inside /tmp.
    for (const QString &folder : {imageCacheFolder(), videoCacheFolder()}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_FALSE(folder.startsWith(QDir::tempPath() + QLatin1Char('/')));
        EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        // Masking with the group and other bits is needed because Qt also reports the current
        // user's own bits, so comparing with the owner bits alone would not match.
        EXPECT_EQ(static_cast<int>(QFileInfo(folder).permissions() & others), 0);
        // A folder left open by an earlier version is closed again.
        ASSERT_TRUE(QFile::setPermissions(folder, ownerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    // The list calls both folder functions again, and that call has to take back the read and
    // execute bits for others set just above. A function that fixed permissions only when it first
    // made the folder would fail here. A new QFileInfo is built each time, so no earlier result is
    // reused.
    for (const QString &folder : {imageCacheFolder(), videoCacheFolder()}) {
        EXPECT_EQ(static_cast<int>(QFileInfo(folder).permissions() & others), 0) << folder.toStdString();
    }
}

TEST(MediaCache, NamesAndExtensions) {
    EXPECT_EQ(imageCacheName(""), "d41d8cd98f00b204e9800998ecf8427e");
    // The cache name carries no extension although the address ends in .jpg, so an export has to
    // take the extension from the address again. The literals pin the scheme: with another one,
    // photos already cached would no longer be found.
    EXPECT_EQ(imageCacheName("https://cdn.example/p/1.jpg"), "9b0b210c34ccdf3514326e31033bff2b");
    EXPECT_EQ(imageCachePath("https://cdn.example/p/1.jpg"),
              QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                  "/cacheimage/9b0b210c34ccdf3514326e31033bff2b");

    // A query or fragment is cut off before the last dot is looked for: 1.jpg?sig=a.b/c gives
    // .jpg, not something out of the signature. Letter case is kept, a backslash path works too,
    // and a lone dot, a seven-letter ending or a non-Latin letter gives an empty extension.
    // Exported files get this text at the end of their name, so a slash in it would point into
    // another folder.
    const std::vector<std::pair<QString, QString>> extensions = {
        {"https://cdn.example/p/1.jpg", ".jpg"},
        {"https://cdn.example/p/1.JPEG", ".JPEG"},
        {"https://cdn.example/p/1.jpg?sig=a.b/c", ".jpg"},
        {"https://cdn.example/p/1.png#x.y", ".png"},
        {"C:\\photos\\a.webp", ".webp"},
        {"https://cdn.example/x.y/photo", ""},  // the dot of a folder is no extension
        {"https://cdn.example/p/a.tar.gz", ".gz"},
        {"https://cdn.example/p/a.toolong", ""},
        {"https://cdn.example/p/a.", ""},
        {"https://cdn.example/p/a.j/../../x", ""},
        {"https://cdn.example/p/a.ج", ""},
        {"noext", ""},
    };
    for (const auto &[path, ext] : extensions) EXPECT_EQ(fileExtension(path), ext) << path.toStdString();
    // The query goes first here too; searching for the last slash in the whole address would
    // return y.
    EXPECT_EQ(fileBaseName("https://cdn.example/p/1.jpg?x=/y"), "1.jpg");
    EXPECT_TRUE(isImagePath("a/B.HEIC"));
    EXPECT_FALSE(isImagePath("a/b.mp4"));
    // This check is narrower than isImagePath: the upper-case .HEIC passes there, while .PNG and
    // .gif fail here. The export tests below rely on it, since their cached b.PNG must be left
    // out.
    EXPECT_TRUE(isFilePhotoAddress("a/b.jpeg"));
    EXPECT_FALSE(isFilePhotoAddress("a/b.PNG"));  // exact, as written
    EXPECT_FALSE(isFilePhotoAddress("a/b.gif"));
}

// Runs the desktop sharing itself, with no recording sheet put in its place. Only the folder
// exists when the two files are shared, so the clipboard list is built from the paths alone, and
// two files of one folder open that folder once.
TEST(DesktopShareSheet, PutsTheFilesOnTheClipboardAndOpensTheirFolder) {
    UrlRecorder urls;
    QDir().mkpath(sandboxRoot() + "/shared");
    const QString a = sandboxRoot() + "/shared/a.jpg";
    const QString b = sandboxRoot() + "/shared/b.png";
    platform::shareFiles({{a, "image/jpg"}, {b, "image/png"}});
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(sandboxRoot() + "/shared"));

    // Only folders open; a file or a missing path is refused.
    EXPECT_FALSE(platform::openLocalFolder(sandboxRoot() + "/nowhere"));
    // Opening for writing creates an empty a.jpg, so the next refusal is about a path that exists
    // but is a file. Without it the missing-path case would just be repeated.
    QFile file(a);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(platform::openLocalFolder(a));
    // Still one: a refused path must not reach the opener, besides returning false.
    EXPECT_EQ(urls.opened.size(), 1);
}

// Fixture for the two photo actions: a recording share sheet, a host widget for toasts and sheets,
// and helpers that fill the cache and read back what the user would see. A test caches some
// addresses, wraps a document list with withDocuments and calls shareFilePhotos or saveFilePhotos.
class PhotoExportTest : public ::testing::Test {
protected:
    struct Recorder : platform::ShareSheet {
        // One entry per call, each with that call's files, so shared.size() counts how often the
        // sheet was opened and shared[0] is the first offer.
        std::vector<std::vector<platform::SharedFile>> shared;
        void shareText(const QString &) override {}
        void shareFiles(const std::vector<platform::SharedFile> &files) override { shared.push_back(files); }
    } sheet;

    void SetUp() override {
        // The folders the actions write to lie in the test's own home.
        ASSERT_TRUE(QDir::tempPath().startsWith(sandboxRoot()));
        ASSERT_TRUE(kelvaroDocumentsFolder().startsWith(sandboxRoot()));
        ASSERT_TRUE(kelvaroDownloadsFolder().startsWith(sandboxRoot()));
        // The asserts stand before the removals on purpose: these calls delete whole folders, and
        // a fatal failure leaves SetUp before any of them runs.
        QDir(kelvaroDocumentsFolder()).removeRecursively();
        QDir(kelvaroDownloadsFolder()).removeRecursively();
        QDir(imageCacheFolder()).removeRecursively();
        // QFile::open creates a file but not its folder, so cache() would fail without this.
        QDir().mkpath(imageCacheFolder());
        kelvaro::test::useShareSheet(&sheet);
        host.resize(800, 600);
        host.show();
        kelvaro::test::useToastHost(&host);
    }
    void TearDown() override {
        // The sheet and the host are members of the fixture and die with it, so both hooks are
        // cleared while they still exist.
        kelvaro::test::useToastHost(nullptr);
        kelvaro::test::useShareSheet(nullptr);
        for (SheetRoute *route : host.findChildren<SheetRoute *>()) route->close();
    }
    // Stores bytes under the path the actions look up for that address. A failed assert here
    // returns from this helper only, and the calling test goes on.
    static void cache(const QString &address, const QByteArray &bytes) {
        QFile f(imageCachePath(address));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a comparison with expected bytes fails
    // cleanly; a missing and an empty file look the same.
    static QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // No list (nullopt) and an empty list are different inputs: saving reports the second with a
    // toast and ignores the first.
    FileShareSheetData withDocuments(std::optional<QStringList> documents) {
        FileShareSheetData data;
        data.item.file.documents = std::move(documents);
        return data;
    }
    // Collects the toasts that are still children of the host, so a later call also sees the
    // earlier ones; the tests count on that when they expect two.
    QStringList toastTexts() {
        QStringList out;
        for (ToastOverlay *t : host.findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }
    QStringList sheetTexts() {
        QStringList out;
        for (SheetRoute *route : host.findChildren<SheetRoute *>())
            for (const AppText *text : route->findChildren<AppText *>()) out << text->fullText();
        return out;
    }

    const QString signedJpg = "https://cdn.example/x/a.jpg?sig=1";
    const QString upperPng = "https://cdn.example/x/b.PNG";
    const QString video = "https://cdn.example/v/c.mp4";
    // Has the same form as the png address below, but no test writes a cache file for it.
    const QString notCached = "https://cdn.example/x/d.png";
    const QString png = "https://cdn.example/x/e.png";
    QWidget host;
};

// Of five addresses two are offered: b.PNG fails the exact extension check, the mp4 is no photo,
// and d.png was not cached. The order of the list is kept.
TEST_F(PhotoExportTest, ShareOffersTheCachedPhotosOnceCopiedIntoDocuments) {
    cache(signedJpg, "jpg-bytes");
    cache(upperPng, "upper");
    cache(video, "video");
    cache(png, "png-bytes");
    const auto data = withDocuments(QStringList{signedJpg, upperPng, video, notCached, png});

    const auto offered = shareFilePhotos(data);
    const QString folder = kelvaroDocumentsFolder();
    const QString jpgCopy = folder + "/c21c3abb532aae27fa2403d765ee561b.jpg";
    // A copy is named by the cache name with the address's extension put back; for the signed
    // address that is .jpg, without ?sig=1.
    const QString pngCopy = folder + "/" + imageCacheName(png) + ".png";
    ASSERT_EQ(sheet.shared.size(), 1u);
    ASSERT_EQ(sheet.shared[0].size(), 2u);
    EXPECT_EQ(sheet.shared[0][0].path, jpgCopy);
    EXPECT_EQ(sheet.shared[0][0].mimeType, "image/jpg");
    EXPECT_EQ(sheet.shared[0][1].path, pngCopy);
    EXPECT_EQ(sheet.shared[0][1].mimeType, "image/png");
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(read(jpgCopy), "jpg-bytes");
    // Counts the files on disk as well, since a skipped address must not leave a copy behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    // A copy already there is used as it is.
    QFile f(jpgCopy);
    // Puts other bytes in the copy, so that copying from the cache again would show as jpg-bytes.
    // The file is closed before the next share so the new content is on disk.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
    f.close();
    shareFilePhotos(data);
    EXPECT_EQ(read(jpgCopy), "kept");
    EXPECT_EQ(sheet.shared.size(), 2u);

    // Nothing cached: nothing is offered.
    shareFilePhotos(withDocuments(QStringList{notCached, video}));
    shareFilePhotos(withDocuments(std::nullopt));
    EXPECT_EQ(sheet.shared.size(), 2u);
}

TEST_F(PhotoExportTest, SaveShowsTheSavedSheetWhoseButtonOpensTheFolder) {
    cache(png, "png-bytes");
    UrlRecorder urls;
    const QStringList saved = saveFilePhotos(&host, withDocuments(QStringList{video, png, notCached}));
    const QString folder = kelvaroDownloadsFolder();
    EXPECT_EQ(saved, QStringList{folder + "/" + imageCacheName(png) + ".png"});
    // value(0) gives an empty string when nothing was saved, so a failed save is reported here
    // instead of an index going out of range.
    EXPECT_EQ(read(saved.value(0)), "png-bytes");
    EXPECT_TRUE(sheetTexts().contains(kPhotosSavedTitle));
    EXPECT_TRUE(sheetTexts().contains(kPhotosSavedText));
    EXPECT_TRUE(toastTexts().isEmpty());

    // The asserts on both sizes guard the [0] accesses, and they also state that one save opens
    // one sheet with one button.
    const auto routes = host.findChildren<SheetRoute *>();
    ASSERT_EQ(routes.size(), 1);
    const auto buttons = appSheetButtons(routes[0]);
    ASSERT_EQ(buttons.size(), 1);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(folder));
}

TEST_F(PhotoExportTest, SaveWithNothingDownloadedSaysSoAndWithoutAListDoesNothing) {
    saveFilePhotos(&host, withDocuments(QStringList{notCached, video}));
    EXPECT_EQ(toastTexts(), QStringList{kNoPhotoDownloaded});
    EXPECT_FALSE(sheetTexts().contains(kPhotosSavedTitle));
    // An empty list is answered like one with nothing cached, so the toast count goes to two.
    saveFilePhotos(&host, withDocuments(QStringList{}));
    EXPECT_EQ(toastTexts().size(), 2);

    // The earlier saves may have made the folder. It is removed so that finding it at the end
    // could only come from what follows.
    QDir(kelvaroDownloadsFolder()).removeRecursively();
    EXPECT_TRUE(saveFilePhotos(&host, withDocuments(std::nullopt)).isEmpty());
    EXPECT_EQ(toastTexts().size(), 2);
    EXPECT_TRUE(host.findChildren<SheetRoute *>().isEmpty());
    // The path is spelled out here, so the check does not itself call kelvaroDownloadsFolder().
    EXPECT_FALSE(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + "/kelvaro").exists());
}

}  // namespace
}  // namespace kelvaro::test
