/*
 * Runs both countdowns from a single timer. follow() loads the values and starts it, tick() lowers
 * whichever is above zero, and the timer is stopped once both have run out. The texts and flags
 * are computed from the two counters when read, so changed() is enough to refresh them.
 */
#include "reset_countdown_controller.h"

ResetCountdownController::ResetCountdownController(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ResetCountdownController::tick);
}

bool ResetCountdownController::follow(int issue, int expiresInSeconds, int resendAfterSeconds)
{
    // The stored number starts at -1, so issue 0 also starts the countdowns. stop() keeps it, so
    // the same issue does not restart them afterwards.
    if (issue == m_issue)
        return false;
    m_issue = issue;
    m_timer.stop();
    m_expiryLeft = std::max(0, expiresInSeconds);
    m_resendLeft = std::max(0, resendAfterSeconds);
    m_timer.start();
    emit changed();
    return true;
}

void ResetCountdownController::stop()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit changed();
}

void ResetCountdownController::tick()
{
    // With 2 and 1 left, two ticks give 1 and 0, then 0 and 0; the third only stops the timer.
    if (m_expiryLeft <= 0 && m_resendLeft <= 0) {
        stop();
        return;
    }
    if (m_expiryLeft > 0)
        --m_expiryLeft;
    if (m_resendLeft > 0)
        --m_resendLeft;
    emit changed();
}

void ResetCountdownController::setInterval(int ms)
{
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    emit intervalChanged();
}

QString ResetCountdownController::expiryLine(int secondsLeft)
{
    if (secondsLeft < 1)
        return QStringLiteral("Mã đã hết hạn. Hãy gửi lại mã mới.");
    // 125 seconds gives 02:05.
    return QStringLiteral("Mã hết hạn sau %1:%2")
        .arg(secondsLeft / 60, 2, 10, QLatin1Char('0'))
        .arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
}

QString ResetCountdownController::resendLabel(int secondsLeft)
{
    if (secondsLeft < 1)
        return QStringLiteral("Gửi lại mã");
    return QStringLiteral("Gửi lại sau %1s").arg(secondsLeft);
}
