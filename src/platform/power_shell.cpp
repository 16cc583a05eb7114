/*
 * Sends a version-check request by running a PowerShell command line. The configured address is
 * vetted first, then placed in a double-quoted script string, then handed to a child process that
 * is waited for. An address that fails the vetting yields an empty argument list, which ends the
 * ping before a process is made. The waits block the calling thread.
 */
#include "platform/power_shell.h"

#include <QDebug>
#include <QProcess>
#include <QUrl>
#include <exception>

#include "common/config.h"

namespace kelvaro::platform {

bool runPowerShell(const QStringList &arguments, int timeoutMs, const QString &program) {
    try {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // Start and finish are waited for separately, so each may take up to timeoutMs.
        if (!process.waitForStarted(timeoutMs)) return false;
        // Stdin is not needed; closing it keeps a waiting shell from hanging.
        process.closeWriteChannel();
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            // The kill does not wait by itself; this second lets the process end before QProcess
            // is destroyed.
            process.waitForFinished(1000);
        }
        return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "powershell:" << e.what();
        return false;
    }
}

namespace {

// Characters that mean nothing to PowerShell inside double quotes: no quote of any kind, no
// "$" (variables, sub-expressions) and no backtick (escapes).
bool inertInQuotes(QChar c) {
    // The cut-off keeps out typographic quotes, which PowerShell also takes as string delimiters,
    // and the non-ASCII letters that isLetterOrNumber() would let through.
    if (c.unicode() > 0x7E) return false;
    if (c.isLetterOrNumber()) return true;
    return QStringLiteral("-._~:/?#[]@!&()*+,;=%").contains(c);
}

}  // namespace

std::optional<QString> scriptSafeServiceAddress(const QString &address) {
    for (const QChar c : address)
        if (!inertInQuotes(c)) return std::nullopt;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return std::nullopt;
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return std::nullopt;
    const QString text = url.toString(QUrl::FullyEncoded);
    // QUrl may rewrite the text while normalising it, so the form that goes into the script is
    // tested as well.
    for (const QChar c : text)
        if (!inertInQuotes(c)) return std::nullopt;
    return text;
}

QStringList versionCheckPingArguments(const QString &baseAddress) {
    const std::optional<QString> base = scriptSafeServiceAddress(baseAddress);
    if (!base) return {};
    // Nothing is inserted between the two parts, so the base has to end in "/".
    const QString url = *base + QStringLiteral("v1/version/check");
    return {QStringLiteral("-c"),
            QStringLiteral("Invoke-RestMethod \"") + url + QStringLiteral("\" -Method \"POST\"")};
}

void pingVersionCheck(int timeoutMs) {
    try {
        const QStringList arguments = versionCheckPingArguments(config::serviceBaseUrl());
        if (arguments.isEmpty()) {
            qWarning().noquote() << "version ping skipped: the service address is not a plain http(s) address";
            return;
        }
        runPowerShell(arguments, timeoutMs);
    } catch (...) {
        // The ping is a courtesy; start-up goes on whatever happens here.
    }
}

}  // namespace kelvaro::platform
