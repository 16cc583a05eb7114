#pragma once
// Builds real ZIP archives with libzip for the tests: plain, traditional PKWARE or AES-256
// encrypted, with folders, hostile names and symbolic links.

#include <QByteArray>
#include <QString>
#include <vector>

namespace kelvaro::test {

enum class ZipCipher { none, pkware, aes256 };

struct ZipEntry {
    QString name;
    QByteArray data;
    bool folder = false;
    bool symlink = false;  // data is the link target
    // When set, the entry is that many zero bytes (data unused), made as libzip reads them and
    // deflated quickly: a large entry costs neither memory nor much time to write.
    qint64 zeros = 0;
};

// Writes the archive to `path` (replacing it); entries are encrypted with `password` by `cipher`.
void writeZip(const QString &path, const std::vector<ZipEntry> &entries, ZipCipher cipher = ZipCipher::none,
              const QString &password = {});

// The archive's bytes, made in a temporary file.
QByteArray zipBytes(const std::vector<ZipEntry> &entries, ZipCipher cipher = ZipCipher::none,
                    const QString &password = {});

// A fresh folder under the sandbox.
QString freshFolder(const QString &name);

QByteArray readAll(const QString &path);

// Makes the stand-in's version check in `scope` offer an empty form structure pack, served from
// `folder`, and keeps the reachability look-up on this machine, so a splash goes all the way.
void offerStructurePack(const QString &scope, const QString &folder);

}  // namespace kelvaro::test
