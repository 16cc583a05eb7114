#include "features/colleagues/nearby_colleagues_holder.h"

#include <algorithm>

namespace kelvaro::colleagues {

void NearbyScrollController::setPosition(double offset, double maxExtent) {
    offset_ = offset;
    maxExtent_ = maxExtent;
    emit positionChanged();
}

double distanceToListEnd(const NearbyColleaguesState &state) {
    if (!state.scrollController) return 400;
    return std::max(0.0, state.scrollController->maxExtent() - state.scrollController->offset());
}

bool pagingRuleFires(const NearbyColleaguesState &state) {
    return state.hasMore && distanceToListEnd(state) < kNextPageDistance;
}

MapPoint nearbyStartPoint(const sync::AccountScope &scope) {
    std::shared_ptr<db::Location> managing;
    const db::User manager = sync::managingAccountOf(scope);
    managing = manager.locationId.target();
    const std::shared_ptr<db::Location> own = scope.account.locationId.target();
    const auto pick = [&](auto field) {
        if (managing && (*managing).*field) return *((*managing).*field);
        if (own && (*own).*field) return *((*own).*field);
        return 0.0;
    };
    MapPoint point;
    point.lat = pick(&db::Location::lat);
    point.lng = pick(&db::Location::lng);
    return point;
}

NearbyColleaguesHolder::NearbyColleaguesHolder(ApiHub &hub, sync::LocalStore &local, QObject *parent)
    : StateHolder(NearbyColleaguesState{}, parent),
      api_(hub.apiClient()),
      local_(&local),
      scroll_(std::make_unique<NearbyScrollController>()) {
    connect(scroll_.get(), &NearbyScrollController::positionChanged, this, [this] { runPagingRule(); });
}

QCoro::Task<std::vector<NearbyColleague>> NearbyColleaguesHolder::findNearbyColleagues(std::int64_t page, double lat,
                                                                                       double lng) {
    const SessionTokens tokens = sync::signedInTokens(*local_);
    auto answer = co_await api_.fetchNearby(page, lat, lng, tokens);
    if (!answer) co_return std::vector<NearbyColleague>{};
    NearbyColleagueList list = nearbyColleagueListFromJson(*answer);
    co_return list.data.value_or(std::vector<NearbyColleague>{});
}

void NearbyColleaguesHolder::runPagingRule() {
    if (pagingRuleFires(state())) add(NextPageRequested{});
}

QCoro::Task<> NearbyColleaguesHolder::handle(const NearbyColleaguesOpened &) {
    const quint64 generation = ++generation_;
    const sync::AccountScope account = sync::currentAccount(*local_);
    const MapPoint point = nearbyStartPoint(account);
    QPointer<NearbyColleaguesHolder> self(this);
    auto found = co_await findNearbyColleagues(state().page, point.lat, point.lng);
    if (!self) co_return;
    NearbyColleaguesState next = state();
    next.account = account;
    next.scrollController = scroll_.get();
    if (generation == generation_) {
        next.status = NearbyColleaguesStatus::normal;
        next.searchPoint = point;
        next.colleagues = std::move(found);
    }
    // A point chosen meanwhile keeps its own list; the account and the controller still come.
    emitState(std::move(next));
}

QCoro::Task<> NearbyColleaguesHolder::handle(const SearchPointChosen &e) {
    const quint64 generation = ++generation_;
    const MapPoint point = e.point;
    QPointer<NearbyColleaguesHolder> self(this);
    auto found = co_await findNearbyColleagues(1, point.lat, point.lng);
    if (!self || generation != generation_) co_return;
    NearbyColleaguesState next = state();
    next.status = NearbyColleaguesStatus::normal;
    next.searchPoint = point;
    next.colleagues = std::move(found);
    next.page = 1;
    next.hasMore = true;
    // An opening whose answer could not be read left no scroll controller: paging starts here.
    if (!next.scrollController) next.scrollController = scroll_.get();
    emitState(std::move(next));
}

QCoro::Task<> NearbyColleaguesHolder::handle(const NextPageRequested &) {
    const quint64 generation = generation_;
    NearbyColleaguesState waiting = state();
    waiting.hasMore = false;
    emitState(waiting);
    const std::int64_t page = waiting.page + 1;
    const double lat = waiting.searchPoint ? waiting.searchPoint->lat : 0;
    const double lng = waiting.searchPoint ? waiting.searchPoint->lng : 0;
    QPointer<NearbyColleaguesHolder> self(this);
    auto found = co_await findNearbyColleagues(page, lat, lng);
    if (!self || generation != generation_) co_return;
    NearbyColleaguesState next = state();
    const bool more = !found.empty();
    next.colleagues.insert(next.colleagues.end(), std::make_move_iterator(found.begin()),
                           std::make_move_iterator(found.end()));
    next.status = NearbyColleaguesStatus::normal;
    next.page = page;
    next.hasMore = more;
    emitState(std::move(next));
}

}  // namespace kelvaro::colleagues
