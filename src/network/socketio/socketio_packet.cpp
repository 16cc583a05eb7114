#include "network/socketio/socketio_packet.h"

#include "common/json_reader.h"

namespace kelvaro::socketio {

std::string dumpJson(const Json &value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QByteArray encodePacket(const Packet &packet) {
    QByteArray out;
    out += char('0' + static_cast<int>(packet.type));
    if (packet.type == PacketType::binaryEvent || packet.type == PacketType::binaryAck) {
        out += QByteArray::number(packet.attachments);
        out += '-';
    }
    if (!packet.nsp.isEmpty() && packet.nsp != QLatin1String("/")) {
        out += packet.nsp.toUtf8();
        out += ',';
    }
    if (packet.id) {
        out += QByteArray::number(*packet.id);
    }
    if (packet.data) {
        out += QByteArray::fromStdString(dumpJson(*packet.data));
    }
    return out;
}

namespace {

bool fail(QString *whyNot, const QString &text) {
    if (whyNot != nullptr) *whyNot = text;
    return false;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool payloadFits(const Packet &p) {
    const Json *d = p.data ? &*p.data : nullptr;
    switch (p.type) {
        case PacketType::connect:
            return d == nullptr || d->is_object();
        case PacketType::disconnect:
            return d == nullptr;
        case PacketType::connectError:
            return d != nullptr && (d->is_object() || d->is_string());
        case PacketType::event:
        case PacketType::binaryEvent:
            return d != nullptr && d->is_array() && !d->empty() && (*d)[0].is_string();
        case PacketType::ack:
        case PacketType::binaryAck:
            return d != nullptr && d->is_array();
    }
    return false;
}

}  // namespace

std::optional<Packet> decodePacket(const QByteArray &text, QString *whyNot) {
    if (text.isEmpty() || text[0] < '0' || text[0] > '6') {
        fail(whyNot, QStringLiteral("unknown packet type"));
        return std::nullopt;
    }
    Packet p;
    p.type = static_cast<PacketType>(text[0] - '0');
    qsizetype i = 1;
    const qsizetype n = text.size();
    if (p.type == PacketType::binaryEvent || p.type == PacketType::binaryAck) {
        const qsizetype dash = text.indexOf('-', i);
        if (dash < 0) {
            fail(whyNot, QStringLiteral("binary packet without attachment count"));
            return std::nullopt;
        }
        bool ok = false;
        const int count = text.mid(i, dash - i).toInt(&ok);
        if (!ok || count < 0) {
            fail(whyNot, QStringLiteral("bad attachment count"));
            return std::nullopt;
        }
        p.attachments = count;
        i = dash + 1;
    }
    if (i < n && text[i] == '/') {
        const qsizetype comma = text.indexOf(',', i);
        const qsizetype end = comma < 0 ? n : comma;
        p.nsp = QString::fromUtf8(text.mid(i, end - i));
        i = comma < 0 ? n : comma + 1;
    }
    if (i < n && isDigit(text[i])) {
        qsizetype j = i;
        while (j < n && isDigit(text[j])) ++j;
        bool ok = false;
        const qint64 id = text.mid(i, j - i).toLongLong(&ok);
        if (!ok) {
            fail(whyNot, QStringLiteral("bad ack id"));
            return std::nullopt;
        }
        p.id = id;
        i = j;
    }
    if (i < n) {
        std::string why;
        auto data = tryParseJsonBounded(
            std::string_view(text.constData() + i, static_cast<std::size_t>(n - i)), &why);
        if (!data) {
            fail(whyNot, QStringLiteral("payload is not read: ") + QString::fromStdString(why));
            return std::nullopt;
        }
        p.data = std::move(*data);
    }
    if (!payloadFits(p)) {
        fail(whyNot, QStringLiteral("payload does not fit the packet type"));
        return std::nullopt;
    }
    return p;
}

bool fillPlaceholders(Json &data, const std::vector<QByteArray> &attachments) {
    if (data.is_object()) {
        const auto mark = data.find("_placeholder");
        if (mark != data.end() && mark->is_boolean() && mark->get<bool>()) {
            const auto num = data.find("num");
            if (num == data.end() || !num->is_number_integer()) return false;
            const auto index = num->get<long long>();
            if (index < 0 || index >= static_cast<long long>(attachments.size())) return false;
            const QByteArray &bytes = attachments[static_cast<size_t>(index)];
            data = Json::binary(Json::binary_t::container_type(bytes.begin(), bytes.end()));
            return true;
        }
    }
    if (data.is_object() || data.is_array()) {
        for (auto &value : data) {
            if (!fillPlaceholders(value, attachments)) return false;
        }
    }
    return true;
}

}  // namespace kelvaro::socketio
