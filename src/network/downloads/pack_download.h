#pragma once
// The start-up packs: password-protected ZIP archives downloaded into the cache and
// unpacked into the assets folder.

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <functional>

namespace kelvaro::downloads {

// The text the splash shows when a pack cannot be had in three attempts.
inline constexpr const char *kPackErrorText = "خطایی در اجرای برنامه رخ داد. (خطای 600)";
inline constexpr int kPackAttempts = 3;

// (total, received): bytes while downloading, entries while unpacking.
using PackProgress = std::function<void(qint64 total, qint64 received)>;

struct PackFolders {
    // Empty: `assetsFolder()` (common/app_folders.h).
    QString assetsRoot;
    // Empty: the cache folder.
    QString cache;
    // Empty: the setting `archivePassword`.
    QString password;
};

// Downloads one pack (forced: a partial file of the same source is continued) and unpacks
// it; a nested pack's first entry is a plain ZIP, which is what is unpacked. True unless
// the download or the unpacking failed. A corrupt pack leaves the assets as they were.
QCoro::Task<bool> downloadArchive(QNetworkAccessManager &nam, QString url, bool nested, PackProgress progress,
                                  PackFolders folders = {});

struct PackOutcome {
    bool ok = false;
    int attempts = 0;
    // kPackErrorText when every attempt failed.
    QString error;
};

// Up to three attempts of `downloadArchive`, stopping at the first success.
QCoro::Task<PackOutcome> downloadArchiveWithRetries(QNetworkAccessManager &nam, QString url, bool nested,
                                                    PackProgress progress, PackFolders folders = {});

}  // namespace kelvaro::downloads
