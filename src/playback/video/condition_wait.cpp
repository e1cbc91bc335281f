/*
 * Settles a wait once, by whichever comes first: the test holding, the time limit or an abort. The
 * outcome is stored before the waiter is woken, and later events leave it unchanged.
 */
#include "playback/video/condition_wait.h"

#include <QCoroSignal>

ConditionWait::ConditionWait(std::function<bool()> test, std::chrono::milliseconds limit)
    : m_test(std::move(test))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(limit);
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(Outcome::timedOut); });
}

QCoro::Task<ConditionWait::Outcome> ConditionWait::wait()
{
    // A test that already holds, or an abort made before wait(), returns at once without starting
    // the timer.
    if (!m_outcome && m_test())
        m_outcome = Outcome::satisfied;
    if (m_outcome)
        co_return *m_outcome;
    m_timer.start();
    co_await qCoro(this, &ConditionWait::settled);
    co_return m_outcome.value_or(Outcome::aborted);
}

void ConditionWait::abort()
{
    if (m_outcome)
        return;
    m_outcome = Outcome::aborted;
    m_timer.stop();
    // Queued so the caller of abort() finishes its own work before the waiter continues.
    QMetaObject::invokeMethod(this, &ConditionWait::settled, Qt::QueuedConnection);
}

void ConditionWait::check()
{
    if (!m_outcome && m_test())
        finish(Outcome::satisfied);
}

void ConditionWait::finish(Outcome outcome)
{
    if (m_outcome)
        return;
    m_outcome = outcome;
    m_timer.stop();
    // Resume the waiter from the event loop so it never runs inside the signal that satisfied it.
    QMetaObject::invokeMethod(this, &ConditionWait::settled, Qt::QueuedConnection);
}
