#pragma once
// The one REST client of the application. Every call goes through apiRequest: versioned
// address, bearer token per request, the joined-connection guard, one token refresh and one
// repetition on HTTP 802, and the judging of the answer with its Persian texts.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace kelvaro {

namespace detail {
class PendingRefresh;
}

using Json = nlohmann::ordered_json;

// An access token with the refresh token that renews it.
struct SessionTokens {
    QString accessToken;
    QString refreshToken;
};

// The named arguments of apiRequest, in the order the call sites write them:
//   client.apiRequest("property", {.accessToken = a, .refreshToken = r, .method = "PUT", .data = body});
struct ApiRequestOptions {
    int version = 1;
    QString accessToken;
    QString refreshToken;
    Json query = Json::object();
    QString method = QStringLiteral("POST");
    Json data = Json::object();
    // On a path that shows no texts of its own: a failure to send or read still shows the
    // client's failure text (the login's code request, where the user would otherwise wait).
    bool reportFailures = false;
};

namespace api_texts {
// Shown when an authorised request is refused locally because the live connection has not joined.
inline const QString kNotConnected = QStringLiteral("لطفا از اتصال دستگاه خود به اینترنت مطمئن شوید.");
// Shown for an answer without a body and for any error while sending or reading.
inline const QString kServerError = QStringLiteral("خطایی در ارتباط با سرور رخ داد (کد 101)");
// Shown when a change was sent but its answer was lost: it is never sent a second time.
inline const QString kOutcomeUnknown =
    QStringLiteral("معلوم نشد درخواست به سرور رسید یا نه؛ پس از همگام‌سازی بعدی بررسی کنید.");
}  // namespace api_texts

class ApiClient : public QObject {
    Q_OBJECT
public:
    using SaveTokens = std::function<void(const QString &accessToken, const QString &refreshToken)>;
    using SignOut = std::function<void()>;
    using ShowMessage = std::function<void(const QString &text)>;
    using SaveTimestamp = std::function<void(std::optional<qint64> timestamp)>;
    // "Has the live-update connection joined?" — false when there is no connection at all.
    using JoinedProbe = std::function<bool()>;

    struct Callbacks {
        SaveTokens saveTokens;
        SignOut signOut;
        ShowMessage showMessage;
        SaveTimestamp saveServerTimestamp;
        JoinedProbe isConnectionJoined;
    };

    // The 23 paths that skip the joined check, the timestamp callback and the error text.
    static const QStringList &defaultExemptPaths();

    ApiClient(QString baseAddress, QStringList exemptPaths, Callbacks callbacks, QObject *parent = nullptr);

    // Gives the answer's JSON object, or none after the client has shown its own text.
    // Never throws.
    QCoro::Task<std::optional<Json>> apiRequest(QString path, ApiRequestOptions options = {});
    // apiRequest at version 1 with one account's tokens, as most area services call it.
    QCoro::Task<std::optional<Json>> requestWithTokens(QString path, QString method, Json body, SessionTokens tokens);

    // Renews the given tokens at auth/refresh of that version and hands the new pair to
    // saveTokens. Gives the new token record, or {"error": true} when the service refused.
    // Concurrent calls with the same refresh token share one exchange, and a call that comes
    // just after a finished exchange for that token takes its result: a rotating service
    // accepts a refresh token only once. Throws on a transport error or a malformed answer.
    QCoro::Task<Json> refreshTokens(int version, SessionTokens tokens);

    QString baseAddress() const { return m_baseAddress; }
    bool isExemptPath(const QString &path) const;
    static bool isAuthorisedPath(const QString &path);
    // base + "v" + version + "/" + path.
    QUrl versionedUrl(int version, const QString &path) const;

    // The plain network client; the upload parts use one of their own.
    QNetworkAccessManager &network() { return m_network; }

private:
    struct Refreshed {
        Json result;
        bool ranHere = false;  // false when another request's exchange was shared
    };

    QCoro::Task<std::optional<Json>> send(QString path, ApiRequestOptions options, bool exempt,
                                          bool mayRefresh);
    QCoro::Task<Refreshed> sharedRefresh(int version, SessionTokens tokens);
    QCoro::Task<Json> exchangeTokens(int version, SessionTokens tokens);
    void rememberRefresh(const QString &oldRefreshToken, const Json &result);
    void show(const QString &text) const;

    QString m_baseAddress;
    QStringList m_exemptPaths;
    Callbacks m_callbacks;
    QNetworkAccessManager m_network;
    QHash<QString, std::shared_ptr<detail::PendingRefresh>> m_runningRefreshes;
    // Rotations that finished recently: old refresh token → the token record it was exchanged for.
    QHash<QString, Json> m_recentRefreshes;
    QList<QString> m_recentOrder;
};

// Every digit anywhere in the map (keys, texts, numbers written as text) becomes ASCII.
// Throws std::invalid_argument when the result is not a JSON object.
Json normalizeRequestDigits(const Json &map);

}  // namespace kelvaro
