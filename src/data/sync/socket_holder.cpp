#include "data/sync/socket_holder.h"

namespace kelvaro::sync {

std::shared_ptr<EventEmitter> sharedEventEmitter() {
    static const std::shared_ptr<EventEmitter> emitter = std::make_shared<EventEmitter>();
    return emitter;
}

bool isSocketConnected(const SocketHolder &holder) {
    return holder.service && holder.service->isConnected();
}

void reconnectSocketIfPresent(SocketHolder &holder) {
    if (holder.service) holder.service->rejoin();
}

}  // namespace kelvaro::sync
