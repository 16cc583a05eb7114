#pragma once
// The friend list's REST calls, one method each. Each gives the decoded answer or none (the REST
// client has then shown its own message).

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

class FriendApi {
public:
    explicit FriendApi(ApiClient &client) : client_(&client) {}

    // GET "friend".
    QCoro::Task<std::optional<Json>> listFriends(SessionTokens tokens);
    // POST "friend" {friend_id}.
    QCoro::Task<std::optional<Json>> addFriend(QString userId, SessionTokens tokens);
    // DELETE "friend/" + the identifier, percent-encoded.
    QCoro::Task<std::optional<Json>> deleteFriend(QString userId, SessionTokens tokens);
    // GET "friend/search" ?mobile=
    QCoro::Task<std::optional<Json>> searchFriendByMobile(QString mobile, SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
