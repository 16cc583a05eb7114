/*
 * Downloads a ZIP pack into the cache, unpacks it into the assets folder and deletes the archive.
 * One attempt reports plain success or failure and logs the reason; the outer coroutine repeats it
 * up to a fixed count and turns a final failure into the user's error text.
 */
#include "network/downloads/pack_download.h"

#include <QDebug>
#include <QDir>

#include "common/app_folders.h"
#include "common/archive.h"
#include "network/downloads/file_download.h"

namespace kelvaro::downloads {

QCoro::Task<bool> downloadArchive(QNetworkAccessManager &nam, QString url, bool nested, PackProgress progress,
                                  PackFolders folders) {
    const QUrl link(url);
    const auto name = cacheFileNameFromUrl(link);
    if (!name) {
        qWarning().noquote() << "pack link has no file name:" << url;
        co_return false;
    }
    CacheDownload request;
    request.fileName = *name;
    request.forced = true;
    request.url = link;
    request.folder = folders.cache;
    if (progress) {
        // The download reports received bytes first, the pack callback wants the total first: 300
        // of 1000 bytes becomes progress(1000, 300).
        request.progress = [progress](qint64 received, qint64 total, double) { progress(total, received); };
    }
    const DownloadResult downloaded = co_await downloadFileToCache(nam, request);
    if (!downloaded.ok) {
        qWarning().noquote() << "pack download failed:" << downloaded.error;
        co_return false;
    }

    archive::UnpackOptions options;
    options.password = folders.password.isEmpty() ? archive::archivePassword() : folders.password;
    options.nested = nested;
    // The same callback starts over for the unpacking, now counting entries, so a listener sees
    // two runs.
    if (progress) options.progress = [progress](int total, int done) { progress(total, done); };
    const QString target = folders.assetsRoot.isEmpty() ? kelvaro::assetsFolder() : folders.assetsRoot;
    // Not awaited: the unpacking holds the calling thread until it ends.
    const archive::UnpackResult unpacked = archive::unpackZip(downloaded.path, target, options);
    if (!unpacked.ok) {
        qWarning().noquote() << "pack unpacking failed:" << unpacked.error;
        // A whole file that does not unpack gives the same bytes again when continued; the
        // next attempt must fetch it anew.
        removeDownloadedFile(downloaded.path);
        co_return false;
    }
    removeDownloadedFile(downloaded.path);
    co_return true;
}

QCoro::Task<PackOutcome> downloadArchiveWithRetries(QNetworkAccessManager &nam, QString url, bool nested,
                                                    PackProgress progress, PackFolders folders) {
    PackOutcome outcome;
    while (outcome.attempts < kPackAttempts) {
        // Counted before the attempt, so a success at the second try reports 2 and a complete
        // failure 3. The next attempt follows without a pause.
        ++outcome.attempts;
        if (co_await downloadArchive(nam, url, nested, progress, folders)) {
            outcome.ok = true;
            co_return outcome;
        }
    }
    outcome.error = QString::fromUtf8(kPackErrorText);
    co_return outcome;
}

}  // namespace kelvaro::downloads
