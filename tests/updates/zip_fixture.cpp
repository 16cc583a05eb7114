#include "zip_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUuid>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "common/archive.h"
#include "test_env.h"
#include "zero_zip_source.h"

namespace kelvaro::test {

// Replaces any archive at the path. The entries must stay unchanged until the call returns, since
// their data is read at zip_close(). The password matters only when a cipher is chosen.
void writeZip(const QString &path, const std::vector<ZipEntry> &entries, ZipCipher cipher,
              const QString &password) {
    QFile::remove(path);
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (z == nullptr) throw std::runtime_error("zip_open failed");
    const QByteArray pass = password.toUtf8();
    for (const ZipEntry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        zip_int64_t index = -1;
        if (e.folder) {
            index = zip_dir_add(z, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t *src = nullptr;
            // A positive zeros count wins over data, which is then ignored; the entry needs no
            // buffer of that size.
            if (e.zeros > 0) {
                src = zeroZipSource(z, static_cast<zip_uint64_t>(e.zeros));
            } else {
                // libzip keeps the pointer until zip_close; the entries outlive it.
                src = zip_source_buffer(z, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
            }
            // With ZIP_FL_OVERWRITE a repeated file name replaces the earlier entry instead of
            // failing.
            index = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index >= 0 && e.zeros > 0)
                zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
        }
        if (index < 0) throw std::runtime_error(std::string("zip add failed: ") + zip_strerror(z));
        const auto i = static_cast<zip_uint64_t>(index);
        // Unix keeps the file mode in the upper 16 bits of the attributes: S_IFLNK | 0777 is
        // 0xA1FF, stored as 0xA1FF0000. The entry's data then serves as the link target.
        if (e.symlink) zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        if (!e.folder && cipher != ZipCipher::none) {
            const zip_uint16_t method = cipher == ZipCipher::pkware ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256;
            if (zip_file_set_encryption(z, i, method, pass.constData()) != 0) {
                throw std::runtime_error(std::string("zip encryption failed: ") + zip_strerror(z));
            }
        }
    }
    // libzip does the real writing here, so read, compression and disk errors may surface only
    // now.
    if (zip_close(z) != 0) throw std::runtime_error(std::string("zip_close failed: ") + zip_strerror(z));
}

QByteArray zipBytes(const std::vector<ZipEntry> &entries, ZipCipher cipher, const QString &password) {
    const QString path = freshFolder(QStringLiteral("zipbytes")) + QStringLiteral("/inner.zip");
    writeZip(path, entries, cipher, password);
    return readAll(path);
}

// Eight hex digits of a new UUID follow the name, so repeated calls with one name get separate
// folders.
QString freshFolder(const QString &name) {
    const QString dir = sandboxRoot() + QStringLiteral("/work/") + name + QLatin1Char('-') +
                        QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(dir);
    return dir;
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    // An unreadable file gives the same empty result as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void offerStructurePack(const QString &scope, const QString &folder) {
    // Stays set for the rest of the process, so later reads of the service domain name see it too.
    qputenv("KELVARO_SERVICE_DOMAIN_NAME", "localhost");
    writeZip(folder + QStringLiteral("/structure.zip"),
             {{QStringLiteral("db_structure/"), {}, true},
              {QStringLiteral("db_structure/database.json"), QByteArray("[]")}},
             ZipCipher::aes256, archive::archivePassword());
    // The file name must match the one written above, and the base URL must end in a slash.
    const std::string url = (serviceBaseUrl(scope) + QStringLiteral("files/structure.zip")).toStdString();
    // All four entries are present because the version reader throws when one is missing; just the
    // structure pack is offered.
    const Json version = {
        {"structure_version", {{"update", true}, {"data", {{"_id", "s"}, {"url", url}, {"version", 1}}}}},
        {"assets_version", {{"update", false}}},
        {"wallpapers_version", {{"update", false}}},
        {"app_version", {{"update", false}}}};
    serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                   Json{{"data", {{"version", version}, {"updates", {{"folder", folder.toStdString()}}}}}});
}

}  // namespace kelvaro::test
