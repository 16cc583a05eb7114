/*
 * Wraps the voice download in a callable that keeps just a pointer to the network manager, so the
 * manager has to outlive the returned fetcher.
 */
#include "features/shared/chat_voice.h"

#include "network/downloads/item_download.h"

namespace kelvaro {

VoiceFetcher chatVoiceFetcher(QNetworkAccessManager &nam) {
    QNetworkAccessManager *network = &nam;
    return [network](const QString &address, QObject *receiver, std::function<void(qint64, qint64)> progress,
                     std::function<void(const QString &)> done) {
        downloads::fetchChatVoice(*network, address, receiver, std::move(progress), std::move(done));
    };
}

}  // namespace kelvaro
