#pragma once
// The connection state a page shell shows, fed by "online_changed": the online flag goes
// off at once, the offline mark appears 350 ms later, and a reconnection switches both at
// once. It is the shell's model; what is drawn for the two flags belongs to the screens.

#include <QObject>
#include <QString>

#include "common/event_emitter.h"

namespace kelvaro {

inline constexpr int kOfflineIndicationDelayMs = 350;

class ConnectionIndicator : public QObject {
    Q_OBJECT
public:
    // connectedNow: the socket's connected flag (false when there is no socket service).
    ConnectionIndicator(EventEmitter &emitter, bool connectedNow, QObject *parent = nullptr);
    ~ConnectionIndicator() override;

    bool online() const { return m_online; }
    bool offlineShown() const { return m_offlineShown; }
    const QString &listenerId() const { return m_listenerId; }

signals:
    // The shell rebuilds on every one of these, also when nothing changed.
    void changed();

private:
    void onOnlineChanged(bool online);

    EventEmitter &m_emitter;
    bool m_online = false;
    bool m_offlineShown = true;
    QString m_listenerId;
};

}  // namespace kelvaro
