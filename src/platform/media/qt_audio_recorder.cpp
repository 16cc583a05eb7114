/*
 * Records the microphone to an AAC file in an MPEG-4 container through Qt Multimedia, with one
 * capture session per recorder id. create sets up the session, start attaches a device and the
 * settings and waits until sound arrives, and stop waits for the recorder to finish and returns
 * the path of the file. The waits are coroutine waits on Qt signals with a five-second limit, so
 * the event loop keeps running.
 */
#include "platform/media/qt_audio_recorder.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>

namespace kelvaro::platform {

// The session does not own the input or the recorder attached to it, so this struct keeps all
// three alive together. Members are destroyed in reverse order, which makes the session go last.
struct QtAudioRecorder::Recorder {
    std::unique_ptr<QMediaCaptureSession> session = std::make_unique<QMediaCaptureSession>();
    std::unique_ptr<QAudioInput> input;
    std::unique_ptr<QMediaRecorder> recorder;
    QString requestedPath;
};

void chooseMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // Debian ships its AAC encoder (gstreamer1.0-libav) without a rank, and Qt offers only ranked
    // encoders: without this a request for AAC is quietly recorded as MP3.
    QByteArray ranks = qgetenv("GST_PLUGIN_FEATURE_RANK");
    // An entry that already names this encoder is kept, whatever its rank. Otherwise ours is
    // appended after a comma: "x:NONE" becomes "x:NONE,avenc_aac:PRIMARY".
    if (!ranks.contains("avenc_aac")) {
        if (!ranks.isEmpty()) ranks += ',';
        ranks += "avenc_aac:PRIMARY";
        qputenv("GST_PLUGIN_FEATURE_RANK", ranks);
    }
}

QtAudioRecorder::QtAudioRecorder(QObject *parent) : QObject(parent) {
    // Has to run before the first use of Qt Multimedia, because the backend and GStreamer read
    // these variables when they load.
    chooseMediaBackend();
}

QtAudioRecorder::~QtAudioRecorder() {
    for (auto &[id, r] : recorders_) {
        if (r->recorder && r->recorder->recorderState() != QMediaRecorder::StoppedState) r->recorder->stop();
    }
}

QtAudioRecorder::Recorder *QtAudioRecorder::find(const QString &id) const {
    const auto it = recorders_.find(id);
    return it == recorders_.end() ? nullptr : it->second.get();
}

QCoro::Task<media::PermissionAnswer> QtAudioRecorder::requestMicrophonePermission() {
    co_return media::PermissionAnswer::granted;
}

void QtAudioRecorder::create(const QString &recorderId) {
    // Without this check a second create would replace, and so destroy, a recorder that may be
    // running.
    if (find(recorderId) != nullptr) return;
    auto r = std::make_unique<Recorder>();
    r->recorder = std::make_unique<QMediaRecorder>();
    r->session->setRecorder(r->recorder.get());
    recorders_[recorderId] = std::move(r);
}

QCoro::Task<QList<media::AudioInputDevice>> QtAudioRecorder::listInputDevices(const QString &) {
    QList<media::AudioInputDevice> out;
    for (const QAudioDevice &d : QMediaDevices::audioInputs()) {
        out.push_back({QString::fromUtf8(d.id()), d.description()});
    }
    co_return out;
}

QCoro::Task<bool> QtAudioRecorder::start(const QString &recorderId, const media::RecorderSettings &settings,
                                         const QString &path) {
    // Makes start work without an earlier create, and guarantees that find returns a recorder on
    // the next line.
    create(recorderId);
    Recorder *r = find(recorderId);
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (!settings.inputDeviceId.isEmpty()) {
        for (const QAudioDevice &d : QMediaDevices::audioInputs()) {
            // Compares ids in the same text form that listInputDevices hands out. An id that
            // matches no device, such as that of an unplugged microphone, leaves the default input
            // in place.
            if (QString::fromUtf8(d.id()) == settings.inputDeviceId) device = d;
        }
    }
    if (device.isNull()) co_return false;
    r->input = std::make_unique<QAudioInput>(device);
    r->session->setAudioInput(r->input.get());

    QMediaFormat format(QMediaFormat::Mpeg4Audio);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    QMediaRecorder &rec = *r->recorder;
    rec.setMediaFormat(format);
    rec.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    rec.setAudioBitRate(settings.bitRate);
    rec.setAudioSampleRate(settings.sampleRate);
    rec.setAudioChannelCount(settings.channels);
    rec.setOutputLocation(QUrl::fromLocalFile(path));
    // Kept for stop. The parameters are references and may be gone after a suspension, so all of
    // them are read before the first co_await below.
    r->requestedPath = path;
    rec.record();
    // record() may return before the state changes. Waiting is useful only while no error is set,
    // and the state is checked again afterwards because the wait can also time out.
    if (rec.recorderState() != QMediaRecorder::RecordingState && rec.error() == QMediaRecorder::NoError) {
        co_await qCoro(&rec, &QMediaRecorder::recorderStateChanged, std::chrono::seconds(5));
    }
    if (rec.recorderState() != QMediaRecorder::RecordingState) {
        qWarning().noquote() << "recording did not start:" << rec.errorString();
        co_return false;
    }
    // Started once sound arrives, so the bar's counter measures what is in the file.
    if (rec.duration() <= 0) co_await qCoro(&rec, &QMediaRecorder::durationChanged, std::chrono::seconds(5));
    // The state alone decides: if no sound arrives within the limit, the result is still true as
    // long as the recorder is running.
    co_return rec.recorderState() == QMediaRecorder::RecordingState;
}

QCoro::Task<bool> QtAudioRecorder::isRecording(const QString &recorderId) {
    const Recorder *r = find(recorderId);
    co_return r != nullptr && r->recorder->recorderState() == QMediaRecorder::RecordingState;
}

QCoro::Task<std::optional<QString>> QtAudioRecorder::stop(const QString &recorderId) {
    Recorder *r = find(recorderId);
    if (r == nullptr || r->recorder->recorderState() == QMediaRecorder::StoppedState) co_return std::nullopt;
    QMediaRecorder &rec = *r->recorder;
    rec.stop();
    // The file is whole only once the recorder says it stopped.
    while (rec.recorderState() != QMediaRecorder::StoppedState) {
        const auto changed = co_await qCoro(&rec, &QMediaRecorder::recorderStateChanged, std::chrono::seconds(5));
        // An empty result means the wait timed out, and leaving the loop here keeps stop from
        // waiting forever.
        if (!changed) break;
    }
    // The recorder may write to a location other than the requested one, for example with an added
    // file extension, so its own answer comes first and the requested path is the fallback.
    QString actual = rec.actualLocation().toLocalFile();
    if (actual.isEmpty()) actual = r->requestedPath;
    if (!QFileInfo::exists(actual)) co_return std::nullopt;
    co_return actual;
}

}  // namespace kelvaro::platform
