// The device description: the naming rule of the operating system over filled-in facts, and the
// description the login sends when the platform's facts say Windows 10 on a Windows 11 build.

#include "login_fixture.h"
#include "platform/device_description.h"

namespace kelvaro::test {
namespace {

using platform::DeviceFacts;

// Fills in the facts by hand so that the results do not depend on the computer running the test.
// The display is left unset, which is why the description further down has an empty one.
DeviceFacts windowsFacts(const QString &product, const QString &build) {
    DeviceFacts f;
    f.computerName = QStringLiteral("DESK-7");
    f.memoryMegabytes = 16384;
    f.cores = 8;
    f.productName = product;
    f.buildNumber = build;
    f.machineId = QStringLiteral("{5A1C-77}");
    return f;
}

// From build 22000 on, a name starting with "Windows 10" becomes "Windows 11" with its edition
// kept: 21999 stays 10, 22000 turns to 11. Server names stay as they are, even "Windows Server
// 2010" with its "10" inside.
TEST(DeviceDescription, OperatingSystemNameFollowsTheBuild) {
    struct Case {
        const char *product;
        const char *build;
        const char *os;
    };
    // The build is trimmed before use, so " 26100 " appears as (26100). An empty build adds no
    // brackets, and one that is not a number is still shown but never changes the name.
    const Case cases[] = {
        {"Windows 10 Pro", "21999", "Windows 10 Pro (21999)"},
        {"Windows 10 Pro", "22000", "Windows 11 Pro (22000)"},
        {"Windows 10 Pro", "22631", "Windows 11 Pro (22631)"},
        {"Windows 10 Home", " 26100 ", "Windows 11 Home (26100)"},
        {"Windows 10", "19045", "Windows 10 (19045)"},
        {"Windows Server 2025 Datacenter", "26100", "Windows Server 2025 Datacenter (26100)"},
        {"Windows Server 2010", "26100", "Windows Server 2010 (26100)"},
        {"Windows 10 Pro", "", "Windows 10 Pro"},
        {"Windows 10 Pro", "not a build", "Windows 10 Pro (not a build)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.product) + " / " + c.build);
        EXPECT_EQ(platform::operatingSystemName(QString::fromUtf8(c.product), QString::fromUtf8(c.build)),
                  QString::fromUtf8(c.os));
    }
    // The same rule applied through the full description, where memory and cores also get their
    // units.
    const platform::DeviceDescription d =
        platform::describeDeviceFacts(windowsFacts("Windows 10 Pro", "22631"));
    EXPECT_EQ(d.model, QStringLiteral("DESK-7"));
    EXPECT_EQ(d.memory, QStringLiteral("16384 MB"));
    EXPECT_EQ(d.cores, QStringLiteral("8 Cores"));
    EXPECT_EQ(d.os, QStringLiteral("Windows 11 Pro (22631)"));
    EXPECT_EQ(d.deviceId, QStringLiteral("{5A1C-77}"));
    EXPECT_TRUE(d.display.isEmpty());
}

// Compares the awaited description with the direct one, then with the machine id in the raw facts,
// so both ways must hand on that id unchanged.
TEST(DeviceDescription, ThisComputerGivesTheSameIdAtEveryCall) {
    const platform::DeviceDescription first = runTask(platform::describeDevice());
    const platform::DeviceDescription second = platform::readDeviceDescription();
    EXPECT_EQ(first.deviceId, second.deviceId);
    EXPECT_EQ(first.os, second.os);
    EXPECT_EQ(first.deviceId, platform::readDeviceFacts().machineId);
}

TEST_F(LoginTest, TheLoginDescribesAWindows11BuildAsWindows11WithTheSameIdEveryTime) {
    // Passed to the controller in place of the real platform facts, so the expected texts hold on
    // any computer.
    const platform::DeviceFactsSource facts = [] {
        return windowsFacts(QStringLiteral("Windows 10 Pro"), QStringLiteral("22631"));
    };
    // Each round makes a new controller and signs in from the start, so an id kept equal cannot
    // come from one controller remembering it.
    for (int round = 0; round < 2; ++round) {
        makeController(true, facts);
        reachAccountChoice(QStringLiteral("09120000001"));
        addAndWait(
            login::AccountChosen{
                QStringLiteral("09120000001"), QStringLiteral("123456"), QStringLiteral("u-independent"), {}},
            2);
    }
    const std::vector<Json> logins = bodiesOf("/v1/auth/login");
    ASSERT_EQ(logins.size(), 2u);
    for (const Json &body : logins) {
        const Json &device = body.at("device");
        EXPECT_EQ(device.value("os", ""), "Windows 11 Pro (22631)");
        EXPECT_EQ(device.value("model", ""), "DESK-7");
        EXPECT_EQ(device.value("deviceId", ""), "{5A1C-77}");
        EXPECT_EQ(device.value("app", ""), "Kelvaro Windows 7.2.7");
    }
}

}  // namespace
}  // namespace kelvaro::test
