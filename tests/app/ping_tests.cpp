// The early version-check ping: the service address becomes PowerShell script text only as
// a plain http or https address inside its quotes; anything else sends no ping at all.

#include <gtest/gtest.h>

#include "platform/power_shell.h"

using namespace kelvaro;

TEST(VersionPing, ArgumentsCarryTheCheckedAddressInQuotes) {
    // The result is a switch and one script string. The address already ends in a slash, so the
    // endpoint path follows it without another one.
    EXPECT_EQ(platform::versionCheckPingArguments(QStringLiteral("http://127.0.0.1:9/")),
              (QStringList{QStringLiteral("-c"),
                           QStringLiteral("Invoke-RestMethod \"http://127.0.0.1:9/v1/version/check\" -Method \"POST\"")}));
    // value(1) gives an empty string when the list is too short, so a refused address fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(platform::versionCheckPingArguments(QStringLiteral("https://api.kelvaro.ir/")).value(1),
              QStringLiteral("Invoke-RestMethod \"https://api.kelvaro.ir/v1/version/check\" -Method \"POST\""));
}

TEST(VersionPing, AHostileAddressGivesNoScriptText) {
    // The cases cover straight and typographic quotes, PowerShell expansion with a dollar sign or
    // backtick, blanks and line breaks, other schemes, a missing host, and plain or empty text.
    const QStringList hostile{
        QStringLiteral("http://x/\"; Start-Process calc; \""),
        QStringLiteral("http://x/\";calc;\"/"),
        QStringLiteral("http://x/$(Start-Process calc)/"),
        QStringLiteral("http://x/${env:PATH}/"),
        QStringLiteral("http://x/`$env:USERPROFILE/"),
        QStringLiteral("http://x/\u201D;calc;\u201C/"),
        QStringLiteral("http://x/';calc;'/"),
        QStringLiteral("http://x/\n Start-Process calc/"),
        QStringLiteral("http://x/ -Method GET; calc #/"),
        QStringLiteral("file:///C:/Windows/System32/"),
        QStringLiteral("ftp://x/"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("http:///no-host/"),
        QStringLiteral("not an address"),
        QString(),
    };
    // A refusal is an empty list, so not even the switch is returned; the address is printed to
    // tell which case failed.
    for (const QString &address : hostile)
        EXPECT_TRUE(platform::versionCheckPingArguments(address).isEmpty()) << address.toStdString();
}
