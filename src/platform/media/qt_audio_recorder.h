#pragma once
// The audio recorder over Qt Multimedia (GStreamer backend): an AAC stream in an MPEG-4 audio
// file. Recorders are made per identifier and live as long as this object.

#include <QObject>
#include <map>
#include <memory>

#include "common/media/audio_recorder.h"

class QAudioInput;
class QMediaCaptureSession;
class QMediaRecorder;

namespace kelvaro::platform {

class QtAudioRecorder : public QObject, public media::AudioRecorder {
    Q_OBJECT
public:
    explicit QtAudioRecorder(QObject *parent = nullptr);
    ~QtAudioRecorder() override;

    // Qt 6.4 has no permission API; the desktop asks nothing.
    QCoro::Task<media::PermissionAnswer> requestMicrophonePermission() override;
    void create(const QString &recorderId) override;
    QCoro::Task<QList<media::AudioInputDevice>> listInputDevices(const QString &recorderId) override;
    QCoro::Task<bool> start(const QString &recorderId, const media::RecorderSettings &settings,
                            const QString &path) override;
    QCoro::Task<bool> isRecording(const QString &recorderId) override;
    QCoro::Task<std::optional<QString>> stop(const QString &recorderId) override;

private:
    struct Recorder;
    Recorder *find(const QString &id) const;
    std::map<QString, std::unique_ptr<Recorder>> recorders_;
};

// Picks the GStreamer backend unless QT_MEDIA_BACKEND says otherwise; before Qt Multimedia's first use.
void chooseMediaBackend();

}  // namespace kelvaro::platform
