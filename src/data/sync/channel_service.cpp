#include "data/sync/channel_service.h"

#include "data/sync/home_desk.h"

namespace kelvaro::sync {

QCoro::Task<bool> ChannelService::fetchMyChannel() {
    std::optional<Json> *slot = myChannel_;
    auto request = hub_->apiClient().requestWithTokens(QStringLiteral("channel/"), QStringLiteral("GET"),
                                                       Json::object(), currentSessionTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer || !answer->is_object()) co_return false;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) co_return false;
    if (slot != nullptr) *slot = *data;
    co_return true;
}

}  // namespace kelvaro::sync
