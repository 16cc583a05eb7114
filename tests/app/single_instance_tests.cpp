// Two copies on one data folder: the second brings the first forward and leaves the store alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "common/preferences.h"
#include "platform/single_instance.h"
#include "run_task.h"

namespace kelvaro::test {
namespace {

using platform::SingleInstance;

TEST(SingleInstance, ASecondClaimOnTheFolderAsksTheFirstAndGetsNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<SingleInstance> first = SingleInstance::claim(folder.path());
    ASSERT_NE(first, nullptr);
    int raised = 0;
    QObject::connect(first.get(), &SingleInstance::raiseRequested, [&] { ++raised; });

    EXPECT_EQ(SingleInstance::claim(folder.path()), nullptr);
    EXPECT_TRUE(waitUntil([&] { return raised == 1; }));

    // Another folder is another copy's; the folder is free again once the first ends.
    QTemporaryDir other;
    EXPECT_NE(SingleInstance::claim(other.path()), nullptr);
    first.reset();
    EXPECT_NE(SingleInstance::claim(folder.path()), nullptr);
}

TEST(SingleInstance, TheProgramStartedTwiceEndsAtOnceWithoutOpeningTheStore) {
    const QString folder = Preferences::appSupportFolder();
    std::unique_ptr<SingleInstance> running = SingleInstance::claim(folder);
    ASSERT_NE(running, nullptr);
    int raised = 0;
    QObject::connect(running.get(), &SingleInstance::raiseRequested, [&] { ++raised; });
    QDir(folder + QStringLiteral("/obx")).removeRecursively();

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Nothing to reach: a copy that went on would show it in its log, not here.
    env.insert(QStringLiteral("KELVARO_SERVICE_URL"), QStringLiteral("http://127.0.0.1:9/"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(KELVARO_PROGRAM), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(QDir(folder + QStringLiteral("/obx")).exists());
}

}  // namespace
}  // namespace kelvaro::test
