/*
 * Turns each friend-list operation into one request on the shared ApiClient and hands its answer
 * back unchanged. Listing, adding and deleting go through requestWithTokens, while the search
 * needs a query string and so fills ApiRequestOptions for apiRequest itself. The client is held by
 * pointer, so it must outlive this object and its calls.
 */
#include "network/friend_api.h"

#include "network/api_paths.h"

namespace kelvaro {

QCoro::Task<std::optional<Json>> FriendApi::listFriends(SessionTokens tokens) {
    auto request = client_->requestWithTokens(QStringLiteral("friend"), QStringLiteral("GET"), Json::object(),
                                              std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> FriendApi::addFriend(QString userId, SessionTokens tokens) {
    Json body{{"friend_id", userId.toStdString()}};
    auto request = client_->requestWithTokens(QStringLiteral("friend"), QStringLiteral("POST"), std::move(body),
                                              std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> FriendApi::deleteFriend(QString userId, SessionTokens tokens) {
    // The identifier is percent-encoded, so a slash inside it stays part of the last segment
    // instead of opening a new one.
    const QString path = pathWithId(QStringLiteral("friend/"), userId);
    auto request = client_->requestWithTokens(path, QStringLiteral("DELETE"), Json::object(), std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> FriendApi::searchFriendByMobile(QString mobile, SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = std::move(tokens.accessToken);
    o.refreshToken = std::move(tokens.refreshToken);
    o.method = QStringLiteral("GET");
    o.query = Json{{"mobile", mobile.toStdString()}};
    auto request = client_->apiRequest(QStringLiteral("friend/search"), std::move(o));
    auto answer = co_await std::move(request);
    co_return answer;
}

}  // namespace kelvaro
