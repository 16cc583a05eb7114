#pragma once
// The general requests of the signed-in user: the desk's counts, the latest announcements and
// the report that an announcement was seen. The shell and the desk use this one service.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "data/sync/home_records.h"
#include "data/sync/local_store.h"
#include "network/common_api.h"

namespace kelvaro::sync {

// A record of the wrong kind throws JsonTypeError.
class CommonService {
public:
    CommonService(ApiHub &hub, LocalStore &local) : api_(hub), local_(&local) {}
    QCoro::Task<UnreadCounts> commonCounts();
    // No announcements when the answer is missing.
    QCoro::Task<AnnouncementList> latestAnnouncements();
    // POST "announcement/seen/<id>" with the signed-in user's tokens (empty when nobody is).
    QCoro::Task<> sendAnnouncementSeen(QString announcementId);

private:
    CommonApi api_;
    LocalStore *local_;
};

}  // namespace kelvaro::sync
