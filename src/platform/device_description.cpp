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
    model.remove(QChar(0));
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

DeviceDescription readDeviceDescription() {
    DeviceDescription d;
    d.model = modelName();
    d.memory = QString::number(memoryMegabytes()) + QStringLiteral(" MB");
    d.cores = QString::number(QThread::idealThreadCount()) + QStringLiteral(" Cores");
    d.os =
        QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelVersion() + QLatin1Char(')');
    d.deviceId = deviceIdentifier();
    return d;
}

QCoro::Task<DeviceDescription> describeDevice() {
    DeviceDescription d = readDeviceDescription();
    co_return d;
}

}  // namespace kelvaro::platform
