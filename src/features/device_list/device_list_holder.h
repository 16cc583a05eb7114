#pragma once
// The state holder of the devices page.

#include <vector>

#include "common/state_holder.h"
#include "data/sync/device_service.h"
#include "features/device_list/device_session.h"

namespace kelvaro::device_list {

enum class DeviceListStatus { open, normal };

struct DeviceListState {
    DeviceListStatus status = DeviceListStatus::open;
    std::optional<db::User> owner;
    bool mine = true;
    std::vector<DeviceSession> devices;
    // A user_id that names no stored account: nothing is fetched, the page says so.
    bool ownerMissing = false;
};

inline const QString kDeviceOwnerMissingText = QStringLiteral("حساب کاربری مورد نظر یافت نشد.");

struct DeviceListLoadRequested {
    QString query;
};
struct DeviceRemoveRequested {
    int index = -1;
};

class DeviceListHolder
    : public StateHolder<DeviceListHolder, DeviceListState, DeviceListLoadRequested, DeviceRemoveRequested> {
    Q_OBJECT
public:
    explicit DeviceListHolder(sync::DeviceService &service, QObject *parent = nullptr);

    QCoro::Task<> handle(const DeviceListLoadRequested &e);
    QCoro::Task<> handle(const DeviceRemoveRequested &e);

    void adoptService(std::unique_ptr<sync::DeviceService> service) { owned_ = std::move(service); }

private:
    sync::DeviceService *service_;
    std::unique_ptr<sync::DeviceService> owned_;
};

}  // namespace kelvaro::device_list
