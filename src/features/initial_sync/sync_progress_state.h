#pragma once
// The synchronisation screen's state: where the scene is and how far the download has come.

#include <QString>
#include <functional>
#include <optional>

namespace kelvaro::initial_sync {

// Stages only move forward, except that a failed run goes back to `loading` on a retry.
enum class SyncStage { opened, openDoor, loading, finishRain, end, failed };

template <class T>
using Provider = std::function<T()>;

struct SyncProgressState {
    SyncStage stage = SyncStage::opened;
    // The percentage done; none before the first progress message.
    std::optional<double> progress;
    // Set in `failed`: why the run stopped.
    std::optional<QString> errorMessage;

    // An absent provider keeps the field; a given one is called for the new value.
    SyncProgressState copyWith(std::optional<Provider<SyncStage>> stageOf = std::nullopt,
                               std::optional<Provider<std::optional<double>>> progressOf = std::nullopt,
                               std::optional<Provider<std::optional<QString>>> errorOf = std::nullopt) const {
        SyncProgressState next = *this;
        if (stageOf) next.stage = (*stageOf)();
        if (progressOf) next.progress = (*progressOf)();
        if (errorOf) next.errorMessage = (*errorOf)();
        return next;
    }
};

// The nearest whole number (halves away from zero; 0 when there is none) followed by "%".
QString progressText(const std::optional<double> &progress);

}  // namespace kelvaro::initial_sync
