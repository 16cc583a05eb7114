/*
 * Connects the application's callbacks to the REST client and sends the authentication calls over
 * it. initApiClient has to run first, because authApi dereferences the client that it creates.
 * From then on the client reaches the application through small lambdas that look into the hub's
 * slots. Token renewal goes from renewSessionTokens through AuthApi::refresh to the client, and
 * the new pair comes back into the hub's saveTokens slot.
 */
#include "network/api_hub.h"

#include <stdexcept>
#include <utility>

#include "common/config.h"

namespace kelvaro {

AuthApi ApiHub::authApi() {
    return AuthApi(*m_client);
}

void initApiClient(ApiHub &hub, std::function<void()> requestLogin, std::function<void()> signOut,
                   std::function<void()> refreshInterface, std::function<void()> resetLocalDataAndRestart,
                   ApiClient::SaveTokens saveTokens, ApiClient::JoinedProbe isConnectionJoined,
                   ApiClient::SaveTimestamp saveServerTimestamp, QString baseAddress) {
    hub.requestLogin = std::move(requestLogin);
    hub.signOut = std::move(signOut);
    hub.refreshInterface = std::move(refreshInterface);
    hub.resetLocalDataAndRestart = std::move(resetLocalDataAndRestart);
    hub.saveTokens = std::move(saveTokens);
    hub.isConnectionJoined = std::move(isConnectionJoined);
    hub.saveServerTimestamp = std::move(saveServerTimestamp);

    // The lambdas below keep this address. It stays valid because the hub can be neither copied
    // nor moved and itself owns the client that holds them.
    ApiHub *h = &hub;
    ApiClient::Callbacks callbacks;
    callbacks.saveTokens = [h](const QString &access, const QString &refresh) {
        if (h->saveTokens) h->saveTokens(access, refresh);
    };
    callbacks.signOut = [h] {
        if (h->signOut) h->signOut();
    };
    callbacks.showMessage = [h](const QString &text) {
        if (h->showMessage) h->showMessage(text);
    };
    callbacks.saveServerTimestamp = [h](std::optional<qint64> timestamp) {
        if (h->saveServerTimestamp) h->saveServerTimestamp(timestamp);
    };
    // An empty slot answers false, so authorised, non-exempt requests are refused until a probe is
    // set.
    callbacks.isConnectionJoined = [h] { return h->isConnectionJoined && h->isConnectionJoined(); };
    // A second run replaces the client and destroys the earlier one, so references from
    // apiClient() and AuthApi objects made before must not be used afterwards.
    hub.m_client = std::make_unique<ApiClient>(baseAddress.isEmpty() ? config::serviceBaseUrl() : baseAddress,
                                               ApiClient::defaultExemptPaths(), std::move(callbacks));
}

QCoro::Task<std::optional<Json>> AuthApi::refresh(SessionTokens tokens) {
    ApiRequestOptions options;
    options.accessToken = tokens.accessToken;
    options.refreshToken = tokens.refreshToken;
    options.data = Json{{"access_token", tokens.accessToken.toStdString()},
                        {"refresh_token", tokens.refreshToken.toStdString()}};
    const QString path = QStringLiteral("auth/refresh");
    co_return co_await m_client.apiRequest(path, std::move(options));
}

QCoro::Task<std::optional<Json>> AuthApi::requestCode(QString mobile) {
    ApiRequestOptions options;
    options.data = Json{{"mobile", mobile.toStdString()}};
    options.reportFailures = true;
    co_return co_await m_client.apiRequest(QStringLiteral("auth/request-code"), std::move(options));
}

QCoro::Task<std::optional<Json>> AuthApi::verifyCode(QString mobile, QString code) {
    ApiRequestOptions options;
    options.data = Json{{"mobile", mobile.toStdString()}, {"code", code.toStdString()}};
    co_return co_await m_client.apiRequest(QStringLiteral("auth/verify-code"), std::move(options));
}

QCoro::Task<std::optional<Json>> AuthApi::login(Json body, SessionTokens tokens) {
    ApiRequestOptions options;
    options.accessToken = tokens.accessToken;
    options.refreshToken = tokens.refreshToken;
    options.data = std::move(body);
    co_return co_await m_client.apiRequest(QStringLiteral("auth/login"), std::move(options));
}

// The hub is held by reference across the wait and must outlive the task; the tokens are copied
// into it.
QCoro::Task<bool> renewSessionTokens(ApiHub &hub, std::optional<SessionTokens> currentUserTokens) {
    if (!currentUserTokens) co_return false;
    // AuthApi::refresh is a coroutine that uses its object, so this local has to live until the
    // wait below ends.
    AuthApi auth = hub.authApi();
    const std::optional<Json> answer = co_await auth.refresh(*currentUserTokens);
    if (!answer) co_return false;
    const auto data = answer->find("data");
    // No answer gives false, but an answer of the wrong shape throws, so callers must handle both
    // outcomes.
    if (data == answer->end() || !data->is_object()) {
        throw std::runtime_error("the refresh answer has no data map");
    }
    const auto access = data->find("access_token");
    const auto refresh = data->find("refresh_token");
    if (access == data->end() || !access->is_string() || refresh == data->end() || !refresh->is_string()) {
        throw std::runtime_error("the refresh answer lacks a token text");
    }
    // Both texts were checked before this point, so a half-valid pair is never saved. The slot is
    // read after the wait, and true is returned even when it is empty.
    if (hub.saveTokens) {
        hub.saveTokens(QString::fromStdString(access->get<std::string>()),
                       QString::fromStdString(refresh->get<std::string>()));
    }
    co_return true;
}

}  // namespace kelvaro
