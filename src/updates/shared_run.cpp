/*
 * Lets several callers await one task. SharedRun::drive() runs the task, records its error and
 * resumes the waiters, while CoalescedRun keeps the current run in a slot that the finish callback
 * empties.
 */
#include "shared_run.h"

std::shared_ptr<SharedRun> SharedRun::start(QCoro::Task<> task)
{
    auto run = std::make_shared<SharedRun>();
    auto driver = drive(run, std::move(task));
    Q_UNUSED(driver);
    return run;
}

QCoro::Task<> SharedRun::drive(std::shared_ptr<SharedRun> run, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        run->m_error = std::current_exception();
    }
    run->m_done = true;
    // The callback comes before the waiters, so a waiter that starts another run at once finds the
    // slot empty.
    if (auto callback = std::exchange(run->m_onFinished, {}))
        callback();
    const auto waiters = std::exchange(run->m_waiters, {});
    for (auto waiter : waiters)
        waiter.resume();
}

QCoro::Task<> SharedRun::wait()
{
    // A named awaiter: g++ 12 releases a temporary's shared pointer twice inside co_await.
    Awaiter awaiter{shared_from_this()};
    co_await awaiter;
    if (m_error)
        std::rethrow_exception(m_error);
}

QCoro::Task<> CoalescedRun::run(std::function<QCoro::Task<>()> start)
{
    std::shared_ptr<SharedRun> current = *m_running;
    if (!current) {
        current = SharedRun::start(start());
        // A run that ended at once is not stored, since its finish callback would never fire to
        // empty the slot.
        if (!current->isDone()) {
            *m_running = current;
            std::weak_ptr<std::shared_ptr<SharedRun>> slot = m_running;
            std::weak_ptr<SharedRun> self = current;
            current->setOnFinished([slot, self] {
                // Empties the slot only if it still exists and still holds this very run.
                if (auto running = slot.lock(); running && *running == self.lock())
                    running->reset();
            });
        }
    }
    co_await current->wait();
}
