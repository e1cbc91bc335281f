#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class AdaptiveVideoController;
class WakeLock;

// The player page's own bits around the stream: the wake lock while the page is open, the
// controls' visibility with their auto-hide while the video plays, and the watermark's wandering.
// It only watches the controller's playing flag; the stream itself is PlayerStreamController's.
class PlayerChromeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AdaptiveVideoController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(int autoHideMs READ autoHideMs WRITE setAutoHideMs NOTIFY timingChanged)
    Q_PROPERTY(int watermarkMs READ watermarkMs WRITE setWatermarkMs NOTIFY timingChanged)
    // The watermark's place in the video box, each in -0.9..0.9 (-1 until the first move).
    Q_PROPERTY(double watermarkX READ watermarkX NOTIFY watermarkMoved)
    Q_PROPERTY(double watermarkY READ watermarkY NOTIFY watermarkMoved)

public:
    // Holds the wake lock and starts the watermark at once.
    explicit PlayerChromeController(QObject *parent = nullptr);
    ~PlayerChromeController() override;

    AdaptiveVideoController *controller() const;
    void setController(AdaptiveVideoController *controller);

    bool controlsVisible() const { return m_controlsVisible; }
    // 5 s each in the app; tests shorten them.
    int autoHideMs() const { return m_hideTimer.interval(); }
    void setAutoHideMs(int ms);
    int watermarkMs() const { return m_watermarkTimer.interval(); }
    void setWatermarkMs(int ms);
    double watermarkX() const { return m_watermarkX; }
    double watermarkY() const { return m_watermarkY; }
    bool isHideScheduled() const { return m_hideTimer.isActive(); }
    bool holdsWakeLock() const;

    // Restarts the auto-hide, which runs only while the video plays.
    Q_INVOKABLE void scheduleAutoHide();
    Q_INVOKABLE void showControls();
    Q_INVOKABLE void hideControls();
    Q_INVOKABLE void toggleControls();
    // The pointer left the player view: hides the controls while playing.
    Q_INVOKABLE void pointerLeft();
    // The page is closing: the wake lock goes, the timers stop. Idempotent.
    Q_INVOKABLE void close();

signals:
    void controllerChanged();
    void controlsVisibleChanged();
    void timingChanged();
    void watermarkMoved();

private:
    void onPlayingChanged(bool playing);
    void setControlsVisible(bool visible);
    void moveWatermark();
    bool isPlaying() const;

    QPointer<AdaptiveVideoController> m_controller;
    WakeLock *m_wakeLock = nullptr;
    QTimer m_hideTimer;
    QTimer m_watermarkTimer;
    bool m_controlsVisible = true;
    double m_watermarkX = -1.0;
    double m_watermarkY = -1.0;
    bool m_closed = false;
};
