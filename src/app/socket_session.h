#pragma once
// The live-update service start-up makes: the live connection joined for the store's
// current user. Applying the pushed records belongs to the store-bound socket service; until
// that is in place, messages are handed on unapplied and only their time stamps are kept.

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

#include "data/sync/local_store.h"
#include "data/sync/socket_holder.h"
#include "network/socketio/live_connection.h"

namespace kelvaro::app {

struct SocketSessionCallbacks {
    std::function<QCoro::Task<>()> sync;
    std::function<void()> login;
    std::function<void()> signOut;
    std::function<QCoro::Task<bool>()> renewTokens;
    std::function<void(qint64)> saveTimestamp;
};

class LiveSocketService final : public sync::SocketService, private LiveSession, private LiveMessageSink {
public:
    LiveSocketService(const QString &baseAddress, EventEmitter &emitter, Json clientDescription,
                      SocketSessionCallbacks callbacks, sync::LocalStore &local);
    ~LiveSocketService() override;

    void connectSession() override;
    void rejoin() override;
    void disconnectSocket() override;
    void forgetUser() override;
    bool isConnected() const override;
    bool isJoined() const override;

    LiveConnection &connection() { return *connection_; }

private:
    std::optional<LiveAccount> currentAccount() override;
    QCoro::Task<bool> refreshTokens() override;
    void joinAccepted() override;
    QCoro::Task<bool> applyMessage(SocketEventKind kind, Json content, Json data) override;
    void saveSyncTimestamp(qint64 timestamp) override;

    SocketSessionCallbacks callbacks_;
    sync::LocalStore &local_;
    std::unique_ptr<LiveConnection> connection_;
};

// Disconnects an open service, makes one when the holder has none (an existing one is kept
// with its callbacks), then connects it for the store's current user.
void ensureSocketSession(sync::SocketHolder &holder, const Json &clientDescription,
                         SocketSessionCallbacks callbacks, sync::LocalStore &local,
                         const QString &baseAddress);

}  // namespace kelvaro::app
