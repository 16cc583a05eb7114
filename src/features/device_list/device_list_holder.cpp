/*
 * Loads the signed-in sessions of one account and removes single ones through the device service.
 * Both handlers are coroutines that wait for the service, then check that the holder still exists
 * and copy the state afresh before emitting. A load also settles whose list it is, and a later
 * removal relies on that stored owner and `mine` flag.
 */
#include "features/device_list/device_list_holder.h"

#include <QPointer>

namespace kelvaro::device_list {

DeviceListHolder::DeviceListHolder(sync::DeviceService &service, QObject *parent)
    : StateHolder(DeviceListState{}, parent), service_(&service) {}

QCoro::Task<> DeviceListHolder::handle(const DeviceListLoadRequested &e) {
    const UserIdRequest request = UserIdRequest::fromJsonText(e.query);
    const std::optional<db::User> scope = service_->currentAccount();
    std::optional<db::User> owner;
    if (request.user_id) {
        owner = service_->accountByIdOrCurrent(request.user_id);
    } else {
        owner = scope;
    }
    // Both accounts must exist: with nobody signed in and no id asked for, the list counts as not
    // mine.
    const bool mine = owner && scope && owner->id == scope->id;
    if (request.user_id && !owner) {
        // Asking without an owner would list the signed-in account's devices under this title.
        DeviceListState next = state();
        next.status = DeviceListStatus::normal;
        next.owner.reset();
        next.mine = false;
        next.devices.clear();
        next.ownerMissing = true;
        emitState(next);
        co_return;
    }
    // Stays unset when there is no owner, or for the own account with parent id 0. Any other owner
    // sends its server id, or an empty string if it has none.
    std::optional<QString> ownerServerId;
    if (owner && !(mine && owner->parentId.targetId() == 0))
        ownerServerId = owner->serverId.value_or(QString());

    // The holder can be destroyed during the wait, so no member may be touched before this pointer
    // is checked.
    QPointer<DeviceListHolder> self(this);
    auto devices = co_await service_->fetchDevices(ownerServerId);
    if (!self) co_return;
    DeviceListState next = state();
    next.status = DeviceListStatus::normal;
    next.owner = owner;
    next.mine = mine;
    // A fetch without a value ends as an empty list.
    next.devices = devices.value_or(std::vector<DeviceSession>{});
    next.ownerMissing = false;
    emitState(next);
}

QCoro::Task<> DeviceListHolder::handle(const DeviceRemoveRequested &e) {
    const int index = e.index;
    // With three devices, indexes 0 to 2 pass and 3 is ignored.
    if (index < 0 || index >= static_cast<int>(state().devices.size())) co_return;
    // Taken before the wait, while the index still matches the list.
    const QString deviceId = state().devices[static_cast<std::size_t>(index)]._id.value_or(QString());
    std::optional<QString> agentId;
    if (!state().mine) agentId = state().owner ? state().owner->serverId.value_or(QString()) : QString();

    QPointer<DeviceListHolder> self(this);
    const bool removed = co_await service_->removeDevice(agentId, deviceId);
    if (!self || !removed) co_return;
    DeviceListState next = state();
    // The list may have changed while the request ran: remove the same device, not the index.
    auto it = std::find_if(next.devices.begin(), next.devices.end(),
                           [&](const DeviceSession &d) { return d._id.value_or(QString()) == deviceId; });
    // A reload during the request may already have dropped the device; then nothing is left to
    // emit.
    if (it == next.devices.end()) co_return;
    next.devices.erase(it);
    next.status = DeviceListStatus::normal;
    emitState(next);
}

}  // namespace kelvaro::device_list
