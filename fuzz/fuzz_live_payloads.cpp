// Live payloads: the bytes of a live-update event inflated and read as a message, then applied
// to a real store by the applier of its kind, as the live connection does. The first byte picks
// the kind (its low bits) and whether the rest is the compressed payload (its high bit) or the
// message text already inflated.

#include <exception>

#include "data/sync/socket/realtime_socket_service.h"
#include "data/sync/socket/socket_message_applier.h"
#include "fuzz_support.h"
#include "network/socketio/live_connection.h"
#include "network/socketio/socket_event_kind.h"

namespace {

struct Live {
    kelvaro::EventEmitter emitter;
    kelvaro::sync::RealtimeSocketService service;
    kelvaro::sync::SocketMessageApplier applier;

    Live()
        : service(kelvaro::sync::RealtimeSocketConfig{QStringLiteral("http://127.0.0.1:9/"), {}, {}, {}},
                  emitter, kelvaro::fuzz::fuzzStore()),
          applier(kelvaro::fuzz::fuzzStore(), emitter, service) {}
};

Live &live() {
    static Live one;
    return one;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    kelvaro::fuzz::startProcess(argc, argv);
    live();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace kelvaro;
    if (size < 1) return 0;
    const auto &kinds = allSocketEventKinds();
    const SocketEventKind kind = kinds[(data[0] & 0x7f) % kinds.size()];
    const bool compressed = (data[0] & 0x80) != 0;
    QByteArray text(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    if (compressed) {
        const Json payload = Json::binary(std::vector<std::uint8_t>(data + 1, data + size));
        const auto inflated = decodeSocketPayload(payload);
        if (!inflated) return 0;
        text = *inflated;
    }
    const auto message = readLiveMessage(text);
    if (!message) return 0;
    try {
        live().applier.apply(kind, message->content, message->data());
    } catch (const std::exception &) {
        // The appliers of files and binders let the failure end the message.
    }
    return 0;
}
