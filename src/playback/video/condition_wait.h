#pragma once

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

// Waits on the UI event loop until a test holds, re-checking it whenever a watched signal fires,
// for at most a time limit. abort() ends the wait early (the controller is being disposed).
class ConditionWait : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { satisfied, timedOut, aborted };

    ConditionWait(std::function<bool()> test, std::chrono::milliseconds limit);

    template<class Sender, class Signal>
    void watch(const Sender *sender, Signal signal)
    {
        connect(sender, signal, this, &ConditionWait::check);
    }

    QCoro::Task<Outcome> wait();
    // Ends the wait from outside; the waiter resumes from the event loop, not inside this call.
    void abort();

signals:
    void settled();

private:
    void check();
    void finish(Outcome outcome);

    std::function<bool()> m_test;
    QTimer m_timer;
    std::optional<Outcome> m_outcome;
};
