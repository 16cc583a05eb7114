#pragma once
// The general REST calls of the signed-in user: the desk's counts, the latest announcements and
// the report that an announcement was seen. Each is made over the hub's client of the moment.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "network/api_hub.h"

namespace kelvaro {

class CommonApi {
public:
    explicit CommonApi(ApiHub &hub) : hub_(&hub) {}
    // GET common/count: the map under `count` inside `data`; none when the answer is missing.
    QCoro::Task<std::optional<Json>> fetchCommonCounts(SessionTokens tokens);
    // GET announcement/latest ?version&platform: the whole answer.
    QCoro::Task<std::optional<Json>> fetchLatestAnnouncements(int version, int platform, SessionTokens tokens);
    // POST announcement/seen/<id>; the answer is not used.
    QCoro::Task<> markAnnouncementSeen(QString id, SessionTokens tokens);

private:
    ApiHub *hub_;
};

}  // namespace kelvaro
