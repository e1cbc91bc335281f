#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The two countdowns of the code step: how long the code stays valid and when a new one may be
// asked for, in whole seconds, counted down together by one repeating timer. They belong to one
// code: follow() restarts them only when the code's issue number changes, so a busy flag or a
// message on the same code leaves them running.
class ResetCountdownController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int expiryLeft READ expiryLeft NOTIFY changed)
    Q_PROPERTY(int resendLeft READ resendLeft NOTIFY changed)
    Q_PROPERTY(bool expired READ expired NOTIFY changed)
    Q_PROPERTY(bool canResend READ canResend NOTIFY changed)
    Q_PROPERTY(QString expiryText READ expiryText NOTIFY changed)
    Q_PROPERTY(QString resendText READ resendText NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    // Tests shorten the one-second tick.
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)

public:
    explicit ResetCountdownController(QObject *parent = nullptr);

    // Restarts both countdowns from the given values when `issue` differs from the one followed
    // so far; returns whether it did (the view then empties its code field).
    Q_INVOKABLE bool follow(int issue, int expiresInSeconds, int resendAfterSeconds);
    Q_INVOKABLE void stop();
    // One second has passed.
    void tick();

    int expiryLeft() const { return m_expiryLeft; }
    int resendLeft() const { return m_resendLeft; }
    bool expired() const { return m_expiryLeft < 1; }
    bool canResend() const { return m_resendLeft < 1; }
    QString expiryText() const { return expiryLine(m_expiryLeft); }
    QString resendText() const { return resendLabel(m_resendLeft); }
    bool running() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    void setInterval(int ms);

    // "Mã hết hạn sau mm:ss", or the expired line below one second.
    static QString expiryLine(int secondsLeft);
    // "Gửi lại sau Ns", or "Gửi lại mã" below one second.
    static QString resendLabel(int secondsLeft);

signals:
    void changed();
    void intervalChanged();

private:
    QTimer m_timer;
    int m_issue = -1;
    int m_expiryLeft = 0;
    int m_resendLeft = 0;
};
