#include "features/splash/store_failure_holder.h"

#include <QPointer>

namespace kelvaro::splash {

StoreFailureHolder::StoreFailureHolder(StartOver startOver, QObject *parent)
    : StateHolder(StoreFailureState{}, parent), startOver_(std::move(startOver)) {}

QCoro::Task<> StoreFailureHolder::handle(const StartOverAsked &) {
    // A second tap while the store is being moved would move it twice.
    if (state().running || !startOver_) co_return;
    emitState(StoreFailureState{true, false});
    QPointer<StoreFailureHolder> self(this);
    const StartOver startOver = startOver_;
    bool done = false;
    try {
        done = co_await startOver();
    } catch (...) {
        done = false;
    }
    // On success the router has gone back to the splash and drops the page with this holder.
    if (!self || done) co_return;
    emitState(StoreFailureState{false, true});
}

}  // namespace kelvaro::splash
