// The chat's thread view and its voice bubble, offscreen: the makers per kind, the date chips by
// local day, may-post and the composer, the empty text, the back step over an open viewer, the
// preview replace path, rows kept across states, and the voice bubble's colours, time texts,
// tap-only seek, completion and which sounds it ever fetches or plays.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "common/color_utils.h"
#include "common/jalali.h"
#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/media/media_player_pool.h"
#include "common/widgets/chat/message_thread_view.h"
#include "common/widgets/chat/thread_look.h"
#include "common/widgets/chat/voice_message_bubble.h"
#include "common/widgets/palette.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// A player that only records what it is asked and reports what a test tells it to.
class FakePlayer : public media::MediaPlayer {
public:
    // The source is recorded before playback starts, so whoever hears playingChanged can already
    // read it. The parameter hides the method of the same name, hence this->play().
    void open(const QString &source, bool play) override {
        source_ = source;
        opened << source;
        if (play) this->play();
    }
    void play() override { setPlaying(true); }
    void pause() override { setPlaying(false); }
    // Takes effect at once and reports the new position, without keeping it inside the duration.
    // The seeks list lets a test count the calls as well as read their values.
    void seek(qint64 ms) override {
        seeks << ms;
        position_ = ms;
        emit positionChanged(ms);
    }
    QString source() const override { return source_; }
    qint64 position() const override { return position_; }
    qint64 duration() const override { return duration_; }
    bool playing() const override { return playing_; }
    // Stays false even after finish(); here completion is told by the signal alone.
    bool completed() const override { return false; }
    QImage frame() const override { return {}; }

    // The duration goes out first, so a listener that works out the bar's value on the position
    // signal already has a length to divide by.
    void report(qint64 position, qint64 duration) {
        duration_ = duration;
        emit durationChanged(duration);
        position_ = position;
        emit positionChanged(position);
    }
    // Playback stops before completion is announced. A listener may destroy this player during the
    // last signal, and the completion test expects just that, so nothing may touch the object
    // after it.
    void finish() {
        setPlaying(false);
        emit completedChanged(true);
    }

    QStringList opened;
    QList<qint64> seeks;

private:
    // Signals only a real change, so pausing a paused player or playing a playing one is silent.
    void setPlaying(bool on) {
        if (on == playing_) return;
        playing_ = on;
        emit playingChanged(on);
    }
    QString source_;
    qint64 position_ = 0;
    qint64 duration_ = 0;
    bool playing_ = false;
};

// A real pool whose factory makes fake players, so tests exercise the pool's own registering and
// releasing while no sound is played.
struct FakePool {
    media::MediaPlayerPool pool{[this] {
        auto p = std::make_unique<FakePlayer>();
        // The pointer is noted before ownership moves to the pool; after the move p would be
        // empty.
        made.push_back(p.get());
        return std::unique_ptr<media::MediaPlayer>(std::move(p));
    }};
    // These pointers do not own the players and turn null when the pool destroys one.
    std::vector<QPointer<FakePlayer>> made;
    // The cast holds because this pool's factory makes nothing but FakePlayer.
    FakePlayer *player(const QString &key) { return static_cast<FakePlayer *>(pool.player(key)); }
};

// Night mode is global, so it is switched off when the scope ends, even if a failed assertion
// leaves the test early. Otherwise later tests would run at night.
struct NightGuard {
    ~NightGuard() { setNightMode(false); }
};

// The name is the same for everyone; the id alone decides whose message it is, with "me" as the
// current user in these tests.
ThreadAuthor author(const QString &id) {
    ThreadAuthor a;
    a.id = id;
    a.name = QStringLiteral("مشاور");
    return a;
}

// at is in milliseconds. A text gets its id in its words, so two messages differ visibly; other
// kinds get an address made from the id, which ends in .jpg even for a video.
ThreadMessage message(ThreadMessageKind kind, const QString &id, const QString &authorId, qint64 at) {
    ThreadMessage m;
    m.kind = kind;
    m.id = id;
    m.author = author(authorId);
    m.createdAt = at;
    if (kind == ThreadMessageKind::text) m.text = QStringLiteral("متن ") + id;
    else m.address = QStringLiteral("https://files.kelvaro.test/") + id + QStringLiteral(".jpg");
    return m;
}

// A copy of the fixture inside the application's cache, where a sound may be played from.
QString cachedVoice(const QString &name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/cache");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
    QFile::remove(path);
    QFile::copy(QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/fixtures/media/note.m4a"), path);
    return path;
}

// The time is the same for all voices. Tests that depend on order or day set createdAt themselves
// afterwards.
ThreadMessage voice(const QString &id, const QString &authorId, const QString &address, QVariantMap meta = {}) {
    ThreadMessage m;
    m.kind = ThreadMessageKind::audio;
    m.id = id;
    m.author = author(authorId);
    m.address = address;
    m.createdAt = 1767250000000;
    // Without entries the metadata stays unset, which is the case of a voice with no seen count
    // and no caption.
    if (!meta.isEmpty()) m.metadata = meta;
    return m;
}

// Fetches nothing; records the addresses and answers with what the test set.
struct FakeFetch {
    QStringList asked;
    // An empty answer stands for a fetch that failed.
    QString answer;
    // When false, done is never called and the bubble stays in its downloading state.
    bool answerAtOnce = true;
    // The returned function points back to this object, so the FakeFetch must outlive the bubble
    // that uses it; the tests declare it first.
    VoiceFetcher fetcher() {
        return [this](const QString &address, QObject *, std::function<void(qint64, qint64)> progress,
                      std::function<void(const QString &)> done) {
            asked << address;
            // Progress is reported before the answer, so a fetch left unanswered still shows 5 of
            // 10.
            if (progress) progress(5, 10);
            if (answerAtOnce) done(answer);
        };
    }
};

// Both the pool and the fetcher may be left out: a null pool is passed on as null, and without a
// FakeFetch the fetcher stays unset.
ThreadItemContext voiceContext(const ThreadMessage &m, FakePool *pool, FakeFetch *fetch = nullptr) {
    ThreadItemContext c;
    c.message = m;
    c.currentUser = author(QStringLiteral("me"));
    c.colorCode = 1;
    c.maxWidth = 450;
    c.pool = pool ? &pool->pool : nullptr;
    if (fetch) c.fetchVoice = fetch->fetcher();
    return c;
}

// Starts from the chat's own defaults and sets what the tests vary. Messages are given newest
// first. No pool is set here, so a test that plays a voice must add one.
MessageThreadOptions chat(std::vector<ThreadMessage> messages, bool mayPost = false) {
    MessageThreadOptions o = chatThreadOptions();
    o.messages = std::move(messages);
    o.currentAuthor = author(QStringLiteral("me"));
    o.actionsEnabled = mayPost;
    o.emptyText = QStringLiteral("هیچ پیامی در کانال ارسال نشده است!");
    return o;
}

// Changes the zone of the whole process for one scope and puts the old one back. It has to be
// declared before the view, so that the view is both built and destroyed under it.
class TimeZone {
public:
    explicit TimeZone(const char *zone) : old_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; setting the variable alone may leave the old zone in
        // use.
        tzset();
    }
    ~TimeZone() {
        // qgetenv gives an empty value for an unset variable, so in that case TZ is removed rather
        // than set to an empty text.
        if (old_.isEmpty()) qunsetenv("TZ");
        else qputenv("TZ", old_);
        tzset();
    }

private:
    QByteArray old_;
};

}  // namespace

TEST(VoiceTexts, DurationsSeekValuesAndTimeTexts) {
    struct Duration {
        std::optional<qint64> ms;
        const char *text;
    };
    // Part seconds are cut off, so 999 ms is still 00:00. Minutes wrap at the hour and hours are
    // not shown: 75 min 4 s reads 15:04, and 1 h 2 min 3 s reads 02:03. No value and a negative
    // one both read 00:00.
    const Duration durations[] = {
        {std::nullopt, "00:00"}, {0, "00:00"},        {999, "00:00"},         {1000, "00:01"},
        {65'000, "01:05"},       {(75 * 60 + 4) * 1000, "15:04"}, {(3600 + 2 * 60 + 3) * 1000, "02:03"},
        {-5000, "00:00"},
    };
    for (const Duration &d : durations) {
        SCOPED_TRACE(d.text);
        EXPECT_EQ(durationText(d.ms), QString::fromLatin1(d.text));
    }
    struct Shown {
        const char *name;
        bool playing;
        std::optional<qint64> position, duration;
        const char *text;
        double value;
    };
    // The text has two forms. Stopped at zero, it shows the total alone (42,000 ms is 00:42);
    // playing, paused midway or never played, it shows position and total. The bar's value is
    // position over duration, 2,500 / 10,000 = 0.25, and 0 when the duration is missing or zero,
    // so nothing is divided by zero.
    const Shown shown[] = {
        {"never played", false, std::nullopt, std::nullopt, "00:00 / 00:00", 0},
        {"completed", false, 0, 0, "00:00", 0},
        {"stopped at zero with a length", false, 0, 42'000, "00:42", 0},
        {"playing", true, 5'000, 10'000, "00:05 / 00:10", 0.5},
        {"paused midway", false, 2'500, 10'000, "00:02 / 00:10", 0.25},
        {"no duration yet", true, 3'000, std::nullopt, "00:03 / 00:00", 0},
        {"duration under 1 ms", true, 3'000, 0, "00:03 / 00:00", 0},
    };
    for (const Shown &s : shown) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(voiceTimeText(s.playing, s.position, s.duration), QString::fromLatin1(s.text));
        EXPECT_DOUBLE_EQ(voiceSeekValue(s.position, s.duration), s.value);
    }
}

TEST(VoiceBubble, ColoursOfOwnAndOthersByDayAndNight) {
    NightGuard guard;
    FakePool pool;
    const QString file = cachedVoice(QStringLiteral("colours.m4a"));
    // The mode is set before the bubbles are made, and new ones are built for each pair of mode
    // and colour code.
    for (bool night : {false, true}) {
        setNightMode(night);
        for (int code : {0, 1, 4}) {
            SCOPED_TRACE(QStringLiteral("night %1 code %2").arg(night).arg(code).toStdString());
            // The expected colours are worked out from this status colour with the same helpers,
            // so the test fixes the recipe and not particular colour values.
            const QColor p = statusColor(code);
            ThreadItemContext own = voiceContext(voice("a", "me", file), &pool);
            own.colorCode = code;
            ThreadItemContext other = voiceContext(voice("b", "you", file), &pool);
            other.colorCode = code;
            VoiceMessageBubble mine(own);
            VoiceMessageBubble theirs(other);
            EXPECT_EQ(mine.bubbleColour(), night ? darkenColor(p, 0.3) : lightenColor(p, 0.5));
            // By night the second colour of one's own bubble is darkened twice: by 0.3, which
            // gives the bubble's colour, then by 0.2 more.
            EXPECT_EQ(mine.secondColour(), night ? darkenColor(darkenColor(p, 0.3), 0.2) : lightenColor(p, 0.9));
            // By day another's bubble is white whatever the code; by night opaque, darkened by 0.6.
            EXPECT_EQ(theirs.bubbleColour(), night ? darkenColor(p, 0.6) : QColor(Qt::white));
            EXPECT_EQ(theirs.bubbleColour().alpha(), 255);
            EXPECT_EQ(theirs.secondColour(), night ? darkenColor(p, 0.3) : lightenColor(p, 0.7));
            EXPECT_EQ(mine.playBackground(), night ? QColor(Qt::white) : darkenColor(p, 0.5));
            EXPECT_EQ(mine.playIconColour(), night ? darkenColor(lightenColor(p, 0.9), 0.5) : QColor(Qt::white));
            // The seek bar's colours come from the status colour alone and are the same by day and
            // by night.
            EXPECT_EQ(mine.seekBar()->activeColour(), intensifyColor(p, 0.3));
            QColor inactive = intensifyColor(p, 0.1);
            // rgb() leaves the alpha out, so colour and opacity are checked apart. The opacity has
            // a tolerance because a QColor stores it as an integer, and 0.3 need not come back
            // exactly.
            EXPECT_EQ(mine.seekBar()->inactiveColour().rgb(), inactive.rgb());
            EXPECT_NEAR(mine.seekBar()->inactiveColour().alphaF(), 0.3, 0.01);
            EXPECT_EQ(mine.timeColour(), AppColors::accentText);
            EXPECT_EQ(mine.captionColour(), AppColors::secondaryText);
            EXPECT_EQ(mine.statusColour(), lightenColor(AppColors::secondaryText, 0.4));
        }
    }
}

TEST(VoiceBubble, CaptionTimeOfDayAndSeenCount) {
    FakePool pool;
    const QString file = cachedVoice(QStringLiteral("seen.m4a"));
    // The seen count and the caption both travel in the metadata, under "seen" and "message".
    VoiceMessageBubble counted(voiceContext(
        voice("a", "me", file, {{QStringLiteral("seen"), 1200}, {QStringLiteral("message"), QStringLiteral("شرح")}}),
        &pool));
    EXPECT_EQ(counted.seenText(), QStringLiteral("1,200"));
    EXPECT_NE(counted.findChild<QWidget *>(QStringLiteral("voiceSeenIcon")), nullptr);
    ASSERT_NE(counted.captionView(), nullptr);
    // The expected text comes from the same helper and the same instant, so the check does not
    // depend on the machine's time zone.
    EXPECT_EQ(counted.timeOfDay(), timeOfDayText(std::optional<qint64>(1767250000000)));
    VoiceMessageBubble plain(voiceContext(voice("b", "me", file), &pool));
    // Without a count there is no seen widget at all, rather than one that shows zero.
    EXPECT_EQ(plain.seenText(), std::nullopt);
    EXPECT_EQ(plain.findChild<QWidget *>(QStringLiteral("voiceSeen")), nullptr);
    EXPECT_EQ(plain.findChild<QWidget *>(QStringLiteral("voiceSeenIcon")), nullptr);
    EXPECT_EQ(plain.captionView(), nullptr);
    // A fresh bubble: 00:00 / 00:00, the bar at 0, the play glyph.
    EXPECT_EQ(plain.timeText(), "00:00 / 00:00");
    EXPECT_EQ(plain.seekBar()->value(), 0);
    EXPECT_EQ(plain.playIcon(), AppIcon::play);
}

// Follows one bubble through its life. The player appears at the first play, not with the bubble,
// and goes at completion, so the count of registered players is checked at each turn.
TEST(VoiceBubble, PlaysSeeksByTapAndCompletes) {
    FakePool pool;
    const QString file = cachedVoice(QStringLiteral("play.m4a"));
    // Made with new because the test deletes it at the end to see the pool emptied.
    auto *bubble = new VoiceMessageBubble(voiceContext(voice("v1", "you", file), &pool));
    // The clicks below land on real positions, so the bubble needs a size and a laid-out bar.
    bubble->resize(400, 160);
    bubble->show();
    ASSERT_TRUE(bubble->isLocal());
    // No player yet: a seek does nothing.
    bubble->seekTo(0.5);
    EXPECT_EQ(pool.pool.registeredCount(), 0u);

    QTest::mouseClick(bubble->playControl(), Qt::LeftButton);
    // The pool knows the player by the message's id.
    FakePlayer *player = pool.player(QStringLiteral("v1"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->opened, QStringList{file});
    EXPECT_TRUE(bubble->state().playing);
    EXPECT_EQ(bubble->playIcon(), AppIcon::pause);
    // Still no duration: a seek does nothing.
    bubble->seekTo(0.5);
    EXPECT_TRUE(player->seeks.isEmpty());

    // 1,500 of 6,000 ms puts the bar at 0.25, and the text cuts 1.5 s down to 00:01.
    player->report(1500, 6000);
    EXPECT_EQ(bubble->timeText(), "00:01 / 00:06");
    EXPECT_DOUBLE_EQ(bubble->seekBar()->value(), 0.25);

    // A tap seeks to round(v × duration); a drag moves nothing.
    VoiceSeekBar *bar = bubble->seekBar();
    // The value is asked of the bar for the very pixel that is then clicked, so the test need not
    // know the bar's margins. If it were 0.75, the seek would go to 4,500 ms.
    const double v = bar->valueAt(bar->width() * 3 / 4);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    ASSERT_EQ(player->seeks.size(), 1);
    EXPECT_EQ(player->seeks.front(), std::llround(v * 6000));
    // A move with the left button held is what a drag sends. It names no button of its own, since
    // none changed state.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), bar->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_EQ(player->seeks.size(), 1);

    // A second tap on the control pauses.
    QTest::mouseClick(bubble->playControl(), Qt::LeftButton);
    EXPECT_FALSE(bubble->state().playing);

    // Completion: 00:00, the bar at 0, the play glyph again, the pool empty.
    player->play();
    // The player is destroyed while finish() runs, so its end is seen through this guarded
    // pointer; the raw one must not be used after that.
    QPointer<FakePlayer> gone(player);
    player->finish();
    // The single 00:00 is the stopped form with position and length both zero, not the 00:00 /
    // 00:00 of a bubble that was never played.
    EXPECT_EQ(bubble->timeText(), "00:00");
    EXPECT_EQ(bubble->seekBar()->value(), 0);
    EXPECT_EQ(bubble->playIcon(), AppIcon::play);
    EXPECT_EQ(pool.pool.registeredCount(), 0u);
    EXPECT_TRUE(gone.isNull());

    // Playing again and closing the bubble releases the pool's players.
    QTest::mouseClick(bubble->playControl(), Qt::LeftButton);
    // The bubble outlives its first player: another tap registers a new one.
    EXPECT_EQ(pool.pool.registeredCount(), 1u);
    delete bubble;
    EXPECT_EQ(pool.pool.registeredCount(), 0u);
}

TEST(VoiceBubble, OnlyWebLinksAreFetchedAndOnlyAppFilesPlayed) {
    FakePool pool;
    const QString inCache = cachedVoice(QStringLiteral("here.m4a"));
    // The same sound as the cached copy, so the two differ only in where they lie.
    const QString outside = QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/fixtures/media/note.m4a");
    // refused is about the address itself and local about having a playable file. A web link whose
    // fetch went wrong is neither.
    struct Case {
        const char *name;
        QString address;
        QString fetchAnswer;
        bool fetched;
        bool local;
        bool refused;
    };
    const Case cases[] = {
        {"a file of the cache", inCache, QString(), false, true, false},
        {"a file elsewhere", outside, QString(), false, false, true},
        {"a system file", QStringLiteral("/etc/hostname"), QString(), false, false, true},
        {"another scheme", QStringLiteral("ftp://files.kelvaro.test/v.m4a"), QString(), false, false, true},
        {"a web link fetched into the cache", QStringLiteral("https://files.kelvaro.test/v.m4a"), inCache, true, true,
         false},
        {"a web link whose file landed elsewhere", QStringLiteral("https://files.kelvaro.test/w.m4a"), outside, true,
         false, false},
        {"a web link that could not be fetched", QStringLiteral("https://files.kelvaro.test/x.m4a"), QString(), true,
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fetcher for each case keeps the recorded addresses apart, while the pool is
        // shared.
        FakeFetch fetch;
        fetch.answer = c.fetchAnswer;
        VoiceMessageBubble bubble(voiceContext(voice("m", "me", c.address), &pool, &fetch));
        // Checked straight after construction: for a web link the bubble starts fetching by
        // itself.
        EXPECT_EQ(!fetch.asked.isEmpty(), c.fetched);
        EXPECT_EQ(bubble.isLocal(), c.local);
        EXPECT_EQ(bubble.state().refused, c.refused);
        // The bubble is never shown, so isVisible() would be false either way; isVisibleTo asks
        // whether the control would appear along with its bubble.
        EXPECT_EQ(bubble.downloadControl()->isVisibleTo(&bubble), !c.local);
        bubble.togglePlay();
        // Pressing play without a playable file must not even register a player.
        EXPECT_EQ(pool.pool.registeredCount(), c.local ? 1u : 0u);
        if (c.local) {
            // For the fetched link too, the player opens the file in the cache and not the web
            // address.
            EXPECT_EQ(pool.player(QStringLiteral("m"))->opened, QStringList{inCache});
        }
        // Empties the shared pool, so that the next case counts from zero.
        pool.pool.clearPlayers();
        // A failed fetch may be tried again; a refused address never is.
        const qsizetype before = fetch.asked.size();
        bubble.startDownload();
        // Asking again happens just for the two web links that gave no playable file. A local
        // sound needs no fetch, and a refused address is not asked for a first time either.
        EXPECT_EQ(fetch.asked.size() > before, !c.local && !c.refused);
    }
}

TEST(VoiceBubble, TheRingShowsWhileFetching) {
    FakePool pool;
    FakeFetch fetch;
    fetch.answerAtOnce = false;
    VoiceMessageBubble bubble(voiceContext(voice("m", "me", QStringLiteral("https://files.kelvaro.test/v.m4a")),
                                           &pool, &fetch));
    // The fetch began in the constructor and has not been answered, so the bubble is caught
    // midway.
    EXPECT_TRUE(bubble.state().downloading);
    EXPECT_EQ(bubble.state().received, 5);
    EXPECT_EQ(bubble.state().total, 10);
    EXPECT_FALSE(bubble.isLocal());
    EXPECT_EQ(fetch.asked.size(), 1);
    // While it runs, another start asks nothing more.
    bubble.startDownload();
    // Still one address asked: the running download blocks a second one.
    EXPECT_EQ(fetch.asked.size(), 1);
}

TEST(ChatView, MakersPerKindAndDateChipsByLocalDay) {
    TimeZone zone("Asia/Tehran");
    // Newest first: two on one Tehran day, one the day before, one three days before.
    const qint64 day = 86'400'000;
    const qint64 noon = 1767259800000;  // 2026-01-01 09:30 UTC, 13:00 in Tehran
    std::vector<ThreadMessage> list = {
        message(ThreadMessageKind::text, "t2", "me", noon + 3'600'000),
        message(ThreadMessageKind::video, "v1", "you", noon),
        message(ThreadMessageKind::image, "i1", "you", noon - day),
        voice("a1", "me", cachedVoice(QStringLiteral("kinds.m4a"))),
    };
    // voice() gives a fixed time, so it is moved here to make this the oldest message.
    list[3].createdAt = noon - 3 * day;
    FakePool pool;
    MessageThreadOptions o = chat(list);
    o.pool = &pool.pool;
    MessageThreadView view(o);
    view.resize(800, 600);
    // itemAt takes the message's place in the list it was given, newest first, whatever row the
    // bubble stands on.
    EXPECT_NE(qobject_cast<TextNoteBubble *>(view.itemAt(0)), nullptr);
    EXPECT_NE(qobject_cast<VideoNoteBubble *>(view.itemAt(1)), nullptr);
    EXPECT_NE(qobject_cast<ImageNoteBubble *>(view.itemAt(2)), nullptr);
    EXPECT_NE(qobject_cast<VoiceMessageBubble *>(view.itemAt(3)), nullptr);
    const QList<QWidget *> chips = view.dateChipWidgets();
    // Four messages make three chips because the first two share a day. The chips come oldest
    // first, the reverse of the messages.
    ASSERT_EQ(chips.size(), 3);
    const QStringList expected = {jalaliDateText(noon - 3 * day), jalaliDateText(noon - day), jalaliDateText(noon)};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chips[i]->property("dateText").toString(), expected[i]);
    // The expected texts come from the helper that formats dates, so one is also pinned to a
    // written-out date.
    EXPECT_EQ(expected[2], "1404/10/11");
    // Each chip stands right above its day's first message.
    QListWidget *rows = view.list();
    // Four bubbles and three chips. From the top: chip, voice, chip, image, chip, video, text, so
    // the oldest is at row 0 and the newest at the bottom.
    ASSERT_EQ(rows->count(), 7);
    EXPECT_EQ(rows->itemWidget(rows->item(0)), chips[0]);
    EXPECT_EQ(rows->itemWidget(rows->item(2)), chips[1]);
    EXPECT_EQ(rows->itemWidget(rows->item(4)), chips[2]);
    EXPECT_EQ(rows->itemWidget(rows->item(6)), view.itemAt(0));

    // A kind without a maker has no row (and no chip of its own).
    MessageThreadOptions noVideo = chat(list);
    noVideo.makers.erase(ThreadMessageKind::video);
    MessageThreadView without(noVideo);
    // The message keeps its place in the list though it has no bubble, so later indexes do not
    // shift.
    EXPECT_EQ(without.itemAt(1), nullptr);
    // One row fewer than before, 6 and not 5: the text message of the same day still needs the
    // chip.
    EXPECT_EQ(without.list()->count(), 6);
}

TEST(ChatView, ChipsFollowTheLocalDayOfTheZone) {
    // 2025-12-31 20:00 and 21:00 UTC: one day in UTC; 23:30 and 00:30 across midnight in Tehran.
    const qint64 first = 1767211200000;
    // One hour apart, newest first as the view expects.
    std::vector<ThreadMessage> list = {message(ThreadMessageKind::text, "b", "me", first + 3'600'000),
                                       message(ThreadMessageKind::text, "a", "me", first)};
    {
        // The block ends the zone before the next one begins. The view is declared after it, so it
        // goes first.
        TimeZone zone("UTC");
        MessageThreadView view(chat(list));
        ASSERT_EQ(view.dateChipWidgets().size(), 1);
        EXPECT_EQ(view.dateChipWidgets()[0]->property("dateText").toString(), "1404/10/10");
    }
    {
        TimeZone zone("Asia/Tehran");
        MessageThreadView view(chat(list));
        // The same two messages now fall on two days: 23:30 belongs to 1404/10/10 and 00:30 to
        // 1404/10/11, the older chip first.
        ASSERT_EQ(view.dateChipWidgets().size(), 2);
        EXPECT_EQ(view.dateChipWidgets()[0]->property("dateText").toString(), "1404/10/10");
        EXPECT_EQ(view.dateChipWidgets()[1]->property("dateText").toString(), "1404/10/11");
    }
}

TEST(ChatView, MayPostComposerAndEmptyText) {
    std::vector<ThreadMessage> one = {message(ThreadMessageKind::text, "t", "me", 1767259800000)};
    // composer means that there is one of either sort; inputBar is the built-in one, which gives
    // way to the host's.
    struct Case {
        const char *name;
        bool mayPost;
        bool hostComposer;
        bool composer;
        bool inputBar;
    };
    // A reader gets no composer even when the host supplies one; the right to post is decided
    // first.
    const Case cases[] = {
        {"reader", false, false, false, false},
        {"reader with a host composer", false, true, false, false},
        {"poster", true, false, true, true},
        {"poster with a host composer", true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageThreadOptions o = chat(one, c.mayPost);
        if (c.hostComposer) {
            // The widget is made as a child of the view, so findChild can reach it and it is
            // deleted with the view.
            o.composer = [](MessageThreadView *v) {
                auto *w = new QWidget(v);
                w->setObjectName(QStringLiteral("hostComposer"));
                return w;
            };
        }
        MessageThreadView view(o);
        EXPECT_EQ(view.mayPost(), c.mayPost);
        EXPECT_EQ(view.composer() != nullptr, c.composer);
        EXPECT_EQ(view.inputBar() != nullptr, c.inputBar);
        // For a reader the host's function leaves no widget behind, hidden or otherwise.
        EXPECT_EQ(view.findChild<QWidget *>(QStringLiteral("hostComposer")) != nullptr, c.composer && c.hostComposer);
        // The bubbles take the menus only when the thread may post.
        auto *bubble = qobject_cast<NoteRow *>(view.itemAt(0));
        ASSERT_NE(bubble, nullptr);
        // Gives null when the thread may not post, so there is a menu to close only in the poster
        // cases.
        PopupMenu *menu = bubble->openMenu(QPoint(10, 10));
        EXPECT_EQ(menu != nullptr, c.mayPost);
        if (menu) menu->close();
    }
    MessageThreadView empty(chat({}));
    // The view is never shown, so the check is on the explicit hidden flag rather than on
    // visibility.
    EXPECT_FALSE(empty.emptyView()->isHidden());
    EXPECT_EQ(empty.emptyView()->fullText(), "هیچ پیامی در کانال ارسال نشده است!");
    EXPECT_EQ(empty.list()->count(), 0);
    EXPECT_TRUE(empty.dateChipWidgets().isEmpty());
}

TEST(ChatView, PreviewReplacePathAndBackStep) {
    std::vector<ThreadMessage> list = {message(ThreadMessageKind::text, "t2", "me", 1767259800000),
                                       message(ThreadMessageKind::text, "t1", "me", 1767259700000)};
    MessageThreadOptions o = chat(list);
    // Declared before the view because the callback refers to it and must not outlive it.
    std::vector<std::pair<int, ThreadMessage>> replaced;
    o.onMessageReplaced = [&](int at, const ThreadMessage &m) { replaced.emplace_back(at, m); };
    MessageThreadView view(o);
    EXPECT_TRUE(view.applyLinkPreview(QStringLiteral("t1"), QStringLiteral("پیش نمایش")));
    ASSERT_EQ(replaced.size(), 1u);
    // The message is found by its id, and the host is told its place in the list: "t1" is second,
    // so 1. It gets the whole message with the text replaced and the id and time as they were.
    EXPECT_EQ(replaced[0].first, 1);
    EXPECT_EQ(replaced[0].second.text, "پیش نمایش");
    EXPECT_EQ(replaced[0].second.id, "t1");
    EXPECT_EQ(replaced[0].second.createdAt, 1767259700000);
    // A message no longer listed changes nothing.
    EXPECT_FALSE(view.applyLinkPreview(QStringLiteral("gone"), QStringLiteral("x")));
    // The callback was not called for the unknown id either.
    EXPECT_EQ(replaced.size(), 1u);
    // Nothing open: the back step leaves the page.
    EXPECT_FALSE(view.closeOverlay());
}

TEST(ChatView, ANewStateKeepsUnchangedBubblesAndAPlayingVoice) {
    FakePool pool;
    const QString file = cachedVoice(QStringLiteral("keep.m4a"));
    std::vector<ThreadMessage> list = {voice("a1", "me", file), message(ThreadMessageKind::text, "t1", "you", 1767250000000)};
    // Moves the voice 100 s past the text message, so the list is newest first.
    list[0].createdAt = 1767250100000;
    MessageThreadOptions o = chat(list);
    o.pool = &pool.pool;
    // Held by pointer so the test can close the view while the pool is still there to be looked
    // at.
    auto view = std::make_unique<MessageThreadView>(o);
    view->resize(800, 600);
    auto *bubble = qobject_cast<VoiceMessageBubble *>(view->itemAt(0));
    ASSERT_NE(bubble, nullptr);
    // Kept to compare identity later: the same address means the bubble was reused and not
    // rebuilt.
    QWidget *text = view->itemAt(1);
    bubble->togglePlay();
    ASSERT_NE(pool.player(QStringLiteral("a1")), nullptr);
    ASSERT_TRUE(pool.player(QStringLiteral("a1"))->playing());

    // A new message in front; the others keep their bubbles and the voice plays on.
    list.insert(list.begin(), message(ThreadMessageKind::text, "t2", "me", 1767250200000));
    o.messages = list;
    view->setOptions(o);
    // Lets queued events run first, so a bubble replaced a little later would be noticed too.
    QApplication::processEvents();
    // The voice moved from index 0 to 1 yet has the same widget, so bubbles are matched by their
    // message and not by position. A rebuilt bubble would have released the pool and stopped the
    // sound.
    EXPECT_EQ(view->itemAt(1), bubble);
    EXPECT_EQ(view->itemAt(2), text);
    EXPECT_NE(qobject_cast<TextNoteBubble *>(view->itemAt(0)), nullptr);
    ASSERT_NE(pool.player(QStringLiteral("a1")), nullptr);
    EXPECT_TRUE(pool.player(QStringLiteral("a1"))->playing());

    // A changed message gets a new bubble; one removed leaves.
    list[2].text = QStringLiteral("ویرایش شده");
    // The text was edited at index 2 before this removal, which then moves it to index 1.
    list.erase(list.begin());
    o.messages = list;
    view->setOptions(o);
    EXPECT_EQ(view->itemAt(0), bubble);
    // Only the address is compared; the old bubble may be gone by now and must not be
    // dereferenced.
    EXPECT_NE(view->itemAt(1), text);
    EXPECT_EQ(static_cast<TextNoteBubble *>(view->itemAt(1))->message().text, "ویرایش شده");
    // Two messages and the one date chip they share.
    EXPECT_EQ(view->list()->count(), 3);

    // Closing the view disposes every player of the pool.
    view.reset();
    EXPECT_EQ(pool.pool.registeredCount(), 0u);
}

TEST(ChatView, ALongThreadMakesItsRowsAsTheyComeIntoView) {
    std::vector<ThreadMessage> list;
    const qint64 start = 1767259800000;
    // One message a minute backwards from start, with the authors taking turns, so the ids rise as
    // the messages get older.
    for (int i = 0; i < 500; ++i) {
        list.push_back(message(ThreadMessageKind::text, QString::number(i), i % 2 ? "me" : "you", start - i * 60'000));
    }
    MessageThreadView view(chat(list));
    // A size and a shown window are needed here, as they decide which rows are in view.
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    // The newest rows at the bottom are there; scrolling to the top brings the oldest.
    EXPECT_NE(view.list()->itemWidget(view.list()->item(view.list()->count() - 1)), nullptr);
    // Row 0 is the oldest day's chip, so row 1 is the oldest message. It has its place in the list
    // but no widget yet.
    EXPECT_EQ(view.list()->itemWidget(view.list()->item(1)), nullptr);
    // One jump to the top may not be enough, since rows made on arrival can change heights and so
    // the bar's range. It is repeated until the bar rests at 0, with 200 steps as a limit so that
    // a failure cannot loop forever.
    for (int step = 0; step < 200 && view.list()->verticalScrollBar()->value() > 0; ++step) {
        view.list()->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
    }
    EXPECT_NE(view.list()->itemWidget(view.list()->item(1)), nullptr);
    // Any row asked for is made.
    EXPECT_NE(qobject_cast<TextNoteBubble *>(view.itemAt(250)), nullptr);
}
