// The media item record, the tile's layers for each upload status, and the upload of one item
// through its tile against the stand-in's upload log.

#include <QImageReader>
#include <QMouseEvent>
#include <QNetworkAccessManager>

#include "network/downloads/image_cache.h"

#include "common/media_upload_link.h"
#include "common/value_records.h"
#include "common/widgets/media/media_upload_tile.h"
#include "media_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Picked items start at status 0 without an address, while stored ones start as done with one. For
// stored items the kind comes from the address ending, whatever its case: "b.HEIC" counts as a
// picture.
TEST(MediaItemRecord, ItemsAsTheyAreMade) {
    struct Case {
        const char *what;
        MediaItemRef item;
        bool isImage;
        int status;
        bool hasUrl;
    } cases[] = {
        {"picked picture", pickedMediaItem("/p/a.jpg", true), true, 0, false},
        {"picked video", pickedMediaItem("/p/a.mp4", false), false, 0, false},
        {"stored webp", storedMediaItem("https://x/a.webp"), true, 1, true},
        {"stored heic", storedMediaItem("https://x/b.HEIC"), true, 1, true},
        {"stored mp4", storedMediaItem("https://x/c.mp4"), false, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.item->isImage, c.isImage);
        EXPECT_EQ(c.item->uploadStatus, c.status);
        EXPECT_EQ(c.item->url.has_value(), c.hasUrl);
        EXPECT_TRUE(c.item->removable);
        EXPECT_FALSE(c.item->uploading);
        EXPECT_FALSE(c.item->cancelRequested);
    }
}

TEST(MediaItemRecord, EqualityAndMapForm) {
    // The same local path without an address: equal though one is a picture and one a video.
    EXPECT_TRUE(mediaItemEquals(*pickedMediaItem("/p/a.jpg", true), *pickedMediaItem("/p/a.jpg", false)));
    // Adding an address to one of two otherwise equal items is enough to make them differ.
    MediaItem withUrl = *pickedMediaItem("/p/a.jpg", true);
    withUrl.url = QStringLiteral("https://x/a.jpg");
    EXPECT_FALSE(mediaItemEquals(withUrl, *pickedMediaItem("/p/a.jpg", true)));

    MediaItem bytesOnly;
    // The length is passed explicitly because these bytes are raw data, not text.
    bytesOnly.bytes = QByteArray("\xFF\xD8\xFF", 3);
    bytesOnly.isImage = true;
    const nlohmann::ordered_json map = mediaItemToJson(bytesOnly);
    // An ordered_json keeps keys in insertion order, so comparing the dumped text also fixes the
    // key order. The bytes leave no trace in the map, so an item with nothing else comes out with
    // null paths.
    EXPECT_EQ(map.dump(), R"({"placeHolder":null,"localUrl":null,"url":null,"isImage":true})");
    EXPECT_EQ(toText(*pickedMediaItem("/a.mp4", false)),
              "{placeHolder: null, localUrl: /a.mp4, url: null, isImage: false}");
}

// A status report writes through to the shared item and emits changed once. Status 0 is the one
// row that turns uploading on; done, failed and -2 turn it off.
TEST(MediaUploadTileStateTest, StatusReportsSetTheUploadingFlagOnlyWhileMounted) {
    struct Case {
        int status;
        bool uploading;
    } cases[] = {{0, true}, {1, false}, {2, false}, {-2, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        MediaItemRef item = pickedMediaItem("/p/a.jpg", true);
        MediaUploadTileState state(item, 2);
        int updates = 0;
        QObject::connect(&state, &MediaUploadTileState::changed, [&] { ++updates; });
        state.setUploadStatus(c.status);
        EXPECT_EQ(item->uploadStatus, c.status);
        EXPECT_EQ(item->uploading, c.uploading);
        EXPECT_EQ(updates, 1);
        state.unmount();
        // The new status has to differ from the one already set, or a report wrongly let through
        // would go unnoticed: a row at 1 tries 2, the others try 1.
        state.setUploadStatus(c.status == 1 ? 2 : 1);
        state.onUploadProgress(5, 10);
        EXPECT_EQ(item->uploadStatus, c.status);
        // The progress of 5 out of 10 was ignored too, so the count stays at its starting 0.
        EXPECT_EQ(state.sentBytes(), 0);
        EXPECT_EQ(updates, 1);
    }
}

TEST(MediaUploadTileStateTest, SizeLineAndRing) {
    const qint64 MiB = 1048576;
    // 1572864 bytes over 1048576 gives 1.5, so the line counts in units of 1024 × 1024 bytes with
    // one decimal.
    EXPECT_EQ(uploadSizeLine(MiB + MiB / 2, 12 * MiB, false), "1.5/12.0 Mb");
    // A single byte rounds down to 0.0, so a known but tiny total looks the same as zero.
    EXPECT_EQ(uploadSizeLine(0, 1, false), "0.0/0.0 Mb");
    EXPECT_EQ(uploadSizeLine(MiB, 2 * MiB, true), "compressing");
    struct Case {
        qint64 sent, total;
        // With a known total the ring starts at 0.05, so 0 of 100 still shows a sliver. With a
        // total of 0 it stays at 0.0 even after 3 bytes, which avoids dividing by zero.
        double ring;
    } cases[] = {{0, 0, 0.0}, {0, 100, 0.05}, {50, 100, 0.5}, {100, 100, 1.0}, {3, 0, 0.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_DOUBLE_EQ(uploadRingValue(c.sent, c.total), c.ring);
    }
}

// Makes tiles without a parent and keeps them in owned, so a test can destroy them at a chosen
// moment with owned.clear().
class MediaTileTest : public MediaUploadFixture {
protected:
    MediaUploadTile *tileFor(MediaItemRef item, MediaUploadTileSettings s = {}) {
        s.item = std::move(item);
        // Each tile gets a link of its own unless the test brings one. The settings are taken by
        // value, so the new link doesn't show up in the caller's copy; read it from
        // tile->settings().
        if (!s.link) s.link = std::make_shared<MediaUploadLink>();
        auto *tile = new MediaUploadTile(std::move(s));
        tile->resize(140, 140);
        owned.emplace_back(tile);
        return tile;
    }
    std::vector<std::unique_ptr<MediaUploadTile>> owned;
};

// The size line belongs to status 0 and the failure overlay to status 2. The ring needs a local
// file besides status 0, so bytes alone show sizes without a ring. The remove button needs a
// removable item that isn't done.
TEST_F(MediaTileTest, LayersByStatus) {
    struct Case {
        const char *what;
        int status;
        bool removable;
        bool local;
        bool sizeLine, failure, ring, remove;
    } cases[] = {
        {"waiting with a file", 0, true, true, true, false, true, true},
        {"waiting with bytes only", 0, true, false, true, false, false, true},
        {"done", 1, true, true, false, false, false, false},
        {"failed", 2, true, true, false, true, false, true},
        {"attachment preview", -2, true, true, false, false, false, true},
        {"not removable", 0, false, true, true, false, true, false},
    };
    const QString path = picture("a.jpg");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MediaItemRef item = std::make_shared<MediaItem>();
        if (c.local)
            item->localUrl = path;
        else
            item->bytes = QByteArray("x");
        item->removable = c.removable;
        item->uploadStatus = c.status;
        MediaUploadTile *tile = tileFor(item);
        EXPECT_EQ(tile->showsSizeLine(), c.sizeLine);
        // Checked on each row, so a failure overlay that leaked into waiting or done items would
        // show up here.
        EXPECT_EQ(tile->showsFailureOverlay(), c.failure);
        EXPECT_EQ(tile->showsRing(), c.ring);
        EXPECT_EQ(tile->showsRemoveButton(), c.remove);
        EXPECT_TRUE(tile->showsPicture());
        EXPECT_FALSE(tile->showsCoverStrip());
    }
    MediaUploadTile *videoTile = tileFor(pickedMediaItem(video("v.mp4"), false));
    EXPECT_TRUE(videoTile->showsVideoFace());
    EXPECT_FALSE(videoTile->showsPicture());
    MediaUploadTileSettings cover;
    cover.isCover = true;
    EXPECT_TRUE(tileFor(storedMediaItem("https://x/a.jpg"), cover)->showsCoverStrip());
    // A picked picture shows its own file.
    EXPECT_FALSE(tileFor(pickedMediaItem(path, true))->picture().isNull());
}

// The tile fetches a stored picture through the loadImage setting, which here is a real loader
// with its cache in the test's folder.
TEST_F(MediaTileTest, StoredPictureShowsThroughTheCachedLoader) {
    QNetworkAccessManager nam;
    downloads::CachedImageLoader images(nam, folder.filePath("cacheimage"));
    const QString address = serviceBaseUrl(scope) + QStringLiteral("demo-photo/room-1.jpg");
    MediaUploadTileSettings s;
    s.loadImage = images.loader();
    MediaUploadTile *tile = tileFor(storedMediaItem(address), s);
    EXPECT_TRUE(tile->picture().isNull()) << "nothing before the fetch ends";
    ASSERT_TRUE(waitUntil([&] { return !tile->picture().isNull(); }));
    EXPECT_EQ(tile->picture().size(), QSize(640, 480));
    // The fetched picture was also written to disk under the path the loader derives from the
    // address.
    EXPECT_TRUE(QFile::exists(images.cachePath(address)));
    // A done item shows the picture alone.
    EXPECT_FALSE(tile->showsSizeLine() || tile->showsRing() || tile->showsRemoveButton() || tile->showsFailureOverlay());
}

// Compressing replaces the text of the size line but leaves the byte counts alone, so the earlier
// 1 of 2 MiB is still there afterwards and gives a ring of 0.5.
TEST_F(MediaTileTest, CompressingWinsOverKnownSizes) {
    MediaUploadTile *tile = tileFor(pickedMediaItem(picture("a.jpg"), true));
    tile->tileState()->onUploadProgress(1048576, 2 * 1048576);
    EXPECT_EQ(tile->sizeLineText(), "1.0/2.0 Mb");
    tile->tileState()->setCompressing(true);
    EXPECT_EQ(tile->sizeLineText(), "compressing");
    tile->tileState()->setCompressing(false);
    EXPECT_DOUBLE_EQ(tile->ringValue(), 0.5);
}

// The click has to mark a running upload as cancelled before onRemove is called, since the
// callback may drop the item. An item that isn't uploading is removed without the mark.
TEST_F(MediaTileTest, RemoveButtonCancelsAnUploadingItemFirst) {
    for (bool uploading : {false, true}) {
        SCOPED_TRACE(uploading);
        MediaItemRef item = pickedMediaItem(picture("a.jpg"), true);
        item->uploading = uploading;
        bool cancelSeenByRemove = false;
        int removes = 0;
        MediaUploadTileSettings s;
        s.onRemove = [&] {
            ++removes;
            // Read inside the callback, because a check after the click couldn't tell which of the
            // two came first.
            cancelSeenByRemove = item->cancelRequested;
        };
        MediaUploadTile *tile = tileFor(item, s);
        tile->show();
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->removeButtonRect().center());
        EXPECT_EQ(removes, 1);
        EXPECT_EQ(cancelSeenByRemove, uploading);
    }
}

// Without onUploadDone nobody would receive the key, so even a direct call to startMediaUpload
// does nothing, and onUploadStarted stays silent too.
TEST_F(MediaTileTest, RetryIsOfferedOnlyWithAnUploadDoneCallback) {
    MediaItemRef item = pickedMediaItem(picture("a.jpg"), true);
    item->uploadStatus = mediaUploadFailed;
    std::vector<std::string> calls;
    MediaUploadTileSettings s;
    s.onUploadStarted = [&] { calls.push_back("started"); };
    s.upload = [&](MediaUploadLinkRef, MediaUploadDone done) {
        calls.push_back("upload");
        // Finishes at once inside the call, so the whole sequence is complete when the mouse click
        // returns.
        done(QStringLiteral("k"));
    };
    MediaUploadTile *without = tileFor(item, s);
    without->startMediaUpload();
    EXPECT_TRUE(calls.empty());

    // The first tile holds its own copy of the settings, so setting the callback here affects just
    // the tile made next. The key is read without a check because the upload above hands over "k".
    s.onUploadDone = [&](const std::optional<QString> &key) { calls.push_back("done:" + key->toStdString()); };
    MediaUploadTile *with = tileFor(item, s);
    with->show();
    // On a failed item the middle of the tile acts as the retry button.
    QTest::mouseClick(with, Qt::LeftButton, Qt::NoModifier, with->rect().center());
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "upload", "done:k"}));
}

// The link is how an upload finds its tile: the tile registers its state there when built and
// again when its settings bring another link, and takes itself out when destroyed.
TEST_F(MediaTileTest, TileStoresItselfIntoEachNewLink) {
    MediaItemRef item = pickedMediaItem(picture("a.jpg"), true);
    MediaUploadTileSettings s;
    s.link = std::make_shared<MediaUploadLink>();
    MediaUploadTile *tile = tileFor(item, s);
    EXPECT_EQ(s.link->mountedTile(), tile->tileState());
    MediaUploadTileSettings next = tile->settings();
    next.link = std::make_shared<MediaUploadLink>();
    tile->setSettings(next);
    EXPECT_EQ(next.link->mountedTile(), tile->tileState());
    owned.clear();
    EXPECT_EQ(next.link->mountedTile(), nullptr);
}

// uploadMediaItem through a tile, against the stand-in.
class ItemUploadTest : public MediaTileTest {
protected:
    // Keeps the task's return value apart from what the completion callback heard. A list of
    // completions tells no call, a call with an empty key and a repeated call from one another.
    struct Run {
        std::optional<QString> result;
        std::vector<std::optional<QString>> completions;
    };
    Run upload(const MediaUploadLinkRef &link) {
        Run run;
        // The callback writes into the local run, so the task has to finish before this method
        // returns; runTask waits for it, for up to 30 seconds.
        run.result = runTask(
            uploadMediaItem(media, link, [&run](const std::optional<QString> &key) { run.completions.push_back(key); }),
            std::chrono::seconds(30));
        return run;
    }
};

// Follows one large picture through its stages: compressing, progress counted against the smaller
// file, then done with a key that the task and the completion both receive.
TEST_F(ItemUploadTest, PictureIsShrunkReportedAndDone) {
    MediaItemRef item = pickedMediaItem(picture("a.jpg", Qt::red, {1200, 900}), true);
    MediaUploadTile *tile = tileFor(item);
    std::vector<std::string> seen;
    QObject::connect(tile->tileState(), &MediaUploadTileState::changed, [&] {
        const MediaUploadTileState *st = tile->tileState();
        if (st->isCompressing()) seen.push_back("compressing");
    });
    std::vector<std::pair<qint64, qint64>> progress;
    // Records the byte counts at each change, including those that only switch the compressing
    // flag, so the list may hold repeated pairs.
    QObject::connect(tile->tileState(), &MediaUploadTileState::changed, [&] {
        progress.emplace_back(tile->tileState()->sentBytes(), tile->tileState()->totalBytes());
    });
    const Run run = upload(tile->settings().link);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->toStdString(), location(1));
    EXPECT_EQ(run.completions, (std::vector<std::optional<QString>>{run.result}));
    EXPECT_EQ(item->uploadStatus, mediaUploadDone);
    EXPECT_FALSE(item->uploading);
    EXPECT_FALSE(item->url) << "the caller's completion stores the key";
    EXPECT_FALSE(seen.empty());
    const Json start = requestsTo("/v1/upload/start").at(0);
    EXPECT_EQ(start["body"]["type"], 2);
    EXPECT_EQ(start["body"]["mime"], "image/jpeg");
    // The first progress after the shrinking is 0 of the shrunk file's size.
    bool zeroOfSize = false;
    // The size in the start request is that of the file really sent, so a match proves the tile's
    // total was reset to it before any byte went out.
    for (const auto &[sent, total] : progress) {
        if (sent == 0 && total == start["body"]["size"].get<qint64>()) zeroOfSize = true;
    }
    EXPECT_TRUE(zeroOfSize);
    EXPECT_TRUE(QFile::exists(*item->localUrl)) << "the picked file stays";
}

// Whatever the outcome, the completion is called exactly once, uploading ends up off and the
// item's address is left for the caller to set. The rows differ in status, key and whether the
// service was contacted at all.
TEST_F(ItemUploadTest, OutcomesTable) {
    struct Case {
        const char *what;
        std::function<MediaItemRef()> make;
        int failNext;
        bool expectKey;
        int expectStatus;
        int expectStarts;
    };
    // The name says JPEG but the content doesn't decode, so preparing the picture fails before a
    // start request is made.
    const QString undecodable = rawFile("broken.jpg", QByteArray("this is not a picture"));
    const Case cases[] = {
        {"video goes as it is", [&] { return pickedMediaItem(video("v.mp4"), false); }, 0, true, 1, 1},
        {"failed transfer", [&] { return pickedMediaItem(picture("b.png"), true); }, 1, false, 2, 1},
        {"undecodable picture never leaves", [&] { return pickedMediaItem(undecodable, true); }, 0, false, 2, 0},
        {"bytes without a file", [&] {
             auto it = std::make_shared<MediaItem>();
             // The space after \xD8 matters: a hex escape takes in as many hex digits as follow,
             // and a "b" straight after it would become part of the number. The text is 8 bytes
             // long and goes up although it is no whole picture.
             it->bytes = QByteArray("\xFF\xD8 bytes", 8);
             return it;
         }, 0, true, 1, 1},
    };
    // The log grows over the whole table, so each row is judged by the difference. The totals run
    // 1, 2, 2, 3, the undecodable picture adding none.
    int startsBefore = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setServiceData(Json{{"failUploads", c.failNext}});
        MediaItemRef item = c.make();
        const std::optional<QString> urlBefore = item->url;
        MediaUploadTile *tile = tileFor(item);
        const Run run = upload(tile->settings().link);
        EXPECT_EQ(run.result.has_value(), c.expectKey);
        EXPECT_EQ(run.completions.size(), 1u);
        EXPECT_EQ(item->uploadStatus, c.expectStatus);
        EXPECT_FALSE(item->uploading);
        EXPECT_EQ(item->url, urlBefore);
        const int starts = int(requestsTo("/v1/upload/start").size());
        EXPECT_EQ(starts - startsBefore, c.expectStarts);
        startsBefore = starts;
    }
    // These failures show on the tile alone; neither the broken transfer nor the undecodable file
    // brings up a message.
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}

// A photo the image reader cannot decode even at its shrunk size fails, and says why.
TEST_F(ItemUploadTest, APictureTooLargeToDecodeSaysWhy) {
    // Written before the limit is lowered. At four bytes a pixel the decoded picture takes
    // 24,000,000 bytes, just under 23 MiB and so over the limit of 20.
    MediaItemRef item = pickedMediaItem(picture("too-large.png", Qt::darkGreen, {3000, 2000}), true);
    MediaUploadTile *tile = tileFor(item);
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(20);  // 3000 × 2000 takes 23 MiB whole
    const Run run = upload(tile->settings().link);
    // The limit is shared by the whole process, so it is put back before the checks or later tests
    // would inherit it.
    QImageReader::setAllocationLimit(limit);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(item->uploadStatus, mediaUploadFailed);
    EXPECT_TRUE(requestsTo("/v1/upload/start").empty());
    // The message appears once, while the undecodable file in the outcomes table fails without
    // one.
    EXPECT_EQ(shown, QStringList{kPictureTooLargeMessage});
}

TEST_F(ItemUploadTest, NoTileOrAlreadyUploading) {
    // No tile holds the link: nothing reported, nothing sent.
    const Run none = upload(std::make_shared<MediaUploadLink>());
    EXPECT_FALSE(none.result);
    EXPECT_TRUE(none.completions.empty());
    // The tile went away.
    MediaItemRef item = pickedMediaItem(picture("a.jpg"), true);
    MediaUploadLinkRef link = tileFor(item)->settings().link;
    // Destroys the tile while the copied link lives on, which leaves the link pointing at no tile.
    owned.clear();
    EXPECT_TRUE(upload(link).completions.empty());
    // Already uploading: the completion hears none at once and the item is left alone.
    MediaUploadTile *tile = tileFor(item);
    // Set by hand to stand for an upload in progress, without a real one running.
    item->uploading = true;
    const Run busy = upload(tile->settings().link);
    EXPECT_EQ(busy.completions, (std::vector<std::optional<QString>>{std::nullopt}));
    // The refused call must not clear the flag, since it belongs to the upload already under way.
    EXPECT_TRUE(item->uploading);
    EXPECT_EQ(item->uploadStatus, mediaUploading);
    // Covers all three attempts above, as they share one request log.
    EXPECT_TRUE(requestsTo("/v1/upload/start").empty());
}

// Removing an item in mid-upload ends the task early and still calls the completion, but the
// status stays at 0 instead of turning to failed.
TEST_F(ItemUploadTest, RemovedDuringItsUploadShowsNoFailure) {
    setServiceData(Json{{"partDelayMs", 600}});
    MediaItemRef item = pickedMediaItem(video("v.mp4", 256), false);
    MediaUploadTile *tile = tileFor(item);
    bool ended = false;
    auto task = uploadMediaItem(media, tile->settings().link, [&](const std::optional<QString> &) { ended = true; });
    // Waiting for a part to arrive puts the removal inside the transfer; the delay of 600 ms per
    // part leaves time for it before the upload can end.
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/upload-part/").empty(); }));
    tile->removeTapped();
    EXPECT_TRUE(item->cancelRequested);
    runTask(std::move(task), std::chrono::seconds(20));
    EXPECT_TRUE(ended);
    EXPECT_EQ(item->uploadStatus, mediaUploading) << "no failure overlay for a removed item";
    EXPECT_FALSE(tile->showsFailureOverlay());
    // A cancelled upload stops before the finish request, so the service never completes the file.
    EXPECT_TRUE(requestsTo("/v1/upload/finish").empty());
}

}  // namespace
