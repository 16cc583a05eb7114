#pragma once
// The live-update connection without the store: the Socket.IO link, the join and leave
// exchange with the access token and the client description, the joined flag and
// "online_changed", the decoding of the compressed payloads and the hand-over of each
// message to whoever applies it. The store-bound socket service fills the two small
// interfaces below and owns this object.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <cstddef>
#include <optional>

#include "common/event_emitter.h"
#include "network/socketio/socket_event_kind.h"
#include "network/socketio/socketio_client.h"

namespace kelvaro {

// The account the connection joins for, as it was when the connection took it.
struct LiveAccount {
    QString accessToken;
    bool loggedIn = false;
};

// What the connection asks of the signed-in account.
class LiveSession {
public:
    virtual ~LiveSession() = default;
    // The store's current user, or none when nobody is signed in.
    virtual std::optional<LiveAccount> currentAccount() = 0;
    // Obtains and stores new tokens; true when it did.
    virtual QCoro::Task<bool> refreshTokens() = 0;
    // The server accepted the join.
    virtual void joinAccepted() = 0;
};

// Where decoded messages go.
class LiveMessageSink {
public:
    virtual ~LiveMessageSink() = default;
    // Applies one message of a kind that has an applier, given the message's "content"
    // (its data is liveMessageData of it); true when it was applied. May throw: the message
    // then ends unapplied.
    virtual QCoro::Task<bool> applyMessage(SocketEventKind kind, Json content) = 0;
    // An applied message's time stamp becomes the synchronisation point.
    virtual void saveSyncTimestamp(qint64 timestamp) = 0;
};

struct LiveConnectionOptions {
    socketio::SocketIoOptions socket;
    // Refusals in a row (without an accepted join or a new connect between them) that still
    // get a token refresh and a rejoin; after that the connection waits, not joined.
    int maxRefusedJoins = 3;
    // Wait before the refresh of the second refusal in a row, doubling after it.
    std::chrono::milliseconds refusalBackoff{2000};
};

// Fixed for the desktop build.
int platformCode();
QString platformName();

// How this installation introduces itself to the live-update service (and to the login):
// "app", "model", "os", "version", "platform", "deviceId", in that order, the device's parts
// from its description.
Json buildClientDescription(const QString &model, const QString &os, const QString &deviceId);

// The socket options of the live-update service at the base address: WebSocket only, the
// header "Version: 1", a 30 s connection time-out, reconnection on.
socketio::SocketIoOptions liveSocketOptions(const QUrl &baseAddress);

// The content's "data" when that is an object, else an empty object; a data list stays in
// the content for the appliers that read it there.
const Json &liveMessageData(const Json &content);

// A decoded message: "content" (an object) and "timestamp" when it is an integer.
struct LiveMessage {
    Json content;
    std::optional<qint64> timestamp;

    const Json &data() const { return liveMessageData(content); }
};

// The payload of a live-update event (a list of bytes: binary or a JSON array of byte
// values) inflated and read as UTF-8 text, malformed sequences replaced.
std::optional<QByteArray> decodeSocketPayload(const Json &payload, QString *whyNot = nullptr);

// What one message's text may hold: far more than a list of a few thousand records does, and
// little enough that its values cost a few tens of megabytes at most.
inline constexpr std::size_t kMaxLiveMessageDepth = 64;
inline constexpr std::size_t kMaxLiveMessageValues = 250'000;

// Reads the message text; none (with the reason) when it is not a JSON object with a
// "content" object, or nests or holds more than the bounds above.
std::optional<LiveMessage> readLiveMessage(const QByteArray &text, QString *whyNot = nullptr);

class LiveConnection : public QObject {
    Q_OBJECT
public:
    LiveConnection(LiveConnectionOptions options, Json clientDescription, EventEmitter &emitter,
                   LiveSession &session, LiveMessageSink &sink, QObject *parent = nullptr);
    ~LiveConnection() override;

    // Takes the current account, drops a live link and its handlers, registers them and connects.
    void connectSession();
    // Takes the current account again and re-registers the handlers; then leaves (the
    // server's answer leads to a new join or a disconnect) when connected, else connects.
    void rejoin();
    // Closes the link; nothing reconnects until connectSession or rejoin.
    void disconnectSocket();
    // Sign-out: the connection no longer holds an account.
    void forgetAccount();

    // "join" with the token and the client description, when connected.
    void joinRoom();
    // Not joined any more; "leave".
    void leaveRoom();

    bool joined() const { return m_joined; }
    bool connected() const { return m_socket.connected(); }
    const std::optional<LiveAccount> &cachedAccount() const { return m_account; }
    const Json &clientDescription() const { return m_description; }
    socketio::SocketIoClient &socket() { return m_socket; }

signals:
    void joinedChanged(bool joined);

private:
    void registerHandlers();
    void clearHandlers();
    void rejoinNow();
    void onConnected();
    void onDisconnected();
    void onJoinReply(const Json &args);
    void onLeaveReply();
    void onPayload(SocketEventKind kind, const Json &args);
    QCoro::Task<> recoverFromRefusal(quint64 epoch, int refusal);
    QCoro::Task<> applyMessage(QByteArray text, SocketEventKind kind);
    void setJoined(bool joined);

    LiveConnectionOptions m_options;
    Json m_description;
    EventEmitter &m_emitter;
    LiveSession &m_session;
    LiveMessageSink &m_sink;
    socketio::SocketIoClient m_socket;
    std::optional<LiveAccount> m_account;
    bool m_joined = false;
    int m_refusals = 0;
    // Moves on every connect, disconnect and rejoin, so a refusal being recovered from
    // belongs to the link it happened on.
    quint64 m_epoch = 0;
    // The link whose refusal is being handled, if any.
    std::optional<quint64> m_recovering;
};

}  // namespace kelvaro
