#pragma once
// The state holder of the page shown while the local store cannot be opened: it runs the one
// way on (move the store aside and start again, or open it again on a full disk) once at a time
// and says when that failed.
//
//   StoreFailureHolder holder([&]() -> QCoro::Task<bool> { co_return co_await startOver(); });
//   holder.add(StartOverAsked{});

#include <QCoro/QCoroTask>
#include <functional>

#include "common/state_holder.h"

namespace kelvaro::splash {

struct StoreFailureState {
    // The start-over is under way; it stays so after a success, which leaves this page.
    bool running = false;
    // The last start-over failed.
    bool failed = false;
};

struct StartOverAsked {};

class StoreFailureHolder : public StateHolder<StoreFailureHolder, StoreFailureState, StartOverAsked> {
    Q_OBJECT
public:
    // False when the start-over failed; none: asking does nothing.
    using StartOver = std::function<QCoro::Task<bool>()>;

    explicit StoreFailureHolder(StartOver startOver, QObject *parent = nullptr);

    QCoro::Task<> handle(const StartOverAsked &);

private:
    StartOver startOver_;
};

}  // namespace kelvaro::splash
