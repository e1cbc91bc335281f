#pragma once

#include <QObject>
#include <optional>

// Keeps the display awake while held (the player page holds it). On Linux it asks the session's
// screen saver over D-Bus (org.freedesktop.ScreenSaver.Inhibit); where that fails the failure is
// only logged, since the video still plays.
class WakeLock : public QObject
{
    Q_OBJECT

public:
    explicit WakeLock(QObject *parent = nullptr);
    ~WakeLock() override;

    void setHeld(bool held);
    bool isHeld() const { return m_wanted; }
    // The screen saver's cookie once the inhibition is in force.
    std::optional<uint> cookie() const { return m_cookie; }

signals:
    void cookieChanged();

private:
    void acquire();
    void release();

    bool m_wanted = false;
    bool m_pending = false;
    std::optional<uint> m_cookie;
};
