#pragma once
// What this computer says about itself. The raw facts come from one source (Linux's own system
// information here); the description the service sees is built from them by one rule.

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace kelvaro::platform {

// The computer's facts as the system reports them, before any naming rule.
struct DeviceFacts {
    QString computerName;  // empty when the system cannot tell
    qint64 memoryMegabytes = 0;
    int cores = 0;
    QString productName;  // the operating system's product name
    QString buildNumber;  // the operating system's build; may be empty
    QString machineId;    // empty when there is none
};

struct DeviceDescription {
    QString model;    // the computer's model name
    QString display;  // always empty on the desktop
    QString memory;   // "<n> MB"
    QString cores;    // "<n> Cores"
    QString os;       // product name and build in parentheses
    QString deviceId;
};

// Windows 11 still names itself "Windows 10" in its product name; its builds start at 22000.
QString operatingSystemName(const QString &productName, const QString &buildNumber);

DeviceDescription describeDeviceFacts(const DeviceFacts &facts);

// The facts of this computer, read from /sys, /proc and /etc.
DeviceFacts readDeviceFacts();

// Where a description takes its facts from: this computer unless a caller (a test) names another.
using DeviceFactsSource = std::function<DeviceFacts()>;

// Synchronous form; the coroutine form is what start-up and the login await.
DeviceDescription readDeviceDescription(const DeviceFactsSource &source = readDeviceFacts);
QCoro::Task<DeviceDescription> describeDevice(DeviceFactsSource source = readDeviceFacts);

}  // namespace kelvaro::platform
