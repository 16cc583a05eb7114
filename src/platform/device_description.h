#pragma once
// What this computer says about itself, read from Linux's own system information.

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvaro::platform {

struct DeviceDescription {
    QString model;    // the computer's model name
    QString display;  // always empty on the desktop
    QString memory;   // "<n> MB"
    QString cores;    // "<n> Cores"
    QString os;       // product name and build in parentheses
    QString deviceId;
};

// Synchronous reads of /sys and /proc; the coroutine form is what start-up awaits.
DeviceDescription readDeviceDescription();
QCoro::Task<DeviceDescription> describeDevice();

}  // namespace kelvaro::platform
