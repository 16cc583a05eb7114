#pragma once
// The holder of the live-update socket service (none until start-up makes it) and of the
// app-wide EventEmitter that everybody who posts or listens to notification keys shares.

#include <memory>

#include "common/event_emitter.h"

namespace kelvaro::sync {

// What the application asks of the live-update service.
class SocketService {
public:
    virtual ~SocketService() = default;
    // Takes the store's current user, drops a live link with its handlers, registers them and connects.
    virtual void connectSession() = 0;
    // Takes the current user again and re-registers the handlers; leaves when connected, else connects.
    virtual void rejoin() = 0;
    virtual void disconnectSocket() = 0;
    // Sign-out: the service no longer joins for anybody.
    virtual void forgetUser() = 0;
    virtual bool isConnected() const = 0;
    virtual bool isJoined() const = 0;
};

// The one emitter of the process, made on first use.
std::shared_ptr<EventEmitter> sharedEventEmitter();

class SocketHolder {
public:
    explicit SocketHolder(std::shared_ptr<EventEmitter> emitter = sharedEventEmitter())
        : emitter_(std::move(emitter)) {}
    SocketHolder(const SocketHolder &) = delete;
    SocketHolder &operator=(const SocketHolder &) = delete;

    EventEmitter &emitter() const { return *emitter_; }
    const std::shared_ptr<EventEmitter> &sharedEmitter() const { return emitter_; }

    std::unique_ptr<SocketService> service;

private:
    std::shared_ptr<EventEmitter> emitter_;
};

// The live-update socket's connected flag; false while no service has been made.
bool isSocketConnected(const SocketHolder &holder);

// When a service exists it rejoins (see SocketService::rejoin); otherwise nothing.
void reconnectSocketIfPresent(SocketHolder &holder);

}  // namespace kelvaro::sync
