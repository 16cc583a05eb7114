#pragma once
// The application's seven callback slots and the one ApiClient. The REST client and the
// live-update socket reach back into the application only through these slots.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class AuthApi;

class ApiHub {
public:
    ApiHub() = default;
    ApiHub(const ApiHub &) = delete;
    ApiHub &operator=(const ApiHub &) = delete;

    // Shows a text as an error toast; empty until start-up fills it, and texts are dropped till then.
    ApiClient::ShowMessage showMessage;
    ApiClient::SaveTokens saveTokens;
    std::function<void()> signOut;
    std::function<void()> refreshInterface;
    std::function<void()> resetLocalDataAndRestart;
    std::function<void()> requestLogin;
    ApiClient::SaveTimestamp saveServerTimestamp;

    // Asked before every authorised, non-exempt request; the socket layer answers it.
    ApiClient::JoinedProbe isConnectionJoined;

    // Valid once initApiClient has run.
    ApiClient &apiClient() { return *m_client; }
    bool hasApiClient() const { return m_client != nullptr; }

    AuthApi authApi();

private:
    friend void initApiClient(ApiHub &, std::function<void()>, std::function<void()>, std::function<void()>,
                              std::function<void()>, ApiClient::SaveTokens, ApiClient::JoinedProbe,
                              ApiClient::SaveTimestamp, QString);
    std::unique_ptr<ApiClient> m_client;
};

// Fills the hub's slots (all but showMessage) and makes its ApiClient over the base address.
// The client's callbacks read the slots at call time, so showMessage filled later takes effect.
void initApiClient(ApiHub &hub, std::function<void()> requestLogin, std::function<void()> signOut,
                   std::function<void()> refreshInterface, std::function<void()> resetLocalDataAndRestart,
                   ApiClient::SaveTokens saveTokens, ApiClient::JoinedProbe isConnectionJoined,
                   ApiClient::SaveTimestamp saveServerTimestamp = {}, QString baseAddress = {});

// The authentication calls the frame itself needs.
class AuthApi {
public:
    explicit AuthApi(ApiClient &client) : m_client(client) {}

    // POST auth/refresh with the pair in the body and as the request's own tokens.
    QCoro::Task<std::optional<Json>> refresh(SessionTokens tokens);
    // POST auth/request-code {mobile} without tokens; a service that is down or answers garbage
    // says so itself (the page waits on this answer alone).
    QCoro::Task<std::optional<Json>> requestCode(QString mobile);
    // POST auth/verify-code {mobile, code} without tokens.
    QCoro::Task<std::optional<Json>> verifyCode(QString mobile, QString code);
    // POST auth/login with the given tokens.
    QCoro::Task<std::optional<Json>> login(Json body, SessionTokens tokens);

private:
    ApiClient &m_client;
};

// The live-update socket's token callback: with the signed-in user's tokens (none when nobody
// is signed in) renews them through auth/refresh and hands the new pair to saveTokens.
// Gives true when new tokens were obtained, false when none came or nobody is signed in.
// Throws std::runtime_error when the answer's data is not a map or lacks a token text.
QCoro::Task<bool> renewSessionTokens(ApiHub &hub, std::optional<SessionTokens> currentUserTokens);

}  // namespace kelvaro
