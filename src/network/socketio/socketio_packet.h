#pragma once
// Text forms of Engine.IO 4 and Socket.IO 5 packets as they travel over a WebSocket.
// An Engine.IO packet is one type digit followed by its data; a Socket.IO packet rides
// inside an Engine.IO "message" as
//   <type>[<attachments>-][<namespace>,][<ack id>][<JSON>]

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace kelvaro {
using Json = nlohmann::ordered_json;
}

namespace kelvaro::socketio {

enum class EnginePacketType : char {
    open = '0',
    close = '1',
    ping = '2',
    pong = '3',
    message = '4',
    upgrade = '5',
    noop = '6',
};

enum class PacketType : int {
    connect = 0,
    disconnect = 1,
    event = 2,
    ack = 3,
    connectError = 4,
    binaryEvent = 5,
    binaryAck = 6,
};

struct Packet {
    PacketType type = PacketType::event;
    QString nsp = QStringLiteral("/");
    std::optional<qint64> id;
    // The payload; absent for connect without auth and for disconnect.
    std::optional<Json> data;
    // Binary packets only: how many binary frames follow this text.
    int attachments = 0;
};

// The text of a Socket.IO packet (without the Engine.IO "message" digit in front).
QByteArray encodePacket(const Packet &packet);

// Reads one Socket.IO packet; on a malformed text gives none and says why.
std::optional<Packet> decodePacket(const QByteArray &text, QString *whyNot = nullptr);

// Puts the binary frames that followed a binary packet in place of their placeholders
// ({"_placeholder": true, "num": n}). Gives false when a placeholder names no frame.
bool fillPlaceholders(Json &data, const std::vector<QByteArray> &attachments);

// JSON text of a value; strings that are not valid UTF-8 are repaired rather than thrown on.
std::string dumpJson(const Json &value);

}  // namespace kelvaro::socketio
