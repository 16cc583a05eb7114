// GoogleTest main for every test executable: a QApplication (offscreen unless the caller
// chose a platform) and a private sandbox for the application's folders, so tests never
// touch the real home.

#include "test_env.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelvaro::test {
// Declared here because test_env.h leaves it out; test_env.cpp defines it.
void setSandboxRoot(const QString &root);
}

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Has to come before QApplication is built, since that is when Qt picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The temp path is read here before TMPDIR is changed, so the sandbox lies in the caller's
    // temp folder. Declared before the application, it is removed after the application is gone.
    QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/kelvaro-test-XXXXXX"));
    // Exit code 2 stands apart from the 0 or 1 that RUN_ALL_TESTS gives.
    if (!sandbox.isValid()) {
        return 2;
    }
    const QString root = sandbox.path();
    for (const char *sub : {"data", "config", "cache", "tmp", "home", "runtime"}) {
        QDir(root).mkpath(QString::fromLatin1(sub));
    }
    // Qt expects the runtime folder to be open to its owner alone (0700) and warns about other
    // permissions.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("HOME", (root + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("TMPDIR", (root + QStringLiteral("/tmp")).toLocal8Bit());
    kelvaro::test::setSandboxRoot(root);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("kelvaro"));
    return RUN_ALL_TESTS();
}
