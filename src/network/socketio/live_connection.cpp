/*
 * Keeps a socket connection joined to the account's room and applies the messages that arrive on
 * it. A connect sends a join; a refused join leads to a token refresh and then a leave, whose
 * reply triggers the next join. Payloads are inflated, parsed within limits and, for most kinds,
 * handed to the sink before the time stamp is saved. m_epoch changes when the link or the join
 * attempt is replaced, so suspended work can tell that it is out of date. m_refusals bounds the
 * retries, and m_recovering marks a recovery in progress.
 */
#include "network/socketio/live_connection.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <exception>

#include "common/config.h"
#include "common/json_reader.h"
#include "network/socketio/payload_inflate.h"

namespace kelvaro {

namespace {

// The first two events are sent; the other four are listened for.
const QString kJoin = QStringLiteral("join");
const QString kLeave = QStringLiteral("leave");
const QString kJoinResult = QStringLiteral("join_result");
const QString kLeaveResult = QStringLiteral("leave_result");
const QString kConnectEvent = QStringLiteral("connect");
const QString kDisconnectEvent = QStringLiteral("disconnect");

}  // namespace

int platformCode() {
    return config::kPlatformCode;
}

QString platformName() {
    return QStringLiteral("Windows");
}

Json buildClientDescription(const QString &model, const QString &os, const QString &deviceId) {
    Json description = Json::object();
    description["app"] = (QStringLiteral("Kelvaro ") + platformName() + QLatin1Char(' ') +
                          QString::fromLatin1(config::kVersionText))
                             .toStdString();
    description["model"] = model.toStdString();
    description["os"] = os.toStdString();
    description["version"] = config::kBuildNumber;
    description["platform"] = platformCode();
    description["deviceId"] = deviceId.toStdString();
    return description;
}

socketio::SocketIoOptions liveSocketOptions(const QUrl &baseAddress) {
    socketio::SocketIoOptions options;
    options.url = baseAddress;
    options.transports = {QStringLiteral("websocket")};
    options.extraHeaders = {{QByteArrayLiteral("Version"), QByteArrayLiteral("1")}};
    options.timeout = std::chrono::milliseconds(30000);
    // With reconnection on, the connect event can come more than once, which is why onConnected
    // starts the join afresh.
    options.reconnection = true;
    return options;
}

std::optional<QByteArray> decodeSocketPayload(const Json &payload, QString *whyNot) {
    QByteArray compressed;
    // Binary data is taken as it is. A JSON list must hold integers from 0 to 255, so [120, 256]
    // is refused as a whole.
    if (payload.is_binary()) {
        const auto &bytes = payload.get_binary();
        compressed =
            QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    } else if (payload.is_array()) {
        compressed.reserve(static_cast<qsizetype>(payload.size()));
        for (const Json &b : payload) {
            if (!b.is_number_integer() || b.get<long long>() < 0 || b.get<long long>() > 255) {
                if (whyNot != nullptr) *whyNot = QStringLiteral("payload is not a list of bytes");
                return std::nullopt;
            }
            compressed.append(static_cast<char>(b.get<int>()));
        }
    } else {
        if (whyNot != nullptr) *whyNot = QStringLiteral("payload is not a list of bytes");
        return std::nullopt;
    }
    // The size limit keeps a small payload from inflating to an unbounded amount of memory.
    auto inflated = socketio::inflatePayload(compressed, socketio::kMaxInflatedPayload, whyNot);
    if (!inflated) return std::nullopt;
    // Malformed sequences become replacement characters instead of ending the message; a
    // valid text is kept as it is, without two more copies of it.
    if (isValidUtf8(std::string_view(inflated->constData(), static_cast<std::size_t>(inflated->size()))))
        return inflated;
    return QString::fromUtf8(*inflated).toUtf8();
}

const Json &liveMessageData(const Json &content) {
    // Static, because the function returns a reference and a local object would be gone by then.
    // Otherwise the reference leads into `content`, which must outlive it.
    static const Json empty = Json::object();
    const auto data = content.find("data");
    return data != content.end() && data->is_object() ? *data : empty;
}

std::optional<LiveMessage> readLiveMessage(const QByteArray &text, QString *whyNot) {
    std::string why;
    std::optional<Json> message =
        tryParseJsonBounded(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), &why,
                            kMaxLiveMessageDepth, kMaxLiveMessageValues);
    if (!message) {
        if (whyNot != nullptr)
            *whyNot = QStringLiteral("message is not read: ") + QString::fromStdString(why);
        return std::nullopt;
    }
    if (!message->is_object()) {
        if (whyNot != nullptr) *whyNot = QStringLiteral("message is not a JSON object");
        return std::nullopt;
    }
    auto content = message->find("content");
    if (content == message->end() || !content->is_object()) {
        if (whyNot != nullptr) *whyNot = QStringLiteral("message has no content object");
        return std::nullopt;
    }
    LiveMessage out;
    // Moving this one member out leaves the rest of the message intact, so the timestamp can still
    // be read below.
    out.content = std::move(*content);
    auto stamp = message->find("timestamp");
    // A stamp that is missing, a text or a fraction is no error here: it stays none, and
    // applyMessage then saves no stamp.
    if (stamp != message->end() && stamp->is_number_integer()) out.timestamp = stamp->get<qint64>();
    return out;
}

// Members are initialised in the order of their declaration, so m_socket must stay declared after
// m_options, from which it is built.
LiveConnection::LiveConnection(LiveConnectionOptions options, Json clientDescription, EventEmitter &emitter,
                               LiveSession &session, LiveMessageSink &sink, QObject *parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_description(std::move(clientDescription)),
      m_emitter(emitter),
      m_session(session),
      m_sink(sink),
      m_socket(m_options.socket) {}

LiveConnection::~LiveConnection() {
    // No handler of a dying connection may run during the socket's own teardown.
    m_socket.offAll();
}

void LiveConnection::connectSession() {
    // Read before connecting, because onConnected decides from the stored account whether to join.
    m_account = m_session.currentAccount();
    if (m_socket.connected()) {
        m_socket.disconnect();
        clearHandlers();
    }
    clearHandlers();
    registerHandlers();
    m_socket.connect();
}

// The outside way in starts the refusal count again. recoverFromRefusal calls rejoinNow instead,
// so the count goes on and the retries come to an end.
void LiveConnection::rejoin() {
    m_refusals = 0;
    rejoinNow();
}

void LiveConnection::rejoinNow() {
    // The new epoch makes a recovery that is still waiting give up.
    ++m_epoch;
    m_account = m_session.currentAccount();
    clearHandlers();
    registerHandlers();
    if (m_socket.connected()) {
        // An open link is kept: the leave goes out, and onLeaveReply then joins with the account
        // read above.
        leaveRoom();
    } else {
        m_socket.connect();
    }
}

void LiveConnection::disconnectSocket() {
    m_socket.disconnect();
}

// With no account, a later connect sends no join, and a leave reply closes the socket.
void LiveConnection::forgetAccount() {
    m_account.reset();
}

void LiveConnection::joinRoom() {
    if (!m_socket.connected()) return;
    Json payload = Json::object();
    payload["token"] = m_account ? Json(m_account->accessToken.toStdString()) : Json(nullptr);
    payload["device"] = m_description;
    m_socket.emitEvent(kJoin, Json::array({std::move(payload)}));
}

void LiveConnection::leaveRoom() {
    // Cleared before the reply arrives, so the room does not count as joined while the leave is
    // under way.
    setJoined(false);
    m_socket.emitEvent(kLeave, Json::array({Json::object()}));
}

void LiveConnection::registerHandlers() {
    m_socket.on(kConnectEvent, [this](const Json &, const socketio::AckReply &) { onConnected(); });
    m_socket.on(kDisconnectEvent, [this](const Json &, const socketio::AckReply &) { onDisconnected(); });
    for (SocketEventKind kind : allSocketEventKinds()) {
        // `kind` is captured by value, as the loop variable is gone by the time an event arrives.
        m_socket.on(socketEventName(kind),
                    [this, kind](const Json &args, const socketio::AckReply &) { onPayload(kind, args); });
    }
    m_socket.on(kJoinResult, [this](const Json &args, const socketio::AckReply &) { onJoinReply(args); });
    m_socket.on(kLeaveResult, [this](const Json &, const socketio::AckReply &) { onLeaveReply(); });
}

// Must cover the same events as registerHandlers; one added there and missed here would keep its
// old handler.
void LiveConnection::clearHandlers() {
    m_socket.off(kConnectEvent);
    m_socket.off(kDisconnectEvent);
    m_socket.off(kJoinResult);
    m_socket.off(kLeaveResult);
    for (SocketEventKind kind : allSocketEventKinds()) m_socket.off(socketEventName(kind));
}

// A new link starts outside the room and with no refusals counted. Without a non-empty access
// token it stays connected but does not join.
void LiveConnection::onConnected() {
    ++m_epoch;
    m_refusals = 0;
    setJoined(false);
    m_emitter.emitEvent(QString::fromLatin1(notify::kOnlineChanged), Json(true));
    if (m_account && !m_account->accessToken.isEmpty()) joinRoom();
}

void LiveConnection::onDisconnected() {
    // Outdates a recovery in progress, which then leaves the join to the next connect.
    ++m_epoch;
    setJoined(false);
    m_emitter.emitEvent(QString::fromLatin1(notify::kOnlineChanged), Json(false));
}

void LiveConnection::onJoinReply(const Json &args) {
    const Json reply = args.empty() ? Json(nullptr) : args[0];
    if (!reply.is_object()) {
        qWarning() << "live: a join reply that is not a map; not joined";
        return;
    }
    // No code, or code 0, is a join; any other code is a refusal.
    const auto code = reply.find("code");
    // {"code": 0} and {} are accepted; {"code": 5} and the text {"code": "0"} are refusals.
    const bool accepted = code == reply.end() || code->is_null() || (code->is_number_integer() && *code == 0);
    if (accepted) {
        m_refusals = 0;
        setJoined(true);
        m_session.joinAccepted();
        return;
    }
    // A mark from an older epoch does not block, since that recovery will not rejoin for the
    // present link.
    if (m_recovering && *m_recovering == m_epoch) {
        // One refresh at a time for one link: a second refusal must not spend the refresh token again.
        qWarning() << "live: join refused while the last refusal is being handled; ignored";
        return;
    }
    // With a limit of 3, three refusals in a row each start a recovery, and the fourth is just
    // logged.
    if (m_refusals >= m_options.maxRefusedJoins) {
        qWarning().noquote() << "live: join refused again with code" << QString::fromStdString(code->dump())
                             << "; not retrying until the next connect or rejoin";
        return;
    }
    ++m_refusals;
    recoverFromRefusal(m_epoch, m_refusals);
}

// Nobody awaits this coroutine, so it can outlive the object: after each suspension `self` is
// checked before a member is touched.
QCoro::Task<> LiveConnection::recoverFromRefusal(quint64 epoch, int refusal) {
    QPointer<LiveConnection> self(this);
    m_recovering = epoch;
    // Cleared on every way out, while this object still exists.
    struct Done {
        QPointer<LiveConnection> owner;
        quint64 epoch;
        ~Done() {
            // The epoch is compared so that a late finisher leaves a newer mark alone: if a
            // recovery for epoch 5 ends after one for epoch 7 has begun, the 7 stays.
            if (owner && owner->m_recovering == epoch) owner->m_recovering.reset();
        }
    } done{self, epoch};
    if (refusal > 1) {
        // The first refusal is handled without a wait. The second waits one backoff, the third
        // two, the fourth four; the shift stops at 16, a factor of 65536.
        const auto wait = m_options.refusalBackoff * (qint64{1} << std::min(refusal - 2, 16));
        co_await QCoro::sleepFor(wait);
        if (!self || m_epoch != epoch) co_return;
    }
    bool refreshed = false;
    try {
        // If this throws, `refreshed` stays false, so an exception ends the recovery just as a
        // plain failure does.
        refreshed = co_await m_session.refreshTokens();
    } catch (const std::exception &e) {
        qWarning() << "live: the token refresh failed:" << e.what();
    } catch (...) {
        qWarning() << "live: the token refresh failed";
    }
    if (!self) co_return;
    if (!refreshed) {
        qWarning() << "live: join refused and no new tokens; connected, not joined";
        co_return;
    }
    if (m_epoch != epoch) {
        // The link changed meanwhile: its own connect joins, with the new token.
        m_account = m_session.currentAccount();
        co_return;
    }
    rejoinNow();
}

void LiveConnection::onLeaveReply() {
    // The reply to a leave either carries a rejoin on or, without a logged-in account, ends the
    // connection.
    if (m_account && m_account->loggedIn) {
        joinRoom();
    } else {
        m_socket.disconnect();
    }
}

void LiveConnection::onPayload(SocketEventKind kind, const Json &args) {
    QString why;
    // An event without arguments becomes null, which the decoder refuses with a reason for the
    // log.
    auto text = decodeSocketPayload(args.empty() ? Json(nullptr) : args[0], &why);
    if (!text) {
        qCritical().noquote() << "live:" << socketEventName(kind) << "message not applied:" << why;
        return;
    }
    // Not awaited: each message starts when it arrives.
    applyMessage(std::move(*text), kind);
}

QCoro::Task<> LiveConnection::applyMessage(QByteArray text, SocketEventKind kind) {
    QPointer<LiveConnection> self(this);
    const QString name = socketEventName(kind);
    QString why;
    auto message = readLiveMessage(text, &why);
    if (!message) {
        qCritical().noquote() << "live:" << name << "message not applied:" << why;
        co_return;
    }
    // Notice kinds must still parse, but reach neither the sink nor the saved stamp.
    if (isNoticeKind(kind)) co_return;
    bool applied = true;
    // Chat and channel messages skip the sink; `applied` stays true, so their stamp is still
    // saved.
    if (kind != SocketEventKind::chat && kind != SocketEventKind::channel) {
        try {
            // The task is made in its own statement: temporaries inside an awaited call
            // expression are not safe with this compiler.
            auto task = m_sink.applyMessage(kind, std::move(message->content));
            applied = co_await std::move(task);
        } catch (const std::exception &e) {
            qCritical().noquote() << "live:" << name << "message failed:" << e.what();
            co_return;
        } catch (...) {
            qCritical().noquote() << "live:" << name << "message failed";
            co_return;
        }
    }
    // The stamp is saved only after success, so a message that failed does not move it on.
    if (!self || !applied) co_return;
    if (!message->timestamp) {
        qCritical().noquote() << "live:" << name << "message applied without an integer timestamp";
        co_return;
    }
    try {
        m_sink.saveSyncTimestamp(*message->timestamp);
    } catch (const std::exception &e) {
        qCritical() << "live: the time stamp was not saved:" << e.what();
    }
}

void LiveConnection::setJoined(bool joined) {
    // An unchanged value emits nothing, so the false set on disconnect and again on the next
    // connect signals once.
    if (m_joined == joined) return;
    m_joined = joined;
    emit joinedChanged(joined);
}

}  // namespace kelvaro
