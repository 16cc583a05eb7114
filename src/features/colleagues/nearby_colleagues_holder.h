#pragma once
// The state holder of the colleagues-near-me page: the point starts at the managing account's
// work location (else the user's own, else 0, 0), the list grows page by page as the user
// scrolls near its end, and a point chosen on the map starts again at page 1.

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "common/state_holder.h"
#include "common/value_records.h"
#include "data/sync/account_scope.h"
#include "data/sync/local_store.h"
#include "features/colleagues/nearby_colleague.h"
#include "network/api_hub.h"
#include "network/colleague_api.h"

namespace kelvaro::colleagues {

// The list's scroll position as the page reports it; the paging rule listens to it.
class NearbyScrollController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    double offset() const { return offset_; }
    double maxExtent() const { return maxExtent_; }
    // A new position (offset and the largest offset the list can take).
    void setPosition(double offset, double maxExtent);

signals:
    void positionChanged();

private:
    double offset_ = 0;
    double maxExtent_ = 0;
};

enum class NearbyColleaguesStatus { open, normal };

struct NearbyColleaguesState {
    NearbyColleaguesStatus status = NearbyColleaguesStatus::open;
    std::optional<MapPoint> searchPoint;
    std::optional<sync::AccountScope> account;
    std::vector<NearbyColleague> colleagues;
    std::int64_t page = 1;
    QPointer<NearbyScrollController> scrollController;
    bool hasMore = true;
};

struct NearbyColleaguesOpened {};
struct SearchPointChosen {
    MapPoint point;
};
struct NextPageRequested {};

// Scrolling nearer than this to the end asks for the next page.
inline constexpr double kNextPageDistance = 300;

// The distance to the end of the list: the largest extent minus the offset, never below 0;
// 400 without a scroll controller.
double distanceToListEnd(const NearbyColleaguesState &state);
// Whether a scroll change at this state asks for the next page.
bool pagingRuleFires(const NearbyColleaguesState &state);

// The point the list opens at: each coordinate from the managing account's stored location,
// else from the account's own, else 0.
MapPoint nearbyStartPoint(const sync::AccountScope &scope);

class NearbyColleaguesHolder
    : public StateHolder<NearbyColleaguesHolder, NearbyColleaguesState, NearbyColleaguesOpened,
                         SearchPointChosen, NextPageRequested> {
    Q_OBJECT
public:
    NearbyColleaguesHolder(ApiHub &hub, sync::LocalStore &local, QObject *parent = nullptr);

    QCoro::Task<> handle(const NearbyColleaguesOpened &e);
    QCoro::Task<> handle(const SearchPointChosen &e);
    QCoro::Task<> handle(const NextPageRequested &e);

private:
    void runPagingRule();
    // The page at the point with the cached user's tokens (empty when nobody is signed in); an
    // empty list when no answer came (the client has told the user why). An unreadable answer
    // throws JsonTypeError.
    QCoro::Task<std::vector<NearbyColleague>> findNearbyColleagues(std::int64_t page, double lat, double lng);

    ColleagueApi api_;
    sync::LocalStore *local_;
    std::unique_ptr<NearbyScrollController> scroll_;
    // Moves on with the opening and with every new point: an answer asked for under an older
    // one belongs to another list and is dropped.
    quint64 generation_ = 0;
};

}  // namespace kelvaro::colleagues
