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

// (total entries, entries done).
using UnpackProgress = std::function<void(int total, int done)>;

struct UnpackOptions {
    // Empty: entries must not be encrypted.
    QString password;
    // The first entry is a plain ZIP; that inner archive is what is unpacked.
    bool nested = false;
    UnpackProgress progress;
};

struct UnpackResult {
    bool ok = false;
    QString error;
    int entries = 0;
};

// Unpacks the ZIP file at archivePath into targetFolder (made when missing). Entries are
// first written to a staging folder beside the target and moved in only when every entry
// was read and checked; files already in the target that the pack does not hold stay.
UnpackResult unpackZip(const QString &archivePath, const QString &targetFolder, const UnpackOptions &options);

// True when the file opens as a consistent ZIP archive.
bool isZipArchive(const QString &path);

// The entry name checked against leaving its folder: absolute names, drive letters and ".."
// segments are refused (a "\" counts as "/"). Gives the cleaned relative path, or an empty
// text when the name is refused.
QString safeEntryPath(const QString &entryName);

}  // namespace kelvaro::archive
