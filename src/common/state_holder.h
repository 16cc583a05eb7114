#pragma once
// The screens' state holder: events in, states out.
//
//   struct Load {}; struct Rename { QString name; };
//   class NotesHolder : public StateHolder<NotesHolder, NotesState, Load, Rename> {
//   public:
//       using StateHolder::StateHolder;
//       QCoro::Task<> handle(const Load &);      // awaits: a coroutine
//       void handle(const Rename &e);             // does not await
//   };
//   holder.add(Rename{"…"});                      // runs the matching handler
//
// Dispatch is one std::visit over the event variant, so a forgotten handler does not compile.
// A handler publishes a new state with emitState(); views connect to stateChanged(). Every
// emitted state reaches the views, even one equal to the state before. Nothing a handler
// throws leaves the holder: it is reported to the error observer and the last state stays.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

namespace kelvaro {

// To the KitHost's observer of state-holder errors; with none, "onError(<holder>, <error>, <trace>)"
// goes to the log.
void reportStateError(const QString &holderName, const QString &error, const QString &trace);
// The text of the exception currently being handled ("unknown error" when it is no std::exception).
QString currentExceptionText();

class StateHolderBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // After close() no state is published any more; a handler still awaiting finishes quietly.
    void close() { closed_ = true; }
    bool isClosed() const { return closed_; }

signals:
    void stateChanged();

protected:
    bool closed_ = false;
};

template <class Derived, class State, class... Events>
class StateHolder : public StateHolderBase {
public:
    using Event = std::variant<Events...>;

    explicit StateHolder(State initial = State{}, QObject *parent = nullptr)
        : StateHolderBase(parent), state_(std::move(initial)) {}

    const State &state() const { return state_; }

    void add(Event event) {
        if (closed_) {
            return;
        }
        std::visit([this](auto &&e) { dispatch(std::forward<decltype(e)>(e)); }, std::move(event));
    }

protected:
    // The current state changed in place, without an emission: views see it on the next one.
    State &mutableState() { return state_; }

    void emitState(State next) {
        if (closed_) {
            return;
        }
        state_ = std::move(next);
        emit stateChanged();
    }

private:
    template <class E>
    void dispatch(E &&e) {
        using Result = decltype(self().handle(e));
        try {
            if constexpr (std::is_void_v<Result>) {
                self().handle(e);
            } else {
                // The event is moved into the driver's frame: it outlives this call.
                drive(QPointer<StateHolderBase>(this), std::decay_t<E>(std::forward<E>(e)));
            }
        } catch (...) {
            reportStateError(holderName(), currentExceptionText(), QString());
        }
    }

    // Runs one awaiting handler; what it throws ends here. Detached: the task finishes on its own.
    template <class E>
    QCoro::Task<> drive(QPointer<StateHolderBase> guard, E event) {
        const QString name = holderName();
        try {
            auto task = self().handle(event);
            co_await std::move(task);
        } catch (...) {
            const QString text = currentExceptionText();
            reportStateError(name, text, QString());
        }
        (void)guard;
    }

    QString holderName() const { return QString::fromLatin1(typeid(Derived).name()); }
    Derived &self() { return static_cast<Derived &>(*this); }

    State state_;
};

}  // namespace kelvaro
