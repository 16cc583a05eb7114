/*
 * Collects raw facts about the computer and turns them into the text fields of a
 * DeviceDescription. readDeviceFacts does the system reads, and describeDeviceFacts applies the
 * formatting without touching the system, so facts from another source follow the same rules.
 * readDeviceDescription joins the two steps, and describeDevice wraps that in a coroutine.
 */
#include "platform/device_description.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

namespace kelvaro::platform {

namespace {

QString readFirstLine(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

QString modelName() {
    const QString vendor = readFirstLine(QStringLiteral("/sys/class/dmi/id/sys_vendor"));
    const QString product = readFirstLine(QStringLiteral("/sys/class/dmi/id/product_name"));
    QString model =
        product.isEmpty() ? readFirstLine(QStringLiteral("/sys/firmware/devicetree/base/model")) : product;
    // A device tree string ends with a NUL byte, which trimmed() does not remove.
    model.remove(QChar(0));
    // The vendor is added only when the product does not already begin with it: vendor "Acme" with
    // "X1" gives "Acme X1", and "Acme X1" stays unchanged. The comparison is case-sensitive.
    if (!vendor.isEmpty() && !model.startsWith(vendor)) model = vendor + QLatin1Char(' ') + model;
    model = model.trimmed();
    return model.isEmpty() ? QSysInfo::machineHostName() : model;
}

qint64 memoryMegabytes() {
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression total(QStringLiteral("^MemTotal:\\s+(\\d+)\\s*kB"));
    while (!f.atEnd()) {
        const QString line = QString::fromLatin1(f.readLine());
        const auto m = total.match(line);
        if (m.hasMatch()) return m.captured(1).toLongLong() / 1024;
    }
    return 0;
}

QString deviceIdentifier() {
    QString id = QString::fromLatin1(QSysInfo::machineUniqueId());
    if (id.isEmpty()) id = readFirstLine(QStringLiteral("/etc/machine-id"));
    return id;
}

}  // namespace

QString operatingSystemName(const QString &productName, const QString &buildNumber) {
    QString name = productName;
    bool isNumber = false;
    // The whole text must be a number for the version rule to apply. "Windows 10 Pro" with build
    // "22631" gives "Windows 11 Pro (22631)", whereas a kernel version such as "6.1.0" does not
    // parse and leaves the name alone.
    const qint64 build = buildNumber.trimmed().toLongLong(&isNumber);
    if (isNumber && build > 21999) {
        // Only the version word itself: "2010" or "10.0" inside another word stays as it is.
        static const QRegularExpression ten(QStringLiteral("(?<![\\w.])10(?![\\w.])"));
        const QRegularExpressionMatch m = ten.match(name);
        if (m.hasMatch()) name.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("11"));
    }
    // An unknown build leaves no empty parentheses behind.
    if (buildNumber.trimmed().isEmpty()) return name;
    return name + QStringLiteral(" (") + buildNumber.trimmed() + QLatin1Char(')');
}

DeviceDescription describeDeviceFacts(const DeviceFacts &facts) {
    DeviceDescription d;
    d.model = facts.computerName;
    d.memory = QString::number(facts.memoryMegabytes) + QStringLiteral(" MB");
    d.cores = QString::number(facts.cores) + QStringLiteral(" Cores");
    d.os = operatingSystemName(facts.productName, facts.buildNumber);
    d.deviceId = facts.machineId;
    return d;
}

DeviceFacts readDeviceFacts() {
    DeviceFacts f;
    f.computerName = modelName();
    f.memoryMegabytes = memoryMegabytes();
    f.cores = QThread::idealThreadCount();
    f.productName = QSysInfo::prettyProductName();
    f.buildNumber = QSysInfo::kernelVersion();
    f.machineId = deviceIdentifier();
    return f;
}

DeviceDescription readDeviceDescription(const DeviceFactsSource &source) {
    // An empty std::function would throw when called, so it falls back to this computer's own
    // facts.
    return describeDeviceFacts(source ? source() : readDeviceFacts());
}

QCoro::Task<DeviceDescription> describeDevice(DeviceFactsSource source) {
    DeviceDescription d = readDeviceDescription(source);
    co_return d;
}

}  // namespace kelvaro::platform
