#include "app/socket_session.h"

#include <QDebug>
#include <QUrl>

#include "data/sync/store_access.h"

namespace kelvaro::app {

LiveSocketService::LiveSocketService(const QString &baseAddress, EventEmitter &emitter,
                                     Json clientDescription, SocketSessionCallbacks callbacks,
                                     sync::LocalStore &local)
    : callbacks_(std::move(callbacks)), local_(local) {
    LiveConnectionOptions options;
    options.socket = liveSocketOptions(QUrl(baseAddress));
    connection_ = std::make_unique<LiveConnection>(std::move(options), std::move(clientDescription), emitter,
                                                   static_cast<LiveSession &>(*this),
                                                   static_cast<LiveMessageSink &>(*this));
}

LiveSocketService::~LiveSocketService() = default;

void LiveSocketService::connectSession() {
    connection_->connectSession();
}
void LiveSocketService::rejoin() {
    connection_->rejoin();
}
void LiveSocketService::disconnectSocket() {
    connection_->disconnectSocket();
}
void LiveSocketService::forgetUser() {
    connection_->forgetAccount();
}
bool LiveSocketService::isConnected() const {
    return connection_->connected();
}
bool LiveSocketService::isJoined() const {
    return connection_->joined();
}

std::optional<LiveAccount> LiveSocketService::currentAccount() {
    if (!local_.currentUser) return std::nullopt;
    return LiveAccount{local_.currentUser->accessToken.value_or(QString()), local_.currentUser->loggedIn};
}

QCoro::Task<bool> LiveSocketService::refreshTokens() {
    if (!callbacks_.renewTokens) co_return false;
    const bool renewed = co_await callbacks_.renewTokens();
    co_return renewed;
}

void LiveSocketService::joinAccepted() {
    if (!local_.currentUser || !local_.currentUser->loggedIn || !callbacks_.sync) return;
    std::optional<db::User> owner;
    try {
        owner = sync::currentOwnerUser(local_);
    } catch (const std::exception &e) {
        qWarning().noquote() << "socket join: no owner account:" << e.what();
        return;
    }
    if (!owner || !owner->syncData.value_or(false)) return;
    callbacks_.sync();
}

QCoro::Task<bool> LiveSocketService::applyMessage(SocketEventKind kind, Json content, Json data) {
    (void)content;
    (void)data;
    qInfo().noquote() << "socket message not applied here:" << socketEventName(kind);
    co_return false;
}

void LiveSocketService::saveSyncTimestamp(qint64 timestamp) {
    if (callbacks_.saveTimestamp) callbacks_.saveTimestamp(timestamp);
}

void ensureSocketSession(sync::SocketHolder &holder, const Json &clientDescription,
                         SocketSessionCallbacks callbacks, sync::LocalStore &local,
                         const QString &baseAddress) {
    if (holder.service && holder.service->isConnected()) holder.service->disconnectSocket();
    if (!holder.service)
        holder.service = std::make_unique<LiveSocketService>(baseAddress, holder.emitter(), clientDescription,
                                                             std::move(callbacks), local);
    holder.service->connectSession();
}

}  // namespace kelvaro::app
