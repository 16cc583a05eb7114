/*
 * Finds the updater program under the program folder and starts it as a detached process that can
 * outlive this one. Failures come back as a LaunchResult with a Persian text, while the path goes
 * to the log.
 */
#include "platform/updater_launcher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QProcess>

namespace kelvaro::platform {

DetachedUpdaterLauncher::DetachedUpdaterLauncher(QString programFolder)
    : programFolder_(std::move(programFolder)) {}

QString DetachedUpdaterLauncher::updaterProgramPath() const {
    const QString folder = programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
    return folder + QStringLiteral("/updater/kelvaro_updater.exe");
}

LaunchResult DetachedUpdaterLauncher::startUpdater() {
    const QString program = updaterProgramPath();
    const QFileInfo info(program);
    // Checked first so that a missing program and a failed start get different messages.
    if (!info.isFile() || !info.isExecutable()) {
        qWarning().noquote() << "updater program missing:" << program;
        return {false, QStringLiteral("برنامه به‌روزرسانی پیدا نشد.")};
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(program, {QStringLiteral("p1")}, QString(), &pid)) {
        qWarning().noquote() << "updater program did not start:" << program;
        return {false, QStringLiteral("برنامه به‌روزرسانی اجرا نشد.")};
    }
    // The process was created; how it fares afterwards is not watched.
    return {true, {}};
}

}  // namespace kelvaro::platform
