#include "common/archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "common/config.h"

namespace kelvaro::archive {

namespace {

struct ZipCloser {
    void operator()(zip_t *z) const {
        if (z != nullptr) zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t *f) const {
        if (f != nullptr) zip_fclose(f);
    }
};

QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveErrorText(zip_t *z) {
    return QString::fromUtf8(zip_error_strerror(zip_get_error(z)));
}

// Reads one entry through `sink`; the CRC (traditional) or the authentication code (AES) is
// checked by libzip at the end of the entry, so a wrong password surfaces here.
template <typename Sink>
bool readEntry(zip_t *z, zip_uint64_t index, Sink &&sink, QString &error) {
    zip_file_t *raw = zip_fopen_index(z, index, 0);
    if (raw == nullptr) {
        error = archiveErrorText(z);
        return false;
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> file(raw);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (n < 0) {
            error = QString::fromUtf8(zip_error_strerror(zip_file_get_error(file.get())));
            return false;
        }
        if (n == 0) break;
        if (!sink(buffer.constData(), static_cast<qint64>(n))) {
            error = QStringLiteral("cannot write the unpacked entry");
            return false;
        }
    }
    const int closed = zip_fclose(file.release());
    if (closed != 0) {
        error = zipErrorText(closed);
        return false;
    }
    return true;
}

bool isSymlinkEntry(zip_t *z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

struct StagedEntry {
    QString path;
    bool folder = false;
};

}  // namespace

QString archivePassword() {
    return settingValue(QStringLiteral("archivePassword"), QStringLiteral("KL530914mz"));
}

QString safeEntryPath(const QString &entryName) {
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/'))) return {};
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch()) return {};
    QStringList kept;
    for (const QString &segment : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".")) continue;
        if (segment == QLatin1String("..")) return {};
        kept << segment;
    }
    return kept.join(QLatin1Char('/'));
}

bool isZipArchive(const QString &path) {
    int error = 0;
    ZipPtr z(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    return z != nullptr;
}

UnpackResult unpackZip(const QString &archivePath, const QString &targetFolder,
                       const UnpackOptions &options) {
    UnpackResult result;
    auto fail = [&result](QString why) {
        result.ok = false;
        result.error = std::move(why);
        return result;
    };

    int openError = 0;
    ZipPtr outer(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError));
    if (!outer) return fail(QStringLiteral("not a ZIP archive: ") + zipErrorText(openError));
    if (!options.password.isEmpty() &&
        zip_set_default_password(outer.get(), options.password.toUtf8().constData()) != 0) {
        return fail(archiveErrorText(outer.get()));
    }

    // The inner archive's bytes must outlive the archive opened over them.
    QByteArray innerBytes;
    ZipPtr inner;
    zip_t *source = outer.get();
    if (options.nested) {
        if (zip_get_num_entries(outer.get(), 0) < 1)
            return fail(QStringLiteral("the pack holds no inner archive"));
        QString error;
        const bool read = readEntry(
            outer.get(), 0,
            [&innerBytes](const char *data, qint64 n) {
                innerBytes.append(data, n);
                return true;
            },
            error);
        if (!read) return fail(QStringLiteral("cannot read the inner archive: ") + error);
        zip_error_t sourceError;
        zip_error_init(&sourceError);
        zip_source_t *buffer = zip_source_buffer_create(
            innerBytes.constData(), static_cast<zip_uint64_t>(innerBytes.size()), 0, &sourceError);
        if (buffer == nullptr) {
            zip_error_fini(&sourceError);
            return fail(QStringLiteral("cannot read the inner archive"));
        }
        inner.reset(zip_open_from_source(buffer, ZIP_RDONLY, &sourceError));
        if (!inner) {
            const QString why = QString::fromUtf8(zip_error_strerror(&sourceError));
            zip_source_free(buffer);
            zip_error_fini(&sourceError);
            return fail(QStringLiteral("the inner entry is not a ZIP archive: ") + why);
        }
        zip_error_fini(&sourceError);
        source = inner.get();
    }

    const zip_int64_t count = zip_get_num_entries(source, 0);
    if (count < 0) return fail(archiveErrorText(source));
    result.entries = static_cast<int>(count);
    if (options.progress) options.progress(result.entries, 0);

    const QFileInfo targetInfo(targetFolder);
    const QString parent = targetInfo.absolutePath();
    if (!QDir().mkpath(parent)) return fail(QStringLiteral("cannot make ") + parent);
    QTemporaryDir staging(parent + QStringLiteral("/.") + targetInfo.fileName() +
                          QStringLiteral("-unpack-XXXXXX"));
    if (!staging.isValid())
        return fail(QStringLiteral("cannot make a staging folder: ") + staging.errorString());
    const QString stagingRoot = staging.path();

    std::vector<StagedEntry> staged;
    staged.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char *rawName = zip_get_name(source, index, ZIP_FL_ENC_GUESS);
        if (rawName == nullptr) return fail(archiveErrorText(source));
        const QString name = QString::fromUtf8(rawName);
        const QString relative = safeEntryPath(name);
        if (relative.isEmpty()) return fail(QStringLiteral("entry leaves the folder: ") + name);
        if (isSymlinkEntry(source, index))
            return fail(QStringLiteral("symbolic link entry refused: ") + name);

        const QString stagedPath = stagingRoot + QLatin1Char('/') + relative;
        const bool folder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        if (folder) {
            if (!QDir().mkpath(stagedPath)) return fail(QStringLiteral("cannot make folder ") + relative);
        } else {
            if (!QDir().mkpath(QFileInfo(stagedPath).absolutePath())) {
                return fail(QStringLiteral("cannot make the folder of ") + relative);
            }
            QFile out(stagedPath);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                return fail(QStringLiteral("cannot write ") + relative + QStringLiteral(": ") +
                            out.errorString());
            }
            QString error;
            const bool read = readEntry(
                source, index, [&out](const char *data, qint64 n) { return out.write(data, n) == n; }, error);
            if (!read)
                return fail(QStringLiteral("cannot read entry ") + name + QStringLiteral(": ") + error);
            if (!out.flush()) return fail(QStringLiteral("cannot write ") + relative);
            out.close();
        }
        staged.push_back({relative, folder});
        if (options.progress) options.progress(result.entries, static_cast<int>(i + 1));
    }

    // Every entry is read and checked: move the staged files over the target's.
    if (!QDir().mkpath(targetFolder)) return fail(QStringLiteral("cannot make ") + targetFolder);
    for (const StagedEntry &entry : staged) {
        const QString to = targetFolder + QLatin1Char('/') + entry.path;
        if (entry.folder) {
            if (!QDir().mkpath(to)) return fail(QStringLiteral("cannot make folder ") + entry.path);
            continue;
        }
        const QString from = stagingRoot + QLatin1Char('/') + entry.path;
        if (!QFileInfo::exists(from)) continue;  // a later entry of the same name moved it already
        if (!QDir().mkpath(QFileInfo(to).absolutePath()))
            return fail(QStringLiteral("cannot make the folder of ") + entry.path);
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                                ec);
        if (ec) {
            return fail(QStringLiteral("cannot place ") + entry.path + QStringLiteral(": ") +
                        QString::fromStdString(ec.message()));
        }
    }
    result.ok = true;
    return result;
}

}  // namespace kelvaro::archive
