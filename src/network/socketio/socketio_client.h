#pragma once
// A Socket.IO 5 client over Engine.IO 4, WebSocket transport only, on the Qt event loop.
// It speaks to the default namespace of one server, answers the server's pings, keeps
// acknowledgements by id and reconnects after a lost link with an exponential back-off.
// A disconnect asked for by the server or by this side, and a refusal of the namespace
// connection, are final until connect() is called again.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "network/socketio/socketio_packet.h"

class QWebSocket;

namespace kelvaro::socketio {

struct SocketIoOptions {
    // The server's address; only scheme, host and port are used (the path is no namespace).
    QUrl url;
    // Where the server's Engine.IO endpoint listens.
    QString path = QStringLiteral("/socket.io/");
    // Only "websocket" is spoken; a list without it cannot connect.
    QStringList transports{QStringLiteral("websocket")};
    // Sent with the WebSocket handshake.
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    // Added to the handshake address.
    QList<QPair<QString, QString>> query;
    // From the start of an attempt to the namespace's answer.
    std::chrono::milliseconds timeout{20000};
    bool reconnection = true;
    // Negative: no limit.
    int reconnectionAttempts = -1;
    std::chrono::milliseconds reconnectionDelay{1000};
    std::chrono::milliseconds reconnectionDelayMax{5000};
    double randomizationFactor = 0.5;
};

// Sends the acknowledgement the server asked for with an event; empty when it asked none.
using AckReply = std::function<void(const Json &args)>;
// args is the JSON array of the event's arguments. The reserved events are
// "connect" ([]), "disconnect" ([reason]) and "connect_error" ([{"message": …}]).
using EventHandler = std::function<void(const Json &args, const AckReply &ack)>;
// Called with the acknowledgement's arguments, or with none when the link went down
// (or the time given ran out) before the server answered.
using AckCallback = std::function<void(const std::optional<Json> &args)>;

class SocketIoClient : public QObject {
    Q_OBJECT
public:
    enum class State { disconnected, opening, handshaking, joiningNamespace, connected };

    explicit SocketIoClient(SocketIoOptions options, QObject *parent = nullptr);
    ~SocketIoClient() override;

    const SocketIoOptions &options() const { return m_options; }

    // Starts connecting; does nothing while connecting or connected.
    void connect();
    // Leaves the namespace and closes the link; no reconnection follows.
    void disconnect();

    bool connected() const { return m_state == State::connected; }
    State state() const { return m_state; }
    // The namespace session id, empty while not connected.
    QString id() const { return m_sid; }
    // What the server's open packet said; zero before the first handshake.
    std::chrono::milliseconds pingInterval() const { return m_pingInterval; }
    std::chrono::milliseconds pingTimeout() const { return m_pingTimeout; }
    // Attempts made since the link was lost; 0 while connected.
    int reconnectAttempts() const { return m_attempts; }

    quint64 on(const QString &event, EventHandler handler);
    void off(const QString &event);
    void off(const QString &event, quint64 handlerId);
    void offAll();
    int handlerCount(const QString &event) const;

    // Sends an event with the JSON array args as its arguments. With an ack callback the
    // server is asked to acknowledge; a zero ackTimeout waits until the link goes down.
    // Gives false (and sends nothing) while not connected.
    bool emitEvent(const QString &event, Json args = Json::array(), AckCallback ack = {},
                   std::chrono::milliseconds ackTimeout = std::chrono::milliseconds::zero());

signals:
    void connectedChanged(bool connected);

private:
    struct PendingAck {
        AckCallback callback;
        QTimer *timer = nullptr;
    };
    struct Handler {
        quint64 id;
        EventHandler fn;
    };

    void openTransport();
    void dropTransport();
    void onTransportConnected();
    void onTransportText(const QString &text);
    void onTransportBinary(const QByteArray &bytes);
    void onTransportLost(const QString &reason);
    void onEnginePacket(const QByteArray &packet);
    void onPacket(Packet packet);
    void onEvent(Packet packet);
    void onAck(Packet packet);
    void sendEngine(EnginePacketType type, const QByteArray &data = {});
    void sendPacket(const Packet &packet);
    void armPingWatch();
    void scheduleReconnect();
    void failPendingAcks();
    void dispatch(const QString &event, const Json &args, const AckReply &ack = {});
    void setState(State next);

    SocketIoOptions m_options;
    State m_state = State::disconnected;
    QWebSocket *m_ws = nullptr;
    QString m_sid;
    QString m_engineSid;
    std::chrono::milliseconds m_pingInterval{0};
    std::chrono::milliseconds m_pingTimeout{0};
    QTimer m_pingWatch;
    QTimer m_attemptTimer;
    QTimer m_reconnectTimer;
    bool m_wanted = false;
    int m_attempts = 0;
    // Counts links, so that a reply meant for an old link is never sent on a new one.
    quint64 m_link = 0;
    qint64 m_nextAckId = 0;
    std::map<qint64, PendingAck> m_acks;
    quint64 m_nextHandlerId = 1;
    std::map<QString, std::vector<Handler>> m_handlers;
    // A binary packet waiting for its frames.
    std::optional<Packet> m_partial;
    std::vector<QByteArray> m_frames;
};

}  // namespace kelvaro::socketio
