/*
 * Binds one live connection to the store's current user. The connection calls back through
 * LiveSession for the account, for renewed tokens and to report an accepted join, while messages
 * go to the applier, which asks this service to sign out or to open the login. The account and the
 * join check read m_local.currentUser at the moment of the call, so a changed user needs no new
 * service. At start-up, ensureSocketSession reuses or makes the holder's service and then connects
 * it.
 */
#include "data/sync/socket/realtime_socket_service.h"

#include <QDebug>
#include <QUrl>
#include <exception>

#include "data/sync/socket/socket_message_applier.h"
#include "data/sync/store_access.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

namespace {

// The pointers are coroutine parameters, so they stay in the coroutine's frame across the wait;
// the hub and the store themselves must outlive it.
QCoro::Task<bool> renewForCurrentUser(ApiHub *hub, LocalStore *local) {
    std::optional<SessionTokens> tokens;
    // Nobody signed in gives no tokens at all, whereas a user lacking a token gives an empty
    // string in its place.
    if (local->currentUser) {
        tokens = SessionTokens{local->currentUser->accessToken.value_or(QString()),
                               local->currentUser->refreshToken.value_or(QString())};
    }
    auto renewal = renewSessionTokens(*hub, std::move(tokens));
    const bool renewed = co_await std::move(renewal);
    co_return renewed;
}

}  // namespace

RealtimeSocketService::RealtimeSocketService(RealtimeSocketConfig config, EventEmitter &emitter,
                                             LocalStore &local)
    : m_baseAddress(std::move(config.baseAddress)),
      m_callbacks(std::move(config.callbacks)),
      m_emitter(emitter),
      m_local(local) {
    m_applier = std::make_unique<SocketMessageApplier>(local, emitter, *this);
    LiveConnectionOptions options;
    if (config.connection) {
        options = std::move(*config.connection);
    } else {
        // Built from the member because config.baseAddress has already been moved from.
        options.socket = liveSocketOptions(QUrl(m_baseAddress));
    }
    m_connection = std::make_unique<LiveConnection>(std::move(options), std::move(config.clientDescription),
                                                    emitter, static_cast<LiveSession &>(*this),
                                                    static_cast<LiveMessageSink &>(*m_applier));
}

RealtimeSocketService::~RealtimeSocketService() {
    // The connection refers to the applier: it goes first.
    m_connection.reset();
}

void RealtimeSocketService::connectSession() {
    m_connection->connectSession();
}

void RealtimeSocketService::rejoin() {
    m_connection->rejoin();
}

void RealtimeSocketService::disconnectSocket() {
    m_connection->disconnectSocket();
}

void RealtimeSocketService::forgetUser() {
    m_connection->forgetAccount();
}

bool RealtimeSocketService::isConnected() const {
    return m_connection->connected();
}

bool RealtimeSocketService::isJoined() const {
    return m_connection->joined();
}

void RealtimeSocketService::signOut() {
    if (m_callbacks.signOut) m_callbacks.signOut();
}

void RealtimeSocketService::promptLogin() {
    if (m_callbacks.login) m_callbacks.login();
}

std::optional<LiveAccount> RealtimeSocketService::currentAccount() {
    const auto &user = m_local.currentUser;
    if (!user) return std::nullopt;
    return LiveAccount{user->accessToken.value_or(QString()), user->loggedIn};
}

// A missing callback and one that throws a std::exception both count as not renewed.
QCoro::Task<bool> RealtimeSocketService::refreshTokens() {
    if (!m_callbacks.refreshTokens) co_return false;
    bool renewed = false;
    try {
        auto renewal = m_callbacks.refreshTokens();
        renewed = co_await std::move(renewal);
    } catch (const std::exception &e) {
        qWarning().noquote() << "live: the token refresh failed:" << e.what();
        renewed = false;
    }
    co_return renewed;
}

void RealtimeSocketService::joinAccepted() {
    const auto &user = m_local.currentUser;
    if (!user || !user->loggedIn || !m_callbacks.sync) return;
    std::optional<db::User> owner;
    try {
        // With the store closed or no owner found, the user's own flag decides below; a failed
        // read instead ends here without a synchronisation.
        owner = m_local.isOpen() ? currentOwnerUser(m_local) : std::nullopt;
    } catch (const std::exception &e) {
        qWarning().noquote() << "live: the owner account could not be read:" << e.what();
        return;
    }
    // A member's own flag does not count: the owner's synchronisation is what the check continues.
    const bool synced = owner ? owner->syncData.value_or(false) : user->syncData.value_or(false);
    // A member whose own flag is true under an owner whose flag is unset stops here, since unset
    // counts as false.
    if (!synced) return;
    // The returned task is dropped: a QCoro task starts at the call and runs on without its
    // handle.
    m_callbacks.sync();
}

std::unique_ptr<RealtimeSocketService> initRealtimeSocketService(RealtimeSocketConfig config,
                                                                 EventEmitter &emitter, LocalStore &local) {
    return std::make_unique<RealtimeSocketService>(std::move(config), emitter, local);
}

void connectSocketSession(SocketService &service) {
    service.connectSession();
}

void ensureSocketSession(SocketHolder &holder, const Json &clientDescription,
                         RealtimeSocketCallbacks callbacks, LocalStore &local, const QString &baseAddress,
                         std::optional<LiveConnectionOptions> connection) {
    // An existing service is only disconnected and connected again: the description, callbacks,
    // address and connection options given here are then ignored.
    if (holder.service && holder.service->isConnected()) holder.service->disconnectSocket();
    if (!holder.service) {
        RealtimeSocketConfig config;
        config.baseAddress = baseAddress;
        config.clientDescription = clientDescription;
        config.callbacks = std::move(callbacks);
        config.connection = std::move(connection);
        holder.service = initRealtimeSocketService(std::move(config), holder.emitter(), local);
    }
    connectSocketSession(*holder.service);
}

std::function<QCoro::Task<bool>()> sessionTokenRefresh(ApiHub &hub, LocalStore &local) {
    ApiHub *h = &hub;
    LocalStore *l = &local;
    // A plain lambda that starts the coroutine function: a coroutine written as the lambda itself
    // would read h and l from the closure after the wait, when that may be gone.
    return [h, l]() { return renewForCurrentUser(h, l); };
}

}  // namespace kelvaro::sync
