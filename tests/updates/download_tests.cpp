// Downloads against the stand-in service over loopback: resume with Range after a dropped
// connection, the answers that must start the file again, stale files of the same name,
// three failed pack downloads, whole packs into the assets folder, and the updater.

#include <gtest/gtest.h>

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "common/app_folders.h"
#include "common/archive.h"
#include "network/downloads/app_update.h"
#include "network/downloads/file_download.h"
#include "network/downloads/pack_download.h"
#include "network/version/version_api.h"
#include "run_task.h"
#include "scoped_setting.h"
#include "test_env.h"
#include "zip_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;
using kelvaro::downloads::CacheDownload;
using kelvaro::downloads::DownloadResult;

namespace {

// The same seed gives the same bytes, so a test can call this again to get the expected contents.
// Another seed with the same size gives a file that differs although its length matches.
QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (qsizetype i = 0; i < size; ++i) out[i] = static_cast<char>(gen.generate() & 0xff);
    return out;
}

// Truncates, because some tests replace a served file under the same name. The folder has to exist
// already; it is not created here.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each test has its own scope at the service, so its settings and its request log do not mix with
// those of other tests. served is the folder the service hands files out from, and local receives
// the downloads.
class Downloads : public ::testing::Test {
protected:
    void SetUp() override {
        scope = uniqueScope();
        served = freshFolder(QStringLiteral("served"));
        local = freshFolder(QStringLiteral("local"));
        // Comes last because it sends both scope and served to the service.
        setUpdates(Json::object());
    }

    // Takes its argument by value and adds the folder on every call, so a test names only the
    // behaviour it wants and the service still knows where the files are.
    void setUpdates(Json extra) {
        extra["folder"] = served.toStdString();
        serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                       Json{{"data", {{"updates", extra}}}});
    }

    QString link(const QString &name) const {
        return serviceBaseUrl(scope) + QStringLiteral("files/") + name;
    }

    // Runs one forced download into local to its end. The callback keeps the raw progress pointer,
    // which is fine because runTask returns only once the download has finished, while the
    // caller's vector is still alive.
    DownloadResult fetch(const QString &name, std::vector<qint64> *progress = nullptr) {
        CacheDownload d;
        d.fileName = name;
        d.forced = true;
        d.url = QUrl(link(name));
        d.folder = local;
        if (progress != nullptr)
            d.progress = [progress](qint64 received, qint64, double) { progress->push_back(received); };
        return runTask(downloads::downloadFileToCache(nam, d));
    }

    // The GET requests the service saw for one file, with their Range header ("" when none).
    std::vector<std::string> getRanges(const QString &name) {
        std::vector<std::string> out;
        const std::string path = "/files/" + name.toStdString();
        for (const Json &r : serviceRequests(scope)) {
            // Requests with another method are left out, so the counts in the tests speak only of
            // requests that ask for a body.
            if (r["method"] != "GET" || r["path"] != path) continue;
            out.push_back(r["headers"].value("range", std::string()));
        }
        return out;
    }

    // The same after a cut connection: Qt's transport may send a request whose connection closed
    // before it read the answer once more by itself; that copy follows its original at once.
    std::vector<std::string> getRangesAfterCut(const QString &name) {
        std::vector<std::string> out = getRanges(name);
        // std::unique removes only equal neighbours. "0-, 0-, 500-" becomes "0-, 500-", but "0-,
        // 500-, 0-" stays as it is, which the test of a wrong offset relies on to see a real
        // restart.
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    QNetworkAccessManager nam;
    QString scope;
    QString served;
    QString local;
};

const QString kPassword = QStringLiteral("AB123456cd");

}  // namespace

TEST_F(Downloads, InterruptedDownloadResumesWithRangeAndEndsWhole) {
    // 3145745 bytes, well beyond the point where the connection is cut, so a part is certain to be
    // left over.
    const QByteArray source = noise(3 * 1024 * 1024 + 17, 1);
    writeFile(served + QStringLiteral("/big.bin"), source);
    setUpdates({{"cut", {{"big.bin", {{"after", 1200000}, {"times", 2}}}}}});

    const DownloadResult first = fetch(QStringLiteral("big.bin"));
    EXPECT_FALSE(first.ok);
    // Measured instead of assumed: the number of bytes that reached the disk need not equal the
    // number the service sent before the cut. The expected Range is built from it.
    const qint64 partial = QFileInfo(local + QStringLiteral("/big.bin")).size();
    // With an empty or a whole file there would be nothing to resume, and the checks below would
    // prove nothing.
    ASSERT_GT(partial, 0);
    ASSERT_LT(partial, source.size());

    std::vector<qint64> progress;
    const DownloadResult second = fetch(QStringLiteral("big.bin"), &progress);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(second.path, local + QStringLiteral("/big.bin"));
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of bytes.
    EXPECT_TRUE(readAll(second.path) == source);
    // Even a fresh download sends a Range, from 0. Offsets count from zero, so the size of the
    // partial file is also the offset of the first byte still needed.
    EXPECT_EQ(getRangesAfterCut(QStringLiteral("big.bin")),
              (std::vector<std::string>{"bytes=0-", "bytes=" + std::to_string(partial) + "-"}));
    ASSERT_FALSE(progress.empty());
    // Progress counts from the start of the file and includes the part already on disk. The first
    // report therefore lies above partial, and the last one equals the whole size.
    EXPECT_GT(progress.front(), partial);
    EXPECT_EQ(progress.back(), source.size());

    // Whole now: a further forced download fetches no body.
    const DownloadResult third = fetch(QStringLiteral("big.bin"));
    EXPECT_TRUE(third.ok);
    EXPECT_TRUE(third.alreadyComplete);
    // Still the two requests from before, so the whole file was recognised without another GET.
    EXPECT_EQ(getRangesAfterCut(QStringLiteral("big.bin")).size(), 2u);
}

// The service either ignores the Range and sends the whole file, or answers with a part that
// starts elsewhere. Appending either one to the partial file would spoil it.
TEST_F(Downloads, ResumeAnsweredWholeOrFromAnotherOffsetStartsAgain) {
    for (const char *control : {"ignoreRange", "wrongStart"}) {
        SCOPED_TRACE(control);
        // Both rounds share one scope and one local folder. A name per round keeps their request
        // lists and partial files apart.
        const QString name = QStringLiteral("%1.bin").arg(QLatin1String(control));
        const QByteArray source = noise(2 * 1024 * 1024, 2);
        writeFile(served + QLatin1Char('/') + name, source);
        setUpdates({{"cut", {{name.toStdString(), {{"after", 700000}, {"times", 2}}}}}});
        EXPECT_FALSE(fetch(name).ok);
        const qint64 partial = QFileInfo(local + QLatin1Char('/') + name).size();
        ASSERT_GT(partial, 0);

        setUpdates({{control, {{name.toStdString(), 1}}}});
        const DownloadResult again = fetch(name);
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        // A whole body appended to the partial file would give partial + 2097152 bytes, so the
        // size alone already exposes that mistake.
        EXPECT_EQ(QFileInfo(again.path).size(), source.size());
        EXPECT_TRUE(readAll(again.path) == source);
        const auto ranges = getRangesAfterCut(name);
        // Guards ranges[1] below, which must not be read when there was no second request.
        ASSERT_GE(ranges.size(), 2u);
        // The resume request is the same in both rounds; only the service's answer differs.
        EXPECT_EQ(ranges[1], "bytes=" + std::to_string(partial) + "-");
        if (std::string(control) == "wrongStart") {
            // The mismatching 206 is dropped and the file fetched again from its start.
            EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=0-", ranges[1], "bytes=0-"}));
        } else {
            // The whole file arrived as the answer to the resume request and is used directly, so
            // no third request is needed.
            EXPECT_EQ(ranges.size(), 2u);
        }
    }
}

TEST_F(Downloads, StaleFileOfTheSameNameIsFetchedAgain) {
    // Every version in this test is 400000 bytes long, so a comparison of sizes can never tell
    // them apart.
    const QByteArray fresh = noise(400000, 3);
    writeFile(served + QStringLiteral("/app.zip"), fresh);

    // Same size, other bytes, no record of where it came from.
    writeFile(local + QStringLiteral("/app.zip"), noise(400000, 4));
    DownloadResult r = fetch(QStringLiteral("app.zip"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.alreadyComplete);
    EXPECT_TRUE(readAll(r.path) == fresh);

    // The source changes under the same link and length: the old whole file is not taken.
    const QByteArray newer = noise(400000, 5);
    // This time the local file came from this very link, so neither the link nor the length shows
    // that it is out of date.
    writeFile(served + QStringLiteral("/app.zip"), newer);
    r = fetch(QStringLiteral("app.zip"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.alreadyComplete);
    EXPECT_TRUE(readAll(r.path) == newer);

    // Unchanged source: taken as it is.
    r = fetch(QStringLiteral("app.zip"));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.alreadyComplete);
}

TEST_F(Downloads, SecondDownloadIntoTheSameFileWaitsForTheFirstAndFindsItWhole) {
    const QByteArray source = noise(2 * 1024 * 1024, 9);
    writeFile(served + QStringLiteral("/twice.bin"), source);
    // The lambda captures this, and a coroutine reads its captures from the lambda object, not
    // from a copy. It is therefore kept in a named variable that lives until runTask has finished.
    auto both = [this]() -> QCoro::Task<std::pair<DownloadResult, DownloadResult>> {
        CacheDownload d;
        d.fileName = QStringLiteral("twice.bin");
        d.forced = true;
        d.url = QUrl(link(QStringLiteral("twice.bin")));
        d.folder = local;
        // A QCoro task starts running when it is called, not when it is awaited. The first
        // download is thus already under way when the second one begins on the same file.
        auto first = downloads::downloadFileToCache(nam, d);
        auto second = downloads::downloadFileToCache(nam, d);
        DownloadResult a = co_await std::move(first);
        DownloadResult b = co_await std::move(second);
        co_return std::make_pair(a, b);
    };
    const auto [first, second] = runTask(both());
    EXPECT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_FALSE(first.alreadyComplete);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    // The second download fetched nothing: it waited, then found the file that the first one had
    // completed.
    EXPECT_TRUE(second.alreadyComplete);
    EXPECT_TRUE(readAll(local + QStringLiteral("/twice.bin")) == source);
    EXPECT_EQ(getRanges(QStringLiteral("twice.bin")).size(), 1u);  // one body, never two writers
}

// A manager deletes its replies without finishing them, so the first download never ends: the
// file must not stay claimed by it (a start begun again after the old one was closed).
TEST_F(Downloads, DownloadLeftByItsClosedManagerDoesNotHoldTheFile) {
    const QByteArray source = noise(64 * 1024, 5);
    writeFile(served + QStringLiteral("/left.bin"), source);
    // The service goes silent after 1000 bytes, and only once, so the first download hangs halfway
    // while the second can run through.
    setUpdates({{"stall", {{"left.bin", {{"after", 1000}, {"times", 1}}}}}});
    CacheDownload d;
    d.fileName = QStringLiteral("left.bin");
    d.forced = true;
    d.url = QUrl(link(QStringLiteral("left.bin")));
    d.folder = local;
    bool started = false;
    // Set by the first progress report. Waiting for it below makes sure that the transfer is
    // really running when its manager goes away.
    d.progress = [&started](qint64, qint64, double) { started = true; };
    {
        // The inner block ends the manager's life in the middle of the transfer. Locals are
        // destroyed in reverse order, so the task handle goes first and the manager after it.
        QNetworkAccessManager closing;
        auto abandoned = downloads::downloadFileToCache(closing, d);
        ASSERT_TRUE(waitUntil([&] { return started; }));
    }
    d.progress = {};
    // Same file and folder, but through the fixture's own manager. If the first download still
    // held the file, this call would wait for an end that never comes.
    const DownloadResult again = runTask(downloads::downloadFileToCache(nam, d));
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_TRUE(readAll(again.path) == source);
}

TEST_F(Downloads, TheLimitIsOnSilenceNeverOnTheWholeTransfer) {
    const ScopedSetting limit("KELVARO_REQUEST_TIMEOUT", "1");
    // 65536 bytes in chunks of 2048 are 32 chunks; at one every 100 ms the slow file takes about
    // 3.2 seconds.
    const QByteArray source = noise(64 * 1024, 3);
    writeFile(served + QStringLiteral("/slow.bin"), source);
    writeFile(served + QStringLiteral("/stuck.bin"), source);
    // The slow one takes several times the limit in all, but is never silent for long.
    setUpdates({{"trickle", {{"slow.bin", {{"chunk", 2048}, {"everyMs", 100}}}}},
                {"stall", {{"stuck.bin", {{"after", 1000}, {"times", 1}}}}}});

    const DownloadResult slow = fetch(QStringLiteral("slow.bin"));
    ASSERT_TRUE(slow.ok) << slow.error.toStdString();
    EXPECT_TRUE(readAll(slow.path) == source);

    const DownloadResult stuck = fetch(QStringLiteral("stuck.bin"));
    EXPECT_FALSE(stuck.ok);
    // What came stays for the next attempt, which continues from it.
    EXPECT_EQ(QFileInfo(local + QStringLiteral("/stuck.bin")).size(), 1000);
    const DownloadResult again = fetch(QStringLiteral("stuck.bin"));
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_TRUE(readAll(again.path) == source);
    // The plain list is compared here, without merging repeats: one request from the start, then
    // one from byte 1000.
    EXPECT_EQ(getRanges(QStringLiteral("stuck.bin")), (std::vector<std::string>{"bytes=0-", "bytes=1000-"}));
}

TEST_F(Downloads, OtherStatusesFailWithTheirCode) {
    // No file of this name was put into the served folder, so the service answers 404, and the
    // code has to appear in the error text.
    const DownloadResult missing = fetch(QStringLiteral("nothing.zip"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error.toStdString(), "Unexpected status code 404");
}

TEST_F(Downloads, ThreeFailedPackDownloadsGiveTheStartupError) {
    writeZip(served + QStringLiteral("/assets.zip"), {{QStringLiteral("a.txt"), "a"}}, ZipCipher::aes256,
             kPassword);
    // Three refusals are queued, one for each attempt of the run below, so the pack is never
    // received there although it exists.
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__control"),
                   Json{{"path", "/files/assets.zip"},
                        {"method", "GET"},
                        {"status", 503},
                        {"body", {{"statusCode", 503}}},
                        {"times", 3}});
    const QString assets = local + QStringLiteral("/assets");
    // The true marks a nested pack. It has no effect in this run, as no attempt gets as far as
    // unpacking; the later run passes false because a.txt lies directly in the pack.
    const auto outcome =
        runTask(downloads::downloadArchiveWithRetries(nam, link(QStringLiteral("assets.zip")), true, {},
                                                      {assets, local + QStringLiteral("/cache"), kPassword}));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.attempts, 3);
    // After the last attempt the caller gets the text meant for the user, not the 503 that caused
    // it.
    EXPECT_EQ(outcome.error.toStdString(), "خطایی در اجرای برنامه رخ داد. (خطای 600)");
    EXPECT_EQ(getRanges(QStringLiteral("assets.zip")).size(), 3u);

    // The fourth answer is the file again: a later run gets it at the first attempt.
    const auto later =
        runTask(downloads::downloadArchiveWithRetries(nam, link(QStringLiteral("assets.zip")), false, {},
                                                      {assets, local + QStringLiteral("/cache"), kPassword}));
    EXPECT_TRUE(later.ok);
    // The count belongs to one call, so the earlier failures do not use up attempts of a later
    // run.
    EXPECT_EQ(later.attempts, 1);
}

TEST_F(Downloads, PacksUnpackIntoTheAssetsFolderWithTheSettingsPassword) {
    // Read from the settings and used only to encrypt the packs. The downloads below are given an
    // empty password, so they open these packs only if they look it up themselves.
    const QString password = archive::archivePassword();
    ASSERT_EQ(password.size(), 10);
    const QByteArray inner =
        zipBytes({{QStringLiteral("lottie/"), {}, true},
                  {QStringLiteral("lottie/anim_logo_roll.json"), QByteArray("{\"v\":1}")},
                  {QStringLiteral("image/wallpaper/w1.webp"), noise(90000, 6)}});
    // The two packs differ in form as well as in cipher: this one wraps an inner archive, while
    // the next one holds its files directly. The flag passed to downloadArchive has to match.
    writeZip(served + QStringLiteral("/assets_v3.zip"), {{QStringLiteral("assets.zip"), inner}},
             ZipCipher::aes256, password);
    writeZip(served + QStringLiteral("/structure_v1.zip"),
             {{QStringLiteral("db_structure/database.json"), QByteArray("[]")}}, ZipCipher::pkware, password);

    // The assets folder lies inside the cache folder, as in the default layout. Counted from it,
    // ../../evil.txt points to local/evil.txt, which is checked further down.
    const QString assets = local + QStringLiteral("/cache/assets");
    const QString cache = local + QStringLiteral("/cache");
    std::vector<std::pair<qint64, qint64>> progress;
    // Both downloads report into the same list, with the total first.
    auto report = [&](qint64 total, qint64 received) { progress.emplace_back(total, received); };
    EXPECT_TRUE(runTask(downloads::downloadArchive(nam, link(QStringLiteral("structure_v1.zip")), false,
                                                   report, {assets, cache, {}})));
    EXPECT_TRUE(runTask(
        downloads::downloadArchive(nam, link(QStringLiteral("assets_v3.zip")) + QStringLiteral("?v=3"), true,
                                   report, {assets, cache, {}})));
    EXPECT_EQ(readAll(assets + QStringLiteral("/db_structure/database.json")), QByteArray("[]"));
    EXPECT_EQ(readAll(assets + QStringLiteral("/lottie/anim_logo_roll.json")), QByteArray("{\"v\":1}"));
    EXPECT_TRUE(readAll(assets + QStringLiteral("/image/wallpaper/w1.webp")) == noise(90000, 6));
    // Unpacked packs leave the cache.
    EXPECT_FALSE(QFileInfo::exists(cache + QStringLiteral("/assets_v3.zip")));
    EXPECT_FALSE(QFileInfo::exists(cache + QStringLiteral("/structure_v1.zip")));
    ASSERT_FALSE(progress.empty());
    // The last reports come from unpacking and count entries, not bytes: the inner archive has
    // three, its folder included.
    EXPECT_EQ(progress.back(), (std::pair<qint64, qint64>{3, 3}));

    // A pack with an entry climbing out: nothing written outside, the assets as they were.
    writeZip(
        served + QStringLiteral("/evil.zip"),
        {{QStringLiteral("lottie/anim_logo_roll.json"), "replaced"}, {QStringLiteral("../../evil.txt"), "x"}},
        ZipCipher::pkware, password);
    // The first entry would replace a file that is already there. The refusal has to come before
    // anything is placed, or the animation checked below would read "replaced".
    EXPECT_FALSE(runTask(
        downloads::downloadArchive(nam, link(QStringLiteral("evil.zip")), false, {}, {assets, cache, {}})));
    EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("/evil.txt")));
    EXPECT_FALSE(QFileInfo::exists(cache + QStringLiteral("/evil.txt")));
    EXPECT_EQ(readAll(assets + QStringLiteral("/lottie/anim_logo_roll.json")), QByteArray("{\"v\":1}"));

    // A link whose path names no file fails the attempt before any request.
    EXPECT_FALSE(runTask(downloads::downloadArchive(nam, serviceBaseUrl(scope) + QStringLiteral("files/.."),
                                                    false, {}, {assets, cache, {}})));
}

namespace {

// Takes the place of the real launcher and reports success without starting anything. A result
// that says "not started" therefore comes from the checks before the launch, and calls shows
// whether it was reached.
struct CountingLauncher : platform::UpdaterLauncher {
    int calls = 0;
    platform::LaunchResult startUpdater() override {
        ++calls;
        return {true, {}};
    }
};

// The updater stand-in: a script that writes its arguments beside itself.
QString installUpdaterScript(const QString &programFolder) {
    QDir().mkpath(programFolder + QStringLiteral("/updater"));
    const QString script = programFolder + QStringLiteral("/updater/kelvaro_updater.exe");
    QFile f(script);
    // An empty path tells the caller that no script could be written.
    if (!f.open(QIODevice::WriteOnly)) return {};
    // The arguments go into a temporary name that is then renamed. args.txt thus appears only when
    // it is complete, and a test waiting for it cannot read half of it.
    f.write(
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
        "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
    // The script has to be closed before it is started: Linux refuses to execute a file that is
    // still open for writing.
    f.close();
    // The system starts the script directly through its first line, despite the .exe name, and
    // that needs the execute permission.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The file named here does not exist yet; it appears once the script has run.
    return programFolder + QStringLiteral("/updater/args.txt");
}

}  // namespace

TEST_F(Downloads, UpdateDownloadsTheArchiveAndStartsTheUpdaterWithP1) {
    const QByteArray app = zipBytes({{QStringLiteral("kelvaro"), noise(300000, 7)}});
    writeFile(served + QStringLiteral("/kelvaro_7.3.0.zip"), app);
    const QString program = freshFolder(QStringLiteral("program"));
    const QString argsFile = installUpdaterScript(program);
    platform::DetachedUpdaterLauncher launcher(program);
    const QUrl origin(serviceOrigin());
    // Allows plain http, but only to the host and port of the test service. It has to be passed
    // explicitly, as the default allowance refuses this link.
    const downloads::UpdateLinkAllowance loopback{{QStringLiteral("http")}, origin.host(), origin.port()};

    const auto result = runTask(
        downloads::downloadAppUpdate(nam, link(QStringLiteral("kelvaro_7.3.0.zip")), launcher, loopback));
    ASSERT_TRUE(result.started) << result.error.toStdString();
    // The archive is stored under one fixed name in the temporary folder, whatever the link calls
    // it. Tests that download an update therefore share this file.
    EXPECT_TRUE(readAll(QDir::tempPath() + QStringLiteral("/kelvaro/latest_downloaded_app.zip")) == app);
    // The updater runs detached, so the download call can return before the script has written
    // anything.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(argsFile); }));
    // The script prints one argument per line, so this also shows that p1 was the only one.
    EXPECT_EQ(readAll(argsFile), QByteArray("p1\n"));

    // No updater beside the program: an error for the caller, who keeps running.
    platform::DetachedUpdaterLauncher nowhere(freshFolder(QStringLiteral("bare")));
    const auto missing = runTask(
        downloads::downloadAppUpdate(nam, link(QStringLiteral("kelvaro_7.3.0.zip")), nowhere, loopback));
    // The download itself went well; only the launch failed, and the reason has to reach the
    // caller.
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.isEmpty());
    // The archive of the same source was whole already: not fetched a second time.
    EXPECT_EQ(getRanges(QStringLiteral("kelvaro_7.3.0.zip")).size(), 1u);
}

TEST_F(Downloads, UpdateRefusesForeignLinksAndArchivesThatAreNotZip) {
    // 5000 bytes of noise: the transfer succeeds, and only the look at the contents can stop the
    // launch.
    writeFile(served + QStringLiteral("/broken.zip"), noise(5000, 8));
    CountingLauncher launcher;
    const QUrl origin(serviceOrigin());
    const downloads::UpdateLinkAllowance loopback{{QStringLiteral("http")}, origin.host(), origin.port()};

    const auto broken =
        runTask(downloads::downloadAppUpdate(nam, link(QStringLiteral("broken.zip")), launcher, loopback));
    EXPECT_FALSE(broken.started);
    EXPECT_FALSE(broken.error.isEmpty());
    EXPECT_EQ(launcher.calls, 0);

    const QString refused[] = {
        link(QStringLiteral("broken.zip")),  // loopback http is not the default allowance
        QStringLiteral("https://downloads.example.net/kelvaro.zip"),
        QStringLiteral("http://api.kelvaro.ir/kelvaro.zip"),
        QStringLiteral("file:///tmp/kelvaro.zip"),
    };
    // Taken after the broken archive was fetched, so equality below means that a refused link
    // caused no request at all.
    const size_t before = serviceRequests(scope).size();
    for (const QString &l : refused) {
        // Called without an allowance, so the default one decides. It refuses another host, plain
        // http to the service's own host, and a local file.
        const auto r = runTask(downloads::downloadAppUpdate(nam, l, launcher));
        EXPECT_FALSE(r.started) << l.toStdString();
        // Tells a refused link apart from a transfer that was tried and broke off.
        EXPECT_FALSE(r.downloadFailed) << l.toStdString();
    }
    EXPECT_EQ(serviceRequests(scope).size(), before);
    EXPECT_EQ(launcher.calls, 0);
}

// The version answer names the archive's checksum: an archive someone swapped, on the way or
// in the folder, is removed and never handed to the updater.
TEST_F(Downloads, UpdateArchiveRunsOnlyWhenItMatchesTheChecksumOfTheVersionAnswer) {
    const QByteArray app = zipBytes({{QStringLiteral("kelvaro"), noise(20000, 9)}});
    writeFile(served + QStringLiteral("/kelvaro_7.4.0.zip"), app);
    const QString archiveLink = link(QStringLiteral("kelvaro_7.4.0.zip"));
    const QUrl origin(serviceOrigin());
    const downloads::UpdateLinkAllowance loopback{{QStringLiteral("http")}, origin.host(), origin.port()};
    ApiClient::Callbacks callbacks;
    callbacks.showMessage = [](const QString &) {};
    ApiClient client(serviceBaseUrl(scope), ApiClient::defaultExemptPaths(), callbacks);
    // Publishes a version answer with the given checksum and has the version client read it.
    // Neither this lambda nor the calls below pass the checksum to downloadAppUpdate, so it must
    // be kept from the version request and found again by the link; offer therefore has to run
    // before each download.
    const auto offer = [&](const QByteArray &sha256) {
        // The other three parts report no update, so only the app archive is on offer.
        const Json answer{{"structure_version", {{"update", false}}},
                          {"assets_version", {{"update", false}}},
                          {"wallpapers_version", {{"update", false}}},
                          {"app_version",
                           {{"update", true},
                            {"data",
                             {{"_id", "app"}, {"url", archiveLink.toStdString()}, {"sha256", sha256.toStdString()}}}}}};
        serviceControl(scope, "POST", "/__state", Json{{"data", {{"version", answer}}}});
        VersionClient service(client);
        ASSERT_TRUE(runTask(service.requestVersions(-1, -1, -1)));
    };
    const QString archive = QDir::tempPath() + QStringLiteral("/kelvaro/latest_downloaded_app.zip");
    // Other tests write to the same path. An archive left by them would blur what this test finds
    // there.
    QFile::remove(archive);
    CountingLauncher launcher;

    // A well-formed checksum that belongs to other contents, so the archive is refused for the
    // mismatch and not for a malformed value.
    offer(QCryptographicHash::hash("other bytes", QCryptographicHash::Sha256).toHex());
    const auto swapped = runTask(downloads::downloadAppUpdate(nam, archiveLink, launcher, loopback));
    EXPECT_FALSE(swapped.started);
    EXPECT_FALSE(swapped.error.isEmpty());
    EXPECT_EQ(launcher.calls, 0);
    // Removed, not merely left unused, so that a later run cannot take it for a finished download.
    EXPECT_FALSE(QFileInfo::exists(archive));

    // toHex gives lower case. Sending upper case shows that the comparison does not depend on the
    // case of the hex digits.
    offer(QCryptographicHash::hash(app, QCryptographicHash::Sha256).toHex().toUpper());
    const auto whole = runTask(downloads::downloadAppUpdate(nam, archiveLink, launcher, loopback));
    EXPECT_TRUE(whole.started) << whole.error.toStdString();
    // Still one in total: the refused archive did not reach the launcher.
    EXPECT_EQ(launcher.calls, 1);
    // Only this user may put a file where the updater takes the archive from.
    const QFileInfo folder(QDir::tempPath() + QStringLiteral("/kelvaro"));
    // The mask keeps the read and write permissions of the group and of others, and all four have
    // to be off. Execute permissions are not looked at.
    EXPECT_EQ(static_cast<int>(folder.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup)),
              0);
}

TEST(UpdateLinks, AllowanceChecksSchemeHostAndPort) {
    // A port of -1, which is also what QUrl reports for a link without one, stands for the
    // scheme's default port. A link that spells out 443 is accepted for https, while 8443 is not.
    const downloads::UpdateLinkAllowance service{
        {QStringLiteral("https")}, QStringLiteral("api.kelvaro.ir"), -1};
    struct Case {
        const char *link;
        bool allowed;
    };
    // The host has to match as a whole, ignoring case, so a longer name that merely begins with it
    // is refused. In the link with an @, the part before that sign is only user information and
    // the real host follows it. A relative or empty link has neither scheme nor host.
    const Case cases[] = {
        {"https://api.kelvaro.ir/app/kelvaro.zip", true},
        {"https://API.Kelvaro.IR:443/app/kelvaro.zip", true},
        {"https://api.kelvaro.ir:8443/app/kelvaro.zip", false},
        {"http://api.kelvaro.ir/app/kelvaro.zip", false},
        {"https://api.kelvaro.ir.evil.com/kelvaro.zip", false},
        {"https://api.kelvaro.ir@evil.com/kelvaro.zip", false},
        {"ftp://api.kelvaro.ir/kelvaro.zip", false},
        {"/app/kelvaro.zip", false},
        {"", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(downloads::isAllowedUpdateLink(QUrl(QString::fromLatin1(c.link)), service), c.allowed)
            << c.link;
    }
}

TEST_F(Downloads, DefaultFoldersAreTheCacheAndAssetsUnderApplicationSupport) {
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Stops the test before it writes anything if the application data folder lies outside the
    // sandbox, as the download below uses the real default folders.
    ASSERT_TRUE(support.startsWith(sandboxRoot()));
    EXPECT_EQ(kelvaro::cacheFolder(), support + QStringLiteral("/cache"));
    EXPECT_EQ(kelvaro::assetsFolder(), support + QStringLiteral("/cache/assets"));

    writeZip(served + QStringLiteral("/structure_default.zip"),
             {{QStringLiteral("db_structure/database.json"), QByteArray("[1]")}}, ZipCipher::aes256,
             archive::archivePassword());
    // No folders and no password are given, so this goes through the defaults: the pack passes
    // through cacheFolder(), lands in assetsFolder() and is opened with the password from the
    // settings.
    EXPECT_TRUE(
        runTask(downloads::downloadArchive(nam, link(QStringLiteral("structure_default.zip")), false, {})));
    EXPECT_EQ(readAll(kelvaro::assetsFolder() + QStringLiteral("/db_structure/database.json")),
              QByteArray("[1]"));
    EXPECT_FALSE(QFileInfo::exists(kelvaro::cacheFolder() + QStringLiteral("/structure_default.zip")));
}
