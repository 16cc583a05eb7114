#pragma once
// Real password-protected ZIP packs made with libzip, as the service delivers them.

#include <QByteArray>
#include <QString>
#include <vector>

namespace kelvaro::test {

enum class PackCipher { none, pkware, aes256 };

struct PackEntry {
    QString name;
    QByteArray data;
    bool folder = false;
};

// Writes the archive to `path`; file entries are encrypted with `password` by `cipher`.
void writePack(const QString &path, const std::vector<PackEntry> &entries,
               PackCipher cipher = PackCipher::none, const QString &password = {});
QByteArray packBytes(const std::vector<PackEntry> &entries);

}  // namespace kelvaro::test
