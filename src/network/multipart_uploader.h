#pragma once
// Three-step upload: upload/start announces the file and gets one signed storage address per
// part, the parts are PUT straight to those addresses (at most five at a time), and
// upload/finish hands back the tags and gives the file's location.

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

inline constexpr qint64 kUploadPartSize = 5 * 1024 * 1024;
inline constexpr int kUploadPartsInFlight = 5;

struct UploadCallbacks {
    std::function<bool()> isCancelled;
    // Bytes sent so far, the file's size, and a third value that is always 0.0.
    std::function<void(qint64 sent, qint64 total, double)> progress;
    std::function<void(const std::optional<QString> &location)> done;
    // Called exactly once when the upload fails, cancelled ones included.
    std::function<void()> error;
};

struct MultipartUploader {
    ApiClient *client = nullptr;
    QString startPath = QStringLiteral("upload/start");
    QString finishPath = QStringLiteral("upload/finish");
    qint64 partSize = kUploadPartSize;
    // Set by the start answer, used by the finish request.
    QString fileId;
    QString fileKey;
};

MultipartUploader createMultipartUploader(ApiClient &client);

// Uploads the file with the given tokens; gives its location, or none after calling the
// error callback. A cancelled or unreadable part aborts its request, so storage never gets a
// cut-off part and no finish is sent.
QCoro::Task<std::optional<QString>> uploadFileParts(MultipartUploader &uploader, QString path, int type,
                                                    QString accessToken, QString refreshToken,
                                                    UploadCallbacks callbacks);

// The MIME type the start request announces, or none when the name gives none.
std::optional<QString> uploadMimeType(const QString &path);

}  // namespace kelvaro
