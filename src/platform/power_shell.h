#pragma once
// The early version-check ping through PowerShell. On a machine without PowerShell the
// process does not start and the ping is skipped.

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvaro::platform {

// Runs the program to its end, at most `timeoutMs`; gives whether it started. Output and
// exit status are not looked at; nothing here throws.
bool runPowerShell(const QStringList &arguments, int timeoutMs = 10000,
                   const QString &program = QStringLiteral("Powershell.exe"));

// The address as script text, when it is an http or https address with a host and nothing
// PowerShell would read inside double quotes; else none.
std::optional<QString> scriptSafeServiceAddress(const QString &address);

// -c Invoke-RestMethod "<base>v1/version/check" -Method "POST"; empty when the address is
// not script-safe (the ping is then skipped).
QStringList versionCheckPingArguments(const QString &baseAddress);

// Builds the arguments from the service's base address and runs them; failures are ignored.
void pingVersionCheck(int timeoutMs = 10000);

}  // namespace kelvaro::platform
