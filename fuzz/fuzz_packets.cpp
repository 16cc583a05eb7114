// Socket.IO packets as the WebSocket hands them over: read, their binary placeholders filled
// from two frames, written back and read again.

#include <vector>

#include "fuzz_support.h"
#include "network/socketio/socketio_packet.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    kelvaro::fuzz::startProcess(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace kelvaro::socketio;
    const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString why;
    auto packet = decodePacket(text, &why);
    if (!packet) return 0;
    if (packet->data) {
        kelvaro::Json filled = *packet->data;
        fillPlaceholders(filled, {QByteArray("\x01\x02", 2), QByteArray()});
        dumpJson(filled);
    }
    decodePacket(encodePacket(*packet));
    return 0;
}
