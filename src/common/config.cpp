/*
 * Answers each setting from the process environment, falling back to a built-in value when the
 * variable is empty or its content is refused. Addresses and durations are checked before they are
 * handed out, so callers need not repeat those checks. Nothing is cached: each call reads the
 * environment again.
 */
#include "common/config.h"

#include <QHostAddress>
#include <QUrl>

#include <QDebug>
#include <QtGlobal>
#include <cmath>

namespace kelvaro {

QString settingVariableName(const QString &name) {
    QString out = QStringLiteral("KELVARO_");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // An underscore goes only where a capital follows a character that is not one, so a run of
        // capitals stays together: "siteAddress" gives KELVARO_SITE_ADDRESS and "baseURL" would
        // give KELVARO_BASE_URL.
        if (c.isUpper() && i > 0 && !name.at(i - 1).isUpper()) {
            out += QLatin1Char('_');
        }
        out += c.toUpper();
    }
    return out;
}

QString settingValue(const QString &name, const QString &defaultValue) {
    const QString fromEnv = qEnvironmentVariable(settingVariableName(name).toLatin1().constData());
    // A variable set to nothing counts as unset, so the environment cannot blank out a default.
    return fromEnv.isEmpty() ? defaultValue : fromEnv;
}

namespace config {

bool isSafeServiceAddress(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return true;
    if (scheme != u"http") return false;
    // Plain http only where nothing leaves the machine.
    if (url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback();
}

QString serviceBaseUrl() {
    const QString fallback = QStringLiteral("https://api.kelvaro.ir/");
    // The one variable named for the base address, whatever the setting's own name.
    QString url = qEnvironmentVariable("KELVARO_SERVICE_URL").trimmed();
    if (url.isEmpty()) return fallback;
    if (!isSafeServiceAddress(url)) {
        // Tokens, one-time codes and SMS credentials travel on this address.
        qWarning().noquote() << "KELVARO_SERVICE_URL refused (https, or http to this machine only):" << url
                             << "; using" << fallback;
        return fallback;
    }
    if (!url.endsWith(QLatin1Char('/'))) {
        url += QLatin1Char('/');
    }
    return url;
}

QString supportChatUrl() {
    return settingValue(QStringLiteral("supportChatUrl"), QStringLiteral("https://t.me/kelvaro_support")).trimmed();
}

QString channelUrl() {
    return settingValue(QStringLiteral("channelUrl"), QStringLiteral("https://t.me/kelvaro")).trimmed();
}

QString supportEmail() {
    return settingValue(QStringLiteral("supportEmail"), QStringLiteral("support@kelvaro.ir")).trimmed();
}

QString siteAddress() {
    const QString fallback = QStringLiteral("https://kelvaro.ir/");
    QString text = settingValue(QStringLiteral("siteAddress"), fallback).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    // Stricter than the service address: plain http is refused even for loopback, and the default
    // is used without a warning.
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) return fallback;
    if (!text.endsWith(QLatin1Char('/'))) text += QLatin1Char('/');
    return text;
}

namespace {

// A setting in seconds, as milliseconds; what is no sensible number gives the fallback.
std::chrono::milliseconds secondsSetting(const QString &name, std::chrono::milliseconds fallback) {
    // The empty default tells an unset variable, which falls back quietly, from a bad one, which
    // is also logged.
    const QString text = settingValue(name, QString());
    if (text.isEmpty()) return fallback;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // Below a millisecond Qt would read it as "no time-out at all".
    if (!ok || !std::isfinite(seconds) || seconds < 0.001 || seconds > 24 * 3600) {
        qWarning().noquote() << settingVariableName(name) << "is not a number of seconds:" << text
                             << "; using" << fallback.count() / 1000 << "s";
        return fallback;
    }
    // Rounding keeps fractions, so "2.5" gives 2500 ms, and the lower bound of 0.001 s gives 1 ms,
    // never 0.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

}  // namespace

std::chrono::milliseconds requestTimeout() {
    return secondsSetting(QStringLiteral("requestTimeout"), std::chrono::milliseconds(30000));
}

std::chrono::milliseconds apiRequestLimit() {
    return secondsSetting(QStringLiteral("apiRequestLimit"), std::chrono::milliseconds(120000));
}

}  // namespace config
}  // namespace kelvaro
