/*
 * Each method reads the signed-in tokens from the local store when it is called, awaits one
 * CommonApi request and, where a result is expected, lets the record type read the JSON.
 */
#include "data/sync/common_service.h"

#include "data/sync/account_scope.h"

namespace kelvaro::sync {

QCoro::Task<UnreadCounts> CommonService::commonCounts() {
    auto request = api_.fetchCommonCounts(signedInTokens(*local_));
    const std::optional<Json> count = co_await std::move(request);
    // No answer gives default-constructed counts; a present one goes to fromJson whatever its JSON
    // kind.
    if (!count) co_return UnreadCounts{};
    co_return UnreadCounts::fromJson(*count);
}

QCoro::Task<AnnouncementList> CommonService::latestAnnouncements() {
    auto request = api_.fetchLatestAnnouncements(kAnnouncementVersion, kAnnouncementPlatform, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    // An answer of another JSON kind, such as an array, counts as no announcements and does not
    // reach fromJson.
    if (!answer || !answer->is_object()) co_return AnnouncementList{};
    co_return AnnouncementList::fromJson(*answer);
}

QCoro::Task<> CommonService::sendAnnouncementSeen(QString announcementId) {
    auto request = api_.markAnnouncementSeen(std::move(announcementId), signedInTokens(*local_));
    co_await std::move(request);
}

}  // namespace kelvaro::sync
