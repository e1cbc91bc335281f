#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// Runs a coroutine to its end from a test, in a nested event loop, and raises its failure here
// (QCoro::waitFor would hang on one).
template<class T>
T runTask(QCoro::Task<T> task, int timeoutMs = 60000)
{
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
        QEventLoop loop;
    };
    // Shared with the driver, which may outlive this call when the task hangs.
    auto outcome = std::make_shared<Outcome>();
    [](QCoro::Task<T> inner, std::shared_ptr<Outcome> out) -> QCoro::Task<> {
        try {
            out->value = co_await std::move(inner);
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
        out->loop.quit();
    }(std::move(task), outcome);
    if (!outcome->done) {
        QTimer::singleShot(timeoutMs, &outcome->loop, &QEventLoop::quit);
        outcome->loop.exec();
    }
    if (!outcome->done)
        throw std::runtime_error("task did not finish in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

inline void runTask(QCoro::Task<> task, int timeoutMs = 60000)
{
    runTask([](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    }(std::move(task)), timeoutMs);
}

// The failure a task ends with, or nothing when it succeeds.
template<class E, class T>
std::optional<E> failureOf(QCoro::Task<T> task, int timeoutMs = 60000)
{
    try {
        runTask(std::move(task), timeoutMs);
    } catch (const E &error) {
        return error;
    }
    return std::nullopt;
}
