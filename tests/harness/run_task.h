#pragma once
// Runs a QCoro::Task to completion on the Qt event loop, with a deadline, so an
// asynchronous test reads as one call: auto answer = runTask(client.apiRequest(...));

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace kelvaro::test {

struct TaskDeadlineExceeded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {

template <typename T>
struct TaskRun {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
};

// The state lives on the heap and is shared with the coroutine, so a task that is
// abandoned at its deadline can still finish later without touching a dead frame.
template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<TaskRun<T>> run) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            run->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        run->error = std::current_exception();
    }
    run->done = true;
    if (run->loop != nullptr) {
        run->loop->quit();
    }
}

}  // namespace detail

template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    auto run = std::make_shared<detail::TaskRun<T>>();
    // Kept alive on purpose when the deadline passes: the coroutine may still resume.
    auto *driver = new QCoro::Task<>(detail::drive<T>(std::move(task), run));
    if (!run->done) {
        QEventLoop loop;
        run->loop = &loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(deadline);
        loop.exec();
        run->loop = nullptr;
    }
    if (!run->done) {
        throw TaskDeadlineExceeded("task did not finish before its deadline");
    }
    delete driver;
    if (run->error) {
        std::rethrow_exception(run->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*run->value);
    }
}

// Spins the event loop until the condition holds or the deadline passes; gives the condition.
template <typename Pred>
bool waitUntil(Pred pred, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (pred()) loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (pred()) return true;
    poll.start(5);
    limit.start(deadline);
    loop.exec();
    return pred();
}

}  // namespace kelvaro::test
