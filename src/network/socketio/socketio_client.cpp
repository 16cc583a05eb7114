/*
 * Runs one Socket.IO session over a WebSocket, taking the link from opening through handshaking
 * and joiningNamespace to connected. Incoming text passes through onEnginePacket and onPacket to
 * the registered handlers or a waiting acknowledgement; a packet with attachments waits in
 * m_partial until its binary frames are there. Transport failures meet in onTransportLost, which
 * reports them and, while m_wanted holds, schedules another attempt. Handlers run synchronously
 * inside these methods, so the state is changed before they are called.
 */
#include "network/socketio/socketio_client.h"

#include <QDebug>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>
#include <cmath>
#include <exception>

#include "common/json_reader.h"

namespace kelvaro::socketio {

namespace {

// Events the client raises itself, through the same handler table as the server's events.
const QString kConnect = QStringLiteral("connect");
const QString kDisconnect = QStringLiteral("disconnect");
const QString kConnectError = QStringLiteral("connect_error");

// Gives handlers a one-element argument list, such as [{"message": "timeout"}].
Json errorArgs(const QString &message) {
    return Json::array({Json{{"message", message.toStdString()}}});
}

}  // namespace

SocketIoClient::SocketIoClient(SocketIoOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)) {
    // All three timers fire once and are started again explicitly: for each ping, each attempt and
    // each wait before a reconnect.
    m_pingWatch.setSingleShot(true);
    m_attemptTimer.setSingleShot(true);
    m_reconnectTimer.setSingleShot(true);
    QObject::connect(&m_pingWatch, &QTimer::timeout, this,
                     [this] { onTransportLost(QStringLiteral("ping timeout")); });
    QObject::connect(&m_attemptTimer, &QTimer::timeout, this,
                     [this] { onTransportLost(QStringLiteral("timeout")); });
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_wanted && m_state == State::disconnected) openTransport();
    });
}

SocketIoClient::~SocketIoClient() {
    // The timers have no parent, so the entries in m_acks own them. Callbacks still waiting are
    // dropped here without being called.
    for (auto &[id, ack] : m_acks) delete ack.timer;
    m_acks.clear();
    if (m_ws != nullptr) {
        // Later, not now: this client may be going away inside one of the socket's own signals.
        QObject::disconnect(m_ws, nullptr, this, nullptr);
        // A child would be deleted at once by the QObject destructor; without a parent the socket
        // lives until deleteLater takes effect.
        m_ws->setParent(nullptr);
        m_ws->abort();
        m_ws->deleteLater();
        m_ws = nullptr;
    }
}

// Does nothing while an attempt or a link exists. During a wait for a reconnect the state is
// disconnected, so a call then skips the rest of the wait and starts the back-off afresh.
void SocketIoClient::connect() {
    if (m_state != State::disconnected) return;
    m_wanted = true;
    m_reconnectTimer.stop();
    m_attempts = 0;
    openTransport();
}

// Clearing m_wanted and stopping the timer also cancels a pending reconnect, hence both come
// before the state check. An attempt that has not reached connected is dropped without an event; a
// connected link first fails its waiting acknowledgements, then raises "disconnect".
void SocketIoClient::disconnect() {
    m_wanted = false;
    m_reconnectTimer.stop();
    const bool wasConnected = m_state == State::connected;
    if (m_state == State::disconnected) return;
    // Must precede dropTransport, after which there is no socket to send on.
    if (wasConnected) sendPacket(Packet{PacketType::disconnect, QStringLiteral("/"), {}, {}, 0});
    dropTransport();
    setState(State::disconnected);
    if (wasConnected) {
        failPendingAcks();
        dispatch(kDisconnect, Json::array({"io client disconnect"}));
    }
}

// Starts one attempt; both callers make sure the state is disconnected. The result arrives later
// through the socket's signals or the attempt timer.
void SocketIoClient::openTransport() {
    if (!m_options.transports.contains(QStringLiteral("websocket"))) {
        qWarning().noquote() << "socket: no transport this client speaks among" << m_options.transports;
        // Retrying cannot help while the options stay the same, so the wish to be connected is
        // withdrawn before handlers hear of it.
        m_wanted = false;
        dispatch(kConnectError, errorArgs(QStringLiteral("no usable transport")));
        return;
    }
    dropTransport();
    QUrl url;
    // https and wss become wss, anything else ws. Only scheme, host and port come from the
    // configured address; path and query are taken from their own options.
    url.setScheme(m_options.url.scheme() == QLatin1String("https") ||
                          m_options.url.scheme() == QLatin1String("wss")
                      ? QStringLiteral("wss")
                      : QStringLiteral("ws"));
    url.setHost(m_options.url.host());
    // QUrl uses -1 for an unset port, and passing that on keeps it unset.
    url.setPort(m_options.url.port());
    url.setPath(m_options.path);
    QUrlQuery query;
    for (const auto &[key, value] : m_options.query) query.addQueryItem(key, value);
    // Engine.IO protocol 4, in which the server sends the pings and the client answers;
    // armPingWatch depends on that direction.
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(query);

    QNetworkRequest request(url);
    for (const auto &[name, value] : m_options.extraHeaders) request.setRawHeader(name, value);

    // A new number for each transport lets an acknowledgement prepared on an earlier link notice
    // that it is out of date.
    ++m_link;
    m_partial.reset();
    m_frames.clear();
    m_ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    QObject::connect(m_ws, &QWebSocket::connected, this, &SocketIoClient::onTransportConnected);
    QObject::connect(m_ws, &QWebSocket::textMessageReceived, this, &SocketIoClient::onTransportText);
    QObject::connect(m_ws, &QWebSocket::binaryMessageReceived, this, &SocketIoClient::onTransportBinary);
    QObject::connect(m_ws, &QWebSocket::disconnected, this, [this] {
        // Before the WebSocket opened, a close is a failed connection, whatever signal came first.
        onTransportLost(m_state == State::opening ? QStringLiteral("transport error")
                                                  : QStringLiteral("transport close"));
    });
    QObject::connect(
        m_ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        [this](QAbstractSocket::SocketError) { onTransportLost(QStringLiteral("transport error")); });
    setState(State::opening);
    // Covers the whole attempt, not just the WebSocket opening: it runs until the namespace
    // connect packet arrives or the transport is dropped.
    m_attemptTimer.start(m_options.timeout);
    m_ws->open(request);
}

// Clears everything that belongs to the current link and can be called without one. It leaves the
// state and m_acks alone; callers update those themselves.
void SocketIoClient::dropTransport() {
    m_pingWatch.stop();
    m_attemptTimer.stop();
    m_sid.clear();
    m_partial.reset();
    m_frames.clear();
    if (m_ws != nullptr) {
        QWebSocket *ws = m_ws;
        // Cleared and disconnected before close, so that the signals of closing cannot come back
        // into onTransportLost.
        m_ws = nullptr;
        QObject::disconnect(ws, nullptr, this, nullptr);
        ws->setParent(nullptr);
        ws->close();
        ws->deleteLater();
    }
}

void SocketIoClient::onTransportConnected() {
    // From here on a close is reported as "transport close" instead of "transport error". The next
    // step waits for the server's open packet.
    if (m_state == State::opening) setState(State::handshaking);
}

void SocketIoClient::onTransportText(const QString &text) {
    onEnginePacket(text.toUtf8());
}

void SocketIoClient::onTransportBinary(const QByteArray &bytes) {
    if (!m_partial) {
        qWarning() << "socket: a binary frame no packet announced; dropped";
        return;
    }
    m_frames.push_back(bytes);
    // With two attachments announced, the first frame stops here and the second completes the
    // packet.
    if (static_cast<int>(m_frames.size()) < m_partial->attachments) return;
    // Both members are emptied before the packet is delivered, because a handler may drop or
    // reopen the link.
    Packet packet = std::move(*m_partial);
    std::vector<QByteArray> frames = std::move(m_frames);
    m_partial.reset();
    m_frames.clear();
    if (!packet.data || !fillPlaceholders(*packet.data, frames)) {
        qWarning() << "socket: a binary packet whose frames do not match; dropped";
        return;
    }
    // With its placeholders filled, the packet is handled like one that came as plain text.
    packet.type = packet.type == PacketType::binaryEvent ? PacketType::event : PacketType::ack;
    onPacket(std::move(packet));
}

// Several signals may report the same failure; the first call sets disconnected and the later ones
// return here. A link that was connected raises "disconnect", an unfinished attempt
// "connect_error".
void SocketIoClient::onTransportLost(const QString &reason) {
    if (m_state == State::disconnected) return;
    const bool wasConnected = m_state == State::connected;
    dropTransport();
    setState(State::disconnected);
    QPointer<SocketIoClient> self(this);
    if (wasConnected) {
        failPendingAcks();
        dispatch(kDisconnect, Json::array({reason.toStdString()}));
    } else {
        dispatch(kConnectError, errorArgs(reason));
    }
    // A handler may have deleted the client, called disconnect(), which clears m_wanted, or called
    // connect(), which has already left the disconnected state. In each case no reconnect is
    // scheduled.
    if (self && m_wanted && m_state == State::disconnected) scheduleReconnect();
}

void SocketIoClient::scheduleReconnect() {
    if (!m_options.reconnection) {
        m_wanted = false;
        return;
    }
    // A negative limit means no limit. With a limit of 3, waits are started at counts 0, 1 and 2,
    // and the next loss gives up.
    if (m_options.reconnectionAttempts >= 0 && m_attempts >= m_options.reconnectionAttempts) {
        qWarning() << "socket: giving up after" << m_attempts << "reconnection attempts";
        m_wanted = false;
        return;
    }
    // The same back-off as the usual Socket.IO clients: doubling, capped, with jitter.
    const double base =
        static_cast<double>(m_options.reconnectionDelay.count()) * std::pow(2.0, std::min(m_attempts, 30));
    // With a delay of 1000 ms, a factor of 0.5 and m_attempts at 2, base is 4000 ms and the
    // jittered value lies between 2000 and 6000 ms.
    double delay = base;
    if (m_options.randomizationFactor > 0) {
        const double deviation =
            QRandomGenerator::global()->generateDouble() * m_options.randomizationFactor * base;
        delay = QRandomGenerator::global()->bounded(2) == 0 ? base - deviation : base + deviation;
    }
    // Capped after the jitter, so the configured maximum holds for the final wait as well.
    delay = std::clamp(delay, 0.0, static_cast<double>(m_options.reconnectionDelayMax.count()));
    ++m_attempts;
    m_reconnectTimer.start(std::chrono::milliseconds(static_cast<qint64>(delay)));
}

// The first byte is the packet type and the rest its data. Types outside the enumeration match no
// case and reach the warning at the end.
void SocketIoClient::onEnginePacket(const QByteArray &packet) {
    if (packet.isEmpty()) return;
    const QByteArray data = packet.mid(1);
    switch (static_cast<EnginePacketType>(packet[0])) {
        case EnginePacketType::open: {
            // Text that does not parse becomes a null value, which the object check below turns
            // into a "parse error" loss.
            const Json open =
                tryParseJsonBounded(std::string_view(data.constData(), static_cast<std::size_t>(data.size())))
                    .value_or(Json());
            if (!open.is_object() || !open.contains("sid") || !open["sid"].is_string() ||
                !open.contains("pingInterval") || !open["pingInterval"].is_number_integer() ||
                !open.contains("pingTimeout") || !open["pingTimeout"].is_number_integer()) {
                qWarning() << "socket: the server's open packet is not understood";
                onTransportLost(QStringLiteral("parse error"));
                return;
            }
            m_engineSid = QString::fromStdString(open["sid"].get<std::string>());
            m_pingInterval = std::chrono::milliseconds(open["pingInterval"].get<qint64>());
            m_pingTimeout = std::chrono::milliseconds(open["pingTimeout"].get<qint64>());
            // The transport is ready, but events have to wait: emitEvent refuses them until the
            // server answers the namespace connect sent below.
            setState(State::joiningNamespace);
            armPingWatch();
            sendPacket(Packet{PacketType::connect, QStringLiteral("/"), {}, {}, 0});
            return;
        }
        case EnginePacketType::close:
            onTransportLost(QStringLiteral("transport close"));
            return;
        case EnginePacketType::ping:
            armPingWatch();
            // The pong carries back whatever data the ping had.
            sendEngine(EnginePacketType::pong, data);
            return;
        case EnginePacketType::message: {
            QString why;
            auto decoded = decodePacket(data, &why);
            if (!decoded) {
                qWarning().noquote() << "socket: a packet was not understood:" << why;
                return;
            }
            onPacket(std::move(*decoded));
            return;
        }
        case EnginePacketType::pong:
        case EnginePacketType::upgrade:
        case EnginePacketType::noop:
            return;
    }
    qWarning() << "socket: unknown Engine.IO packet type" << packet.left(1);
}

// Acts on the default namespace and ignores packets for others.
void SocketIoClient::onPacket(Packet packet) {
    if (packet.nsp != QLatin1String("/")) return;
    switch (packet.type) {
        case PacketType::connect: {
            // A connect packet in another state, such as a repeated one, changes nothing.
            if (m_state != State::joiningNamespace) return;
            m_attemptTimer.stop();
            if (packet.data && packet.data->contains("sid") && (*packet.data)["sid"].is_string()) {
                m_sid = QString::fromStdString((*packet.data)["sid"].get<std::string>());
            }
            // The back-off restarts once the namespace is joined, not when the WebSocket opens, so
            // links that fail before this point keep lengthening the wait.
            m_attempts = 0;
            setState(State::connected);
            dispatch(kConnect, Json::array());
            return;
        }
        case PacketType::connectError: {
            // The server refused the namespace (a middleware said no): not retried.
            m_wanted = false;
            // The link is down and the state disconnected before the event goes out, so a handler
            // may call connect() straight away.
            dropTransport();
            setState(State::disconnected);
            Json arg = packet.data ? *packet.data : Json::object();
            // A plain text reason is wrapped, so "no" reaches handlers as {"message": "no"}, like
            // the client's own errors.
            if (arg.is_string()) arg = Json{{"message", arg}};
            dispatch(kConnectError, Json::array({arg}));
            return;
        }
        case PacketType::disconnect: {
            const bool wasConnected = m_state == State::connected;
            // A disconnect by the server is final until connect() is called again; no reconnect is
            // scheduled.
            m_wanted = false;
            dropTransport();
            setState(State::disconnected);
            if (wasConnected) {
                failPendingAcks();
                dispatch(kDisconnect, Json::array({"io server disconnect"}));
            }
            return;
        }
        case PacketType::binaryEvent:
        case PacketType::binaryAck:
            // The packet is held until onTransportBinary has collected its frames. With no
            // attachments there is nothing to wait for, and it is handled at once as its plain
            // type.
            if (packet.attachments > 0) {
                m_partial = std::move(packet);
                m_frames.clear();
                return;
            }
            packet.type = packet.type == PacketType::binaryEvent ? PacketType::event : PacketType::ack;
            onPacket(std::move(packet));
            return;
        case PacketType::event:
            onEvent(std::move(packet));
            return;
        case PacketType::ack:
            onAck(std::move(packet));
            return;
    }
}

void SocketIoClient::onEvent(Packet packet) {
    if (m_state != State::connected || !packet.data) return;
    Json args = std::move(*packet.data);
    // The list starts with the event name; handlers get the elements after it, so ["file", {"a":
    // 1}] calls the "file" handlers with [{"a": 1}].
    const QString name = QString::fromStdString(args[0].get<std::string>());
    args.erase(args.begin());
    AckReply ack;
    if (packet.id) {
        const qint64 id = *packet.id;
        const quint64 link = m_link;
        QPointer<SocketIoClient> self(this);
        // Shared by all copies of the reply function, so the first answer wins even when several
        // handlers reply.
        auto sent = std::make_shared<bool>(false);
        ack = [self, id, link, sent](const Json &replyArgs) {
            // A handler may keep the function and call it late; a reply after the client is gone
            // or on a newer link is silently dropped.
            if (!self || *sent || self->m_link != link || self->m_state != State::connected) return;
            *sent = true;
            Packet reply{PacketType::ack, QStringLiteral("/"), id,
                         replyArgs.is_array() ? replyArgs : Json::array({replyArgs}), 0};
            self->sendPacket(reply);
        };
    }
    dispatch(name, args, ack);
}

// Matches a reply to the callback stored by emitEvent. Unknown ids, including those already
// answered or timed out, are ignored.
void SocketIoClient::onAck(Packet packet) {
    if (!packet.id) return;
    auto it = m_acks.find(*packet.id);
    if (it == m_acks.end()) return;
    PendingAck pending = std::move(it->second);
    // Removed before the callback runs, which may itself emit and add entries.
    m_acks.erase(it);
    delete pending.timer;
    if (!pending.callback) return;
    try {
        // A reply without data gives an empty list, since none tells the callback that no reply
        // came.
        const std::optional<Json> args =
            packet.data ? std::move(packet.data) : std::optional<Json>(Json::array());
        pending.callback(args);
    } catch (const std::exception &e) {
        qWarning() << "socket: an acknowledgement callback failed:" << e.what();
    }
}

// Returns true once the packet is handed to the WebSocket, which does not mean it was delivered.
// While not connected the event is refused, not queued, and its callback is not kept.
bool SocketIoClient::emitEvent(const QString &event, Json args, AckCallback ack,
                               std::chrono::milliseconds ackTimeout) {
    if (m_state != State::connected) {
        qWarning().noquote() << "socket: not connected; event" << event << "not sent";
        return false;
    }
    // A single value becomes a one-element list and the name goes in front: {"a": 1} for "file" is
    // sent as ["file", {"a": 1}].
    if (!args.is_array()) args = Json::array({std::move(args)});
    args.insert(args.begin(), event.toStdString());
    Packet packet{PacketType::event, QStringLiteral("/"), {}, std::move(args), 0};
    if (ack) {
        const qint64 id = m_nextAckId++;
        packet.id = id;
        PendingAck pending{std::move(ack), nullptr};
        // With a zero or negative time-out the callback waits until the reply or the loss of the
        // link.
        if (ackTimeout > std::chrono::milliseconds::zero()) {
            pending.timer = new QTimer();
            pending.timer->setSingleShot(true);
            QObject::connect(pending.timer, &QTimer::timeout, this, [this, id] {
                auto it = m_acks.find(id);
                if (it == m_acks.end()) return;
                PendingAck late = std::move(it->second);
                m_acks.erase(it);
                // Deleted later because this code runs inside the timer's own signal.
                late.timer->deleteLater();
                if (late.callback) late.callback(std::nullopt);
            });
            pending.timer->start(ackTimeout);
        }
        // Stored before sending, so the entry exists by the time a reply can arrive.
        m_acks.emplace(id, std::move(pending));
    }
    sendPacket(packet);
    return true;
}

// Tells each waiting callback that no reply will come, by passing none.
void SocketIoClient::failPendingAcks() {
    std::map<qint64, PendingAck> acks;
    // Taken out of the member first, so callbacks cannot change the map being walked.
    acks.swap(m_acks);
    for (auto &[id, pending] : acks) {
        delete pending.timer;
        if (!pending.callback) continue;
        // One failing callback must not keep the others from being told.
        try {
            pending.callback(std::nullopt);
        } catch (const std::exception &e) {
            qWarning() << "socket: an acknowledgement callback failed:" << e.what();
        }
    }
}

void SocketIoClient::sendEngine(EnginePacketType type, const QByteArray &data) {
    // Without a transport the packet is dropped silently.
    if (m_ws == nullptr) return;
    QByteArray text;
    text += static_cast<char>(type);
    text += data;
    m_ws->sendTextMessage(QString::fromUtf8(text));
}

void SocketIoClient::sendPacket(const Packet &packet) {
    sendEngine(EnginePacketType::message, encodePacket(packet));
}

// Started by the open packet and again by each ping; other traffic does not extend it. An interval
// of 25000 ms and a timeout of 20000 ms allow 45 s between pings.
void SocketIoClient::armPingWatch() {
    // The server pings every interval and allows the timeout for the answer; a link
    // quiet for longer than both is dead.
    m_pingWatch.start(m_pingInterval + m_pingTimeout);
}

// The returned id removes this one handler through off; handlers of an event run in the order they
// were added.
quint64 SocketIoClient::on(const QString &event, EventHandler handler) {
    const quint64 id = m_nextHandlerId++;
    m_handlers[event].push_back(Handler{id, std::move(handler)});
    return id;
}

void SocketIoClient::off(const QString &event) {
    m_handlers.erase(event);
}

void SocketIoClient::off(const QString &event, quint64 handlerId) {
    auto it = m_handlers.find(event);
    if (it == m_handlers.end()) return;
    std::erase_if(it->second, [handlerId](const Handler &h) { return h.id == handlerId; });
    // Empty lists are removed, so an event has an entry only while it has handlers.
    if (it->second.empty()) m_handlers.erase(it);
}

void SocketIoClient::offAll() {
    m_handlers.clear();
}

int SocketIoClient::handlerCount(const QString &event) const {
    auto it = m_handlers.find(event);
    return it == m_handlers.end() ? 0 : static_cast<int>(it->second.size());
}

// Calls the handlers registered when the event arrived. One added during the round waits for the
// next event, and one removed during it is skipped.
void SocketIoClient::dispatch(const QString &event, const Json &args, const AckReply &ack) {
    auto it = m_handlers.find(event);
    if (it == m_handlers.end()) return;
    // A handler may add or drop handlers, or even delete this client.
    const std::vector<Handler> handlers = it->second;
    QPointer<SocketIoClient> self(this);
    for (const Handler &h : handlers) {
        if (!self) return;
        // Looked up afresh for each handler, because an earlier one may have changed the map and
        // made the first iterator invalid.
        auto now = m_handlers.find(event);
        if (now == m_handlers.end()) return;
        const bool stillThere = std::any_of(now->second.begin(), now->second.end(),
                                            [&h](const Handler &x) { return x.id == h.id; });
        if (!stillThere) continue;
        // An exception ends that handler alone; the remaining ones still run.
        try {
            h.fn(args, ack);
        } catch (const std::exception &e) {
            qWarning().noquote() << "socket: the handler of" << event << "failed:" << e.what();
        }
    }
}

// The signal marks entering or leaving connected, not the steps between. The new state is stored
// first, so receivers already see it.
void SocketIoClient::setState(State next) {
    const bool was = m_state == State::connected;
    m_state = next;
    const bool now = m_state == State::connected;
    if (was != now) emit connectedChanged(now);
}

}  // namespace kelvaro::socketio
