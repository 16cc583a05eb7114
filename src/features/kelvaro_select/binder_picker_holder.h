#pragma once
// CabinetBinderPickerHolder: the state holder of the route `kelvaro_select`.
//
//   CabinetBinderPickerHolder holder(local, hub, showMessage);
//   holder.add(CabinetBinderPickerStarted{"3"});

#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/sync/binders/binder_services.h"
#include "features/kelvaro_select/binder_picker_state.h"

namespace kelvaro::kelvaro_select {

class CabinetBinderPickerHolder
    : public StateHolder<CabinetBinderPickerHolder, CabinetBinderPickerState, CabinetBinderPickerStarted,
                         CabinetBinderKindChosen, CabinetBinderSearchChanged, CabinetBindersSaveRequested,
                         CabinetBinderDeleteRequested> {
    Q_OBJECT
public:
    CabinetBinderPickerHolder(sync::LocalStore &local, ApiHub &hub,
                                  std::function<void(const QString &, bool)> showMessage = {},
                                  QObject *parent = nullptr);

    void handle(const CabinetBinderPickerStarted &e);
    void handle(const CabinetBinderKindChosen &e);
    void handle(const CabinetBinderSearchChanged &);
    QCoro::Task<> handle(const CabinetBindersSaveRequested &);
    QCoro::Task<> handle(const CabinetBinderDeleteRequested &e);

private:
    QString searchText() const;

    sync::LocalStore *local_;
    std::function<void(const QString &, bool)> showMessage_;
    // Shared with a request still awaiting the service, so it may outlive the page.
    std::shared_ptr<sync::KelvaroListService> list_;
};

}  // namespace kelvaro::kelvaro_select
