#pragma once
// ZIP packs: password-protected archives (traditional PKWARE or WinZip AES, as each entry
// says), optionally holding a plain ZIP as their first entry, unpacked into one folder.
// Nothing is written outside the target folder, and a pack that fails half-way leaves the
// folder as it was.

#include <QString>
#include <functional>

namespace kelvaro::archive {

// The setting `archivePassword` (KELVARO_ARCHIVE_PASSWORD); the default has the packs'
// format: two capitals, six digits, two small letters.
QString archivePassword();

// What one entry (the inner archive of a nested pack included) and a whole pack may unpack
// to: far above any pack the service makes, far below what a small hostile pack could.
inline constexpr qint64 kMaxEntryBytes = qint64{256} << 20;
inline constexpr qint64 kMaxUnpackedBytes = qint64{1} << 30;

// (total entries, entries done).
using UnpackProgress = std::function<void(int total, int done)>;

struct UnpackOptions {
    // Empty: entries must not be encrypted.
    QString password;
    // The first entry is a plain ZIP; that inner archive is what is unpacked.
    bool nested = false;
    UnpackProgress progress;
    qint64 maxEntryBytes = kMaxEntryBytes;
    qint64 maxUnpackedBytes = kMaxUnpackedBytes;
};

struct UnpackResult {
    bool ok = false;
    QString error;
    int entries = 0;
};

// Unpacks the ZIP file at archivePath into targetFolder (made when missing). The new folder
// is first made whole beside the target (the entries, then the target's other files) and
// takes the target's place in one step; files already in the target that the pack does not
// hold stay. An entry that unpacks past maxEntryBytes, or a pack past maxUnpackedBytes, is
// refused.
UnpackResult unpackZip(const QString &archivePath, const QString &targetFolder, const UnpackOptions &options);

// True when the file opens as a consistent ZIP archive.
bool isZipArchive(const QString &path);

// The entry name checked against leaving its folder: absolute names, drive letters and ".."
// segments are refused (a "\" counts as "/"). Gives the cleaned relative path, or an empty
// text when the name is refused.
QString safeEntryPath(const QString &entryName);

}  // namespace kelvaro::archive
