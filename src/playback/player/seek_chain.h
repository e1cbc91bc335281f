#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>

class AdaptiveVideoController;

// Runs the player's seeks one after another: each starts only when the one before it has
// finished, whatever its outcome, so the controller never has two seeks in flight. The student's
// seeks and the resume sequence share one chain per player screen.
class SeekChain : public QObject
{
    Q_OBJECT

public:
    explicit SeekChain(QObject *parent = nullptr) : QObject(parent) {}

    // Waits for its turn, then seeks; rethrows the seek's failure.
    QCoro::Task<std::chrono::milliseconds> seek(QPointer<AdaptiveVideoController> controller,
                                                std::chrono::milliseconds target);
    // Completes once every seek queued so far has finished.
    QCoro::Task<> idle();
    bool isIdle() const { return m_finished == m_issued; }

signals:
    void advanced();

private:
    quint64 m_issued = 0;
    quint64 m_finished = 0;
};
