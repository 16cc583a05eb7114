#include "data/sync/common_service.h"

#include "data/sync/account_scope.h"

namespace kelvaro::sync {

QCoro::Task<std::optional<Json>> CommonApi::fetchCommonCounts() {
    const SessionTokens t = signedInTokens(*local_);
    ApiRequestOptions options;
    options.accessToken = t.accessToken;
    options.refreshToken = t.refreshToken;
    options.method = QStringLiteral("GET");
    auto request = hub_->apiClient().apiRequest(QStringLiteral("common/count"), std::move(options));
    std::optional<Json> answer = co_await std::move(request);
    if (!answer || !answer->is_object()) co_return std::nullopt;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) co_return std::nullopt;
    const auto count = data->find("count");
    if (count == data->end() || !count->is_object()) co_return std::nullopt;
    co_return *count;
}

QCoro::Task<std::optional<Json>> CommonApi::fetchLatestAnnouncements() {
    const SessionTokens t = signedInTokens(*local_);
    ApiRequestOptions options;
    options.accessToken = t.accessToken;
    options.refreshToken = t.refreshToken;
    options.method = QStringLiteral("GET");
    options.query = Json{{"version", kAnnouncementVersion}, {"platform", kAnnouncementPlatform}};
    auto request = hub_->apiClient().apiRequest(QStringLiteral("announcement/latest"), std::move(options));
    std::optional<Json> answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<> CommonApi::markAnnouncementSeen(QString id) {
    const SessionTokens t = signedInTokens(*local_);
    auto request = hub_->apiClient().requestWithTokens(QStringLiteral("announcement/seen/") + id,
                                                       QStringLiteral("POST"), Json::object(), t);
    co_await std::move(request);
}

QCoro::Task<UnreadCounts> CommonService::commonCounts() {
    auto request = api_.fetchCommonCounts();
    const std::optional<Json> count = co_await std::move(request);
    if (!count) co_return UnreadCounts{};
    co_return UnreadCounts::fromJson(*count);
}

QCoro::Task<AnnouncementList> CommonService::latestAnnouncements() {
    auto request = api_.fetchLatestAnnouncements();
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer || !answer->is_object()) co_return AnnouncementList{};
    co_return AnnouncementList::fromJson(*answer);
}

QCoro::Task<> CommonService::sendAnnouncementSeen(QString announcementId) {
    auto request = api_.markAnnouncementSeen(std::move(announcementId));
    co_await std::move(request);
}

}  // namespace kelvaro::sync
