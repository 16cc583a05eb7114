// The libmpv player drawn by the software renderer, and the app-wide pool: one medium at a
// time across screens, dropped players gone with their subscriptions, a note paused at 0.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPointer>

#include "common/media/media_player_pool.h"
#include "media_fixture.h"
#include "platform/media/mpv_player.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

media::MediaPlayerPool silentPool() {
    return media::MediaPlayerPool([] { return std::unique_ptr<media::MediaPlayer>(silentPlayer()); });
}

std::shared_ptr<media::NoteAudioScreen> noteScreen(const QString &key, int *refreshes = nullptr) {
    auto s = std::make_shared<media::NoteAudioScreen>();
    s->key = key;
    s->address = mediaFixture(QStringLiteral("note.m4a"));
    if (refreshes != nullptr) s->refresh = [refreshes] { ++*refreshes; };
    return s;
}

}  // namespace

TEST(MpvPlayer, DrawsVideoFramesOffscreenAndReadsTheDuration) {
    auto player = silentPlayer();
    ASSERT_TRUE(player->isValid());
    player->open(mediaFixture(QStringLiteral("clip.mp4")), true);
    ASSERT_TRUE(waitUntil([&] { return !player->frame().isNull() && player->position() > 500; },
                          std::chrono::seconds(20)));
    EXPECT_TRUE(player->playing());
    EXPECT_EQ(player->duration(), 10000);
    const QImage frame = player->frame();
    EXPECT_EQ(frame.size(), QSize(160, 120));
    // Colour bars, not a black or empty surface: the top row holds several distinct colours.
    QSet<QRgb> colours;
    for (int x = 5; x < frame.width(); x += 20) colours.insert(frame.pixel(x, 20) & 0xffffff);
    EXPECT_GE(colours.size(), 5);
    if (const QString shots = qEnvironmentVariable("KELVARO_TEST_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        frame.scaled(480, 360).save(shots + QStringLiteral("/mpv_frame.png"));
    }

    player->pause();
    EXPECT_FALSE(player->playing());
    player->seek(8000);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->completed(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(player->playing());
}

TEST(MpvPlayer, AudioHasADurationAndNoFrame) {
    auto player = silentPlayer();
    player->open(mediaFixture(QStringLiteral("note.m4a")), false);
    ASSERT_TRUE(waitUntil([&] { return player->duration() > 0; }));
    EXPECT_NEAR(static_cast<double>(player->duration()), 6000.0, 100.0);
    EXPECT_FALSE(player->playing());
    EXPECT_TRUE(player->frame().isNull());
}

TEST(MediaPlayerPool, TwoNotesOfTwoScreensNeverSoundTogether) {
    media::MediaPlayerPool pool = silentPool();
    // A video page's own player takes part too.
    auto video = silentPlayer();
    pool.attach(QStringLiteral("viewer/video"), video.get());
    video->open(mediaFixture(QStringLiteral("clip.mp4")), true);
    ASSERT_TRUE(waitUntil([&] { return video->playing(); }));

    int most = 0;
    std::vector<QPointer<media::MediaPlayer>> seen{video.get()};
    auto count = [&] {
        int n = 0;
        for (const auto &p : seen) n += p && p->playing() ? 1 : 0;
        most = std::max(most, n);
    };
    QObject::connect(video.get(), &media::MediaPlayer::playingChanged, count);

    auto a = noteScreen(QStringLiteral("file_note:1/a"));
    auto b = noteScreen(QStringLiteral("chat:7/b"));
    media::playNoteAudio(pool, a);
    media::MediaPlayer *pa = pool.player(a->key);
    ASSERT_NE(pa, nullptr);
    seen.push_back(pa);
    QObject::connect(pa, &media::MediaPlayer::playingChanged, count);
    EXPECT_FALSE(video->playing());
    ASSERT_TRUE(waitUntil([&] { return a->display.playing && a->display.position > 0; }));

    media::playNoteAudio(pool, b);
    media::MediaPlayer *pb = pool.player(b->key);
    ASSERT_NE(pb, nullptr);
    seen.push_back(pb);
    QObject::connect(pb, &media::MediaPlayer::playingChanged, count);
    ASSERT_TRUE(waitUntil([&] { return b->display.playing; }));
    EXPECT_FALSE(pool.isRegistered(a->key));
    EXPECT_EQ(pool.registeredCount(), 1u);
    count();
    EXPECT_LE(most, 1);

    // The video starting again is one more medium: the pool pauses the note first.
    pool.pauseOtherPlayers(QStringLiteral("viewer/video"));
    video->play();
    ASSERT_TRUE(waitUntil([&] { return video->playing(); }));
    EXPECT_FALSE(pb->playing());
    count();
    EXPECT_LE(most, 1);
}

TEST(MediaPlayerPool, DroppedPlayersAreDestroyedWithTheirSubscriptions) {
    media::MediaPlayerPool pool = silentPool();
    int refreshesA = 0;
    auto a = noteScreen(QStringLiteral("a"), &refreshesA);
    media::playNoteAudio(pool, a);
    QPointer<media::MediaPlayer> pa = pool.player(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return a->display.position > 0; }));

    auto b = noteScreen(QStringLiteral("b"));
    media::playNoteAudio(pool, b);
    EXPECT_TRUE(pa.isNull());
    const int settled = refreshesA;
    const qint64 where = a->display.position;
    ASSERT_TRUE(waitUntil([&] { return b->display.position > 300; }));
    EXPECT_EQ(refreshesA, settled);
    EXPECT_EQ(a->display.position, where);

    // Pressing A again makes a new player for it.
    media::playNoteAudio(pool, a);
    EXPECT_TRUE(pool.isRegistered(QStringLiteral("a")));
    EXPECT_FALSE(pool.isRegistered(QStringLiteral("b")));

    // A closed screen hears nothing more, and nothing breaks.
    a.reset();
    ASSERT_TRUE(waitUntil([&] { return pool.player(QStringLiteral("a"))->position() > 300; }));
}

TEST(MediaPlayerPool, ANoteTogglesAndANotePausedAtZeroStaysPaused) {
    media::MediaPlayerPool pool = silentPool();
    auto a = noteScreen(QStringLiteral("a"));
    // Pressed twice before it had started: paused at 0.
    media::playNoteAudio(pool, a);
    media::playNoteAudio(pool, a);
    media::MediaPlayer *player = pool.player(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return player->duration() > 0; }));
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(player->position(), 0);
    // Pressed again at 0: still paused (kept as it was).
    media::playNoteAudio(pool, a);
    EXPECT_FALSE(player->playing());

    // Once it has played a little: pause, then resume where it was.
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->position() > 300; }));
    media::playNoteAudio(pool, a);
    EXPECT_FALSE(player->playing());
    const qint64 at = player->position();
    media::playNoteAudio(pool, a);
    EXPECT_EQ(pool.player(QStringLiteral("a")), player);
    ASSERT_TRUE(waitUntil([&] { return a->display.playing && player->position() > at; }));

    // Played to its end: the screen's playing display is reset.
    player->seek(5500);
    ASSERT_TRUE(waitUntil([&] { return player->completed(); }));
    EXPECT_FALSE(a->display.playing);
    EXPECT_EQ(a->display.position, 0);
}

TEST(MediaPlayer, DurationTextIsHoursMinutesSecondsAndMicroseconds) {
    EXPECT_EQ(media::durationText(0), "0:00:00.000000");
    EXPECT_EQ(media::durationText(65250), "0:01:05.250000");
    EXPECT_EQ(media::durationText(3723004), "1:02:03.004000");
}
