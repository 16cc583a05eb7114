#pragma once
// Drives the synchronisation screen: hands the interface's store to the worker, turns the
// worker's messages into states, and takes the store back when the worker ends.
//
//   SyncProgressHolder controller(services);
//   controller.add(SyncScreenOpened{});        // the page does this once, at once
//   ... stateChanged() → state().stage: opened → openDoor → loading → finishRain → end
//
// A run that stops early leads to `failed` with the worker's message, with the interface's
// store open again; SyncRetryRequested starts a new run from `loading`.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/db/entities.h"
#include "data/sync/initial_sync/initial_sync_worker.h"
#include "data/sync/local_store.h"
#include "features/initial_sync/sync_progress_events.h"
#include "features/initial_sync/sync_progress_state.h"

namespace kelvaro::initial_sync {

// What the screen takes from the application.
struct SyncScreenServices {
    // The interface's store: closed during the run, opened again when the worker ends.
    sync::LocalStore *localStore = nullptr;
    // The service's base address for the worker's own client; empty: the configured one.
    QString baseAddress;
    // The settings row read again after the run, for the application's cached settings.
    std::function<void(const db::Settings &)> settingsReloaded;
    // The start button: the desktop's main panel, then the route "main" with openDoor false.
    std::function<void()> openHomeDesk;
    // The scene's pauses: after the door opens, and before the start button shows.
    std::chrono::milliseconds doorDelay{2200};
    std::chrono::milliseconds finishDelay{2500};
};

// Shown when the interface's store cannot be handed over or taken back.
inline const QString kStoreHandOverFailedText =
    QStringLiteral("دسترسی به پایگاه داده ممکن نشد. لطفا دوباره تلاش کنید.");

class SyncProgressHolder
    : public StateHolder<SyncProgressHolder, SyncProgressState, SyncScreenOpened, SyncRunRequested,
                         SyncProgressed, SyncRunFinished, SyncRunFailed, SyncRetryRequested> {
public:
    explicit SyncProgressHolder(SyncScreenServices services, QObject *parent = nullptr);
    // Stops a run in progress and gives the interface its store back.
    ~SyncProgressHolder() override;

    void handle(const SyncScreenOpened &);
    QCoro::Task<> handle(const SyncRunRequested &);
    void handle(const SyncProgressed &event);
    QCoro::Task<> handle(const SyncRunFinished &);
    void handle(const SyncRunFailed &event);
    void handle(const SyncRetryRequested &);

    // The listener of the worker's reply channel: one JSON text.
    void onSyncWorkerMessage(const QString &message);

    const SyncScreenServices &services() const { return services_; }
    bool isRunning() const { return worker_ && worker_->isRunning(); }

private:
    void startRun();
    // Opens the interface's store and refreshes the cached settings; false when it failed.
    bool takeStoreBack();

    SyncScreenServices services_;
    std::unique_ptr<sync::InitialSyncWorker> worker_;
};

}  // namespace kelvaro::initial_sync
