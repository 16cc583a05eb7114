#pragma once
// The user search's look-up, kept out of its view: a mobile number asked of the friend search,
// or in agency mode of the agent search, with the signed-in user's tokens.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "data/db/entities.h"

namespace kelvaro {

class ApiHub;
namespace sync {
class LocalStore;
}

class UserSearchHolder {
public:
    UserSearchHolder(ApiHub *hub, sync::LocalStore *local, bool friendMode)
        : hub_(hub), local_(local), friendMode_(friendMode) {}

    // The hub and the store are both there.
    bool reaches() const { return hub_ != nullptr && local_ != nullptr; }
    // The user with that number; none for no such user, a failed call or when the holder does
    // not reach the service. The holder may go once this has started.
    QCoro::Task<std::optional<db::User>> findByMobile(QString number) const;

private:
    ApiHub *hub_ = nullptr;
    sync::LocalStore *local_ = nullptr;
    bool friendMode_ = true;
};

}  // namespace kelvaro
