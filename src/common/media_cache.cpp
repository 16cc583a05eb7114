#include "common/media_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kelvaro {

namespace {

// A folder only this user may enter: made when missing, and narrowed when it is wider.
QString privateFolder(const QString &path) {
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    QDir().mkpath(path);
    if (QFileInfo(path).permissions() & others) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return path;
}

// The user's own cache location; never the shared temporary folder.
QString privateCacheRoot() {
    QString root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (root.isEmpty()) root = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                               QStringLiteral("/cache");
    return privateFolder(root);
}

QString kelvaroFolderIn(QStandardPaths::StandardLocation location) {
    const QString root = QStandardPaths::writableLocation(location);
    if (root.isEmpty()) return QString();
    const QString folder = root + QStringLiteral("/kelvaro");
    return QDir().mkpath(folder) ? folder : QString();
}

}  // namespace

QString imageCacheName(const QString &address) {
    return QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString imageCacheFolder() {
    return privateFolder(privateCacheRoot() + QStringLiteral("/cacheimage"));
}

QString imageCachePath(const QString &address) {
    return imageCacheFolder() + QLatin1Char('/') + imageCacheName(address);
}

QString mediaCacheName(const QString &address) {
    return imageCacheName(address) + fileExtension(address);
}

QString videoCacheFolder() {
    return privateFolder(privateCacheRoot() + QStringLiteral("/cachevideo"));
}

bool isAppMediaFile(const QString &path) {
    if (path.isEmpty() || path.contains(QLatin1String("://"))) return false;
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile()) return false;
    const QString real = info.canonicalFilePath();
    if (real.isEmpty()) return false;
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString roots[] = {support + QStringLiteral("/cache"), support + QStringLiteral("/temp"), imageCacheFolder(),
                             videoCacheFolder()};
    for (const QString &root : roots) {
        const QString canonical = QFileInfo(root).canonicalFilePath();
        if (!canonical.isEmpty() && real.startsWith(canonical + QLatin1Char('/'))) return true;
    }
    return false;
}

QString kelvaroDocumentsFolder() {
    return kelvaroFolderIn(QStandardPaths::DocumentsLocation);
}

QString kelvaroDownloadsFolder() {
    return kelvaroFolderIn(QStandardPaths::DownloadLocation);
}

QString fileBaseName(const QString &path) {
    QString bare = path;
    bare.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype cut = bare.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0) bare.truncate(cut);
    return bare.mid(bare.lastIndexOf(QLatin1Char('/')) + 1);
}

QString fileExtension(const QString &path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
    const QString base = fileBaseName(path);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return QString();
    const QString ext = base.mid(dot + 1);
    return plain.match(ext).hasMatch() ? QLatin1Char('.') + ext : QString();
}

bool isImagePath(const QString &address) {
    static const QStringList images = {".jpg", ".png", ".bmp", ".jpeg", ".gif", ".heic", ".heif", ".webp"};
    return images.contains(fileExtension(address).toLower());
}

}  // namespace kelvaro
