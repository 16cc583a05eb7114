#pragma once
// The download an audio attachment view starts by itself when it is first shown.

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace kelvaro::downloads {

// What the audio attachment view of a message keeps for its medium.
struct AttachmentDownloadView {
    QString mediaAddress;
    bool downloadStarted = false;
    bool downloading = false;
    bool local = false;
    QString localPath;
    qint64 total = -1;
    qint64 progress = 0;
    // Gives the view's owner its message again, now carrying the local path.
    std::function<void(const QString &path)> onMessageLocal;
    // The view's state update.
    std::function<void()> refresh;
    // Empty: the cache folder.
    QString folder;
};

// Counts an address that does not begin with "http" as local; otherwise, once per view, fetches
// it into the cache under mediaCacheName of the address. The view is held weakly: one that is
// gone hears nothing.
void startItemDownload(QNetworkAccessManager &nam, const std::shared_ptr<AttachmentDownloadView> &view);

// Fetches a voice note's file into the cache under the address's base name, resuming a partial
// file: progress while it runs, then the local path, or an empty text when no file came (a
// failure, or an answer that left nothing on disk). Nothing is reported once the receiver is gone.
void fetchVoiceNote(QNetworkAccessManager &nam, const QString &address, QObject *receiver,
                    std::function<void(qint64 received, qint64 total)> progress,
                    std::function<void(const QString &path)> done, QString folder = {});

// Fetches a chat voice message into the media cache under mediaCacheName of its address, with
// the same reports. Only a web link (http or https with a host) is fetched; for anything else
// the download fails at once (an empty path, on the next turn of the event loop).
void fetchChatVoice(QNetworkAccessManager &nam, const QString &address, QObject *receiver,
                    std::function<void(qint64 received, qint64 total)> progress,
                    std::function<void(const QString &path)> done, QString folder = {});

}  // namespace kelvaro::downloads
