#include "common/media/voice_recording.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

namespace kelvaro::media {

namespace {

const char kNoMicrophone[] = "میکروفن شناسایی نشد!";
const char kHoldToRecord[] = "برای ضبط صدا آیکن میکروفن را نگه دارید.";

void refreshBar(VoiceInputBar &bar) {
    if (bar.refresh) bar.refresh();
}

void toast(VoiceInputBar &bar, const char *text) {
    if (bar.showToast) bar.showToast(QString::fromUtf8(text));
}

}  // namespace

VoiceInputBar::VoiceInputBar(AudioRecorder &r, QObject *parent)
    : QObject(parent), recorder(r), recorderId(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

QString voiceNotePath(const QString &folder, qint64 startMs) {
    return folder + QLatin1Char('/') + QString::number(startMs) + QStringLiteral(".m4a");
}

QCoro::Task<> startVoiceRecording(QPointer<VoiceInputBar> bar) {
    if (!bar) co_return;
    AudioRecorder &recorder = bar->recorder;
    const PermissionAnswer answer = co_await recorder.requestMicrophonePermission();
    if (!bar) co_return;
    // Asked once more, not waited for; the recorder's own start says whether it can record.
    if (answer == PermissionAnswer::denied) (void)recorder.requestMicrophonePermission();

    if (!bar->recorderMade) {
        recorder.create(bar->recorderId);
        bar->recorderMade = true;
    }
    const QList<AudioInputDevice> devices = co_await recorder.listInputDevices(bar->recorderId);
    if (!bar) co_return;
    if (devices.isEmpty()) {
        toast(*bar, kNoMicrophone);
        co_return;
    }
    bar->recording = true;
    bar->elapsed = 0;
    refreshBar(*bar);

    const QString folder =
        bar->folder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/temp")
            : bar->folder;
    QDir().mkpath(folder);
    const qint64 now = bar->clock ? bar->clock() : QDateTime::currentMSecsSinceEpoch();
    const QString path = voiceNotePath(folder, now);
    const bool started = co_await recorder.start(bar->recorderId, voiceRecorderSettings(), path);
    if (!bar) co_return;
    if (!started) {
        bar->recording = false;
        refreshBar(*bar);
        co_return;
    }
    bar->ticker = std::make_unique<QTimer>();
    bar->ticker->setInterval(kVoiceTickMs);
    QObject::connect(bar->ticker.get(), &QTimer::timeout, bar.data(), [b = bar.data()] {
        b->elapsed += kVoiceTickMs;
        refreshBar(*b);
    });
    bar->ticker->start();
}

QCoro::Task<> finishVoiceRecording(QPointer<VoiceInputBar> bar) {
    if (!bar) co_return;
    AudioRecorder &recorder = bar->recorder;
    const QString id = bar->recorderId;
    bool active = false;
    if (bar->recorderMade) {
        active = co_await recorder.isRecording(id);
        if (!bar) co_return;
    }
    if (active) {
        const std::optional<QString> path = co_await recorder.stop(id);
        if (!bar) co_return;
        if (bar->ticker) {
            bar->ticker->stop();
            bar->ticker.reset();
        }
        if (!path || bar->elapsed <= kShortestVoiceMs) {
            // A rejected recording is nobody's: it does not stay behind in the folder.
            if (path) QFile::remove(*path);
            toast(*bar, kHoldToRecord);
        } else if (bar->onVoiceRecorded) {
            bar->onVoiceRecorded(*path);
        }
        bar->recording = false;
        bar->elapsed = 0;
    }
    refreshBar(*bar);
}

}  // namespace kelvaro::media
