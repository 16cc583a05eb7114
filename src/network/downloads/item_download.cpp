/*
 * Downloads the audio of messages into the cache and reports only to those who still exist. The
 * functions build callbacks around the same cached download: the attachment version writes its
 * results into a shared view state held by a weak pointer, while the voice versions call the given
 * functions as long as the receiver lives. Failures are logged even when nobody is left to hear
 * them.
 */
#include "network/downloads/item_download.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "common/media_cache.h"
#include "network/downloads/file_download.h"
#include "platform/shell_links.h"

namespace kelvaro::downloads {

void startItemDownload(QNetworkAccessManager &nam, const std::shared_ptr<AttachmentDownloadView> &view) {
    if (!view) return;
    // This branch does not call refresh, so the caller reads the local fields after the return.
    if (!view->mediaAddress.startsWith(QLatin1String("http"))) {
        view->local = true;
        view->localPath = view->mediaAddress;
        return;
    }
    // Stays set after a success, so showing the view again starts nothing; only a failure clears
    // it.
    if (view->downloadStarted) return;
    view->downloadStarted = true;
    view->downloading = true;
    if (view->refresh) view->refresh();

    // The callbacks hold a weak pointer, so a running download does not keep a closed view alive.
    const std::weak_ptr<AttachmentDownloadView> weak = view;
    auto onProgress = [weak](qint64 received, qint64 total, double) {
        if (auto v = weak.lock()) {
            v->total = total;
            v->progress = received;
            if (v->refresh) v->refresh();
        }
    };
    auto onDone = [weak](const QString &path) {
        auto v = weak.lock();
        if (!v) return;
        // Runs before the fields below change, so the owner's callback still sees the view as
        // downloading. The refresh comes last and shows the final state.
        if (v->onMessageLocal) v->onMessageLocal(path);
        v->downloading = false;
        v->local = true;
        v->localPath = path;
        if (v->refresh) v->refresh();
    };
    auto onError = [weak](const QString &error) {
        qWarning().noquote() << "attachment download failed:" << error;
        if (auto v = weak.lock()) {
            // The view's button may try again.
            v->downloading = false;
            v->downloadStarted = false;
            if (v->refresh) v->refresh();
        }
    };
    downloadFileToCache(nam, mediaCacheName(view->mediaAddress), false, onDone, QUrl(view->mediaAddress),
                        onProgress, view->folder, onError);
}

void fetchVoiceNote(QNetworkAccessManager &nam, const QString &address, QObject *receiver,
                    std::function<void(qint64, qint64)> progress, std::function<void(const QString &)> done,
                    QString folder) {
    const QPointer<QObject> guard(receiver);
    // An address that yields no base name falls back to the media cache name.
    QString name = fileBaseName(address);
    if (name.isEmpty()) name = mediaCacheName(address);
    auto finished = [guard, done](const QString &path) {
        if (!guard || !done) return;
        // The file is looked up on disk as well, so a non-empty result names a file that existed
        // at that moment.
        done(!path.isEmpty() && QFileInfo(path).isFile() ? path : QString());
    };
    auto failed = [guard, done](const QString &error) {
        qWarning().noquote() << "voice note download failed:" << error;
        if (guard && done) done(QString());
    };
    auto onProgress = [guard, progress](qint64 received, qint64 total, double) {
        if (guard && progress) progress(received, total);
    };
    downloadFileToCache(nam, name, false, finished, QUrl(address), onProgress, std::move(folder), failed);
}

void fetchChatVoice(QNetworkAccessManager &nam, const QString &address, QObject *receiver,
                    std::function<void(qint64, qint64)> progress, std::function<void(const QString &)> done,
                    QString folder) {
    const QPointer<QObject> guard(receiver);
    // Strict parsing makes a malformed address invalid, where QUrl's default mode would try to
    // repair it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !platform::isWebLink(url)) {
        qWarning().noquote() << "voice message refused: not a web link";
        if (!receiver) return;
        // Deferred so that the caller does not get its answer while still inside this call, and
        // bound to the receiver so that it is dropped if the receiver goes first.
        QTimer::singleShot(0, receiver, [guard, done] {
            if (guard && done) done(QString());
        });
        return;
    }
    auto finished = [guard, done](const QString &path) {
        if (!guard || !done) return;
        done(!path.isEmpty() && QFileInfo(path).isFile() ? path : QString());
    };
    auto failed = [guard, done](const QString &error) {
        qWarning().noquote() << "voice message download failed:" << error;
        if (guard && done) done(QString());
    };
    auto onProgress = [guard, progress](qint64 received, qint64 total, double) {
        if (guard && progress) progress(received, total);
    };
    downloadFileToCache(nam, mediaCacheName(address), false, finished, url, onProgress, std::move(folder), failed);
}

}  // namespace kelvaro::downloads
