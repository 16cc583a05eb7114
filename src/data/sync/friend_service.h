#pragma once
// The friend list on the service: the colleagues property files can be sent to. Users read from
// the answers are made in memory and never stored.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

#include "data/db/entities.h"
#include "network/friend_api.h"

namespace kelvaro {
class ApiHub;
}

namespace kelvaro::sync {

class LocalStore;

// A user record of the service: `_id` (required text), `name_family`, `mobile` and
// `profile_image` (texts or absent). With withCreateDate the record must also carry a `date`
// object with an integer `create` (read, not kept). Anything else throws JsonTypeError.
db::User serviceUserFromJson(const Json &record, bool withCreateDate);

// Every call goes with the signed-in user's tokens (empty when nobody is signed in).
class FriendService {
public:
    FriendService(ApiHub &hub, LocalStore &local);

    // The friends in the answer's order; elements that are no object or cannot be read as a user
    // are passed over (one log line each). Empty when no answer came.
    QCoro::Task<std::vector<db::User>> fetchFriends();
    // True when the service answered.
    QCoro::Task<bool> addFriend(QString userId);
    // True when the service answered; an empty identifier sends nothing and gives false, since
    // "friend/" alone is the list's own path.
    QCoro::Task<bool> removeFriend(QString userId);
    // The user of the answer's `data`; none when no answer came, and none after the client's
    // server-error text when the record cannot be read.
    QCoro::Task<std::optional<db::User>> findUserByMobile(QString mobile);

private:
    ApiHub *hub_;
    LocalStore *local_;
    FriendApi api_;
};

// The record of a look-up answer (`data`), or none after the server-error text was shown
// through the hub when it cannot be read.
std::optional<db::User> lookedUpUser(ApiHub &hub, const Json &answer);

}  // namespace kelvaro::sync
