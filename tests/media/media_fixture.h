#pragma once
// Small media files, folders in the sandbox, players that wait for their medium, and a sound
// server with no sound card: a null sink whose monitor is offered as a microphone, a sine on it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <memory>

#include "platform/media/mpv_player.h"

namespace kelvaro::test {

// tests/fixtures/media/<name>: a 10 s 160x120 MPEG-4 clip of colour bars, a 6 s AAC note.
QString mediaFixture(const QString &name);
QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
QString freshMediaFolder(const QString &name);

// A player that plays silently.
std::unique_ptr<platform::MpvPlayer> silentPlayer();

class PulseServer {
public:
    PulseServer() = default;
    ~PulseServer();
    // Starts the server in this process's XDG_RUNTIME_DIR; false (with the reason) when it cannot.
    bool start(QString *why);

private:
    std::unique_ptr<QProcess> process_;
};

}  // namespace kelvaro::test
