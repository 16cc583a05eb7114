#pragma once
// The store-bound live-update service: the live connection joined for the LocalStore's
// current user, its message applier, and the start-up operations that make and connect it.
//
//   ensureSocketSession(holder, clientDescription, callbacks, local);   // at start-up
//   reconnectSocketIfPresent(holder);                                   // after login, sign-out, reset
//
// The callbacks are shared with the application; the service owns its connection and applier.

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "common/event_emitter.h"
#include "data/sync/local_store.h"
#include "data/sync/socket_holder.h"
#include "network/socketio/live_connection.h"

namespace kelvaro {
class ApiHub;
}

namespace kelvaro::sync {

class SocketMessageApplier;

struct RealtimeSocketCallbacks {
    // The synchronisation check; started after an accepted join, never awaited.
    std::function<QCoro::Task<>()> sync;
    // Opens the login route for an added account.
    std::function<void()> login;
    // Signs the current account out (the application also rejoins and tells the interface).
    std::function<void()> signOut;
    // Obtains and stores new tokens for the current account; true when it did. May throw.
    std::function<QCoro::Task<bool>()> refreshTokens;
};

struct RealtimeSocketConfig {
    // The service's base address (the REST client's).
    QString baseAddress;
    Json clientDescription;
    RealtimeSocketCallbacks callbacks;
    // None: the live-update options at the base address (liveSocketOptions).
    std::optional<LiveConnectionOptions> connection;
};

class RealtimeSocketService final : public SocketService, private LiveSession {
public:
    RealtimeSocketService(RealtimeSocketConfig config, EventEmitter &emitter, LocalStore &local);
    ~RealtimeSocketService() override;
    RealtimeSocketService(const RealtimeSocketService &) = delete;
    RealtimeSocketService &operator=(const RealtimeSocketService &) = delete;

    void connectSession() override;
    void rejoin() override;
    void disconnectSocket() override;
    void forgetUser() override;
    bool isConnected() const override;
    bool isJoined() const override;

    // The callbacks as the applier calls them; each does nothing when it is not set.
    void signOut();
    void promptLogin();

    const QString &baseAddress() const { return m_baseAddress; }
    LocalStore &localStore() const { return m_local; }
    EventEmitter &emitter() const { return m_emitter; }
    SocketMessageApplier &applier() const { return *m_applier; }
    LiveConnection &connection() const { return *m_connection; }

private:
    std::optional<LiveAccount> currentAccount() override;
    QCoro::Task<bool> refreshTokens() override;
    void joinAccepted() override;

    QString m_baseAddress;
    RealtimeSocketCallbacks m_callbacks;
    EventEmitter &m_emitter;
    LocalStore &m_local;
    std::unique_ptr<SocketMessageApplier> m_applier;
    std::unique_ptr<LiveConnection> m_connection;
};

// A new service with its applier over the store and the emitter; not connected, not joined.
std::unique_ptr<RealtimeSocketService> initRealtimeSocketService(RealtimeSocketConfig config,
                                                                 EventEmitter &emitter, LocalStore &local);

// Takes the store's current user, drops an open link with its handlers, registers them again
// and connects.
void connectSocketSession(SocketService &service);

// Disconnects the holder's open service; makes one when there is none (an existing one is
// kept with its callbacks); then connectSocketSession. `connection` overrides the socket
// options of a new service.
void ensureSocketSession(SocketHolder &holder, const Json &clientDescription,
                         RealtimeSocketCallbacks callbacks, LocalStore &local, const QString &baseAddress,
                         std::optional<LiveConnectionOptions> connection = std::nullopt);

// The token callback start-up hands the service: renewSessionTokens with the tokens of the
// store's cached current user (false when nobody is signed in).
std::function<QCoro::Task<bool>()> sessionTokenRefresh(ApiHub &hub, LocalStore &local);

}  // namespace kelvaro::sync
