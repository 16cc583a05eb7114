#include "socket_test_support.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <stdexcept>

namespace kelvaro::test {

namespace {

// Retry delays stay between 30 and 100 ms, so the 300 to 600 ms quiet periods in the tests are
// long enough for an unwanted reconnect to show.
socketio::SocketIoOptions quick(QUrl url, const QString &scope) {
    socketio::SocketIoOptions o;
    o.url = std::move(url);
    o.query = {{QStringLiteral("scope"), scope}};
    o.extraHeaders = {{QByteArrayLiteral("Version"), QByteArrayLiteral("1")}};
    o.timeout = std::chrono::milliseconds(10000);
    o.reconnectionDelay = std::chrono::milliseconds(30);
    o.reconnectionDelayMax = std::chrono::milliseconds(100);
    return o;
}

Json ports() {
    // Up to 100 tries, 20 ms apart: about two seconds plus the requests themselves. A missing key
    // or a port of 0 counts as not open yet.
    for (int i = 0; i < 100; ++i) {
        Json p =
            serviceControl(QStringLiteral("ports"), QStringLiteral("GET"), QStringLiteral("/__socket/ports"));
        if (p.is_object() && p.value("fast", 0) != 0 && p.value("silent", 0) != 0) return p;
        settle(20);
    }
    throw std::runtime_error("the stand-in's extra socket ports are not open");
}

}  // namespace

socketio::SocketIoOptions mainServerOptions(const QString &scope) {
    return quick(QUrl(serviceOrigin()), scope);
}

socketio::SocketIoOptions fastServerOptions(const QString &scope) {
    return quick(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(ports()["fast"].get<int>())), scope);
}

int silentPort() {
    return ports()["silent"].get<int>();
}

Json socketLog(const QString &scope) {
    return serviceControl(scope, QStringLiteral("GET"), QStringLiteral("/__socket/log"));
}

Json socketLogOf(const QString &scope, const std::string &event) {
    Json out = Json::array();
    for (const Json &e : socketLog(scope)) {
        if (e.value("event", std::string()) == event) out.push_back(e);
    }
    return out;
}

void Recorder::listen(socketio::SocketIoClient &client, const QStringList &events) {
    for (const QString &event : events) {
        // The handler keeps the recorder's address, so the recorder must stay in place while
        // events are delivered. It notes that an acknowledgement was asked for but sends none.
        client.on(event, [this, event](const Json &args, const socketio::AckReply &ack) {
            m_heard.push_back(Heard{event, args, static_cast<bool>(ack)});
        });
    }
}

std::vector<Heard> Recorder::of(const QString &event) const {
    std::vector<Heard> out;
    for (const Heard &h : m_heard) {
        if (h.event == event) out.push_back(h);
    }
    return out;
}

std::optional<Json> request(socketio::SocketIoClient &client, const QString &event, Json args) {
    // Shared, so an answer arriving after the wait gave up lands nowhere harmful.
    auto done = std::make_shared<bool>(false);
    auto answer = std::make_shared<std::optional<Json>>();
    if (!client.emitEvent(event, std::move(args), [done, answer](const std::optional<Json> &a) {
            *answer = a;
            *done = true;
        })) {
        return std::nullopt;
    }
    // The wait's own result is not needed: if it runs out, the answer is still empty and the
    // caller gets none, as it does for a lost link.
    waitUntil([&] { return *done; });
    return *answer;
}

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace kelvaro::test
