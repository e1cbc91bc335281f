#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// One run of a task that several callers may await: each gets its end, its failure included.
// Used for the memoised initialisation and for coalescing update checks.
class SharedRun : public std::enable_shared_from_this<SharedRun>
{
public:
    // Starts awaiting `task` at once (a task that already finished leaves the run done).
    static std::shared_ptr<SharedRun> start(QCoro::Task<> task);

    bool isDone() const { return m_done; }
    // Called once when the run ends (not when it had already ended at start).
    void setOnFinished(std::function<void()> callback) { m_onFinished = std::move(callback); }

    // Waits for the end; rethrows the run's failure.
    QCoro::Task<> wait();

private:
    struct Awaiter {
        std::shared_ptr<SharedRun> run;
        bool await_ready() const noexcept { return run->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) { run->m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    static QCoro::Task<> drive(std::shared_ptr<SharedRun> run, QCoro::Task<> task);

    bool m_done = false;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
    std::function<void()> m_onFinished;
};

// At most one run at a time: a call while one runs joins it instead of starting another.
class CoalescedRun
{
public:
    QCoro::Task<> run(std::function<QCoro::Task<>()> start);
    bool isRunning() const { return *m_running != nullptr; }

private:
    // Shared with the end-of-run callback, which may fire after this object is gone.
    std::shared_ptr<std::shared_ptr<SharedRun>> m_running = std::make_shared<std::shared_ptr<SharedRun>>();
};
