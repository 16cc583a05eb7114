/*
 * Writes ZIP archives with libzip, encrypting file entries on request, and can return an archive
 * as bytes for use inside another one. Entries are only staged in the loop; libzip writes the file
 * in zip_close, so ciphers must be set before it and its result tells whether the archive exists.
 */
#include "pack_maker.h"

#include <zip.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>

namespace kelvaro::test {

void writePack(const QString &path, const std::vector<PackEntry> &entries, PackCipher cipher,
               const QString &password) {
    QFile::remove(path);
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (z == nullptr) throw std::runtime_error("zip_open failed");
    const QByteArray pass = password.toUtf8();
    for (const PackEntry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        zip_int64_t index = -1;
        if (e.folder) {
            index = zip_dir_add(z, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the buffer at zip_close; the entries outlive it.
            zip_source_t *src =
                zip_source_buffer(z, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
            // With the overwrite flag, a repeated name replaces the earlier entry instead of
            // failing.
            index = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        if (index < 0) throw std::runtime_error(std::string("zip add failed: ") + zip_strerror(z));
        // Folder entries have no content to encrypt, so they stay plain whatever the cipher.
        if (!e.folder && cipher != PackCipher::none) {
            const zip_uint16_t method = cipher == PackCipher::pkware ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256;
            if (zip_file_set_encryption(z, static_cast<zip_uint64_t>(index), method, pass.constData()) != 0)
                throw std::runtime_error(std::string("zip encryption failed: ") + zip_strerror(z));
        }
    }
    if (zip_close(z) != 0) throw std::runtime_error(std::string("zip_close failed: ") + zip_strerror(z));
}

QByteArray packBytes(const std::vector<PackEntry> &entries) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/inner.zip");
    writePack(path, entries);
    QFile f(path);
    // A file that can't be opened gives an empty array, not an exception. The temporary folder
    // goes away on return, after the bytes are read.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace kelvaro::test
