/*
 * Admits an update link by scheme, host and port, fetches its archive into a folder of the current
 * user, checks the bytes and only then starts the updater. Expected checksums sit in one
 * process-wide table, guarded by a mutex and keyed by the exact link text, so expectUpdateChecksum
 * has to run with the same string before downloadAppUpdate reaches its comparison. A step that
 * fails ends the update at once, and the launcher is reached only past all the checks.
 */
#include "network/downloads/app_update.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

struct Checksums {
    QMutex lock;
    QHash<QString, QByteArray> byLink;
};

Checksums &checksums() {
    static Checksums table;
    return table;
}

// Copies the entry out under the lock; a link without one gives an empty array, which
// downloadAppUpdate takes as nothing to compare.
QByteArray expectedChecksum(const QString &link) {
    Checksums &table = checksums();
    const QMutexLocker hold(&table.lock);
    return table.byLink.value(link);
}

// Gives lower-case hex, the form expectUpdateChecksum stores, so a plain byte comparison works. A
// file that cannot be read gives an empty array, which never equals a stored checksum, so the
// archive is then refused.
QByteArray fileSha256(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex();
}
}  // namespace

void expectUpdateChecksum(const QString &link, const QString &sha256) {
    Checksums &table = checksums();
    const QMutexLocker hold(&table.lock);
    const QByteArray hex = sha256.trimmed().toLower().toLatin1();
    if (hex.isEmpty()) {
        table.byLink.remove(link);
    } else {
        table.byLink.insert(link, hex);
    }
}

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

// The host must match in full, ignoring case, and an allowance without a host admits nothing.
// Ports are compared after defaults are filled in: with port -1 an https link passes with no port
// or with 443, and fails with 8443.
bool isAllowedUpdateLink(const QUrl &link, const UpdateLinkAllowance &allowance) {
    if (!link.isValid() || link.isRelative() || allowance.host.isEmpty()) return false;
    const QString scheme = link.scheme().toLower();
    if (!allowance.schemes.contains(scheme, Qt::CaseInsensitive)) return false;
    if (link.host().compare(allowance.host, Qt::CaseInsensitive) != 0) return false;
    const int want = allowance.port >= 0 ? allowance.port : defaultPort(scheme);
    return link.port(defaultPort(scheme)) == want;
}

QString updateArchiveFolder() {
    // The temporary folder may be shared with other users: one of them must not be able to
    // put an archive of their own there.
    const QString dir = QDir::tempPath() + QStringLiteral("/kelvaro");
    QDir().mkpath(dir);
    const QFileInfo info(dir);
    // isDir() follows a link, so the link test has to stand beside it. A failed mkpath ends here
    // too when no folder exists.
    if (info.isSymLink() || !info.isDir()) return {};
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::getuid()) return {};
#endif
    // Narrows a folder that an earlier run left open wider.
    if (!QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        return {};
    }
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
    // The archive name is the same for every version, so a whole file left from an earlier one
    // must be checked against the server rather than taken on the word of its note.
    request.forced = true;
    request.url = url;
    request.folder = updateArchiveFolder();
    if (request.folder.isEmpty()) {
        qWarning().noquote() << "update folder is not this user's own:" << QDir::tempPath() + "/kelvaro";
        result.error = QStringLiteral("پوشه نسخه جدید در دسترس نیست.");
        co_return result;
    }
    // Only the first address was checked above; a redirect to another origin would bypass that
    // check.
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
    if (const QByteArray want = expectedChecksum(link); !want.isEmpty() && fileSha256(downloaded.path) != want) {
        qWarning().noquote() << "update archive does not match its checksum:" << downloaded.path;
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
