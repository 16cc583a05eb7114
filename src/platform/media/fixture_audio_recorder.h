#pragma once
// A recorder that records nothing: on stop it copies a prepared sound file to where the
// recording was asked to go. For machines without a microphone (display servers of test runs),
// chosen at start-up when KELVARO_RECORDER_FIXTURE names a readable file.

#include <QString>
#include <map>

#include "common/media/audio_recorder.h"

namespace kelvaro::platform {

class FixtureAudioRecorder : public media::AudioRecorder {
public:
    explicit FixtureAudioRecorder(QString fixturePath);

    // The fixture named by KELVARO_RECORDER_FIXTURE when it is a readable file, else empty.
    static QString fixtureFromEnvironment();

    QCoro::Task<media::PermissionAnswer> requestMicrophonePermission() override;
    void create(const QString &recorderId) override;
    QCoro::Task<QList<media::AudioInputDevice>> listInputDevices(const QString &recorderId) override;
    QCoro::Task<bool> start(const QString &recorderId, const media::RecorderSettings &settings,
                            const QString &path) override;
    QCoro::Task<bool> isRecording(const QString &recorderId) override;
    QCoro::Task<std::optional<QString>> stop(const QString &recorderId) override;

private:
    QString fixture_;
    // Recorder id → the path of the recording under way (empty when none).
    std::map<QString, QString> recording_;
};

}  // namespace kelvaro::platform
