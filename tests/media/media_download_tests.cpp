// Media downloads against the stand-in's file server over loopback: the size request, ranged
// downloads from a given offset, the callback form with its whole-file check, and attachment
// downloads named by their whole address.

#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>

#include "common/app_folders.h"
#include "common/media_cache.h"
#include "common/reply_abort.h"
#include "console_capture.h"
#include "media_fixture.h"
#include "network/downloads/file_download.h"
#include "network/downloads/item_download.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;
using kelvaro::downloads::DownloadResult;
using kelvaro::downloads::RangedDownload;

namespace {

// The same size and seed give the same bytes, so tests can rebuild the expected content instead of
// keeping it. One number is drawn per byte, so a shorter result is a prefix of a longer one with
// the same seed: noise(1500, 4) is the start of noise(4000, 4).
QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (qsizetype i = 0; i < size; ++i) out[i] = static_cast<char>(gen.generate() & 0xff);
    return out;
}

constexpr qint64 kMiB = 1024 * 1024;

// Keeps what the server offers (served) apart from what the downloads write (local). Both folders
// are new for each test, so no partial file or note from another test can turn a fresh download
// into a resumed one.
class MediaDownloads : public ::testing::Test {
protected:
    void SetUp() override {
        scope = uniqueScope();
        served = freshMediaFolder(QStringLiteral("served"));
        local = freshMediaFolder(QStringLiteral("local"));
        setUpdates(Json::object());
    }

    // Takes the settings by value and adds the served folder to them, so each call names the
    // folder again along with whatever faults the test wants.
    void setUpdates(Json extra) {
        extra["folder"] = served.toStdString();
        serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                       Json{{"data", {{"updates", extra}}}});
    }

    QString link(const QString &name) const { return serviceBaseUrl(scope) + QStringLiteral("files/") + name; }

    // method + " " + range header of every request for one file.
    std::vector<std::string> requests(const QString &name) {
        std::vector<std::string> out;
        const std::string path = "/files/" + name.toStdString();
        for (const Json &r : serviceRequests(scope)) {
            if (r["path"] != path) continue;
            // A request without a range header gives an empty second part, so a size request reads
            // as "HEAD " with its trailing space. The expected lists in the tests rely on that
            // space.
            out.push_back(r["method"].get<std::string>() + " " + r["headers"].value("range", std::string()));
        }
        return out;
    }

    // What the callbacks of one download reported. Both done and error start unset, so a download
    // that calls neither is distinguishable from success and from failure.
    struct Outcome {
        bool done = false;
        QString path;
        QString error;
        std::vector<qint64> received;
    };

    Outcome ranged(const QString &name, const QString &path, qint64 start) {
        // The callbacks hold the outcome by shared pointer, so it stays valid for as long as any
        // of them exists, and a copy is returned.
        auto out = std::make_shared<Outcome>();
        RangedDownload job;
        job.url = QUrl(link(name));
        job.path = path;
        job.start = start;
        job.onProgress = [out](qint64 r, qint64, double) { out->received.push_back(r); };
        job.onDone = [out](const QString &p) {
            out->done = true;
            out->path = p;
        };
        job.onError = [out](const QString &e) { out->error = e; };
        runTask(downloads::downloadWithRange(nam, job));
        return *out;
    }

    // The file lands in the local folder under the given name. The force flag decides whether a
    // file already there may be used: the tests pass false to resume or reuse it.
    Outcome viaCallbacks(const QString &name, bool force) {
        auto out = std::make_shared<Outcome>();
        downloads::downloadFileToCache(
            nam, name, force,
            [out](const QString &p) {
                out->done = true;
                out->path = p;
            },
            QUrl(link(name)), [out](qint64 r, qint64, double) { out->received.push_back(r); }, local,
            [out](const QString &e) { out->error = e.isEmpty() ? QStringLiteral("?") : e; });
        // This form reports only through callbacks, so the end has to be waited for. An error with
        // no text is stored as "?", otherwise the wait could not tell it from no error and would
        // run for the full 20 seconds.
        EXPECT_TRUE(waitUntil([&] { return out->done || !out->error.isEmpty(); }, std::chrono::seconds(20)));
        return *out;
    }

    QNetworkAccessManager nam;
    QString scope;
    QString served;
    QString local;
};

}  // namespace

TEST_F(MediaDownloads, RemoteSizeIsTheHeadAnswersLengthOrUnknown) {
    writeBytes(served + QStringLiteral("/voice.m4a"), noise(12345, 1));
    EXPECT_EQ(runTask(downloads::fetchRemoteSize(nam, QUrl(link(QStringLiteral("voice.m4a"))))), 12345);
    // From here on each case has no usable length: one the server leaves out, a missing file, and
    // a port with no server. All give -1, so a caller cannot tell them apart by the result.
    setUpdates({{"noLength", {{"voice.m4a", 1}}}});
    EXPECT_EQ(runTask(downloads::fetchRemoteSize(nam, QUrl(link(QStringLiteral("voice.m4a"))))), -1);
    EXPECT_EQ(runTask(downloads::fetchRemoteSize(nam, QUrl(link(QStringLiteral("missing.m4a"))))), -1);
    EXPECT_EQ(runTask(downloads::fetchRemoteSize(nam, QUrl(QStringLiteral("http://127.0.0.1:1/x.mp4")))), -1);
}

TEST_F(MediaDownloads, ARangedDownloadGoesOnFromTheGivenStart) {
    const QByteArray source = noise(5 * kMiB, 2);
    writeBytes(served + QStringLiteral("/clip.mp4"), source);
    const QString path = local + QStringLiteral("/clip.mp4");
    // Three mebibytes already here, with no note of where they came from: the caller vouches.
    writeBytes(path, source.left(3 * kMiB));

    const Outcome out = ranged(QStringLiteral("clip.mp4"), path, 3 * kMiB);
    ASSERT_TRUE(out.done) << out.error.toStdString();
    EXPECT_EQ(out.path, path);
    EXPECT_TRUE(readBytes(path) == source);
    // The size is asked for first, then the rest with an open-ended range. Three mebibytes are 3 *
    // 1048576 = 3145728 bytes, and since offsets count from 0 that is also the first missing byte.
    EXPECT_EQ(requests(QStringLiteral("clip.mp4")), (std::vector<std::string>{"HEAD ", "GET bytes=3145728-"}));
    ASSERT_FALSE(out.received.empty());
    // Progress counts from the beginning of the file, not from the resume point: the first report
    // is already above 3145728 and the last is the full 5242880.
    EXPECT_GT(out.received.front(), 3 * kMiB);
    EXPECT_EQ(out.received.back(), source.size());

    // Whole: done right after the size request.
    const Outcome again = ranged(QStringLiteral("clip.mp4"), path, source.size());
    EXPECT_TRUE(again.done);
    // The two requests from before plus one more HEAD. The start equals the announced size, so no
    // GET follows.
    EXPECT_EQ(requests(QStringLiteral("clip.mp4")).size(), 3u);
}

TEST_F(MediaDownloads, WithoutAnnouncedLengthTheDownloadStillRunsAndEnds) {
    const QByteArray source = noise(300000, 3);
    writeBytes(served + QStringLiteral("/nolen.mp4"), source);
    const QString path = local + QStringLiteral("/nolen.mp4");
    writeBytes(path, source.left(1000));
    // The server is asked to withhold the length and to send the body in small pieces, so the
    // download has to find its end without a total to count towards.
    setUpdates({{"noLength", {{"nolen.mp4", 2}}}, {"trickle", {{"nolen.mp4", {{"chunk", 50000}, {"everyMs", 20}}}}}});

    const Outcome out = ranged(QStringLiteral("nolen.mp4"), path, 1000);
    ASSERT_TRUE(out.done) << out.error.toStdString();
    EXPECT_TRUE(readBytes(path) == source);
    // Whole already, and the server still gives no length: its range answer says so.
    const Outcome again = ranged(QStringLiteral("nolen.mp4"), path, source.size());
    EXPECT_TRUE(again.done) << again.error.toStdString();
    EXPECT_TRUE(readBytes(path) == source);
    // The second GET starts at 300000, one past the last byte at offset 299999, so it asks for
    // nothing the file has. Without a length from HEAD, this request is the only way to learn that
    // the file is whole.
    EXPECT_EQ(requests(QStringLiteral("nolen.mp4")),
              (std::vector<std::string>{"HEAD ", "GET bytes=1000-", "HEAD ", "GET bytes=300000-"}));
}

TEST_F(MediaDownloads, AnotherStatusFailsWithItsCodeAndTheFileStaysAsItWas) {
    writeBytes(served + QStringLiteral("/gone.mp4"), noise(4000, 4));
    const QString path = local + QStringLiteral("/gone.mp4");
    // The same seed as the served file makes this a true beginning of it, so the content gives no
    // reason to reject the resume and the failure comes from the status alone.
    const QByteArray partial = noise(1500, 4);
    writeBytes(path, partial);
    // Only GET is overridden. The size request is left alone, so the 404 meets the download at its
    // ranged request.
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__control"),
                   Json{{"path", "/files/gone.mp4"}, {"method", "GET"}, {"status", 404}, {"body", {{"statusCode", 404}}}});
    const ConsoleCapture console;
    const Outcome out = ranged(QStringLiteral("gone.mp4"), path, partial.size());
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.error.toStdString(), "Unexpected status code 404");
    // The body of the error answer must not be appended to the partial file, or a later resume
    // would continue behind foreign bytes.
    EXPECT_TRUE(readBytes(path) == partial);
    // The refused answer ends by itself: no abort on top of the error Qt reports for it.
    EXPECT_TRUE(console.starting(QStringLiteral("QNetworkReplyImplPrivate::error")).isEmpty())
        << console.lines().join(QLatin1Char('\n')).toStdString();
}

// A reply stopped from inside its own signals: one that is still bringing a good answer stops at
// once, one whose answer is an HTTP error is left to end with that error alone (Qt warns on the
// console about the second error an abort would add), one that has ended is left alone.
TEST_F(MediaDownloads, StoppingAReplyAddsNoSecondError) {
    // Four mebibytes make it very likely that the body is still arriving when the first readyRead
    // comes, so the abort hits a running reply.
    writeBytes(served + QStringLiteral("/long.mp4"), noise(int(4 * kMiB), 6));
    struct Case {
        const char *name;
        QString file;
        QNetworkReply::NetworkError ended;
    };
    const std::vector<Case> cases = {
        {"an error answer", QStringLiteral("none.mp4"), QNetworkReply::ContentNotFoundError},
        {"a good answer", QStringLiteral("long.mp4"), QNetworkReply::OperationCanceledError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ConsoleCapture console;
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(link(c.file))));
        // This can fire more than once for a reply, so the helper may be called again after it has
        // already acted.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { abortRunningReply(reply); });
        bool ended = false;
        // Calling the helper here covers the reply that has already ended. An abort must not
        // replace the error that the reply finished with.
        QObject::connect(reply, &QNetworkReply::finished, reply, [&] {
            ended = true;
            abortRunningReply(reply);
        });
        ASSERT_TRUE(waitUntil([&] { return ended; }));
        // Anything the transport still had queued for the reply arrives before it goes.
        QCoreApplication::processEvents();
        EXPECT_EQ(reply->error(), c.ended);
        EXPECT_TRUE(console.starting(QStringLiteral("QNetworkReplyImplPrivate::error")).isEmpty())
            << console.lines().join(QLatin1Char('\n')).toStdString();
        // Deleted only after the wait and the extra round of events, never from inside one of the
        // reply's own signal handlers.
        delete reply;
    }
}

TEST_F(MediaDownloads, ANonForcedCallTakesOnlyAWholeFileAsDone) {
    const QByteArray source = noise(2 * kMiB + 99, 5);
    writeBytes(served + QStringLiteral("/part.bin"), source);
    // The first body stops half way: a partial file with its note.
    setUpdates({{"cut", {{"part.bin", {{"after", 700000}, {"times", 2}}}}}});
    const Outcome cut = viaCallbacks(QStringLiteral("part.bin"), true);
    ASSERT_FALSE(cut.done);
    const qint64 partial = QFileInfo(local + QStringLiteral("/part.bin")).size();
    // The exact size is not fixed here, only that some but not all of the 2097251 bytes arrived.
    // The measured value then gives the offset expected in the resumed request.
    ASSERT_GT(partial, 0);
    ASSERT_LT(partial, source.size());

    // Not forced, partial: it goes on from where it ends.
    const Outcome resumed = viaCallbacks(QStringLiteral("part.bin"), false);
    ASSERT_TRUE(resumed.done) << resumed.error.toStdString();
    EXPECT_EQ(resumed.path, local + QStringLiteral("/part.bin"));
    EXPECT_TRUE(readBytes(resumed.path) == source);
    const auto before = requests(QStringLiteral("part.bin"));
    EXPECT_EQ(before.back(), "GET bytes=" + std::to_string(partial) + "-");

    // Not forced, whole: done with no request at all.
    const Outcome whole = viaCallbacks(QStringLiteral("part.bin"), false);
    EXPECT_TRUE(whole.done);
    EXPECT_EQ(requests(QStringLiteral("part.bin")).size(), before.size());

    // A file of that name with no note is not taken on trust.
    writeBytes(served + QStringLiteral("/stray.bin"), noise(5000, 6));
    // Same name and same size as the served file but other bytes, so a check of the size alone
    // would accept it. Ending with the served bytes shows that it was fetched again.
    writeBytes(local + QStringLiteral("/stray.bin"), noise(5000, 7));
    const Outcome stray = viaCallbacks(QStringLiteral("stray.bin"), false);
    ASSERT_TRUE(stray.done);
    EXPECT_TRUE(readBytes(stray.path) == noise(5000, 6));
}

TEST(MediaCacheNames, NamesAreTheWholeAddressesDigestAndACheckedExtension) {
    struct Case {
        const char *address;
        const char *extension;
    };
    // The extension comes from the last path segment, without the query and with its case kept,
    // and only the part after the last dot counts: x.tar.gz gives .gz. Segments that are only
    // dots, or whose ending holds other characters such as %2F, give none.
    const Case cases[] = {
        {"https://cdn.example/chat/1/voice.m4a", ".m4a"},
        {"https://cdn.example/chat/2/voice.m4a", ".m4a"},
        {"https://cdn.example/v/clip.MP4?token=a/../../b", ".MP4"},
        {"https://cdn.example/v/..", ""},
        {"https://cdn.example/v/.", ""},
        {"https://cdn.example/", ""},
        {"", ""},
        {"https://cdn.example/v/a.m4a%2F..%2F..%2Fx", ""},
        {"https://cdn.example/v/x.tar.gz", ".gz"},
    };
    QStringList seen;
    for (const Case &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        const QString name = mediaCacheName(address);
        SCOPED_TRACE(c.address);
        // The part before the extension is exactly the image cache name of the same address, so
        // the two functions have to change together.
        EXPECT_EQ(name, imageCacheName(address) + QString::fromUtf8(c.extension));
        EXPECT_FALSE(name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'));
        // The first two addresses differ only in a folder yet share voice.m4a, so names built from
        // the last segment would collide here.
        EXPECT_FALSE(seen.contains(name));
        seen << name;
    }
}

TEST_F(MediaDownloads, AttachmentsDownloadOnceIntoNamesOfTheirWholeAddress) {
    writeBytes(served + QStringLiteral("/voice.m4a"), noise(40000, 8));
    // Same last segment, other address: two files, never one.
    const QString first = link(QStringLiteral("voice.m4a")) + QStringLiteral("?from=1");
    const QString second = link(QStringLiteral("voice.m4a")) + QStringLiteral("?from=2");
    QStringList handed;
    auto view = [&](const QString &address) {
        auto v = std::make_shared<downloads::AttachmentDownloadView>();
        v->mediaAddress = address;
        // Captures handed by reference, so the list has to outlive the views and their downloads.
        v->onMessageLocal = [&handed](const QString &path) { handed << path; };
        return v;
    };
    auto a = view(first);
    auto b = view(second);
    downloads::startItemDownload(nam, a);
    downloads::startItemDownload(nam, a);  // once per view
    downloads::startItemDownload(nam, b);
    // Checked before the event loop runs, so the flag must be set inside startItemDownload itself.
    EXPECT_TRUE(a->downloading);
    ASSERT_TRUE(waitUntil([&] { return a->local && b->local; }));
    EXPECT_EQ(a->localPath, cacheFolder() + QLatin1Char('/') + mediaCacheName(first));
    EXPECT_EQ(b->localPath, cacheFolder() + QLatin1Char('/') + mediaCacheName(second));
    EXPECT_NE(a->localPath, b->localPath);
    // One call per view: starting the first view twice adds neither a third path here nor a third
    // GET below.
    EXPECT_EQ(handed.size(), 2);
    EXPECT_TRUE(handed.contains(a->localPath));
    EXPECT_EQ(a->progress, 40000);
    EXPECT_EQ(a->total, 40000);
    EXPECT_FALSE(a->downloading);
    EXPECT_TRUE(readBytes(a->localPath) == noise(40000, 8));
    int gets = 0;
    // The recorded path carries no query, so both addresses are counted under the one file name.
    // Requests that do not begin with GET are skipped.
    for (const auto &r : requests(QStringLiteral("voice.m4a"))) gets += r.rfind("GET", 0) == 0 ? 1 : 0;
    EXPECT_EQ(gets, 2);

    // A path on this machine is the medium itself: nothing is fetched.
    auto mine = view(QStringLiteral("/home/agent/voice.m4a"));
    downloads::startItemDownload(nam, mine);
    EXPECT_TRUE(mine->local);
    EXPECT_FALSE(mine->downloading);
    EXPECT_EQ(mine->localPath, QStringLiteral("/home/agent/voice.m4a"));
    // The view is complete as soon as the call returns, but onMessageLocal is not called for it,
    // so the list keeps its two entries.
    EXPECT_EQ(handed.size(), 2);
}
