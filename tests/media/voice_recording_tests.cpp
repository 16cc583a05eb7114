// Voice notes: the flow with a recorder stand-in (devices, the shortest length, the file name
// and a rejected file deleted), and a real recording from a null sound source read back by libmpv.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <mpv/client.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include "common/media/voice_recording.h"
#include "media_fixture.h"
#include "platform/media/qt_audio_recorder.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

const QString kNoMicrophone = QStringLiteral("میکروفن شناسایی نشد!");
const QString kHoldToRecord = QStringLiteral("برای ضبط صدا آیکن میکروفن را نگه دارید.");

// Records nothing real: start writes a small file at the path, stop hands the path back.
struct StandInRecorder : media::AudioRecorder {
    // One device is there by default, so a recording can begin; a test clears the list to play a
    // machine without a microphone.
    QList<media::AudioInputDevice> devices{{QStringLiteral("mic"), QStringLiteral("Microphone")}};
    media::PermissionAnswer answer = media::PermissionAnswer::granted;
    int permissionRequests = 0;
    QStringList created;
    QString recordingTo;
    media::RecorderSettings settings;

    QCoro::Task<media::PermissionAnswer> requestMicrophonePermission() override {
        ++permissionRequests;
        co_return answer;
    }
    void create(const QString &id) override { created << id; }
    QCoro::Task<QList<media::AudioInputDevice>> listInputDevices(const QString &) override { co_return devices; }
    QCoro::Task<bool> start(const QString &, const media::RecorderSettings &s, const QString &path) override {
        settings = s;
        recordingTo = path;
        // The file exists from the start of the recording, so a later check that it is gone proves
        // a deletion and not merely that nothing was written.
        writeBytes(path, "audio");
        co_return true;
    }
    // The path doubles as the state: it is set by start and emptied by stop, so the recorder
    // counts as recording exactly between the two.
    QCoro::Task<bool> isRecording(const QString &) override { co_return !recordingTo.isEmpty(); }
    QCoro::Task<std::optional<QString>> stop(const QString &) override {
        // Copied before the member is cleared, or stop would hand back an empty path.
        const QString path = recordingTo;
        recordingTo.clear();
        co_return path;
    }
};

struct Bar {
    // The callbacks capture this, so a Bar has to stay where it was built. The tests declare the
    // recorder before the Bar, so it also outlives the VoiceInputBar that was given a reference to
    // it.
    explicit Bar(media::AudioRecorder &r) : bar(new media::VoiceInputBar(r)) {
        bar->showToast = [this](const QString &t) { toasts << t; };
        bar->onVoiceRecorded = [this](const QString &p) { recorded << p; };
        bar->refresh = [this] { ++refreshes; };
    }
    // QPointer does not own its object, so it is deleted here. The destructor's body runs before
    // the members go, so the lists still exist while the bar is being destroyed. If something else
    // had deleted the bar, the pointer would be null and the delete would do nothing.
    ~Bar() { delete bar.data(); }
    QPointer<media::VoiceInputBar> bar;
    QStringList toasts;
    QStringList recorded;
    int refreshes = 0;
};

}  // namespace

TEST(VoiceRecording, WithoutAMicrophoneNothingIsRecordedAndReleaseSaysNothing) {
    StandInRecorder recorder;
    recorder.devices.clear();
    Bar b(recorder);
    runTask(media::startVoiceRecording(b.bar));
    EXPECT_EQ(b.toasts, QStringList{kNoMicrophone});
    EXPECT_FALSE(b.bar->recording);
    EXPECT_TRUE(recorder.recordingTo.isEmpty());
    // Taken after the start, which may refresh on its own account; the release must then add
    // exactly one refresh, and no second toast.
    const int before = b.refreshes;
    runTask(media::finishVoiceRecording(b.bar));
    EXPECT_EQ(b.toasts.size(), 1);
    EXPECT_TRUE(b.recorded.isEmpty());
    EXPECT_EQ(b.refreshes, before + 1);
}

TEST(VoiceRecording, AHoldOfTwoSecondsIsTooShortAndItsFileIsDeleted) {
    struct Case {
        qint64 elapsed;
        bool kept;
    };
    // The limit itself is too short: 2000 is rejected, and 2100, the next value the ticker can
    // reach in steps of 100, is kept. Both cases use the same file path, so the kept file is
    // removed at the end of its case.
    for (const Case c : {Case{2000, false}, Case{2100, true}}) {
        SCOPED_TRACE(c.elapsed);
        StandInRecorder recorder;
        // Even a denial that is repeated does not stop the recording here: two requests are
        // counted and the bar still goes into recording.
        recorder.answer = media::PermissionAnswer::denied;
        Bar b(recorder);
        // The file is named after the clock's value, so a fixed clock makes the whole path known
        // beforehand.
        b.bar->clock = [] { return qint64{1767139200123}; };
        runTask(media::startVoiceRecording(b.bar));
        EXPECT_EQ(recorder.permissionRequests, 2);  // a denial is asked once more
        ASSERT_TRUE(b.bar->recording);
        EXPECT_EQ(b.bar->elapsed, 0);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/temp";
        EXPECT_EQ(recorder.recordingTo, folder + "/1767139200123.m4a");
        EXPECT_EQ(recorder.settings.bitRate, 128000);
        EXPECT_EQ(recorder.settings.sampleRate, 44100);
        EXPECT_EQ(recorder.settings.channels, 2);
        EXPECT_EQ(recorder.created.size(), 1);
        // The ticker counts in steps of 100; here the hold is set to its length.
        ASSERT_TRUE(waitUntil([&] { return b.bar->elapsed >= 100; }));
        // The ticker is stopped before the length is set. One more tick would turn 2000 into 2100
        // and so change a rejected hold into a kept one.
        b.bar->ticker->stop();
        b.bar->elapsed = c.elapsed;

        runTask(media::finishVoiceRecording(b.bar));
        EXPECT_FALSE(b.bar->recording);
        EXPECT_EQ(b.bar->elapsed, 0);
        // After the release the bar holds no ticker any more, so nothing goes on counting up from
        // the elapsed time just set back to 0.
        EXPECT_FALSE(b.bar->ticker);
        const QString path = folder + "/1767139200123.m4a";
        if (c.kept) {
            EXPECT_EQ(b.recorded, QStringList{path});
            EXPECT_TRUE(b.toasts.isEmpty());
            EXPECT_TRUE(QFileInfo::exists(path));
            QFile::remove(path);
        } else {
            EXPECT_TRUE(b.recorded.isEmpty());
            EXPECT_EQ(b.toasts, QStringList{kHoldToRecord});
            EXPECT_FALSE(QFileInfo::exists(path));
        }
    }
}

namespace {

// The zeros and empty strings are what a failed read leaves behind, so a file libmpv cannot open
// fails the expectations instead of showing stray values.
struct Probe {
    QString codec;
    QString format;
    double duration = 0;
    qint64 sampleRate = 0;
    qint64 channels = 0;
};

// What libmpv itself reads of a file.
Probe probe(const QString &path) {
    Probe p;
    mpv_handle *h = mpv_create();
    // With null outputs for picture and sound the probe needs neither a display nor a sound
    // device. Pausing keeps a short file from playing to its end, after which its properties would
    // no longer be there to read.
    mpv_set_option_string(h, "vo", "null");
    mpv_set_option_string(h, "ao", "null");
    mpv_set_option_string(h, "pause", "yes");
    mpv_initialize(h);
    const QByteArray file = path.toUtf8();
    // The command is an array ended by a null pointer. It points into the byte array above, which
    // must therefore live until mpv_command has returned.
    const char *cmd[] = {"loadfile", file.constData(), nullptr};
    mpv_command(h, cmd);
    // Every event uses up a turn, not just a timeout, so the wait lasts at most 200 times 0.1 s,
    // about 20 s. An END_FILE ends it early for a file that cannot be loaded.
    for (int i = 0; i < 200; ++i) {
        mpv_event *e = mpv_wait_event(h, 0.1);
        if (e->event_id == MPV_EVENT_FILE_LOADED || e->event_id == MPV_EVENT_END_FILE) break;
    }
    auto text = [h](const char *name) {
        // libmpv allocates this string for the caller, so the text is copied into a QString before
        // mpv_free gives the memory back.
        char *v = mpv_get_property_string(h, name);
        const QString out = v ? QString::fromUtf8(v) : QString();
        mpv_free(v);
        return out;
    };
    p.codec = text("audio-codec-name");
    p.format = text("file-format");
    mpv_get_property(h, "duration", MPV_FORMAT_DOUBLE, &p.duration);
    int64_t v = 0;
    // A negative result is an error. The value is taken only on success, so the second query
    // cannot pass on the sample rate as the channel count when it fails.
    if (mpv_get_property(h, "track-list/0/demux-samplerate", MPV_FORMAT_INT64, &v) >= 0) p.sampleRate = v;
    if (mpv_get_property(h, "track-list/0/demux-channel-count", MPV_FORMAT_INT64, &v) >= 0) p.channels = v;
    mpv_terminate_destroy(h);
    return p;
}

}  // namespace

TEST(VoiceRecording, WithNoSoundServerTheRecorderFindsNoMicrophone) {
    // Qt lists the sound devices once per process and keeps the list: asked here, with no sound
    // server, it would stay empty for the recording test of this program. So this is asked in a
    // process of its own (the program run again for this test alone).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail in the child process would not count in this one, so the child sums
    // up its verdict in its exit code and prints the details to stderr. The toasts are copied
    // before the release, and the later size check shows that the release added none. _Exit runs
    // no destructors and flushes no streams, hence the fflush just before it.
    EXPECT_EXIT(
        {
            // This process has no sound server and the machine no sound card.
            platform::QtAudioRecorder recorder;
            Bar b(recorder);
            runTask(media::startVoiceRecording(b.bar), std::chrono::seconds(30));
            const QStringList toasts = b.toasts;
            const bool recording = b.bar->recording;
            runTask(media::finishVoiceRecording(b.bar));
            const bool ok = toasts == QStringList{kNoMicrophone} && !recording && b.toasts.size() == 1 &&
                            b.recorded.isEmpty();
            if (!ok)
                std::fprintf(stderr, "toasts: %s; recording: %d; recorded: %d\n",
                             b.toasts.join(QLatin1Char('|')).toUtf8().constData(), int(recording),
                             int(b.recorded.size()));
            std::fflush(nullptr);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(VoiceRecording, ANoteRecordedFromTheNullSourceIsAacThatLibmpvReadsBack) {
    // The server is started before the recorder is made, so that it is there when Qt first asks
    // for the devices. As the first local it is also destroyed last, after the bar and the
    // recorder that use it.
    PulseServer pulse;
    QString why;
    ASSERT_TRUE(pulse.start(&why)) << why.toStdString();
    platform::QtAudioRecorder recorder;
    Bar b(recorder);
    b.bar->clock = [] { return qint64{1767139200999}; };
    runTask(media::startVoiceRecording(b.bar), std::chrono::seconds(30));
    ASSERT_TRUE(b.toasts.isEmpty()) << b.toasts.join('|').toStdString();
    ASSERT_TRUE(b.bar->recording);
    // Well over the limit of 2000, so the note is kept, and with half a second to spare for the
    // lengths checked below, as a real recording may begin a little after the ticker.
    ASSERT_TRUE(waitUntil([&] { return b.bar->elapsed >= 2500; }, std::chrono::seconds(30)));
    runTask(media::finishVoiceRecording(b.bar), std::chrono::seconds(30));
    ASSERT_EQ(b.recorded.size(), 1) << b.toasts.join('|').toStdString();
    const QString path = b.recorded.front();
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/temp");
    EXPECT_EQ(info.fileName(), "1767139200999.m4a");
    EXPECT_GT(info.size(), 1000);

    const Probe p = probe(path);
    EXPECT_EQ(p.codec, "aac");
    EXPECT_TRUE(p.format.contains("mp4")) << p.format.toStdString();
    EXPECT_EQ(p.sampleRate, 44100);
    EXPECT_EQ(p.channels, 2);
    // libmpv gives seconds, while the player's duration below is in milliseconds: 2.0 here and
    // 2000 there are the same bound.
    EXPECT_GT(p.duration, 2.0);

    auto player = silentPlayer();
    player->open(path, false);
    ASSERT_TRUE(waitUntil([&] { return player->duration() > 0; }));
    EXPECT_GT(player->duration(), 2000);
}
