#include "platform/power_shell.h"

#include <QDebug>
#include <QProcess>
#include <exception>

#include "common/config.h"

namespace kelvaro::platform {

bool runPowerShell(const QStringList &arguments, int timeoutMs, const QString &program) {
    try {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForStarted(timeoutMs)) return false;
        // Stdin is not needed; closing it keeps a waiting shell from hanging.
        process.closeWriteChannel();
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(1000);
        }
        return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "powershell:" << e.what();
        return false;
    }
}

QStringList versionCheckPingArguments(const QString &baseAddress) {
    const QString url = baseAddress + QStringLiteral("v1/version/check");
    return {QStringLiteral("-c"),
            QStringLiteral("Invoke-RestMethod \"") + url + QStringLiteral("\" -Method \"POST\"")};
}

void pingVersionCheck(int timeoutMs) {
    try {
        runPowerShell(versionCheckPingArguments(config::serviceBaseUrl()), timeoutMs);
    } catch (...) {
        // The ping is a courtesy; start-up goes on whatever happens here.
    }
}

}  // namespace kelvaro::platform
