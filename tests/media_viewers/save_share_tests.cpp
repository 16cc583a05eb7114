// Saving into Downloads/kelvaro and sharing from Documents/kelvaro or the caches, with HOME and
// XDG_* inside the test's sandbox.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/app_folders.h"
#include "common/media_cache.h"
#include "common/widgets/media/media_save_share.h"
#include "common/widgets/toast.h"
#include "media_fixture.h"
#include "run_task.h"
#include "test_env.h"
#include "viewer_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The helpers build the expected paths from Qt's standard folders, so each test can compare what
// was saved or shared with files it placed in the caches itself.
class SaveShare : public ViewerTest {
protected:
    static QString downloads() {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + QStringLiteral("/kelvaro");
    }
    static QString documents() {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/kelvaro");
    }
    // The file has the same name in either cache and only the folder differs, so tests can put
    // different bytes in each and tell from a copy where it came from.
    static void cacheVideo(const QString &folder, const QString &address, const QByteArray &bytes) {
        writeBytes(folder + QLatin1Char('/') + mediaCacheName(address), bytes);
    }
    // Reads the texts from the toast widgets under the window, so a toast counts as long as its
    // widget exists, and two equal messages appear twice.
    QStringList toasts() const {
        QStringList out;
        for (auto *t : window->findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }
};

}  // namespace

// The other tests write and remove files in these folders, so this checks that the paths lead into
// the sandbox and not to the user's own files.
TEST_F(SaveShare, TheFoldersLieInsideTheSandbox) {
    EXPECT_TRUE(downloads().startsWith(sandboxRoot())) << downloads().toStdString();
    EXPECT_TRUE(documents().startsWith(sandboxRoot())) << documents().toStdString();
    EXPECT_TRUE(imageCacheFolder().startsWith(sandboxRoot()));
}

TEST_F(SaveShare, APictureIsCopiedOnceAndToastedEachTime) {
    const QString address = QStringLiteral("https://img.example/save/once.jpg");
    cachePicture(address, Qt::red);
    const QString target = downloads() + QLatin1Char('/') + imageCacheName(address) + QStringLiteral(".jpg");
    // A copy left from before would be kept as it is, and the comparison with the cached picture
    // would then not test this save.
    QFile::remove(target);
    EXPECT_EQ(saveMediaItem(address), MediaSaveOutcome::picture);
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(readBytes(target), readBytes(imageCachePath(address)));
    // A copy already there is used unchanged.
    writeBytes(target, "kept");
    // The outcome and the toast are those of a real copy, although the file is not written again:
    // "kept" must survive.
    EXPECT_EQ(saveMediaItem(address), MediaSaveOutcome::picture);
    EXPECT_EQ(readBytes(target), QByteArray("kept"));
    EXPECT_EQ(toasts(), QStringList({kPictureSavedMessage, kPictureSavedMessage}));
}

TEST_F(SaveShare, MediaOutsideTheCachesAreNeitherSavedNorShared) {
    const struct {
        const char *address;
        const char *why;
    } cases[] = {
        {"https://img.example/none/missing.jpg", "a picture not in the picture cache"},
        {"https://img.example/none/missing.mp4", "a video not in either cache"},
        {"https://img.example/none/missing.PNG", "an upper-case picture not in the picture cache"},
    };
    // Caching one upper-case picture must not help another: missing.PNG has its own cache name and
    // still counts as not cached. This one is used for the sharing further down.
    cachePicture(QStringLiteral("https://img.example/none/upper.PNG"), Qt::green);
    for (const auto &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        SCOPED_TRACE(c.why);
        EXPECT_EQ(saveMediaItem(address), MediaSaveOutcome::notCached);
        // The refusal must also leave nothing behind, neither a file in the folder nor a toast.
        EXPECT_FALSE(QFile::exists(downloads() + QLatin1Char('/') + mediaCacheName(address)));
    }
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_FALSE(shareMediaItem(media.share, QString::fromUtf8(cases[0].address)));
    EXPECT_FALSE(shareMediaItem(media.share, QString::fromUtf8(cases[1].address)));
    EXPECT_FALSE(shareViewedMedia(media.share, QString::fromUtf8(cases[1].address)));
    EXPECT_TRUE(shared.empty());

    // The upper-case picture is shared from Documents/kelvaro with its extension as written.
    const auto path = shareMediaItem(media.share, QStringLiteral("https://img.example/none/upper.PNG"));
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).absolutePath(), documents());
    ASSERT_EQ(shared.size(), 1u);
    // Sharing keeps the extension's case in the type, whereas a saved file's name gets it in lower
    // case.
    EXPECT_EQ(shared[0].second, QStringLiteral("image/PNG"));
}

TEST_F(SaveShare, AVideoIsSavedFromTheVideoCacheAndSharedFromTheCacheOfItsViewer) {
    const QString address = QStringLiteral("https://img.example/video/clip.mp4");
    // Both caches hold the video under the same name but with different bytes, so the contents
    // show which one was read.
    cacheVideo(videoCacheFolder(), address, "from the video cache");
    cacheVideo(cacheFolder(), address, "from the download cache");

    EXPECT_EQ(saveMediaItem(address), MediaSaveOutcome::video);
    EXPECT_EQ(readBytes(downloads() + QLatin1Char('/') + mediaCacheName(address)), QByteArray("from the video cache"));
    EXPECT_EQ(toasts(), QStringList({kVideoSavedMessage}));

    // The two calls look in different places: shareMediaItem takes the video cache's copy,
    // shareViewedMedia the one in the download cache. Saving, above, uses the video cache as well.
    const auto fromViewer = shareMediaItem(media.share, address);
    const auto fromNotes = shareViewedMedia(media.share, address);
    ASSERT_TRUE(fromViewer && fromNotes);
    EXPECT_EQ(readBytes(*fromViewer), QByteArray("from the video cache"));
    EXPECT_EQ(readBytes(*fromNotes), QByteArray("from the download cache"));
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].second, QStringLiteral("video/mp4"));
    EXPECT_EQ(shared[1].second, QStringLiteral("video/mp4"));
}

// The extension comes from the address's base name and never carries a folder into the target.
TEST_F(SaveShare, CopiesStayInTheirFolderWhateverTheAddressHolds) {
    // What counts is the last part of the path, without query or fragment. In "dir.v2/clip" the
    // dot belongs to the folder, so the name falls back to ".mp4"; "a.jpg?name=..." keeps ".jpg"
    // and drops the rest. In "odd.j/../../pg" the last part is "pg", which has no extension,
    // although joining the text after the last dot would have carried "/../../pg" into the target.
    const struct {
        const char *address;
        const char *extension;
    } cases[] = {
        // Without an allowed extension a saved video is named ".mp4".
        {"https://img.example/dir.v2/clip", ".mp4"},
        {"https://img.example/a.jpg?name=/../../escape.jpg", ".jpg"},
        {"https://img.example/x.jpeg#/../../up", ".jpeg"},
        {"https://img.example/odd.j/../../pg", ".mp4"},
    };
    for (const auto &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        SCOPED_TRACE(c.address);
        // An address may be taken for a video or for a picture, so both caches are filled and the
        // save finds its source either way.
        cacheVideo(videoCacheFolder(), address, "video");
        cachePicture(address, Qt::blue);
        saveMediaItem(address);
        const QString name = imageCacheName(address) + QString::fromUtf8(c.extension);
        EXPECT_TRUE(QFile::exists(downloads() + QLatin1Char('/') + name));
        const auto path = shareMediaItem(media.share, address);
        ASSERT_TRUE(path);
        // A shared picture lies in Documents/kelvaro, while a shared video may be given straight
        // from the cache; a path in some other folder fails.
        EXPECT_TRUE(QFileInfo(*path).absolutePath() == documents() ||
                    QFileInfo(*path).absolutePath() == videoCacheFolder());
    }
    // Looks one level above the download folder, where a name with ".." in it would have ended up.
    EXPECT_TRUE(QDir(downloads() + QStringLiteral("/..")).entryList({QStringLiteral("escape*")}).isEmpty());
}

// Downloads only ever get the cache key and an allowed extension, whatever the server named.
TEST_F(SaveShare, SavedNamesTakeOnlyAllowedExtensions) {
    // Pictures and videos keep a known extension, put in lower case: shot.PNG becomes ".png" and
    // clip.MOV ".mov". Anything else counts as a video named ".mp4", so setup.exe is saved under
    // the cache name with ".mp4".
    const struct {
        const char *address;
        const char *extension;
        MediaSaveOutcome outcome;
    } cases[] = {
        {"https://img.example/n/photo.jpg", ".jpg", MediaSaveOutcome::picture},
        {"https://img.example/n/photo.png", ".png", MediaSaveOutcome::picture},
        // The viewer shows these as pictures whatever their case: they are saved as pictures.
        {"https://img.example/n/shot.PNG", ".png", MediaSaveOutcome::picture},
        {"https://img.example/n/shot.JPEG", ".jpeg", MediaSaveOutcome::picture},
        {"https://img.example/n/shot.webp", ".webp", MediaSaveOutcome::picture},
        {"https://img.example/n/clip.MOV", ".mov", MediaSaveOutcome::video},
        {"https://img.example/n/clip.webm", ".webm", MediaSaveOutcome::video},
        {"https://img.example/n/clip.m4v", ".m4v", MediaSaveOutcome::video},
        {"https://img.example/n/setup.exe", ".mp4", MediaSaveOutcome::video},
        {"https://img.example/n/run.sh", ".mp4", MediaSaveOutcome::video},
        {"https://img.example/n/page.html", ".mp4", MediaSaveOutcome::video},
    };
    for (const auto &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        SCOPED_TRACE(c.address);
        EXPECT_EQ(savedMediaName(address), imageCacheName(address) + QString::fromUtf8(c.extension));
        // Only the cache of the expected kind is filled, so an address sorted into the wrong kind
        // would find nothing there and the outcome would differ.
        if (c.outcome == MediaSaveOutcome::picture) {
            cachePicture(address, Qt::red);
        } else {
            cacheVideo(videoCacheFolder(), address, "video");
        }
        EXPECT_EQ(saveMediaItem(address), c.outcome);
        EXPECT_TRUE(QFile::exists(downloads() + QLatin1Char('/') + savedMediaName(address)));
    }
    // Goes by what really lies in the folder, not by the names computed above, so a file written
    // under a second, unexpected name is noticed too.
    const QStringList saved = QDir(downloads()).entryList(QDir::Files);
    for (const QString &name : saved) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(name.endsWith(QStringLiteral(".exe")) || name.endsWith(QStringLiteral(".sh")) ||
                     name.endsWith(QStringLiteral(".html")));
    }
}
