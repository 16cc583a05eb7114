#pragma once
// The application's own assets (the pictures and fonts it is built with, not the downloaded
// packs): a Qt resource under ":/", else the same relative path beside the program.

#include <QByteArray>
#include <QPixmap>
#include <QString>

namespace kelvaro {

// The path the asset is read from ("assets/font/x.ttf" → ":/assets/font/x.ttf" or
// "<program folder>/assets/font/x.ttf"); "" when neither holds it.
QString ownAssetPath(const QString &relative);
// Its bytes; empty when it is missing.
QByteArray ownAssetBytes(const QString &relative);
// Its picture; a null pixmap when it is missing.
QPixmap ownAsset(const QString &relative);

}  // namespace kelvaro
