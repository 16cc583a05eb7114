/*
 * Gives the media tests their files, working folders, a silent player and a private sound server.
 * Tests make a folder under the sandbox, write content into it and read results back as whole byte
 * arrays. The sound server is a child process that lives as long as its PulseServer object, and it
 * is usable only after start has returned true.
 */
#include "media_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "run_task.h"
#include "test_env.h"

namespace kelvaro::test {

QString mediaFixture(const QString &name) {
    return QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/fixtures/media/") + name;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Eight hex digits of a random UUID keep folders with the same name apart.
QString freshMediaFolder(const QString &name) {
    const QString dir = sandboxRoot() + QStringLiteral("/work/") + name + QLatin1Char('-') +
                        QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(dir);
    return dir;
}

std::unique_ptr<platform::MpvPlayer> silentPlayer() {
    // Set before the player is constructed, and it stays set for the rest of the process.
    qputenv("KELVARO_MEDIA_AUDIO_OUTPUT", "null");
    return std::make_unique<platform::MpvPlayer>();
}

PulseServer::~PulseServer() {
    // Asks politely first and kills after five seconds; the second wait collects the killed
    // process.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(5000)) process_->kill();
        process_->waitForFinished(2000);
    }
}

bool PulseServer::start(QString *why) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        *why = QStringLiteral("no XDG_RUNTIME_DIR");
        return false;
    }
    const QString script = runtime + QStringLiteral("/kelvaro-null.pa");
    writeBytes(script,
               "load-module module-native-protocol-unix\n"
               "load-module module-null-sink sink_name=kelvaro_null\n"
               "load-module module-virtual-source source_name=kelvaro_mic master=kelvaro_null.monitor\n"
               "load-module module-sine sink=kelvaro_null frequency=440\n"
               "set-default-sink kelvaro_null\n"
               "set-default-source kelvaro_mic\n");
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QStringLiteral("pulseaudio"),
                    {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                     QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                     QStringLiteral("-F"), script});
    if (!process_->waitForStarted(5000)) {
        *why = QStringLiteral("pulseaudio did not start: ") + process_->errorString();
        return false;
    }
    const QString socket = runtime + QStringLiteral("/pulse/native");
    // Also stops waiting when the process ends. The state is then checked again, because a socket
    // file may exist although the server is gone.
    if (!waitUntil([&] { return QFileInfo::exists(socket) || process_->state() == QProcess::NotRunning; },
                   std::chrono::seconds(10)) ||
        process_->state() == QProcess::NotRunning) {
        *why = QStringLiteral("pulseaudio ended: ") + QString::fromLocal8Bit(process_->readAll());
        return false;
    }
    return true;
}

}  // namespace kelvaro::test
