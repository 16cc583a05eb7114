// The state holder: dispatch per event type, awaiting handlers, errors kept inside.

#include "common/state_holder.h"

#include "run_task.h"

#include <QTimer>
#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace std::chrono_literals;

namespace {

struct CounterState {
    enum class Status { initial, loading, ready } status = Status::initial;
    int value = 0;
};

struct Increment {
    int by = 1;
};
struct LoadLater {
    int value = 0;
};
struct Fail {};
struct FailLater {};

class Counter : public StateHolder<Counter, CounterState, Increment, LoadLater, Fail, FailLater> {
public:
    using StateHolder::StateHolder;

    // Works on a copy and publishes it through emitState() with no comparison here, so by = 0
    // still emits a state.
    void handle(const Increment &e) {
        CounterState next = state();
        next.value += e.by;
        emitState(next);
    }
    // Runs without suspending up to co_await, so the loading state is already out when add()
    // returns. The event comes by reference and e.value is read after the wait, so it has to live
    // until then.
    QCoro::Task<> handle(const LoadLater &e) {
        CounterState loading = state();
        loading.status = CounterState::Status::loading;
        emitState(loading);
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(10ms);
        co_await timer;
        if (isClosed()) co_return;
        // Reads the state again; reusing the copy made before the wait would overwrite whatever
        // other handlers emitted meanwhile.
        CounterState next = state();
        next.status = CounterState::Status::ready;
        next.value = e.value;
        emitState(next);
    }
    void handle(const Fail &) { throw std::runtime_error("bad record"); }
    QCoro::Task<> handle(const FailLater &) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(5ms);
        co_await timer;
        // Thrown after a suspension, so the error comes out of the task and not out of the handler
        // call, unlike Fail.
        throw std::runtime_error("late failure");
    }
};

}  // namespace

TEST(StateHolder, DispatchesEveryEventAndEmitsEvenEqualStates) {
    Counter counter;
    int emitted = 0;
    QObject::connect(&counter, &StateHolderBase::stateChanged, [&] { ++emitted; });
    counter.add(Increment{2});
    counter.add(Increment{0});  // same value again: still reaches the views
    EXPECT_EQ(counter.state().value, 2);
    EXPECT_EQ(emitted, 2);

    counter.add(LoadLater{40});  // the awaiting handler's event outlives add()
    EXPECT_EQ(counter.state().status, CounterState::Status::loading);
    ASSERT_TRUE(kelvaro::test::waitUntil([&] { return counter.state().status == CounterState::Status::ready; }));
    EXPECT_EQ(counter.state().value, 40);
}

TEST(StateHolder, ErrorsReachTheObserverAndKeepTheLastState) {
    QStringList reports;
    kelvaro::test::useStateErrorObserver([&](const QString &holder, const QString &error, const QString &) {
        reports.append(holder + QLatin1Char('|') + error);
    });
    Counter counter;
    counter.add(Increment{5});
    counter.add(Fail{});
    counter.add(FailLater{});
    // Fail is reported before the 5 ms timer of FailLater can end, which fixes the order of the
    // two reports.
    ASSERT_TRUE(kelvaro::test::waitUntil([&] { return reports.size() == 2; }));
    EXPECT_TRUE(reports[0].endsWith(QStringLiteral("|bad record")));
    EXPECT_TRUE(reports[1].endsWith(QStringLiteral("|late failure")));
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Counter")));
    EXPECT_EQ(counter.state().value, 5);
    // The observer refers to the local reports list, so it is replaced before that list goes out
    // of scope.
    kelvaro::test::useStateErrorObserver({});
}

TEST(StateHolder, ClosedHolderPublishesNothing) {
    Counter counter;
    counter.add(LoadLater{7});
    counter.close();
    counter.add(Increment{1});
    QTimer t;
    t.setSingleShot(true);
    // Longer than the handler's 10 ms timer, so the handler has resumed and met isClosed() before
    // the checks.
    t.start(30ms);
    kelvaro::test::runTask([](QTimer *timer) -> QCoro::Task<> { co_await *timer; }(&t));
    EXPECT_EQ(counter.state().value, 0);
    // The loading state went out before close() and stays; neither the ready state with 7 nor the
    // later Increment shows.
    EXPECT_EQ(counter.state().status, CounterState::Status::loading);
}
