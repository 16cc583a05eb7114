#include "network/downloads/app_update.h"

#include <QDebug>
#include <QDir>

#include "common/archive.h"
#include "common/config.h"
#include "network/downloads/file_download.h"

namespace kelvaro::downloads {

namespace {
int defaultPort(const QString &scheme) {
    if (scheme == QLatin1String("https")) return 443;
    if (scheme == QLatin1String("http")) return 80;
    return -1;
}
}  // namespace

UpdateLinkAllowance serviceUpdateLinkAllowance() {
    const QUrl service(config::serviceBaseUrl());
    UpdateLinkAllowance allowance;
    allowance.schemes = {QStringLiteral("https")};
    allowance.host = service.host();
    // A port of the base address belongs to its own scheme; an https link keeps 443 unless
    // the base address is https on another port.
    allowance.port = service.scheme() == QLatin1String("https") ? service.port(-1) : -1;
    return allowance;
}

bool isAllowedUpdateLink(const QUrl &link, const UpdateLinkAllowance &allowance) {
    if (!link.isValid() || link.isRelative() || allowance.host.isEmpty()) return false;
    const QString scheme = link.scheme().toLower();
    if (!allowance.schemes.contains(scheme, Qt::CaseInsensitive)) return false;
    if (link.host().compare(allowance.host, Qt::CaseInsensitive) != 0) return false;
    const int want = allowance.port >= 0 ? allowance.port : defaultPort(scheme);
    return link.port(defaultPort(scheme)) == want;
}

QString updateArchiveFolder() {
    const QString dir = QDir::tempPath() + QStringLiteral("/kelvaro");
    QDir().mkpath(dir);
    return dir;
}

QCoro::Task<AppUpdateResult> downloadAppUpdate(QNetworkAccessManager &nam, QString link,
                                               platform::UpdaterLauncher &launcher,
                                               UpdateLinkAllowance allowance) {
    AppUpdateResult result;
    const QUrl url(link);
    if (!isAllowedUpdateLink(url, allowance)) {
        qWarning().noquote() << "update link refused:" << link;
        result.error = QStringLiteral("پیوند نسخه جدید معتبر نیست.");
        co_return result;
    }
    CacheDownload request;
    request.fileName = QString::fromLatin1(kUpdateArchiveName);
    request.forced = true;
    request.url = url;
    request.folder = updateArchiveFolder();
    request.sameOriginRedirectsOnly = true;
    const DownloadResult downloaded = co_await downloadFileToCache(nam, request);
    if (!downloaded.ok) {
        qWarning().noquote() << "update download failed:" << downloaded.error;
        result.downloadFailed = true;
        result.error = QStringLiteral("دریافت نسخه جدید انجام نشد.");
        co_return result;
    }
    if (!archive::isZipArchive(downloaded.path)) {
        qWarning().noquote() << "update archive does not open as a ZIP:" << downloaded.path;
        // Continuing from these bytes would give the same broken file.
        removeDownloadedFile(downloaded.path);
        result.error = QStringLiteral("فایل نسخه جدید سالم نیست.");
        co_return result;
    }
    const platform::LaunchResult launched = launcher.startUpdater();
    if (!launched.started) {
        result.error = launched.error;
        co_return result;
    }
    result.started = true;
    co_return result;
}

}  // namespace kelvaro::downloads
