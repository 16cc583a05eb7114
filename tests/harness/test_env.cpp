/*
 * Keeps the sandbox path and talks to a local HTTP service whose port is found through the
 * environment. Addresses are built under /t/ plus a scope, so the scope a test picks decides whose
 * state it touches. Control calls share one coroutine, and runTask blocks on it until the JSON
 * arrives. The sandbox path is empty until setSandboxRoot has run.
 */
#include "test_env.h"

#include "run_task.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcessEnvironment>
#include <QUrl>
#include <QUuid>
#include <QCoro/QCoroNetworkReply>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelvaro::test {

namespace {
QString g_sandbox;
}

void setSandboxRoot(const QString &root) { g_sandbox = root; }

QString sandboxRoot() { return g_sandbox; }

// Parameterised tests have slashes in their names, which would split the address path:
// Themes/NightMode.X/day becomes Themes_NightMode.X_day, a dash and eight hex digits. The random
// tail keeps repeated runs of one test apart.
QString uniqueScope() {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString base = info != nullptr ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                                         QString::fromUtf8(info->name())
                                   : QStringLiteral("scope");
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    return base + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

QString serviceOrigin() {
    const QString dir = qEnvironmentVariable("KELVARO_TEST_SERVICE_DIR");
    QFile f(dir + QStringLiteral("/port"));
    if (dir.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the stand-in service is not running (no port file)");
    }
    const int port = QString::fromUtf8(f.readAll()).trimmed().toInt();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

QString serviceBaseUrl(const QString &scope) {
    return serviceOrigin() + QStringLiteral("/t/") + scope + QLatin1Char('/');
}

namespace {
// The arguments are taken by value because the coroutine outlives the expression that starts it.
// The manager lives in the same frame, so it lasts until the reply has been read. GET sends no
// body.
QCoro::Task<Json> call(QString url, QString method, QByteArray body) {
    QNetworkAccessManager nam;
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = method == QLatin1String("GET")
                               ? nam.get(req)
                               : nam.sendCustomRequest(req, method.toUtf8(), body);
    co_await reply;
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    // With exceptions off, an empty or broken answer comes back as a discarded value instead of
    // throwing.
    co_return Json::parse(bytes.toStdString(), nullptr, false);
}
}  // namespace

Json serviceControl(const QString &scope, const QString &method, const QString &path,
                    const Json &body) {
    const QString url = serviceOrigin() + QStringLiteral("/t/") + scope + path;
    return runTask(call(url, method, QByteArray::fromStdString(body.dump())));
}

void serviceOverride(const QString &scope, const QString &path, int status, const Json &body,
                     int times) {
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__control"),
                   Json{{"path", path.toStdString()}, {"status", status}, {"body", body}, {"times", times}});
}

Json serviceRequests(const QString &scope) {
    return serviceControl(scope, QStringLiteral("GET"), QStringLiteral("/__requests"));
}

}  // namespace kelvaro::test
