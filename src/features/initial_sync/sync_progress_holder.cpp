/*
 * Runs the synchronisation as a chain of events: opening requests a run, the door pause leads to
 * loading, and worker messages come back as progress, finished or failed events. The store folder
 * changes hands on the way: startRun() closes the interface's store before the worker starts, and
 * takeStoreBack() tries to open it again before the end of the run is announced. The run and retry
 * handlers ignore requests that come in the wrong stage.
 */
#include "features/initial_sync/sync_progress_holder.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "common/json_reader.h"
#include "data/sync/initial_sync/initial_sync_service.h"
#include "data/sync/store_access.h"

namespace kelvaro::initial_sync {

QString progressText(const std::optional<double> &progress) {
    // For example, 42.4 gives 42%, while 99.5 already reads 100%.
    const long rounded = progress ? std::lround(*progress) : 0;
    return QString::number(rounded) + QLatin1Char('%');
}

SyncProgressHolder::SyncProgressHolder(SyncScreenServices services, QObject *parent)
    : StateHolder(SyncProgressState{}, parent), services_(std::move(services)) {}

SyncProgressHolder::~SyncProgressHolder() {
    if (!worker_) return;
    // Read before the reset, after which there is no worker left to ask.
    const bool wasRunning = worker_->isRunning();
    // Waits for the worker to close its store before the interface opens it again.
    worker_.reset();
    if (wasRunning && services_.localStore && !services_.localStore->isOpen()) {
        // An exception leaving a destructor would end the program, so a failed opening is only
        // logged.
        try {
            sync::setLocalStoreOpen(*services_.localStore, true);
        } catch (const std::exception &e) {
            qWarning().noquote() << "the store was not opened again:" << e.what();
        }
    }
}

void SyncProgressHolder::handle(const SyncScreenOpened &) {
    add(SyncRunRequested{});
}

QCoro::Task<> SyncProgressHolder::handle(const SyncRunRequested &) {
    // A second request finds the stage already past opened and returns, so the door leads to one
    // run only.
    if (state().stage != SyncStage::opened) co_return;
    emitState(state().copyWith([] { return SyncStage::openDoor; }));
    QPointer<SyncProgressHolder> self(this);
    co_await QCoro::sleepFor(services_.doorDelay);
    // The holder can be destroyed or closed during the pause. The pointer lives in the coroutine's
    // own frame and is tested first, because isClosed() needs a living holder.
    if (!self || isClosed()) co_return;
    emitState(state().copyWith([] { return SyncStage::loading; }));
    startRun();
}

void SyncProgressHolder::handle(const SyncProgressed &event) {
    const double value = event.progress;
    // The stage provider is left out, so a report changes the percentage without moving the scene.
    emitState(state().copyWith(std::nullopt, [value] { return std::optional<double>(value); }));
}

QCoro::Task<> SyncProgressHolder::handle(const SyncRunFinished &) {
    emitState(state().copyWith([] { return SyncStage::finishRain; }));
    QPointer<SyncProgressHolder> self(this);
    co_await QCoro::sleepFor(services_.finishDelay);
    if (!self || isClosed()) co_return;
    emitState(state().copyWith([] { return SyncStage::end; }));
}

void SyncProgressHolder::handle(const SyncRunFailed &event) {
    const QString message = event.message;
    emitState(state().copyWith([] { return SyncStage::failed; }, std::nullopt,
                               [message] { return std::optional<QString>(message); }));
}

void SyncProgressHolder::handle(const SyncRetryRequested &) {
    if (state().stage != SyncStage::failed) return;
    // These providers return none, which clears the fields; leaving them out would keep the old
    // percentage and error during the new run.
    emitState(state().copyWith([] { return SyncStage::loading; }, [] { return std::optional<double>(); },
                               [] { return std::optional<QString>(); }));
    startRun();
}

void SyncProgressHolder::startRun() {
    sync::LocalStore *local = services_.localStore;
    if (!local) {
        add(SyncRunFailed{kStoreHandOverFailedText});
        return;
    }
    // A retry reuses the worker and its connection; connecting again on each run would handle
    // every message twice.
    if (!worker_) {
        worker_ = std::make_unique<sync::InitialSyncWorker>();
        QObject::connect(worker_.get(), &sync::InitialSyncWorker::messageReceived, this,
                         [this](const QString &message) { onSyncWorkerMessage(message); });
    }
    // The worker opens the same folder itself; a folder holds one open store at a time.
    sync::setLocalStoreOpen(*local, false);
    sync::InitialSyncStart start{local->appSupportFolder(), local->preferencesFile(), services_.baseAddress};
    // The store is already closed here, so a refused start has to open it again. The result is not
    // checked because the failure text is the same either way.
    if (!worker_->start(std::move(start))) {
        takeStoreBack();
        add(SyncRunFailed{kStoreHandOverFailedText});
    }
}

bool SyncProgressHolder::takeStoreBack() {
    sync::LocalStore *local = services_.localStore;
    try {
        // The store must be open before its settings box is read, and the settings are reloaded
        // before the row goes to the application. An exception from any of these steps, the
        // callback included, gives false.
        sync::setLocalStoreOpen(*local, true);
        auto &settings = local->entityBox<sync::SettingsRepository>();
        sync::reloadSettings(settings);
        const db::Settings row = sync::getSettings(settings);
        if (services_.settingsReloaded) services_.settingsReloaded(row);
        return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "the store was not taken back after the synchronisation:" << e.what();
        return false;
    }
}

void SyncProgressHolder::onSyncWorkerMessage(const QString &message) {
    const std::string text = message.toStdString();
    // A failed parse becomes a JSON null, which the object check below drops like any other
    // non-object.
    const nlohmann::ordered_json decoded = tryParseJsonBounded(text).value_or(nlohmann::ordered_json());
    if (!decoded.is_object()) return;
    const auto type = decoded.find("type");
    if (type == decoded.end() || !type->is_string()) return;
    const std::string kind = type->get<std::string>();
    if (kind == "finish") {
        if (takeStoreBack()) {
            add(SyncRunFinished{});
        } else {
            add(SyncRunFailed{kStoreHandOverFailedText});
        }
    } else if (kind == "progress") {
        const auto value = decoded.find("progress");
        if (value != decoded.end() && value->is_number()) add(SyncProgressed{value->get<double>()});
    } else if (kind == "error") {
        const auto text = decoded.find("message");
        QString reason = text != decoded.end() && text->is_string()
                             ? QString::fromStdString(text->get<std::string>())
                             : QString();
        // A store that cannot be taken back outranks the worker's own reason; an empty or absent
        // reason becomes the general failure text.
        if (!takeStoreBack()) reason = kStoreHandOverFailedText;
        add(SyncRunFailed{reason.isEmpty() ? sync::kSyncPageFailedText : reason});
    }
}

}  // namespace kelvaro::initial_sync
