#pragma once
// The state holder of one cabinet's binders, made by each view that shows them (the binder
// grid of a cabinet card, the page of the route `kelvaro`) for the view's lifetime. Each holder
// listens under a listener id of its own, so closing one never silences another.
//
//   BindersHolder holder(bindersServices(local, hub, emitter, settingsChanged), first);
//   holder.add(BindersStarted{});

#include <QString>
#include <functional>
#include <memory>

#include "common/event_emitter.h"
#include "common/screen_lifecycle.h"
#include "common/state_holder.h"
#include "data/sync/binders/binder_services.h"
#include "features/shared/binders/binders_state.h"

namespace kelvaro::binders {

struct BindersServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    EventEmitter *emitter = nullptr;
    // The application's settings callback: makes the row current and refreshes the views.
    std::function<void(const db::Settings &)> settingsChanged;
    // A message to the user (error look when the flag is on).
    std::function<void(const QString &, bool error)> showMessage;
};

// The services with the kit's toast for messages.
BindersServices bindersServices(sync::LocalStore &local, ApiHub &hub, EventEmitter &emitter,
                                std::function<void(const db::Settings &)> settingsChanged);

// First states.
BindersState pageFirstState(db::Id shelfId);
BindersState gridFirstState(const sync::AccountScope *account, db::Id shelfId,
                            std::vector<KelvaroListItem> binders);

// Whether a "property_notify" payload changes what the binders count.
bool propertyChangeReloadsBinders(const std::optional<Json> &payload);

inline const QString kBindersListenerPrefix = QStringLiteral("kelvaro_list_");

class BindersHolder
    : public StateHolder<BindersHolder, BindersState, BindersStarted, BindersReloadRequested,
                         BinderCountsRefreshRequested, BinderInserted, BinderColorModeRequested,
                         BindersModeEnded, BinderRecolored, BinderRenamed, BinderDeleteRequested,
                         BinderRemoveFromCabinetRequested, BinderAccessChanged, BindersReorderStarted,
                         BinderMoved, BinderTileSizeChosen> {
    Q_OBJECT
public:
    BindersHolder(BindersServices services, BindersState first, QObject *parent = nullptr);
    ~BindersHolder() override;

    // Drops this holder's listeners, then closes it.
    void closeController();
    const QString &listenerId() const { return subscriptions_.listenerId(); }
    sync::LocalStore &localStore() const { return *services_.local; }
    // The add-binders panel's tiles of the cabinet, as stored now.
    sync::CabinetPickerTiles cabinetPickerTiles(db::Id shelfId);
    // The panel's choice saved on the service; `done` gets how it ended. The request may outlive
    // this holder.
    void saveCabinetBinders(db::Id shelfId, std::vector<KelvaroListItem> items,
                            std::function<void(sync::ShelfBindersSave)> done) const;
    // The members of the state's managing account; none without an account.
    std::vector<db::User> accountMembers() const;

    QCoro::Task<> handle(const BindersStarted &);
    QCoro::Task<> handle(const BindersReloadRequested &);
    QCoro::Task<> handle(const BinderCountsRefreshRequested &e);
    void handle(const BinderInserted &e);
    void handle(const BinderColorModeRequested &e);
    void handle(const BindersModeEnded &);
    QCoro::Task<> handle(const BinderRecolored &e);
    QCoro::Task<> handle(const BinderRenamed &e);
    QCoro::Task<> handle(const BinderDeleteRequested &e);
    QCoro::Task<> handle(const BinderRemoveFromCabinetRequested &e);
    QCoro::Task<> handle(const BinderAccessChanged &e);
    void handle(const BindersReorderStarted &);
    QCoro::Task<> handle(const BinderMoved &e);
    void handle(const BinderTileSizeChosen &e);

private:
    // The binder an event names as it stands in the current list.
    struct Target {
        int index = -1;
        db::Id binderId = 0;
        QString serverId;
    };
    std::optional<Target> targetOf(const BinderRef &ref) const;
    // Takes the binder off the list once the service has confirmed it.
    void takeOff(const Target &target);
    // The service's update of the binder's colour or name, kept with its counts.
    QCoro::Task<> updateAt(int index, std::optional<std::int64_t> colour, std::optional<QString> name);
    QCoro::Task<BindersState> readCabinet();
    // The index of the binder the reference names in the current list; −1 when it is gone.
    int currentIndexOf(const BinderRef &ref) const;
    void countBinder(db::Kelvaro &binder) const;
    void replaceAt(int index, KelvaroListItem item, const db::Kelvaro &old);
    void message(const QString &text, bool error) const;

    BindersServices services_;
    // Shared with the handlers still awaiting it, so a request may outlive its view.
    std::shared_ptr<sync::KelvaroListService> list_;
    PageSubscriptions subscriptions_;
};

}  // namespace kelvaro::binders
