#pragma once
// Plain file downloads into the cache with HTTP range resume. A partial file is continued
// only when it came from the same source: beside each download lies "<file>.source" with
// the link, the length and the validators (ETag, Last-Modified) the server gave, so a
// stale file of the same name is fetched again instead of being taken as the new one.

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace kelvaro::downloads {

// (bytes so far, total length or -1 when unknown, bytes per second).
using DownloadProgress = std::function<void(qint64 received, qint64 total, double bytesPerSecond)>;

struct CacheDownload {
    QString fileName;
    // Forced: an existing file is checked against the server (continued or completed);
    // not forced: an existing file is taken as it is.
    bool forced = false;
    QUrl url;
    DownloadProgress progress;
    // Empty: the cache folder (application support + "/cache").
    QString folder;
    // Redirects may not leave the link's own scheme, host and port.
    bool sameOriginRedirectsOnly = false;
};

struct DownloadResult {
    bool ok = false;
    QString path;
    QString error;
    // The file was already whole; no body was fetched.
    bool alreadyComplete = false;
};

// The cache name of a download: the last segment of the link's path (a "\" counts as
// "/"), never taken from its query or fragment. None for an empty name, "." or "..".
std::optional<QString> cacheFileNameFromUrl(const QUrl &url);

// Downloads `url` to folder + "/" + fileName, resuming a partial file from its length.
// Answers: 206 from the file's length appends; a 200 (the server ignored the range or the
// source changed) or a 206 from another offset starts the file again; any other status
// fails with "Unexpected status code " and the status. A body shorter than the announced
// length fails; the partial file stays for the next attempt. A download into a file that
// another download is writing fails at once.
QCoro::Task<DownloadResult> downloadFileToCache(QNetworkAccessManager &nam, CacheDownload request);

// Removes a downloaded file and its source note.
void removeDownloadedFile(const QString &path);

}  // namespace kelvaro::downloads
