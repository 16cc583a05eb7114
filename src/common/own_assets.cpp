/*
 * Looks an asset up among the embedded resources, then beside the program; bytes and pictures
 * share that lookup, so an embedded copy wins for both.
 */
#include "common/own_assets.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kelvaro {

QString ownAssetPath(const QString &relative) {
    const QString resource = QStringLiteral(":/") + relative;
    // A folder does not count as found, so an empty relative path gives "".
    if (QFileInfo(resource).isFile()) return resource;
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative;
    if (QFileInfo(beside).isFile()) return beside;
    return {};
}

QByteArray ownAssetBytes(const QString &relative) {
    const QString path = ownAssetPath(relative);
    if (path.isEmpty()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QPixmap ownAsset(const QString &relative) {
    const QString path = ownAssetPath(relative);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

}  // namespace kelvaro
