#include "features/shared/user_search_holder.h"

#include "data/sync/agency_service.h"
#include "data/sync/friend_service.h"

namespace kelvaro {

namespace {

// The look-up holds its own copies: the holder that started it may be gone by the answer.
QCoro::Task<std::optional<db::User>> lookUp(ApiHub *hub, sync::LocalStore *local, bool friendMode,
                                            QString number) {
    if (friendMode) {
        sync::FriendService friends(*hub, *local);
        auto request = friends.findUserByMobile(std::move(number));
        co_return co_await std::move(request);
    }
    sync::AgencyService agency(*hub, *local);
    auto request = agency.findAgentByMobile(std::move(number));
    co_return co_await std::move(request);
}

}  // namespace

QCoro::Task<std::optional<db::User>> UserSearchHolder::findByMobile(QString number) const {
    if (!reaches()) return []() -> QCoro::Task<std::optional<db::User>> { co_return std::nullopt; }();
    return lookUp(hub_, local_, friendMode_, std::move(number));
}

}  // namespace kelvaro
