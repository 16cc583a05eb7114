#pragma once
// Recording a voice note while the input bar's microphone button is held.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/media/audio_recorder.h"

namespace kelvaro::media {

inline constexpr int kVoiceTickMs = 100;
// A counter of this much or less is too short to keep.
inline constexpr qint64 kShortestVoiceMs = 2000;

// The recording part of one input bar's state.
class VoiceInputBar : public QObject {
    Q_OBJECT
public:
    explicit VoiceInputBar(AudioRecorder &recorder, QObject *parent = nullptr);

    AudioRecorder &recorder;
    QString recorderId;
    bool recorderMade = false;
    qint64 elapsed = 0;
    bool recording = false;
    std::unique_ptr<QTimer> ticker;

    std::function<void(const QString &)> showToast;
    std::function<void(const QString &path)> onVoiceRecorded;
    // The bar's state update.
    std::function<void()> refresh;
    // Empty: the application-support folder + "/temp".
    QString folder;
    // The start time of a recording; tests pin it.
    std::function<qint64()> clock;
};

// "<folder>/<start time in ms>.m4a".
QString voiceNotePath(const QString &folder, qint64 startMs);

QCoro::Task<> startVoiceRecording(QPointer<VoiceInputBar> bar);
QCoro::Task<> finishVoiceRecording(QPointer<VoiceInputBar> bar);

}  // namespace kelvaro::media
