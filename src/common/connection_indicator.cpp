#include "common/connection_indicator.h"

#include <QDateTime>
#include <QTimer>

namespace kelvaro {

namespace {

// The time in milliseconds as text; two shells made within one millisecond would share
// it, and the first to close would drop the other's listener, so each id is one later.
QString nextListenerId() {
    static qint64 last = 0;
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now <= last) now = last + 1;
    last = now;
    return QString::number(now);
}

}  // namespace

ConnectionIndicator::ConnectionIndicator(EventEmitter &emitter, bool connectedNow, QObject *parent)
    : QObject(parent),
      m_emitter(emitter),
      m_online(connectedNow),
      m_offlineShown(!connectedNow),
      m_listenerId(nextListenerId()) {
    m_emitter.on(
        QString::fromLatin1(notify::kOnlineChanged),
        [this](const std::optional<Json> &value) {
            if (value && value->is_boolean()) onOnlineChanged(value->get<bool>());
        },
        m_listenerId);
}

ConnectionIndicator::~ConnectionIndicator() {
    m_emitter.offAll(m_listenerId);
}

void ConnectionIndicator::onOnlineChanged(bool online) {
    if (online) {
        m_offlineShown = false;
        m_online = true;
        emit changed();
        QTimer::singleShot(kOfflineIndicationDelayMs, this, [this] { emit changed(); });
        return;
    }
    m_online = false;
    emit changed();
    QTimer::singleShot(kOfflineIndicationDelayMs, this, [this] {
        // A reconnection within the delay has already cleared the mark; it must not return.
        if (!m_online) m_offlineShown = true;
        emit changed();
    });
}

}  // namespace kelvaro
