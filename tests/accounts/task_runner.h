/*
 * Lets a plain test function wait for a coroutine and receive its value or its exception.
 * runTask() starts a driver that awaits the task and reports through pointers to the caller's
 * locals, then spins an event loop until the driver quits it or the time limit passes.
 */
#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

// Runs a coroutine to its end from a test: a nested event loop, with the coroutine's failure
// raised again here (QCoro::waitFor would hang on a failure).
namespace testing_detail {

template<class T>
QCoro::Task<> drive(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error, bool *done,
                    QEventLoop *loop)
{
    try {
        *result = co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

// A separate driver for tasks without a value, since std::optional<void> does not exist.
inline QCoro::Task<> driveVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done, QEventLoop *loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

} // namespace testing_detail

template<class T>
T runTask(QCoro::Task<T> task, int timeoutMs = 60000)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        testing_detail::driveVoid(std::move(task), &error, &done, &loop);
        // The driver starts at once and may already have finished. Its quit() then came before
        // exec() and has no effect, so entering the loop would wait out the whole time limit.
        if (!done) {
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (!done)
            throw std::runtime_error("task did not finish in time");
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        testing_detail::drive(std::move(task), &result, &error, &done, &loop);
        if (!done) {
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (!done)
            throw std::runtime_error("task did not finish in time");
        if (error)
            std::rethrow_exception(error);
        // With done set and no error, the driver has stored a value, so the dereference holds.
        return std::move(*result);
    }
}
