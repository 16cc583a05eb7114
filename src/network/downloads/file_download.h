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
    // not forced: an existing file whose source note says it is whole is taken as it is, and
    // any other existing file is checked as when forced.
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

// The callback form: starts the download and returns at once. `onDone` gets the file's path,
// `onError` the error text; each runs at most once, and neither after the other.
void downloadFileToCache(QNetworkAccessManager &nam, QString fileName, bool force,
                         std::function<void(const QString &path)> onDone, QUrl url,
                         DownloadProgress onProgress = {}, QString folder = {},
                         std::function<void(const QString &error)> onError = {});

// The size the server gives in a HEAD answer's content-length; -1 when the request fails or the
// header is missing or not a whole number.
QCoro::Task<qint64> fetchRemoteSize(QNetworkAccessManager &nam, QUrl url);

// One ranged download into a given file from a given offset: the first `start` bytes of the
// file are taken as the start of the remote file (a longer file is cut back to `start`).
struct RangedDownload {
    QUrl url;
    QString path;
    qint64 chunkSize = 1024 * 1024;
    qint64 start = 0;
    DownloadProgress onProgress;
    std::function<void(const QString &path)> onDone;
    std::function<void(const QString &error)> onError;
};
QCoro::Task<DownloadResult> downloadWithRange(QNetworkAccessManager &nam, RangedDownload job);

}  // namespace kelvaro::downloads
