#include "network/api_client.h"

#include <QByteArray>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <exception>
#include <stdexcept>
#include <utility>

#include "common/config.h"
#include "common/digits.h"
#include "common/json_reader.h"
#include "network/send_once.h"

namespace kelvaro {

namespace detail {

// One token exchange in flight; requests whose 802 carries the same refresh token wait on it.
class PendingRefresh : public QObject {
    Q_OBJECT
public:
    bool done = false;
    Json result;
    std::exception_ptr error;

    void finish() {
        done = true;
        emit finished();
    }

signals:
    void finished();
};

}  // namespace detail

namespace {

constexpr int kTokenExpired = 802;
constexpr qsizetype kRecentRefreshLimit = 16;
const QString kRefreshPath = QStringLiteral("auth/refresh");

struct Answer {
    int status = 0;
    QByteArray body;
};

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

// A change sent without an answer: the service may or may not have made it.
class UnknownOutcome : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends one request and gives whatever HTTP answer came; only a transport failure (no HTTP
// status at all, or a link that failed, went quiet or ran past the total limit part-way
// through the body) throws: UnknownOutcome when the request was a change that may have been
// made. An empty authorization value sends no such header.
QCoro::Task<Answer> transfer(QNetworkAccessManager &network, QByteArray method, QUrl url, QByteArray body,
                             QByteArray authorization) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!authorization.isEmpty()) request.setRawHeader("Authorization", authorization);
    // Qt's transfer time-out restarts with every byte that moves: a stalled service ends the
    // request; the total limit below ends one that trickles.
    request.setTransferTimeout(static_cast<int>(config::requestTimeout().count()));
    const bool once = !isRepeatableMethod(method);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(once ? sendOnce(network, request, method, body)
                                                            : network.sendCustomRequest(request, method, body));
    QTimer deadline;
    deadline.setSingleShot(true);
    bool expired = false;
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&expired, r = reply.get()] {
        expired = true;
        r->abort();
    });
    deadline.start(config::apiRequestLimit());
    co_await reply.get();
    deadline.stop();
    const auto fail = [&](const char *what) {
        const std::string text = what + (expired ? std::string("the total limit passed")
                                                 : reply->errorString().toStdString());
        if (once && !failedBeforeSending(reply->error())) throw UnknownOutcome(text);
        throw std::runtime_error(text);
    };
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) fail("no answer: ");
    // Errors below 100 are the link's own (closed, timed out, cancelled); the others describe
    // an HTTP status, which is an answer like any other.
    if (reply->error() != QNetworkReply::NoError &&
        reply->error() < QNetworkReply::ProxyConnectionRefusedError) {
        fail("the answer broke off: ");
    }
    co_return Answer{status.toInt(), reply->readAll()};
}

bool isBlank(const QByteArray &bytes) {
    return bytes.trimmed().isEmpty();
}

// Throws on a broken or too deeply nested body; a literal null counts as no body.
std::optional<Json> parseBody(const QByteArray &bytes) {
    if (isBlank(bytes)) return std::nullopt;
    Json body = parseJsonBounded(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (body.is_null()) return std::nullopt;
    return body;
}

QString queryValueText(const Json &value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return {};
    return QString::fromStdString(value.dump());
}

QString encodedQuery(const Json &query) {
    QStringList pairs;
    for (const auto &[key, value] : query.items()) {
        const QByteArray k = QUrl::toPercentEncoding(QString::fromStdString(key));
        const auto add = [&](const Json &v) {
            pairs << QString::fromLatin1(k + '=' + QUrl::toPercentEncoding(queryValueText(v)));
        };
        if (value.is_array()) {
            for (const Json &v : value) add(v);
        } else {
            add(value);
        }
    }
    return pairs.join(QLatin1Char('&'));
}

QString messageText(const Json &body, qint64 statusCode) {
    const auto it = body.find("message");
    if (it != body.end()) {
        if (it->is_string() && !it->get<std::string>().empty()) {
            return QString::fromStdString(it->get<std::string>());
        }
        if (!it->is_string() && !it->is_null()) return QString::fromStdString(it->dump());
    }
    return QStringLiteral("خطایی در ارتباط با سرور رخ داد (کد %1)").arg(statusCode);
}

}  // namespace

const QStringList &ApiClient::defaultExemptPaths() {
    static const QStringList paths{
        QStringLiteral("version/check"),
        QStringLiteral("auth/request-code"),
        QStringLiteral("auth/verify-code"),
        QStringLiteral("auth/login"),
        QStringLiteral("auth/refresh"),
        QStringLiteral("province"),
        QStringLiteral("common/count"),
        QStringLiteral("announcement/latest"),
        QStringLiteral("channel/"),
        QStringLiteral("initial/agent"),
        QStringLiteral("initial/contact"),
        QStringLiteral("initial/district"),
        QStringLiteral("initial/hashtag"),
        QStringLiteral("initial/kelvaro"),
        QStringLiteral("initial/shelf"),
        QStringLiteral("initial/property"),
        QStringLiteral("initial/update"),
        QStringLiteral("initial/count"),
        QStringLiteral("initial/note"),
        QStringLiteral("initial/task"),
        QStringLiteral("initial/property_activity"),
        QStringLiteral("initial/property_seen"),
        QStringLiteral("initial/sync"),
    };
    return paths;
}

ApiClient::ApiClient(QString baseAddress, QStringList exemptPaths, Callbacks callbacks, QObject *parent)
    : QObject(parent),
      m_baseAddress(std::move(baseAddress)),
      m_exemptPaths(std::move(exemptPaths)),
      m_callbacks(std::move(callbacks)) {
    if (!m_baseAddress.endsWith(QLatin1Char('/'))) m_baseAddress += QLatin1Char('/');
}

bool ApiClient::isExemptPath(const QString &path) const {
    return m_exemptPaths.contains(path);
}

bool ApiClient::isAuthorisedPath(const QString &path) {
    return !path.contains(QLatin1String("province")) && !path.contains(QLatin1String("version"));
}

QUrl ApiClient::versionedUrl(int version, const QString &path) const {
    // Tolerant: an identifier already percent-encoded (pathWithId) keeps its escapes, while a raw
    // "?", "#" or "%" is still encoded into the path instead of starting the query.
    QUrl url(m_baseAddress);
    url.setPath(
        url.path(QUrl::FullyEncoded) + QLatin1Char('v') + QString::number(version) + QLatin1Char('/') + path,
        QUrl::TolerantMode);
    return url;
}

void ApiClient::show(const QString &text) const {
    if (m_callbacks.showMessage) m_callbacks.showMessage(text);
}

QCoro::Task<std::optional<Json>> ApiClient::requestWithTokens(QString path, QString method, Json body,
                                                              SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = std::move(tokens.accessToken);
    o.refreshToken = std::move(tokens.refreshToken);
    o.method = std::move(method);
    o.data = std::move(body);
    auto answer = co_await apiRequest(std::move(path), std::move(o));
    co_return answer;
}

QCoro::Task<std::optional<Json>> ApiClient::apiRequest(QString path, ApiRequestOptions options) {
    const bool exempt = isExemptPath(path);
    const bool report = !exempt || options.reportFailures;
    try {
        co_return co_await send(path, std::move(options), exempt, true);
    } catch (const UnknownOutcome &error) {
        qWarning().noquote() << "request" << path << "may or may not have arrived:" << error.what();
        // The sign-in and sync paths have no change of the user's to look for afterwards.
        if (report) show(exempt ? api_texts::kServerError : api_texts::kOutcomeUnknown);
        co_return std::nullopt;
    } catch (const std::exception &error) {
        qWarning().noquote() << "request" << path << "failed:" << error.what();
    } catch (...) {
        qWarning().noquote() << "request" << path << "failed";
    }
    if (report) show(api_texts::kServerError);
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> ApiClient::send(QString path, ApiRequestOptions options, bool exempt,
                                                 bool mayRefresh) {
    const bool authorised = isAuthorisedPath(path);
    if (authorised && !exempt && !(m_callbacks.isConnectionJoined && m_callbacks.isConnectionJoined())) {
        show(api_texts::kNotConnected);
        co_return std::nullopt;
    }

    // "." and ".." cannot be escaped in a URL and would step out of the path; no service path has one.
    for (const QString &segment : path.split(QLatin1Char('/'))) {
        const QString plain = QUrl::fromPercentEncoding(segment.toUtf8());
        if (plain == QLatin1String(".") || plain == QLatin1String("..")) {
            throw std::runtime_error("a path segment is \".\" or \"..\"");
        }
    }
    const Json data = normalizeRequestDigits(options.data.is_null() ? Json::object() : options.data);
    const Json query = normalizeRequestDigits(options.query.is_null() ? Json::object() : options.query);
    QUrl url = versionedUrl(options.version, path);
    const QString queryText = encodedQuery(query);
    if (!queryText.isEmpty()) url.setQuery(queryText, QUrl::StrictMode);

    // Decided here from this request's own path and token, whatever else is in flight.
    QByteArray authorization;
    if (authorised) authorization = QByteArrayLiteral("Bearer ") + options.accessToken.toUtf8();
    const QByteArray method = options.method.toUtf8();
    const QByteArray payload = QByteArray::fromStdString(data.dump());
    const Answer answer = co_await transfer(m_network, method, url, payload, authorization);

    const bool quiet = path == kRefreshPath;
    if (answer.status == kTokenExpired && authorised) {
        if (!mayRefresh) {
            // The renewed token was refused as well: a failure, but no second refresh.
            const std::optional<Json> body = parseBody(answer.body);
            if (!quiet) {
                show(body && body->is_object() ? messageText(*body, kTokenExpired) : api_texts::kServerError);
            }
            co_return std::nullopt;
        }
        SessionTokens used{options.accessToken, options.refreshToken};
        const Refreshed refreshed = co_await sharedRefresh(options.version, std::move(used));
        if (refreshed.result.contains("error")) {
            // Whoever ran the refused exchange signs out; the requests that shared it only end.
            if (refreshed.ranHere && m_callbacks.signOut) m_callbacks.signOut();
            co_return std::nullopt;
        }
        options.accessToken = QString::fromStdString(refreshed.result.at("access_token").get<std::string>());
        options.refreshToken =
            QString::fromStdString(refreshed.result.at("refresh_token").get<std::string>());
        co_return co_await send(std::move(path), std::move(options), exempt, false);
    }

    std::optional<Json> body = parseBody(answer.body);
    if (!body) {
        if (!quiet) show(api_texts::kServerError);
        co_return std::nullopt;
    }
    if (!body->is_object()) throw std::runtime_error("the answer is not a JSON object");

    if (const auto it = body->find("statusCode"); it != body->end()) {
        if (!it->is_number_integer()) throw std::runtime_error("statusCode is not a whole number");
        const qint64 statusCode = it->get<qint64>();
        if (statusCode >= 400) {
            if (!quiet) show(messageText(*body, statusCode));
            co_return std::nullopt;
        }
    }

    if (!exempt && m_callbacks.saveServerTimestamp) {
        std::optional<qint64> timestamp;
        if (const auto it = body->find("timestamp"); it != body->end() && !it->is_null()) {
            if (!it->is_number_integer()) throw std::runtime_error("timestamp is not a whole number");
            timestamp = it->get<qint64>();
        }
        m_callbacks.saveServerTimestamp(timestamp);
    }
    co_return std::move(body);
}

QCoro::Task<Json> ApiClient::refreshTokens(int version, SessionTokens tokens) {
    const Refreshed refreshed = co_await sharedRefresh(version, std::move(tokens));
    co_return refreshed.result;
}

QCoro::Task<ApiClient::Refreshed> ApiClient::sharedRefresh(int version, SessionTokens tokens) {
    const QString key = tokens.refreshToken;
    if (!key.isEmpty()) {
        if (const auto it = m_recentRefreshes.constFind(key); it != m_recentRefreshes.constEnd()) {
            co_return Refreshed{*it, false};
        }
        if (std::shared_ptr<detail::PendingRefresh> running = m_runningRefreshes.value(key)) {
            if (!running->done) co_await qCoro(running.get(), &detail::PendingRefresh::finished);
            if (running->error) std::rethrow_exception(running->error);
            co_return Refreshed{running->result, false};
        }
    }

    auto pending = std::make_shared<detail::PendingRefresh>();
    if (!key.isEmpty()) m_runningRefreshes.insert(key, pending);
    try {
        pending->result = co_await exchangeTokens(version, std::move(tokens));
    } catch (...) {
        pending->error = std::current_exception();
    }
    if (!key.isEmpty()) {
        m_runningRefreshes.remove(key);
        if (!pending->error) rememberRefresh(key, pending->result);
    }
    pending->finish();
    if (pending->error) std::rethrow_exception(pending->error);
    co_return Refreshed{pending->result, true};
}

void ApiClient::rememberRefresh(const QString &oldRefreshToken, const Json &result) {
    m_recentRefreshes.insert(oldRefreshToken, result);
    m_recentOrder.removeAll(oldRefreshToken);
    m_recentOrder.append(oldRefreshToken);
    while (m_recentOrder.size() > kRecentRefreshLimit) {
        m_recentRefreshes.remove(m_recentOrder.takeFirst());
    }
}

QCoro::Task<Json> ApiClient::exchangeTokens(int version, SessionTokens tokens) {
    // Sent as given, without the bearer header and without digit normalisation.
    const Json request{{"access_token", tokens.accessToken.toStdString()},
                       {"refresh_token", tokens.refreshToken.toStdString()}};
    const QUrl url = versionedUrl(version, kRefreshPath);
    const QByteArray payload = QByteArray::fromStdString(request.dump());
    const QByteArray method("POST");
    Answer answer;
    try {
        answer = co_await transfer(m_network, method, url, payload, QByteArray());
    } catch (const UnknownOutcome &error) {
        // Whether the old token was spent is unknown, but no change of the user's was lost.
        throw std::runtime_error(error.what());
    }
    if (answer.status == kTokenExpired || isBlank(answer.body)) {
        co_return Json{{"error", true}};
    }
    const std::optional<Json> body = parseBody(answer.body);
    if (!body || !body->is_object()) throw std::runtime_error("the refresh answer is not a JSON object");
    const Json &data = body->at("data");
    if (!data.is_object()) throw std::runtime_error("the refresh answer has no data map");
    const QString access = QString::fromStdString(data.at("access_token").get<std::string>());
    const QString refresh = QString::fromStdString(data.at("refresh_token").get<std::string>());
    if (m_callbacks.saveTokens) m_callbacks.saveTokens(access, refresh);
    co_return data;
}

Json normalizeRequestDigits(const Json &map) {
    const std::string text = toAsciiDigits(map.dump());
    Json result = parseJsonBounded(text);
    if (!result.is_object()) throw std::invalid_argument("request data is not a JSON object");
    return result;
}

}  // namespace kelvaro

#include "api_client.moc"
