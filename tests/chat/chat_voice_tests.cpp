// Voice messages on the app-wide pool over libmpv (silent output): voices of both sides fetched
// from the stand-in's /files/ with ranges into the media cache and played by clicks in a chat
// thread, one sounding at a time, by day and by night; addresses that are refused never reach
// the player. With KELVARO_TEST_SHOTS set the thread is saved as pictures; with
// KELVARO_TEST_HOLD_MS the window stays up that long after each step (for a look under Xvfb).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTest>

#include "common/media/media_player_pool.h"
#include "common/widgets/chat/message_thread_view.h"
#include "common/widgets/chat/voice_message_bubble.h"
#include "common/widgets/palette.h"
#include "features/shared/chat_voice.h"
#include "platform/media/mpv_player.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Both variables are read at each call. With neither set, nothing is saved and nothing waits, so
// an ordinary run isn't slowed. An existing picture of the same name is overwritten.
void hold(const QWidget *window, const QString &shot) {
    if (const QString shots = qEnvironmentVariable("KELVARO_TEST_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        // grab() is not a const method, hence the cast. It renders the widget itself, so the
        // picture doesn't depend on what covers the window.
        const_cast<QWidget *>(window)->grab().save(shots + QLatin1Char('/') + shot + QStringLiteral(".png"));
    }
    // An unset or non-numeric value reads as 0, which skips the wait. qWait keeps the event loop
    // running, so playback goes on during the hold.
    if (const int ms = qEnvironmentVariableIntValue("KELVARO_TEST_HOLD_MS"); ms > 0) QTest::qWait(ms);
}

// The author's name is the same for both sides. What tells the user's own voice from another's is
// authorId, compared with currentAuthor.id in the thread options. An empty caption leaves the
// "message" key out instead of storing an empty text.
ThreadMessage voice(const QString &id, const QString &authorId, const QString &address, const QString &caption,
                    qint64 at) {
    ThreadMessage m;
    m.kind = ThreadMessageKind::audio;
    m.id = id;
    m.author.id = authorId;
    m.author.name = QStringLiteral("رضا احمدی");
    m.address = address;
    m.createdAt = at;
    QVariantMap meta{{QStringLiteral("seen"), 1200}};
    if (!caption.isEmpty()) meta.insert(QStringLiteral("message"), caption);
    m.metadata = meta;
    return m;
}

// Night mode outlives a single test. A failed ASSERT returns from the test body at once, so the
// reset sits in a destructor, which runs on that way out too.
struct NightGuard {
    ~NightGuard() { setNightMode(false); }
};

class ChatVoices : public ::testing::Test {
protected:
    void SetUp() override {
        // The pool member already exists when SetUp runs, but the tests ask it for players only
        // later, so the silent output is chosen before the first one is opened.
        qputenv("KELVARO_MEDIA_AUDIO_OUTPUT", "null");
        serviceControl(scope, "POST", "/__state",
                       Json{{"data", {{"updates", {{"folder", KELVARO_TEST_SOURCE_DIR "/tests/fixtures/media"}}}}}});
    }
    QString served(const QString &name) const { return serviceBaseUrl(scope) + QStringLiteral("files/") + name; }

    QString scope = uniqueScope();
    QNetworkAccessManager nam;
    // Views get this pool as a raw pointer. Views are locals of the test bodies and so are
    // destroyed before the fixture's members; keep it that way when adding tests.
    std::unique_ptr<media::MediaPlayerPool> pool = platform::makeMediaPlayerPool();
};

}  // namespace

TEST_F(ChatVoices, BothSidesPlayByClicksOneAtATimeDayAndNight) {
    NightGuard guard;
    // Both passes share one pool. Each pass waits at its end until no player is registered, so the
    // night pass starts from an empty pool.
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        setNightMode(night);
        MessageThreadOptions o = chatThreadOptions();
        o.currentAuthor.id = QStringLiteral("me");
        o.colorCode = 1;
        o.pool = pool.get();
        o.fetchVoice = chatVoiceFetcher(nam);
        const qint64 at = 1767259800000;
        // Newest first: another's voice with a caption, then the user's own.
        o.messages = {voice(QStringLiteral("theirs"), QStringLiteral("u-2"), served(QStringLiteral("note.m4a")),
                            QStringLiteral("توضیح صوتی آپارتمان ولنجک"), at),
                      voice(QStringLiteral("mine"), QStringLiteral("me"),
                            served(QStringLiteral("note.m4a")) + QStringLiteral("?copy=2"), QString(), at - 60'000)};
        QWidget window;
        window.setObjectName(night ? QStringLiteral("nightHost") : QStringLiteral("dayHost"));
        window.resize(900, 520);
        window.setAutoFillBackground(true);
        QPalette back = window.palette();
        back.setColor(QPalette::Window, AppColors::pageBackground);
        window.setPalette(back);
        // The window owns the view and is itself a local of the loop body, so each pass builds its
        // bubbles anew under its own mode.
        auto *view = new MessageThreadView(o, &window);
        view->setGeometry(window.rect());
        window.show();
        // Items keep the order of o.messages: 0 is the other side's voice, 1 the user's own. The
        // cast gives null for any other kind of item, which the check below catches before the
        // pointers are used.
        auto *theirs = qobject_cast<VoiceMessageBubble *>(view->itemAt(0));
        auto *mine = qobject_cast<VoiceMessageBubble *>(view->itemAt(1));
        ASSERT_TRUE(theirs && mine);
        // Both fetched from the stand-in into the cache, with ranges.
        ASSERT_TRUE(waitUntil([&] { return theirs->isLocal() && mine->isLocal(); }, std::chrono::seconds(20)));
        // The two addresses differ only by "?copy=2". The cache must keep a file for each address,
        // even though both come from the same fixture.
        EXPECT_NE(theirs->state().localPath, mine->state().localPath);
        EXPECT_TRUE(theirs->state().localPath.startsWith(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/cache/")));
        hold(&window, night ? QStringLiteral("chat_voices_night_ready") : QStringLiteral("chat_voices_day_ready"));

        // Highest number of voices found sounding together. It is updated only when the lambda
        // below runs, so call that at each moment the check should cover.
        int most = 0;
        auto sounding = [&] {
            int n = 0;
            for (const QString &key : {mine->playerKey(), theirs->playerKey()}) {
                // The pool gives null for a key with no registered player, so a bubble that isn't
                // in use counts as silent.
                if (media::MediaPlayer *p = pool->player(key); p && p->playing()) ++n;
            }
            most = std::max(most, n);
            return n;
        };
        QTest::mouseClick(mine->playControl(), Qt::LeftButton);
        // A position beyond 300 ms shows that playback really advances, not just that the flag was
        // set. An unknown position counts as 0 and keeps the wait going.
        ASSERT_TRUE(waitUntil([&] { return mine->state().playing && mine->state().position.value_or(0) > 300; },
                              std::chrono::seconds(20)));
        sounding();
        EXPECT_EQ(mine->playIcon(), AppIcon::pause);
        // The fixture lasts about 6 s, so 5850 to 6150 ms passes. An unknown duration reads as 0
        // and fails.
        EXPECT_NEAR(double(mine->state().duration.value_or(0)), 6000.0, 150.0);
        hold(&window, night ? QStringLiteral("chat_voices_night_mine") : QStringLiteral("chat_voices_day_mine"));

        // The other side's voice: the first one stops, one voice sounds at a time.
        QTest::mouseClick(theirs->playControl(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return theirs->state().playing; }, std::chrono::seconds(20)));
        sounding();
        // Starting the second voice removes the first one's player from the pool; it is not merely
        // paused.
        EXPECT_EQ(pool->player(mine->playerKey()), nullptr);
        EXPECT_LE(most, 1);

        // A tap on the bar near its end seeks there; the voice then completes.
        VoiceSeekBar *bar = theirs->seekBar();
        // A point on the bar stands for a time only once the duration is known, so the click waits
        // for it.
        ASSERT_TRUE(waitUntil([&] { return theirs->state().duration.value_or(0) > 0; }));
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 14, bar->height() / 2));
        hold(&window, night ? QStringLiteral("chat_voices_night_theirs") : QStringLiteral("chat_voices_day_theirs"));
        // A completed voice gives up its player. As the first voice's player is already gone, a
        // count of 0 means this one has ended, and the bubble must then be back at "00:00" with
        // the play icon.
        ASSERT_TRUE(waitUntil([&] { return pool->registeredCount() == 0; }, std::chrono::seconds(20)));
        EXPECT_EQ(theirs->timeText(), "00:00");
        EXPECT_EQ(theirs->playIcon(), AppIcon::play);
        EXPECT_LE(most, 1);
    }
}

TEST_F(ChatVoices, RefusedAddressesNeverReachThePlayer) {
    // A local-files player opens an existing file by its absolute path and nothing else.
    struct Case {
        const char *name;
        QString source;
        bool opens;
    };
    const QString fixture = QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/fixtures/media/note.m4a");
    const Case cases[] = {
        {"the served address", served(QStringLiteral("note.m4a")), false},
        {"a file link", QStringLiteral("file://") + fixture, false},
        {"a relative path", QStringLiteral("tests/fixtures/media/note.m4a"), false},
        {"a missing file", fixture + QStringLiteral(".gone"), false},
        {"a folder", QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests"), false},
        {"another protocol", QStringLiteral("lavf://") + fixture, false},
        {"the file itself", fixture, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::MpvPlayer::mayOpen(platform::MpvPlayer::Sources::localFiles, c.source), c.opens);
        // Each case gets a new player, so a duration or failure from the case before can't leak
        // into this one.
        auto player = pool->makeFilePlayer();
        bool failed = false;
        // Connected before open(), because a refusal is reported during that call: the check below
        // reads the flag without waiting.
        QObject::connect(player.get(), &media::MediaPlayer::failed, [&] { failed = true; });
        player->open(c.source, false);
        if (c.opens) {
            ASSERT_TRUE(waitUntil([&] { return player->duration() > 0; }, std::chrono::seconds(20)));
        } else {
            EXPECT_TRUE(failed);
            // Gives a load that had started in spite of the refusal time to show up as a duration.
            QTest::qWait(150);
            EXPECT_EQ(player->duration(), 0);
        }
    }
    // The viewer's players keep streaming addresses.
    EXPECT_TRUE(platform::MpvPlayer::mayOpen(platform::MpvPlayer::Sources::any, served(QStringLiteral("note.m4a"))));

    // A bubble with an address that is no web link never fetches nor plays.
    MessageThreadOptions o = chatThreadOptions();
    o.currentAuthor.id = QStringLiteral("me");
    o.pool = pool.get();
    int fetched = 0;
    VoiceFetcher real = chatVoiceFetcher(nam);
    // Counts the calls and passes them on to the real fetcher. The lambda refers to locals, so
    // they are declared before the view and outlive it.
    o.fetchVoice = [&](const QString &a, QObject *r, auto p, auto d) {
        ++fetched;
        real(a, r, std::move(p), std::move(d));
    };
    o.messages = {voice(QStringLiteral("x"), QStringLiteral("u"), QStringLiteral("http:/etc/passwd"), {}, 1),
                  voice(QStringLiteral("y"), QStringLiteral("u"), QStringLiteral("/etc/passwd"), {}, 2)};
    MessageThreadView view(o);
    auto *web = qobject_cast<VoiceMessageBubble *>(view.itemAt(0));
    auto *path = qobject_cast<VoiceMessageBubble *>(view.itemAt(1));
    ASSERT_TRUE(web && path);
    ASSERT_TRUE(waitUntil([&] { return web->state().failed; }));
    // "http:/etc/passwd" has a web scheme but no host: it reaches the fetcher and fails there.
    // "/etc/passwd" has no scheme and is refused before any fetch, so the count is 1 and not 2.
    EXPECT_EQ(fetched, 1);
    EXPECT_TRUE(path->state().refused);
    // Called directly, without a click, to show that neither the failed nor the refused bubble
    // registers a player.
    web->togglePlay();
    path->togglePlay();
    EXPECT_EQ(pool->registeredCount(), 0u);
}
