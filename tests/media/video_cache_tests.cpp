// A property file's video over loopback: played remote while its copy downloads, then moved to
// the copy; a whole copy plays at once; a short one resumes; an unknown size downloads from 0.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <QNetworkAccessManager>

#include "common/media_cache.h"
#include "console_capture.h"
#include "media_fixture.h"
#include "network/downloads/video_cache.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The fixture serves the media fixture's bytes from a folder through the loopback service and
// builds one page whose callbacks only record. A test sets how the service behaves, opens the
// page, then waits on opened and switchedAt.
class VideoCache : public ::testing::Test {
protected:
    void SetUp() override {
        scope = uniqueScope();
        served = freshMediaFolder(QStringLiteral("served"));
        clip = readBytes(mediaFixture(QStringLiteral("clip.mp4")));
        // A failed read would leave clip empty, and the later comparisons of the copy with clip
        // would prove little. The size also gives the trickled test its time: more than 20000
        // bytes in chunks of 1024 is at least 20 chunks, about 0.8 s at one every 40 ms.
        ASSERT_GT(clip.size(), 20000);
        writeBytes(served + QStringLiteral("/clip.mp4"), clip);
        setUpdates(Json::object());
        player = silentPlayer();
        page = std::make_shared<downloads::VideoPage>();
        page->remoteAddress = serviceBaseUrl(scope) + QStringLiteral("files/clip.mp4");
        page->player = player.get();
        page->refresh = [this] { ++refreshes; };
        page->onSwitched = [this](qint64 at) { switchedAt = at; };
    }

    // The folder is added on each call, so a test passes just what differs, such as trickle or
    // noLength. The parameter is a copy, so the caller's object stays as it was.
    void setUpdates(Json extra) {
        extra["folder"] = served.toStdString();
        serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                       Json{{"data", {{"updates", extra}}}});
    }

    // Gives one entry per GET of the clip, in the order the service lists them. A request without
    // a Range header adds an empty string, so the size of the list is also the number of GETs.
    std::vector<std::string> gets() {
        std::vector<std::string> out;
        for (const Json &r : serviceRequests(scope)) {
            if (r["path"] == "/files/clip.mp4" && r["method"] == "GET")
                out.push_back(r["headers"].value("range", std::string()));
        }
        return out;
    }

    QString scope;
    QString served;
    QByteArray clip;
    QNetworkAccessManager nam;
    // The page holds this player as a raw pointer. Members are destroyed in reverse order, so the
    // fixture lets go of its page before the player.
    std::unique_ptr<platform::MpvPlayer> player;
    std::shared_ptr<downloads::VideoPage> page;
    int refreshes = 0;
    // Zero is a valid position to switch at, so -1 stands for "not switched yet" and the tests
    // wait for a value of at least 0.
    qint64 switchedAt = -1;
};

}  // namespace

TEST_F(VideoCache, PlaysTheRemoteAddressThenSwitchesToTheDownloadedCopy) {
    // The copy comes slowly enough that the remote address is already playing.
    setUpdates({{"trickle", {{"clip.mp4", {{"chunk", 1024}, {"everyMs", 40}}}}}});
    ConsoleCapture console;
    std::vector<double> percents;
    // Takes the place of the counting callback and notes the percentage at each refresh, to check
    // its course afterwards.
    page->refresh = [&] { percents.push_back(page->downloadPercent); };
    downloads::openVideoWithCache(nam, page);
    const QString cache = videoCacheFolder() + QLatin1Char('/') + mediaCacheName(page->remoteAddress);
    ASSERT_TRUE(waitUntil([&] { return page->opened; }));
    EXPECT_EQ(page->cachePath, cache);
    EXPECT_EQ(player->source(), page->remoteAddress);

    ASSERT_TRUE(waitUntil([&] { return switchedAt >= 0; }, std::chrono::seconds(40)));
    EXPECT_EQ(player->source(), cache);
    EXPECT_TRUE(readBytes(cache) == clip);
    ASSERT_FALSE(percents.empty());
    EXPECT_DOUBLE_EQ(percents.back(), 100.0);
    // Neighbours may be equal, since a refresh need not bring a new percentage; only a step
    // backwards fails.
    for (size_t i = 1; i < percents.size(); ++i) EXPECT_LE(percents[i - 1], percents[i]);
    const QStringList lines = console.starting(QStringLiteral("✅ Switched to cached file at "));
    ASSERT_EQ(lines.size(), 1);
    // The logged position must be the one handed to onSwitched, written as a duration.
    EXPECT_EQ(lines.front(), QStringLiteral("✅ Switched to cached file at ") + media::durationText(switchedAt));
    // It goes on from where the remote playback was.
    ASSERT_TRUE(waitUntil([&] { return player->playing() && player->position() >= switchedAt; }));
    const auto all = gets();
    // The player and the download use the same address, so the list can hold requests of both. The
    // range is therefore looked for anywhere in it, not at a fixed place.
    EXPECT_NE(std::find(all.begin(), all.end(), "bytes=0-"), all.end());

    // A later opening finds the whole copy: played from it, nothing fetched.
    const size_t before = gets().size();
    auto second = silentPlayer();
    auto again = std::make_shared<downloads::VideoPage>();
    again->remoteAddress = page->remoteAddress;
    again->player = second.get();
    downloads::openVideoWithCache(nam, again);
    ASSERT_TRUE(waitUntil([&] { return again->opened; }));
    EXPECT_EQ(second->source(), cache);
    // A known duration shows that the second player has really loaded the medium. Counting the
    // GETs before that could miss a request still to come.
    ASSERT_TRUE(waitUntil([&] { return second->duration() > 0; }));
    EXPECT_EQ(gets().size(), before);
}

TEST_F(VideoCache, ACopyOneByteShortResumesWhileTheRemoteAddressPlays) {
    const QString cache = downloads::videoCachePath(page->remoteAddress);
    // The length on disk decides where the download goes on: with a clip of 20001 bytes the copy
    // would hold 20000, and the range asked for would be "bytes=20000-", the one last byte.
    writeBytes(cache, clip.left(clip.size() - 1));
    // A voice note is playing: the video is one medium more, and the note stops for it.
    media::MediaPlayerPool pool([] { return std::unique_ptr<media::MediaPlayer>(silentPlayer()); });
    auto note = std::make_shared<media::NoteAudioScreen>();
    note->key = QStringLiteral("file_note:3/n");
    note->address = mediaFixture(QStringLiteral("note.m4a"));
    media::playNoteAudio(pool, note);
    // The note must be heard playing first, or the checks that the video stopped it would pass
    // without proving anything.
    ASSERT_TRUE(waitUntil([&] { return note->display.playing; }));
    page->pool = &pool;
    downloads::openVideoWithCache(nam, page);
    ASSERT_TRUE(waitUntil([&] { return page->opened; }));
    // The note's player is still found under its key: it is stopped, not taken out of the pool.
    EXPECT_FALSE(pool.player(note->key)->playing());
    EXPECT_FALSE(note->display.playing);
    ASSERT_TRUE(waitUntil([&] { return switchedAt >= 0; }, std::chrono::seconds(30)));
    EXPECT_TRUE(readBytes(cache) == clip);
    const auto all = gets();
    EXPECT_NE(std::find(all.begin(), all.end(), "bytes=" + std::to_string(clip.size() - 1) + "-"), all.end());
}

TEST_F(VideoCache, AnUnknownSizePlaysRemoteAndDownloadsFromTheStart) {
    setUpdates({{"noLength", {{"clip.mp4", 1}}}});
    downloads::openVideoWithCache(nam, page);
    ASSERT_TRUE(waitUntil([&] { return page->opened; }));
    EXPECT_EQ(player->source(), page->remoteAddress);
    ASSERT_TRUE(waitUntil([&] { return switchedAt >= 0; }, std::chrono::seconds(30)));
    EXPECT_TRUE(readBytes(page->cachePath) == clip);
    bool fromZero = false;
    // True as soon as one GET started at byte 0, whatever other ranges were asked for.
    for (const auto &r : gets()) fromZero = fromZero || r == "bytes=0-";
    EXPECT_TRUE(fromZero);
}
