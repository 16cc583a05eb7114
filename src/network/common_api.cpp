/*
 * Makes its requests through the client the hub gives at the time of each call. The two GET calls
 * share getWith for method and tokens, while the POST goes through requestWithTokens. What comes
 * back differs: the counts are dug out of the answer, the announcements are handed over whole, and
 * the seen report yields nothing.
 */
#include "network/common_api.h"

namespace kelvaro {

namespace {
ApiRequestOptions getWith(const SessionTokens &t) {
    ApiRequestOptions options;
    options.accessToken = t.accessToken;
    options.refreshToken = t.refreshToken;
    options.method = QStringLiteral("GET");
    return options;
}
}  // namespace

QCoro::Task<std::optional<Json>> CommonApi::fetchCommonCounts(SessionTokens tokens) {
    auto request = hub_->apiClient().apiRequest(QStringLiteral("common/count"), getWith(tokens));
    std::optional<Json> answer = co_await std::move(request);
    // Each level is checked before the next lookup: {"data": {"count": {"a": 3}}} gives {"a": 3},
    // while {"data": []} gives none.
    if (!answer || !answer->is_object()) co_return std::nullopt;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) co_return std::nullopt;
    const auto count = data->find("count");
    if (count == data->end() || !count->is_object()) co_return std::nullopt;
    co_return *count;
}

QCoro::Task<std::optional<Json>> CommonApi::fetchLatestAnnouncements(int version, int platform,
                                                                     SessionTokens tokens) {
    ApiRequestOptions options = getWith(tokens);
    options.query = Json{{"version", version}, {"platform", platform}};
    auto request = hub_->apiClient().apiRequest(QStringLiteral("announcement/latest"), std::move(options));
    std::optional<Json> answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<> CommonApi::markAnnouncementSeen(QString id, SessionTokens tokens) {
    auto request = hub_->apiClient().requestWithTokens(QStringLiteral("announcement/seen/") + id,
                                                       QStringLiteral("POST"), Json::object(), std::move(tokens));
    // Completion only tells that the request has ended, not that it succeeded.
    co_await std::move(request);
}

}  // namespace kelvaro
