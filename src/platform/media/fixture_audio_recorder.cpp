/*
 * Imitates a recording session by remembering a target path on start and copying the fixture there
 * on stop. The recording_ map is the only session state: an entry with a path is recording, and an
 * entry with an empty path is idle.
 */
#include "platform/media/fixture_audio_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvaro::platform {

FixtureAudioRecorder::FixtureAudioRecorder(QString fixturePath) : fixture_(std::move(fixturePath)) {}

QString FixtureAudioRecorder::fixtureFromEnvironment() {
    const QString path = qEnvironmentVariable("KELVARO_RECORDER_FIXTURE");
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isReadable() ? info.absoluteFilePath() : QString();
}

QCoro::Task<media::PermissionAnswer> FixtureAudioRecorder::requestMicrophonePermission() {
    co_return media::PermissionAnswer::granted;
}

void FixtureAudioRecorder::create(const QString &recorderId) {
    // try_emplace leaves an existing entry alone, so a repeated create does not end a recording
    // under way.
    recording_.try_emplace(recorderId);
}

QCoro::Task<QList<media::AudioInputDevice>> FixtureAudioRecorder::listInputDevices(const QString &) {
    co_return QList<media::AudioInputDevice>{{QStringLiteral("fixture"), QStringLiteral("fixture")}};
}

QCoro::Task<bool> FixtureAudioRecorder::start(const QString &recorderId, const media::RecorderSettings &,
                                              const QString &path) {
    if (fixture_.isEmpty() || path.isEmpty()) co_return false;
    recording_[recorderId] = path;
    co_return true;
}

QCoro::Task<bool> FixtureAudioRecorder::isRecording(const QString &recorderId) {
    const auto found = recording_.find(recorderId);
    co_return found != recording_.end() && !found->second.isEmpty();
}

QCoro::Task<std::optional<QString>> FixtureAudioRecorder::stop(const QString &recorderId) {
    const auto found = recording_.find(recorderId);
    if (found == recording_.end() || found->second.isEmpty()) co_return std::nullopt;
    const QString path = found->second;
    // Cleared before the copy, so the recorder is idle again even when the copy fails.
    found->second.clear();
    // QFile::copy neither creates directories nor overwrites a file, so the folder is made and an
    // old target removed first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(fixture_, path)) co_return std::nullopt;
    co_return path;
}

}  // namespace kelvaro::platform
