// Uploads end to end against the stand-in service: the start request, parts PUT to the
// signed addresses on loopback (at most five in flight), the finish request with the tags.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "network/api_hub.h"
#include "network/media_upload.h"
#include "network/multipart_uploader.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Runs files on disk through the uploader, then reads the service's request log, so a test judges
// both the callbacks and what was sent. SetUp points the hub at a scope of its own and posts a
// token pair; a test then writes its input, drives the upload to its end with runTask and only
// afterwards looks at the records. The last three tests go through MediaUploader, which adds
// temporary copies to the same path. Callback records and the request log grow for as long as a
// test runs, so tests with several uploads reset or offset them.
constexpr qint64 MiB = 1024 * 1024;

// Deterministic content, so the tags can be checked against the parts' hashes.
QByteArray contentOf(qint64 size, quint32 seed) {
    // Uninitialized is fine here because the loop below writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = seed;
    for (qint64 i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every platform for
        // a given seed.
        x = x * 1664525u + 1013904223u;
        // The top byte picks a letter: 200 % 26 is 18, which gives 's'.
        bytes[i] = static_cast<char>('a' + (x >> 24) % 26);
    }
    return bytes;
}

// GoogleTest builds a new fixture for each test, so the records start empty and the scope differs
// from that of other tests. The callbacks capture the fixture by pointer, so a task must end
// before its test does.
class UploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        initApiClient(
            hub, [] {}, [] {}, [] {}, [] {}, [](const QString &, const QString &) {}, [] { return true; }, {},
            serviceBaseUrl(scope));
        // Messages meant for the user are collected, which lets a test tell a failure that is
        // shown from a silent one.
        hub.showMessage = [this](const QString &text) { shown << text; };
        // The same pair, a1 and r1, is what the tests hand to the uploader.
        serviceControl(scope, "POST", "/__state",
                       Json{{"tokens", Json::array({{{"access_token", "a1"}, {"refresh_token", "r1"}}})}});
    }

    // The file is flushed and closed when f goes out of scope, so the content is complete on disk
    // before the caller gets the path.
    QString writeFile(const QString &name, const QByteArray &bytes) {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Each call returns fresh callbacks over the same fixture records; nothing is reset between
    // uploads. A test that needs other cancel behaviour replaces isCancelled on the returned copy.
    UploadCallbacks recording() {
        UploadCallbacks cb;
        cb.isCancelled = [this] { return cancelled; };
        cb.progress = [this](qint64 sent, qint64 total, double third) {
            progress.push_back({sent, total});
            EXPECT_EQ(third, 0.0);
        };
        cb.done = [this](const std::optional<QString> &location) { done.push_back(location); };
        cb.error = [this] { ++errors; };
        return cb;
    }

    // The uploader is a local, and runTask returns only after waiting for the task, so it outlives
    // the work that uses it. This call allows 60 seconds instead of the default limit.
    std::optional<QString> upload(const QString &path, int type = 2) {
        MultipartUploader uploader = createMultipartUploader(hub.apiClient());
        return runTask(uploadFileParts(uploader, path, type, "a1", "r1", recording()),
                       std::chrono::seconds(60));
    }

    // Fetches the log anew on each call, so the result is a snapshot. No match gives an empty
    // array, not null, which is why callers can use size() and empty() directly.
    Json requestsTo(const std::string &prefix) {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope)) {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            if (r["path"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(r);
        }
        return out;
    }

    Json stats() { return serviceControl(scope, "GET", "/upload-stats"); }

    QString scope = uniqueScope();
    QTemporaryDir folder;
    ApiHub hub;
    QStringList shown;
    bool cancelled = false;
    std::vector<std::pair<qint64, qint64>> progress;
    // One entry per call, so an empty vector means that done was never called.
    std::vector<std::optional<QString>> done;
    int errors = 0;
};

TEST_F(UploadTest, TwelvePartsGoInGroupsOfFiveAndFinishWithTheirTags) {
    // Eleven full parts and one byte more make a twelfth part, giving groups of 5, 5 and 2.
    const qint64 size = 11 * kUploadPartSize + 1;
    const QByteArray bytes = contentOf(size, 7);
    const QString path = writeFile(QStringLiteral("notes.txt"), bytes);

    const std::optional<QString> location = upload(path, 3);
    ASSERT_TRUE(location);
    const QString expected = QStringLiteral("https://files.kelvaro.test/files/%1/upload-1").arg(scope);
    EXPECT_EQ(*location, expected);
    // Comparing the whole vector also proves that done was called exactly once.
    EXPECT_EQ(done, (std::vector<std::optional<QString>>{expected}));
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(shown.isEmpty());

    const Json start = requestsTo("/v1/upload/start").at(0);
    EXPECT_EQ(start["body"], (Json{{"type", 3}, {"mime", "text/plain"}, {"parts", 12}, {"size", size}}));
    EXPECT_EQ(start["headers"]["authorization"], "Bearer a1");

    const Json parts = requestsTo("/upload-part/");
    ASSERT_EQ(parts.size(), 12u);
    for (const Json &p : parts) {
        // Parts go to signed addresses, so the bearer token must not travel with them.
        EXPECT_FALSE(p["headers"].contains("authorization"));
        EXPECT_EQ(p["headers"]["content-type"], "application/octet-stream");
    }

    // Groups run one after another: no part of a group starts before the one before has ended.
    const Json s = stats();
    EXPECT_LE(s["partsPeak"].get<int>(), kUploadPartsInFlight);
    std::map<int, int> endedBefore;  // part → number of ends seen before it started
    int ends = 0;
    for (const Json &e : s["partLog"]) {
        // The log is read in the order it was written; an entry that is not a start counts as an
        // end.
        if (e["event"] == "start")
            endedBefore[e["part"].get<int>()] = ends;
        else
            ++ends;
    }
    for (const auto &[part, endedCount] : endedBefore) {
        // Integer division rounds down to whole groups: with five in flight, part 7 gives 6 / 5 *
        // 5 = 5 and part 11 gives 10, the number of parts that must have ended first.
        EXPECT_GE(endedCount, (part - 1) / kUploadPartsInFlight * kUploadPartsInFlight) << "part " << part;
    }

    // The tags are the service's quoted ETags without their quotes, in part order.
    Json tags = Json::array();
    for (int n = 0; n < 12; ++n) {
        // mid() stops at the end of the data, so the last round hashes a single byte.
        const QByteArray part = bytes.mid(n * kUploadPartSize, kUploadPartSize);
        tags.push_back(
            {{"ETag", QCryptographicHash::hash(part, QCryptographicHash::Md5).toHex().toStdString()},
             {"PartNumber", n + 1}});
    }
    // JSON arrays compare in order, so right tags in the wrong sequence would fail here too.
    const Json finish = requestsTo("/v1/upload/finish").at(0);
    EXPECT_EQ(finish["body"], (Json{{"fileKey", "files/" + scope.toStdString() + "/upload-1"},
                                    {"fileId", "upload-1"},
                                    {"parts", tags}}));

    // This has to be an ASSERT, as back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(size, size));
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);
    // One call per MiB at most, plus one at the end of each part.
    EXPECT_LE(progress.size(), static_cast<std::size_t>(size / MiB + 12));
}

// An empty file still makes a full start and finish pair with zero parts, an exact multiple gets
// no empty part at its end, and one byte more opens a second part.
TEST_F(UploadTest, PartCountsAtTheBoundaries) {
    struct Case {
        qint64 size;
        std::vector<qint64> partLengths;
    } cases[] = {
        {0, {}},
        {kUploadPartSize, {kUploadPartSize}},
        {kUploadPartSize + 1, {kUploadPartSize, 1}},
    };
    int serial = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        ++serial;
        // The log still holds the parts of earlier cases, so this count marks where the present
        // one begins.
        const std::size_t before = requestsTo("/upload-part/").size();
        const QString path = writeFile(QStringLiteral("f%1.bin").arg(serial), contentOf(c.size, serial));
        ASSERT_TRUE(upload(path));
        const Json start = requestsTo("/v1/upload/start").back();
        EXPECT_EQ(start["body"]["parts"], c.partLengths.size());
        EXPECT_EQ(start["body"]["size"], c.size);
        // The .bin files are sent with a null mime, where .txt above gave text/plain.
        EXPECT_TRUE(start["body"]["mime"].is_null());
        const Json parts = requestsTo("/upload-part/");
        // The map sorts paths as text, so the lengths below match only while that order is also
        // the part order.
        std::map<std::string, qint64> byPart;  // they may arrive in any order
        for (std::size_t i = before; i < parts.size(); ++i) {
            byPart[parts[i]["path"].get<std::string>()] = parts[i]["rawLength"].get<qint64>();
        }
        std::vector<qint64> lengths;
        for (const auto &entry : byPart) lengths.push_back(entry.second);
        EXPECT_EQ(lengths, c.partLengths);
        EXPECT_EQ(requestsTo("/v1/upload/finish").back()["body"]["parts"].size(), c.partLengths.size());
    }
    EXPECT_EQ(errors, 0);
}

TEST_F(UploadTest, RefusedPartStopsTheFollowingGroupsAndSendsNoFinish) {
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"refusePart", 2}}}});
    // Six full parts and one byte make seven parts: a first group of five, then two.
    const QString path = writeFile(QStringLiteral("video.mp4"), contentOf(6 * kUploadPartSize + 1, 3));
    EXPECT_FALSE(upload(path));
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(shown.isEmpty());
    // The rest of the first group still reaches the service after part 2 is refused; parts 6 and 7
    // are never sent.
    EXPECT_EQ(requestsTo("/upload-part/").size(), 5u);
    EXPECT_TRUE(requestsTo("/v1/upload/finish").empty());
}

TEST_F(UploadTest, CancelAbortsThePartsInsteadOfEndingThemShort) {
    const QString path = writeFile(QStringLiteral("big.bin"), contentOf(2 * kUploadPartSize, 5));
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"partDelayMs", 0}}}});
    // The user cancels while the first chunks are being read.
    int asked = 0;
    UploadCallbacks cb = recording();
    // The first four questions get false and the fifth and later ones true, so the upload is under
    // way when it is cancelled. The counter is captured by reference and outlives the task.
    cb.isCancelled = [&asked] { return ++asked > 4; };
    MultipartUploader uploader = createMultipartUploader(hub.apiClient());
    EXPECT_FALSE(runTask(uploadFileParts(uploader, path, 2, "a1", "r1", cb)));
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(requestsTo("/v1/upload/finish").empty());
    // Whatever reached the service arrived whole; at least one part never arrived.
    const Json parts = requestsTo("/upload-part/");
    // The file has two parts, so fewer than two in the log means at least one was aborted.
    EXPECT_LT(parts.size(), 2u);
    for (const Json &p : parts) EXPECT_EQ(p["rawLength"], kUploadPartSize);
}

TEST_F(UploadTest, AFileThatCannotBeReadToTheEndAbortsItsParts) {
    const QString path = writeFile(QStringLiteral("shrinking.bin"), contentOf(2 * kUploadPartSize, 9));
    UploadCallbacks cb = recording();
    // The file loses most of its bytes while the parts are being read.
    cb.isCancelled = [path] {
        // Runs at every question, but after the first one the size no longer changes.
        QFile(path).resize(MiB);
        // Never reporting a cancel leaves the short file as the only cause of the failure.
        return false;
    };
    MultipartUploader uploader = createMultipartUploader(hub.apiClient());
    EXPECT_FALSE(runTask(uploadFileParts(uploader, path, 2, "a1", "r1", cb)));
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(requestsTo("/upload-part/").empty());
    EXPECT_TRUE(requestsTo("/v1/upload/finish").empty());
}

// Covers a missing file, a refusal in the body of the start reply, and an unusable part address.
// The error count is set back to zero between them, so each must add exactly one.
TEST_F(UploadTest, FailuresBeforeThePartsCallTheErrorCallbackOnce) {
    EXPECT_FALSE(upload(folder.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(requestsTo("/v1/upload/start").empty());

    errors = 0;
    // The reply is given as 200 while its body carries statusCode 413; the body decides, and its
    // message reaches the user unchanged.
    serviceOverride(scope, "/v1/upload/start", 200, {{"statusCode", 413}, {"message", "حجم فایل زیاد است"}});
    EXPECT_FALSE(upload(writeFile(QStringLiteral("a.jpg"), "abc")));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("حجم فایل زیاد است")});

    // A signed address that is not http(s) is refused before anything is written.
    errors = 0;
    shown.clear();
    serviceOverride(
        scope, "/v1/upload/start", 200,
        {{"data", {{"fileId", 9}, {"fileKey", "k"}, {"parts", {{{"signedUrl", "file:///tmp/x"}}}}}}});
    EXPECT_FALSE(upload(writeFile(QStringLiteral("b.jpg"), "abc")));
    EXPECT_EQ(errors, 1);
    // The log covers the whole test, so this holds for all three failures.
    EXPECT_TRUE(requestsTo("/v1/upload/finish").empty());
}

TEST_F(UploadTest, BytesWithoutAPathGoThroughATemporaryJpgThatIsRemoved) {
    MediaUploader media(hub, [] { return SessionTokens{"a1", "r1"}; });
    const QByteArray bytes("not really a photo");
    const std::optional<QString> location =
        runTask(media.uploadFileOrBytes(4, std::nullopt, bytes, recording()));
    ASSERT_TRUE(location);
    const Json start = requestsTo("/v1/upload/start").at(0);
    // The content is no photo, yet the mime is image/jpeg: bytes without a path are sent under a
    // .jpg name and are not decoded.
    EXPECT_EQ(start["body"],
              (Json{{"type", 4}, {"mime", "image/jpeg"}, {"parts", 1}, {"size", bytes.size()}}));
    EXPECT_EQ(requestsTo("/upload-part/").at(0)["rawLength"], bytes.size());
    // The whole folder must be free of files, so a leftover from any other upload would fail this
    // as well.
    EXPECT_TRUE(QDir(uploadTempFolder()).entryList(QDir::Files).isEmpty());

    // With neither a path nor bytes there is nothing to send, and the result is empty.
    EXPECT_FALSE(runTask(media.uploadFileOrBytes(4, std::nullopt, std::nullopt, recording())));
}

TEST_F(UploadTest, PhotoIsShrunkOnAWorkerThenUploadedAndTheCopyRemoved) {
    QImage image(2400, 1800, QImage::Format_RGB32);
    auto *rng = QRandomGenerator::global();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        // Format_RGB32 expects the top byte to be 0xff. Random pixels keep the JPEG large, so the
        // shrunk copy is clearly smaller.
        for (int x = 0; x < image.width(); ++x) line[x] = rng->generate() | 0xff000000u;
    }
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(image.save(path, "JPG", 90));

    MediaUploader media(hub, [] { return SessionTokens{"a1", "r1"}; });
    std::vector<bool> shrinking;
    MediaUploader::MediaItem item;
    item.path = path;
    item.shrink = true;
    const std::optional<QString> location =
        runTask(media.uploadMedia(item, recording(), [&](bool on) { shrinking.push_back(on); }));
    ASSERT_TRUE(location);
    // The callback is called twice, on and then off, so a busy sign driven by it is always cleared
    // on this path.
    EXPECT_EQ(shrinking, (std::vector<bool>{true, false}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().first, 0);
    const Json start = requestsTo("/v1/upload/start").at(0);
    // The announced size is that of the copy. QFileInfo gives 0 for a missing file, so this also
    // shows that the user's original is still there.
    EXPECT_LT(start["body"]["size"].get<qint64>(), QFileInfo(path).size());
    EXPECT_EQ(start["body"]["mime"], "image/jpeg");
    EXPECT_TRUE(QDir(uploadTempFolder()).entryList(QDir::Files).isEmpty());
}

// Decoding comes before the start request, so a broken photo ends with one error and no trace at
// the service.
TEST_F(UploadTest, APhotoThatCannotBeDecodedEndsInTheErrorCallback) {
    MediaUploader media(hub, [] { return SessionTokens{"a1", "r1"}; });
    MediaUploader::MediaItem item;
    item.path = writeFile(QStringLiteral("broken.jpg"), "not a jpeg");
    item.shrink = true;
    EXPECT_FALSE(runTask(media.uploadMedia(item, recording())));
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(requestsTo("/v1/upload/start").empty());
}

}  // namespace
