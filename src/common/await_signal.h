#pragma once
// Awaiting one emission of a signal whose sender may go away meanwhile: a dialog deleted on
// close, a sheet that removes itself after its exit transition, a view torn down mid-animation.
//
// QCoro's qCoro(sender, &Signal) resumes through a queued call whose context is the sender;
// when the sender's deferred delete runs first (it does in the application's own loop) the
// call is dropped and the awaiting coroutine never resumes. Here the arguments are taken at
// the emission, and the resume is queued on an object that lives in the awaiting frame, so
// it always arrives; a sender destroyed before it emits resumes the waiter with none.
//
//   const std::optional<int> code = co_await awaitSignal(dialog, &QDialog::finished);

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <coroutine>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace kelvaro {

namespace detail {

template <typename... Args>
struct SignalValueOf {
    using type = std::tuple<std::decay_t<Args>...>;
};
template <typename Arg>
struct SignalValueOf<Arg> {
    using type = std::decay_t<Arg>;
};
template <>
struct SignalValueOf<> {
    using type = std::monostate;
};

template <typename Value>
class SignalWait {
public:
    template <typename Sender, typename Owner, typename... Args>
    SignalWait(Sender *sender, void (Owner::*signal)(Args...)) {
        if (sender == nullptr) {
            settled_ = true;
            return;
        }
        fired_ = QObject::connect(
            sender, signal, &context_,
            [this](Args... args) {
                if (settled_) return;
                value_.emplace(args...);
                settle();
            },
            Qt::DirectConnection);
        gone_ = QObject::connect(sender, &QObject::destroyed, &context_, [this] { settle(); },
                                 Qt::DirectConnection);
    }
    SignalWait(const SignalWait &) = delete;
    SignalWait &operator=(const SignalWait &) = delete;

    // The wait stays where it is; only this handle on it is handed around.
    auto operator co_await() noexcept {
        struct Awaiter {
            SignalWait *wait;
            bool await_ready() const noexcept { return wait->settled_; }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { wait->waiter_ = waiter; }
            std::optional<Value> await_resume() { return std::move(wait->value_); }
        };
        return Awaiter{this};
    }

private:
    void settle() {
        settled_ = true;
        QObject::disconnect(fired_);
        QObject::disconnect(gone_);
        // Never from inside the emission: the sender may still be in the middle of it.
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                if (waiter_) std::exchange(waiter_, {}).resume();
            },
            Qt::QueuedConnection);
    }

    QObject context_;
    QMetaObject::Connection fired_;
    QMetaObject::Connection gone_;
    std::optional<Value> value_;
    bool settled_ = false;
    std::coroutine_handle<> waiter_;
};

}  // namespace detail

template <typename... Args>
using SignalValue = typename detail::SignalValueOf<Args...>::type;

// Completes at the sender's next emission of the signal with its arguments (one argument as
// itself, none as std::monostate, several as a tuple), or with none when the sender is
// destroyed first or is already gone. Connected when called, so call it before whatever may
// emit (or delete the sender) gets a chance to run.
template <typename Sender, typename Owner, typename... Args>
QCoro::Task<std::optional<SignalValue<Args...>>> awaitSignal(Sender *sender, void (Owner::*signal)(Args...)) {
    static_assert(std::is_base_of_v<Owner, Sender>, "the signal must belong to the sender");
    detail::SignalWait<SignalValue<Args...>> wait(sender, signal);
    std::optional<SignalValue<Args...>> value = co_await wait;
    co_return value;
}

}  // namespace kelvaro
