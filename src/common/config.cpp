#include "common/config.h"

#include <QtGlobal>

namespace kelvaro {

QString settingVariableName(const QString &name) {
    QString out = QStringLiteral("KELVARO_");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isUpper() && i > 0 && !name.at(i - 1).isUpper()) {
            out += QLatin1Char('_');
        }
        out += c.toUpper();
    }
    return out;
}

QString settingValue(const QString &name, const QString &defaultValue) {
    const QString fromEnv = qEnvironmentVariable(settingVariableName(name).toLatin1().constData());
    return fromEnv.isEmpty() ? defaultValue : fromEnv;
}

namespace config {

QString serviceBaseUrl() {
    // The one variable named for the base address, whatever the setting's own name.
    QString url = qEnvironmentVariable("KELVARO_SERVICE_URL");
    if (url.isEmpty()) {
        url = QStringLiteral("https://api.kelvaro.ir/");
    }
    if (!url.endsWith(QLatin1Char('/'))) {
        url += QLatin1Char('/');
    }
    return url;
}

}  // namespace config
}  // namespace kelvaro
