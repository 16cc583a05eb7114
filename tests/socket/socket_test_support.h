#pragma once
// Shared pieces of the socket tests: options pointing at the stand-in service, a recorder
// of what a client hears, and readers of the service's socket log.

#include <QString>
#include <optional>
#include <vector>

#include "network/socketio/socketio_client.h"
#include "run_task.h"
#include "test_env.h"

namespace kelvaro::test {

// The stand-in's main Socket.IO server, in the given scope, with quick reconnection.
socketio::SocketIoOptions mainServerOptions(const QString &scope);
// The stand-in's second server, which pings every 300 ms and waits 1500 ms for the answer.
socketio::SocketIoOptions fastServerOptions(const QString &scope);
// A loopback port that accepts connections and never answers.
int silentPort();

// Everything the scope's sockets told the service (connect, join, leave, disconnect).
Json socketLog(const QString &scope);
// Only the entries of one event.
Json socketLogOf(const QString &scope, const std::string &event);

struct Heard {
    QString event;
    Json args;
    bool ackAsked = false;
};

// Records every event named to it, in arrival order.
class Recorder {
public:
    void listen(socketio::SocketIoClient &client, const QStringList &events);
    std::vector<Heard> of(const QString &event) const;
    int count(const QString &event) const { return static_cast<int>(of(event).size()); }
    const std::vector<Heard> &all() const { return m_heard; }

private:
    std::vector<Heard> m_heard;
};

// Sends the event and waits for its acknowledgement; none when none came.
std::optional<Json> request(socketio::SocketIoClient &client, const QString &event,
                            Json args = Json::array());

// Lets the event loop run for a while (for checks that something did NOT happen).
void settle(int ms);

}  // namespace kelvaro::test
