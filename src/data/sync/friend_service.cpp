/*
 * Turns the service's friend answers into in-memory users. Each request goes through FriendApi
 * with tokens read from the local store at call time, and a missing answer comes back as an empty
 * list, false or no user. The friend list and the look-up share one record reader that throws on a
 * malformed record. The list catches this per element, while the look-up catches it once and also
 * tells the user through the hub.
 */
#include "data/sync/friend_service.h"

#include <QDebug>

#include "data/sync/account_scope.h"
#include "data/sync/import/json_readers.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

db::User serviceUserFromJson(const Json &record, bool withCreateDate) {
    if (!record.is_object()) throw JsonTypeError("user record is no object");
    db::User user;
    user.serverId = jsonRequiredString(record, "_id");
    user.fullName = jsonString(record, "name_family");
    user.mobile = jsonString(record, "mobile");
    user.image = jsonString(record, "profile_image");
    // The value is dropped; the read is here so that a record without a usable creation date
    // throws.
    if (withCreateDate) (void)jsonGetInt(jsonMap(record, "date"), "create");
    return user;
}

FriendService::FriendService(ApiHub &hub, LocalStore &local)
    : hub_(&hub), local_(&local), api_(hub.apiClient()) {}

QCoro::Task<std::vector<db::User>> FriendService::fetchFriends() {
    auto request = api_.listFriends(signedInTokens(*local_));
    auto answer = co_await std::move(request);
    std::vector<db::User> friends;
    if (!answer) co_return friends;
    const Json *list = answer->is_object() ? jsonValue(*answer, "data") : nullptr;
    if (list == nullptr || !list->is_array()) co_return friends;
    for (const Json &element : *list) {
        // An element that is no object is skipped without a log line; only one that fails inside
        // the reader is logged.
        if (!element.is_object()) continue;
        try {
            friends.push_back(serviceUserFromJson(element, false));
        } catch (const JsonTypeError &e) {
            qWarning().noquote() << "friend list: record passed over:" << e.what();
        }
    }
    co_return friends;
}

QCoro::Task<bool> FriendService::addFriend(QString userId) {
    auto request = api_.addFriend(std::move(userId), signedInTokens(*local_));
    auto answer = co_await std::move(request);
    co_return answer.has_value();
}

QCoro::Task<bool> FriendService::removeFriend(QString userId) {
    if (userId.isEmpty()) co_return false;
    auto request = api_.deleteFriend(std::move(userId), signedInTokens(*local_));
    auto answer = co_await std::move(request);
    co_return answer.has_value();
}

QCoro::Task<std::optional<db::User>> FriendService::findUserByMobile(QString mobile) {
    auto request = api_.searchFriendByMobile(std::move(mobile), signedInTokens(*local_));
    auto answer = co_await std::move(request);
    if (!answer) co_return std::nullopt;
    co_return lookedUpUser(*hub_, *answer);
}

std::optional<db::User> lookedUpUser(ApiHub &hub, const Json &answer) {
    try {
        const Json *data = answer.is_object() ? jsonValue(answer, "data") : nullptr;
        // A `data` that is present but null gets past this check and is refused by
        // serviceUserFromJson, so both cases end in the handler below.
        if (data == nullptr) throw JsonTypeError("look-up answer without data");
        return serviceUserFromJson(*data, true);
    } catch (const JsonTypeError &e) {
        qWarning().noquote() << "user look-up: unreadable answer:" << e.what();
        // showMessage may be unset, and calling it then would throw out of the handler.
        if (hub.showMessage) hub.showMessage(api_texts::kServerError);
        return std::nullopt;
    }
}

}  // namespace kelvaro::sync
