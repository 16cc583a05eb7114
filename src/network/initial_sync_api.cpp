#include "network/initial_sync_api.h"

namespace kelvaro {

namespace {

ApiRequestOptions getOptions(const SessionTokens &tokens, Json query) {
    ApiRequestOptions options;
    options.version = 1;
    options.accessToken = tokens.accessToken;
    options.refreshToken = tokens.refreshToken;
    options.method = QStringLiteral("GET");
    options.query = std::move(query);
    return options;
}

}  // namespace

QCoro::Task<std::optional<Json>> InitialSyncApi::getSyncCount(SessionTokens tokens) {
    const QString path = QStringLiteral("initial/count");
    ApiRequestOptions options = getOptions(tokens, Json::object());
    // Named first: no temporary with a destructor inside the awaited expression.
    auto task = client_->apiRequest(path, std::move(options));
    std::optional<Json> reply = co_await std::move(task);
    co_return reply;
}

QCoro::Task<std::optional<Json>> InitialSyncApi::getSyncPage(QString path, int page, SessionTokens tokens) {
    ApiRequestOptions options = getOptions(tokens, Json{{"page", page}});
    // Named first: no temporary with a destructor inside the awaited expression.
    auto task = client_->apiRequest(path, std::move(options));
    std::optional<Json> reply = co_await std::move(task);
    co_return reply;
}

QCoro::Task<std::optional<Json>> InitialSyncApi::fetchSyncStatus(SessionTokens tokens, qint64 lastSync) {
    const QString path = QStringLiteral("initial/sync");
    ApiRequestOptions options = getOptions(tokens, Json{{"timestamp", lastSync}});
    // Named first: no temporary with a destructor inside the awaited expression.
    auto task = client_->apiRequest(path, std::move(options));
    std::optional<Json> reply = co_await std::move(task);
    co_return reply;
}

}  // namespace kelvaro
