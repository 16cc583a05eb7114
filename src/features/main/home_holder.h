#pragma once
// The home desk's state holder: the cabinets with their binders, the announcements among them,
// the wallpapers, the header's counts, the lock in front of the desk and the start link of the
// home-screen widget. One per home page; made by the page, which hands it the shell's hooks.
//
//   HomeHolder holder(std::move(services), openDoor);   // sends HomeLoadRequested

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

#include "common/navigation.h"
#include "common/screen_lifecycle.h"
#include "common/state_holder.h"
#include "data/sync/home_desk.h"
#include "features/main/home_state.h"

namespace kelvaro::main {

struct HomeServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    EventEmitter *emitter = nullptr;
    // The application's settings callback (makes the row current, refreshes the views).
    std::function<void(const db::Settings &)> settingsChanged;
    std::function<void(const QString &, bool error)> showMessage;
    // Starts the channel fetch; not awaited.
    std::function<void()> fetchMyChannel;
    // Opens the route in the page in front and completes when it has closed; false when no
    // page is there to open it from.
    std::function<QCoro::Task<bool>(QString route, PageQuery query)> openAndWait;
    // The widget's waiting start link, taken (and cleared).
    std::function<std::optional<QString>()> takeStartLink;
    // Opens what a start link asks for once its right check passed.
    std::function<void(const QString &)> performStartLink;
    // Milliseconds since the epoch.
    std::function<std::int64_t()> now;
    int doorDelayMs = 500;
    int openDoorDelayMs = 2200;
};

// The services with the kit's toast and the system clock.
HomeServices homeServices(sync::LocalStore &local, ApiHub &hub, EventEmitter &emitter);

class HomeHolder
    : public StateHolder<HomeHolder, HomeState, HomeLoadRequested, HomeActivated, HomeReloadRequested,
                         HomeCountsRequested, HomeStatusCleared, CabinetSlotAdded, CabinetSlotReplaced,
                         CabinetSlotRefreshed, CabinetSlotRemoved, CabinetAccessRequested,
                         CabinetAccessChanged, WallpaperChosen, WallpaperColourChosen,
                         AnnouncementSeen, CabinetOrderSaved> {
    Q_OBJECT
public:
    HomeHolder(HomeServices services, bool openDoor, QObject *parent = nullptr);
    ~HomeHolder() override;

    // Drops the "main_page" listeners, then closes.
    void closeController();
    sync::LocalStore &localStore() const { return *services_.local; }
    sync::CommonService &commonService() { return common_; }

    QCoro::Task<> handle(const HomeLoadRequested &);
    QCoro::Task<> handle(const HomeActivated &);
    QCoro::Task<> handle(const HomeReloadRequested &);
    QCoro::Task<> handle(const HomeCountsRequested &);
    void handle(const HomeStatusCleared &);
    void handle(const CabinetSlotAdded &e);
    void handle(const CabinetSlotReplaced &e);
    void handle(const CabinetSlotRefreshed &e);
    QCoro::Task<> handle(const CabinetSlotRemoved &e);
    void handle(const CabinetAccessRequested &e);
    QCoro::Task<> handle(const CabinetAccessChanged &e);
    void handle(const WallpaperChosen &e);
    void handle(const WallpaperColourChosen &e);
    QCoro::Task<> handle(const AnnouncementSeen &e);
    void handle(const CabinetOrderSaved &e);

    // The slot the reference names as the list stands now; -1 when it is gone.
    int currentIndexOf(const SlotRef &ref) const;

private:
    // Each step on its own: a failed one leaves its fields and the rest go on.
    template <class F>
    bool step(const char *name, F &&work);
    void readWallpapers(HomeState &next);
    std::int64_t notesAndTasks();
    static void placeAnnouncements(HomeState &next, const sync::AnnouncementList &list);
    QCoro::Task<> afterChangeCheck();
    // None when the answer could not be read (the reason is logged).
    QCoro::Task<std::optional<sync::AnnouncementList>> readAnnouncements();
    void handleStartLink(const QString &link);
    void storeSettings(db::Settings row);
    void message(const QString &text, bool error) const;
    std::int64_t now() const;

    HomeServices services_;
    sync::CommonService common_;
    std::shared_ptr<sync::ShelvesService> shelves_;
    PageSubscriptions subscriptions_;
};

}  // namespace kelvaro::main
