#pragma once
// The general requests of the signed-in user: the desk's counts, the latest announcements and
// the report that an announcement was seen. The shell and the desk use this one service.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "data/sync/home_records.h"
#include "data/sync/local_store.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

class CommonApi {
public:
    CommonApi(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local) {}
    // GET common/count: the map under `count` inside `data`; none when the answer is missing.
    QCoro::Task<std::optional<Json>> fetchCommonCounts();
    // GET announcement/latest with version and platform: the whole answer.
    QCoro::Task<std::optional<Json>> fetchLatestAnnouncements();
    // POST announcement/seen/<id>; the answer is not used.
    QCoro::Task<> markAnnouncementSeen(QString id);

private:
    ApiHub *hub_;
    LocalStore *local_;
};

// A record of the wrong kind throws JsonTypeError.
class CommonService {
public:
    CommonService(ApiHub &hub, LocalStore &local) : api_(hub, local) {}
    QCoro::Task<UnreadCounts> commonCounts();
    // No announcements when the answer is missing.
    QCoro::Task<AnnouncementList> latestAnnouncements();
    // POST "announcement/seen/<id>" with the signed-in user's tokens (empty when nobody is).
    QCoro::Task<> sendAnnouncementSeen(QString announcementId);

private:
    CommonApi api_;
};

}  // namespace kelvaro::sync
