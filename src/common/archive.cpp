/*
 * Unpacks ZIP packs, optionally one nested in another, so that the target folder changes only
 * after every entry has been read and checked. unpackZip() works in a temporary folder beside the
 * target: entries are staged there under size limits, takeTargetFiles() adds the files the pack
 * does not replace, and swapIn() exchanges the finished folder with the old one. A failure on the
 * way returns a result with an error text, and the temporary folder goes with whatever it holds.
 */
#include "common/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "common/config.h"

namespace kelvaro::archive {

namespace {

struct ZipCloser {
    // Discards instead of closing, as the archives are opened for reading and there is nothing to
    // write back.
    void operator()(zip_t *z) const {
        if (z != nullptr) zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Covers the early returns of readEntry(); at the normal end the file is released and closed by
// hand so that the closing code can be read.
struct ZipFileCloser {
    void operator()(zip_file_t *f) const {
        if (f != nullptr) zip_fclose(f);
    }
};

// For plain codes from zip_open() and zip_fclose(), where no archive handle carries the error. The
// text is copied before zip_error_fini() frees it.
QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// For errors kept in an open archive; copies the text, which belongs to the handle.
QString archiveErrorText(zip_t *z) {
    return QString::fromUtf8(zip_error_strerror(zip_get_error(z)));
}

// unpackZip() compares an error with this text to recognise a limit that was hit, so both sides
// must keep building it here.
QString tooLargeText(qint64 limit) {
    return QStringLiteral("unpacks to more than %1 bytes").arg(limit);
}

// Reads one entry through `sink`, refusing it once it gives more than `limit` bytes (before
// reading anything when its declared size says so: the count while reading holds against a
// size that lies). The CRC (traditional) or the authentication code (AES) is checked by
// libzip at the end of the entry, so a wrong password surfaces here.
template <typename Sink>
bool readEntry(zip_t *z, zip_uint64_t index, qint64 limit, Sink &&sink, QString &error) {
    zip_stat_t declared;
    zip_stat_init(&declared);
    // The declared size counts only if the archive gives one; otherwise the count in the loop
    // decides alone.
    if (zip_stat_index(z, index, 0, &declared) == 0 && (declared.valid & ZIP_STAT_SIZE) != 0 &&
        declared.size > static_cast<zip_uint64_t>(limit)) {
        error = tooLargeText(limit);
        return false;
    }
    zip_file_t *raw = zip_fopen_index(z, index, 0);
    if (raw == nullptr) {
        error = archiveErrorText(z);
        return false;
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> file(raw);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        // Negative is an error, zero the end of the entry, and anything else the number of bytes
        // read, which may be less than the buffer.
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (n < 0) {
            error = QString::fromUtf8(zip_error_strerror(zip_file_get_error(file.get())));
            return false;
        }
        if (n == 0) break;
        total += n;
        // Checked before the sink sees the data. With a limit of 100000, a first full read of
        // 65536 passes and a second brings the total to 131072, so that chunk is refused. A total
        // equal to the limit is accepted.
        if (total > limit) {
            error = tooLargeText(limit);
            return false;
        }
        if (!sink(buffer.constData(), static_cast<qint64>(n))) {
            error = QStringLiteral("cannot write the unpacked entry");
            return false;
        }
    }
    // Released first so that the smart pointer does not close the file a second time.
    const int closed = zip_fclose(file.release());
    if (closed != 0) {
        error = zipErrorText(closed);
        return false;
    }
    return true;
}

// Writes one entry to a new file at `path`.
bool writeEntry(zip_t *z, zip_uint64_t index, qint64 limit, const QString &path, qint64 &written,
                QString &error) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("cannot write: ") + out.errorString();
        return false;
    }
    // Counts what was unpacked, not the packed size, so the caller can charge it against the
    // total.
    written = 0;
    const bool read = readEntry(
        z, index, limit,
        [&out, &written](const char *data, qint64 n) {
            written += n;
            // A short write makes the sink give false, which ends the reading.
            return out.write(data, n) == n;
        },
        error);
    if (!read) return false;
    // QFile buffers its writes, so a full disk may show only here; close() returns nothing to
    // check.
    if (!out.flush()) {
        error = QStringLiteral("cannot write: ") + out.errorString();
        return false;
    }
    out.close();
    return true;
}

// Unix systems keep the file mode in the upper 16 bits of the attributes: 0xA1FF0000 >> 16 is
// 0xA1FF, whose type bits are those of a symbolic link. Entries from other systems, or with
// unreadable attributes, count as no link.
bool isSymlinkEntry(zip_t *z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

namespace fs = std::filesystem;

// Goes through UTF-16 so that names do not depend on the narrow encoding of the locale; qtPath()
// is the way back, with forward slashes.
fs::path fsPath(const QString &path) {
    return fs::path(path.toStdU16String());
}

QString qtPath(const fs::path &path) {
    return QString::fromStdU16String(path.generic_u16string());
}

QString systemText(const std::error_code &ec) {
    return QString::fromLocal8Bit(ec.message());
}

// Gives the staged folder the target's files that the pack does not replace, as hard links
// (copies where the file system has none), so that it becomes the whole new folder. The
// target itself is only read. A pack file where the target has a folder, or the other way
// round, is refused.
bool takeTargetFiles(const fs::path &target, const fs::path &staged, QString &error) {
    std::error_code ec;
    fs::recursive_directory_iterator it(target, fs::directory_options::none, ec);
    if (ec) {
        error = QStringLiteral("cannot read ") + qtPath(target) + QStringLiteral(": ") + systemText(ec);
        return false;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        // Ends the loop when stepping to the next entry failed; the check after the loop reports
        // it.
        if (ec) break;
        // With the target /d/assets, /d/assets/img/a.png becomes img/a.png and so lands at
        // img/a.png below the staged folder.
        const fs::path relative = it->path().lexically_relative(target);
        const fs::path to = staged / relative;
        const QString name = qtPath(relative);
        std::error_code statusError;
        // Looks at a link itself, not at what it points to. The error code is not needed: a
        // missing file simply does not exist for the tests below.
        const fs::file_status there = fs::symlink_status(to, statusError);
        const fs::file_type kind = it->symlink_status(statusError).type();
        // A folder is visited before its contents, so it stands in the staged tree by the time its
        // files are linked into it.
        if (kind == fs::file_type::directory) {
            if (!fs::exists(there)) {
                fs::create_directory(to, ec);
            } else if (!fs::is_directory(there)) {
                error = QStringLiteral("cannot place ") + name +
                        QStringLiteral(": the folder holds a folder of that name");
                return false;
            }
        } else if (fs::exists(there)) {
            if (fs::is_directory(there)) {
                error = QStringLiteral("cannot place ") + name +
                        QStringLiteral(": the folder holds a file of that name");
                return false;
            }
            // The pack's file replaces the target's.
        } else if (kind == fs::file_type::symlink) {
            // Keeps the link as a link; hard-linking or copying could bring in what it points to.
            fs::copy_symlink(it->path(), to, ec);
        } else {
            // A second name for the same data, so large unchanged files cost no room. If this
            // fails the copy overwrites `ec`, and only the copy's outcome is judged.
            fs::create_hard_link(it->path(), to, ec);
            if (ec) fs::copy_file(it->path(), to, ec);
        }
        if (ec) {
            error = QStringLiteral("cannot keep ") + name + QStringLiteral(": ") + systemText(ec);
            return false;
        }
    }
    // A failed step turns the iterator into the end one, so the loop can also finish without
    // reaching its own check.
    if (ec) {
        error = QStringLiteral("cannot read ") + qtPath(target) + QStringLiteral(": ") + systemText(ec);
        return false;
    }
    return true;
}

// Puts the staged folder in the target's place; the old target ends up at `aside`. Where the
// system can exchange two names in one step it does, so the target is never missing.
bool swapIn(const fs::path &staged, const fs::path &target, const fs::path &aside, QString &error) {
    std::error_code ec;
    // On a first unpacking there is nothing to exchange and one rename is enough. A dangling link
    // at the target still counts as present.
    if (!fs::exists(fs::symlink_status(target, ec))) {
        fs::rename(staged, target, ec);
        if (!ec) return true;
        error = QStringLiteral("cannot place the unpacked folder: ") + systemText(ec);
        return false;
    }
#ifdef __linux__
    // The old target is left at the staged name.
    if (renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return true;
    // These three codes mean that the exchange is not available here, and the two renames below
    // take over; any other code is a real failure.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        error = QStringLiteral("cannot place the unpacked folder: ") +
                systemText(std::error_code(errno, std::generic_category()));
        return false;
    }
#endif
    // The old folder has to leave the name first, as a folder cannot be renamed onto one that has
    // contents. Until the next rename the target is missing.
    fs::rename(target, aside, ec);
    if (ec) {
        error = QStringLiteral("cannot place the unpacked folder: ") + systemText(ec);
        return false;
    }
    fs::rename(staged, target, ec);
    if (ec) {
        error = QStringLiteral("cannot place the unpacked folder: ") + systemText(ec);
        std::error_code back;
        // Brings the old folder back under its name; the error reported stays that of the rename
        // that failed.
        fs::rename(aside, target, back);
        return false;
    }
    return true;
}

}  // namespace

QString archivePassword() {
    return settingValue(QStringLiteral("archivePassword"), QStringLiteral("KL530914mz"));
}

// Gives a clean relative path, or an empty string for a name to refuse: "a\.\b//c.txt" becomes
// "a/b/c.txt", while "/x", "C:\x" and "a/../b" give nothing. A name made only of dots and slashes,
// such as "./", also comes out empty.
QString safeEntryPath(const QString &entryName) {
    QString name = entryName;
    // Done first so that the tests below have one kind of separator to deal with.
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

// Asks libzip for its extra consistency checks on the archive's structure, which unpackZip() does
// not ask for when it opens one. The handle closes on return.
bool isZipArchive(const QString &path) {
    int error = 0;
    ZipPtr z(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    return z != nullptr;
}

// Nothing in the target is touched before swapIn(), so each earlier failure leaves it as it was.
UnpackResult unpackZip(const QString &archivePath, const QString &targetFolder,
                       const UnpackOptions &options) {
    UnpackResult result;
    // Records the reason in `result` and returns a copy, which lets each failing step leave in one
    // statement. An entry count set earlier is kept.
    auto fail = [&result](QString why) {
        result.ok = false;
        result.error = std::move(why);
        return result;
    };

    int openError = 0;
    ZipPtr outer(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError));
    if (!outer) return fail(QStringLiteral("not a ZIP archive: ") + zipErrorText(openError));
    // Set on the outer archive alone; the inner one of a nested pack is opened without a password.
    if (!options.password.isEmpty() &&
        zip_set_default_password(outer.get(), options.password.toUtf8().constData()) != 0) {
        return fail(archiveErrorText(outer.get()));
    }

    // One working folder beside the target holds the inner archive, the staged folder and,
    // after the swap, the old target; it goes when this returns.
    const QFileInfo targetInfo(targetFolder);
    const QString parent = targetInfo.absolutePath();
    if (!QDir().mkpath(parent)) return fail(QStringLiteral("cannot make ") + parent);
    // Beside the target, so normally on the same file system, which renames and hard links need.
    QTemporaryDir work(parent + QStringLiteral("/.") + targetInfo.fileName() +
                       QStringLiteral("-unpack-XXXXXX"));
    if (!work.isValid()) return fail(QStringLiteral("cannot make a staging folder: ") + work.errorString());
    const QString stagingRoot = work.filePath(QStringLiteral("staged"));
    if (!QDir().mkpath(stagingRoot)) return fail(QStringLiteral("cannot make a staging folder"));

    // Declared after `work`, hence destroyed before it: the inner archive is closed by the time
    // its file is removed with the folder.
    ZipPtr inner;
    zip_t *source = outer.get();
    if (options.nested) {
        // The first entry is taken as the inner archive whatever its name, and further entries are
        // not looked at.
        if (zip_get_num_entries(outer.get(), 0) < 1)
            return fail(QStringLiteral("the pack holds no inner archive"));
        // Written to a file, not held in memory: it may be as large as an entry may be.
        const QString innerPath = work.filePath(QStringLiteral("inner.zip"));
        QString error;
        qint64 innerSize = 0;
        if (!writeEntry(outer.get(), 0, options.maxEntryBytes, innerPath, innerSize, error))
            return fail(QStringLiteral("cannot read the inner archive: ") + error);
        int innerError = 0;
        inner.reset(zip_open(QFile::encodeName(innerPath).constData(), ZIP_RDONLY, &innerError));
        if (!inner) {
            return fail(QStringLiteral("the inner entry is not a ZIP archive: ") + zipErrorText(innerError));
        }
        source = inner.get();
    }

    const zip_int64_t count = zip_get_num_entries(source, 0);
    if (count < 0) return fail(archiveErrorText(source));
    result.entries = static_cast<int>(count);
    // Reports zero done first, then once per entry, folders included, until both numbers are
    // equal.
    if (options.progress) options.progress(result.entries, 0);

    qint64 unpacked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char *rawName = zip_get_name(source, index, ZIP_FL_ENC_GUESS);
        if (rawName == nullptr) return fail(archiveErrorText(source));
        const QString name = QString::fromUtf8(rawName);
        const QString relative = safeEntryPath(name);
        // One refused name fails the whole pack; entries are not skipped.
        if (relative.isEmpty()) return fail(QStringLiteral("entry leaves the folder: ") + name);
        if (isSymlinkEntry(source, index))
            return fail(QStringLiteral("symbolic link entry refused: ") + name);

        const QString stagedPath = stagingRoot + QLatin1Char('/') + relative;
        // Judged by the raw name, since safeEntryPath() drops the trailing separator that marks a
        // folder.
        const bool folder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        if (folder) {
            if (!QDir().mkpath(stagedPath)) return fail(QStringLiteral("cannot make folder ") + relative);
        } else {
            // An archive need not list a folder before the files in it.
            if (!QDir().mkpath(QFileInfo(stagedPath).absolutePath())) {
                return fail(QStringLiteral("cannot make the folder of ") + relative);
            }
            const qint64 left = options.maxUnpackedBytes - unpacked;
            // With 1000 bytes allowed in all, 900 already unpacked and 500 allowed per entry, 100
            // are left and become this entry's limit.
            const qint64 limit = std::min(options.maxEntryBytes, left);
            QString error;
            qint64 written = 0;
            if (!writeEntry(source, index, limit, stagedPath, written, error)) {
                // When what was left set the limit, the message names the limit for the whole pack
                // instead of the small remainder.
                if (limit == left && error == tooLargeText(limit)) {
                    return fail(QStringLiteral("the pack ") + tooLargeText(options.maxUnpackedBytes) +
                                QStringLiteral(" in all"));
                }
                return fail(QStringLiteral("cannot read entry ") + name + QStringLiteral(": ") + error);
            }
            unpacked += written;
        }
        if (options.progress) options.progress(result.entries, static_cast<int>(i + 1));
    }

    // Every entry is read and checked: the staged folder becomes the whole new folder, then
    // takes the target's place.
    const fs::path target = fsPath(QDir::cleanPath(targetInfo.absoluteFilePath()));
    const fs::path staged = fsPath(stagingRoot);
    QString error;
    std::error_code ec;
    // A target that is not there yet has no files to keep, so the staged folder goes in as it is.
    if (fs::is_directory(target, ec) && !takeTargetFiles(target, staged, error)) return fail(error);
    // The old folder ends up inside `work`, either here or under the staged name after an
    // exchange, and is deleted with it on return.
    if (!swapIn(staged, target, fsPath(work.filePath(QStringLiteral("old"))), error)) return fail(error);
    result.ok = true;
    return result;
}

}  // namespace kelvaro::archive
