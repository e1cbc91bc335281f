#pragma once

#include "core/app_error.h"

#include <QCoroTask>
#include <QtTest>
#include <optional>
#include <typeinfo>

// Runs a controller task to its end on the test's event loop (QCoro::waitFor hangs on a task
// that fails before its first suspension). Holds the value or the failure's text and type.
template<class T>
struct TaskOutcome
{
    bool done = false;
    std::optional<T> value;
    QString error;
    const std::type_info *errorType = nullptr;
};

template<class T>
QCoro::Task<> driveTask(QCoro::Task<T> task, TaskOutcome<T> *outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value = co_await std::move(task);
    } catch (const std::exception &e) {
        outcome->error = errorText(e);
        outcome->errorType = &typeid(e);
    }
    outcome->done = true;
}

template<>
struct TaskOutcome<void>
{
    bool done = false;
    std::optional<bool> value;
    QString error;
    const std::type_info *errorType = nullptr;
};

template<>
inline QCoro::Task<> driveTask<void>(QCoro::Task<void> task, TaskOutcome<void> *outcome)
{
    try {
        co_await std::move(task);
        outcome->value = true;
    } catch (const std::exception &e) {
        outcome->error = errorText(e);
        outcome->errorType = &typeid(e);
    }
    outcome->done = true;
}

template<class T>
TaskOutcome<T> runTask(QCoro::Task<T> task, int timeoutMs = 60000)
{
    TaskOutcome<T> outcome;
    auto driver = driveTask<T>(std::move(task), &outcome);
    QTest::qWaitFor([&] { return outcome.done; }, timeoutMs);
    return outcome;
}
