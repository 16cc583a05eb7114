#pragma once
// The audio recorder the voice-note bar records through, each recorder addressed by its
// identifier. The library behind it lives in platform/media.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace kelvaro::media {

struct AudioInputDevice {
    QString id;
    QString label;
};

enum class AudioEncoder { aacLc };

struct RecorderSettings {
    AudioEncoder encoder = AudioEncoder::aacLc;
    int bitRate = 128000;
    int sampleRate = 44100;
    int channels = 2;
    // Empty: the system's default input.
    QString inputDeviceId;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
};

// `VoiceRecorderSettings`: the one setting every voice note is recorded with.
inline const RecorderSettings &voiceRecorderSettings() {
    static const RecorderSettings settings;
    return settings;
}

enum class PermissionAnswer { granted, denied, restricted };

class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;

    virtual QCoro::Task<PermissionAnswer> requestMicrophonePermission() = 0;
    virtual void create(const QString &recorderId) = 0;
    virtual QCoro::Task<QList<AudioInputDevice>> listInputDevices(const QString &recorderId) = 0;
    // False when recording could not start.
    virtual QCoro::Task<bool> start(const QString &recorderId, const RecorderSettings &settings,
                                    const QString &path) = 0;
    // False for a recorder never made.
    virtual QCoro::Task<bool> isRecording(const QString &recorderId) = 0;
    // The recorded file, none when nothing was recorded.
    virtual QCoro::Task<std::optional<QString>> stop(const QString &recorderId) = 0;
};

}  // namespace kelvaro::media
