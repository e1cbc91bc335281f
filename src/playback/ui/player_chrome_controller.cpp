/*
 * Drives the controls' visibility and the watermark with two timers: a single-shot one that hides
 * the controls and a repeating one that picks new places. Changes of the controller's playing
 * state start or cancel the hide timer, and so do the show, hide and toggle calls. close() is
 * final: it sets m_closed, which the timer callbacks and the playing handler check, and no method
 * clears it.
 */
#include "playback/ui/player_chrome_controller.h"

#include "playback/video/adaptive_video_controller.h"

#include "platform/wake_lock.h"

#include <QRandomGenerator>

namespace {

constexpr int kAutoHideMs = 5000;
constexpr int kWatermarkMs = 5000;

} // namespace

PlayerChromeController::PlayerChromeController(QObject *parent) : QObject(parent)
{
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kAutoHideMs);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        // Checked again at the timeout, so that controls are not hidden over a paused video.
        if (!m_closed && isPlaying())
            setControlsVisible(false);
    });
    // This timer repeats. The first move comes one full interval after construction, and until
    // then both coordinates stay at -1.
    m_watermarkTimer.setInterval(kWatermarkMs);
    connect(&m_watermarkTimer, &QTimer::timeout, this, &PlayerChromeController::moveWatermark);

    m_wakeLock = new WakeLock(this);
    m_wakeLock->setHeld(true);
    m_watermarkTimer.start();
}

PlayerChromeController::~PlayerChromeController()
{
    close();
}

AdaptiveVideoController *PlayerChromeController::controller() const
{
    return m_controller.data();
}

void PlayerChromeController::setController(AdaptiveVideoController *controller)
{
    if (controller == m_controller)
        return;
    // Without this, the previous controller would go on showing and hiding the controls of the new
    // one.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller && !m_closed)
        connect(m_controller, &AdaptiveVideoController::playingChanged, this, &PlayerChromeController::onPlayingChanged);
    emit controllerChanged();
    // A controller that is already playing sends no playingChanged for it, so the countdown is
    // started here. If it is not playing, this only drops a countdown left from the previous one.
    scheduleAutoHide();
}

bool PlayerChromeController::holdsWakeLock() const
{
    return m_wakeLock && m_wakeLock->isHeld();
}

bool PlayerChromeController::isPlaying() const
{
    return m_controller && m_controller->isPlaying();
}

void PlayerChromeController::onPlayingChanged(bool playing)
{
    if (m_closed)
        return;
    if (playing) {
        scheduleAutoHide();
    } else {
        m_hideTimer.stop();
        setControlsVisible(true);
    }
}

void PlayerChromeController::setAutoHideMs(int ms)
{
    // Setting the interval of a running QTimer also restarts its count.
    m_hideTimer.setInterval(ms);
    emit timingChanged();
}

void PlayerChromeController::setWatermarkMs(int ms)
{
    m_watermarkTimer.setInterval(ms);
    emit timingChanged();
}

void PlayerChromeController::setControlsVisible(bool visible)
{
    if (visible == m_controlsVisible)
        return;
    m_controlsVisible = visible;
    emit controlsVisibleChanged();
}

void PlayerChromeController::scheduleAutoHide()
{
    // Stopped even when it will not be started again, so a countdown from earlier playback cannot
    // outlive a pause.
    m_hideTimer.stop();
    if (!m_closed && isPlaying())
        m_hideTimer.start();
}

void PlayerChromeController::showControls()
{
    setControlsVisible(true);
    scheduleAutoHide();
}

void PlayerChromeController::hideControls()
{
    m_hideTimer.stop();
    setControlsVisible(false);
}

void PlayerChromeController::toggleControls()
{
    if (m_controlsVisible)
        hideControls();
    else
        showControls();
}

void PlayerChromeController::pointerLeft()
{
    if (isPlaying())
        hideControls();
}

void PlayerChromeController::moveWatermark()
{
    if (m_closed)
        return;
    auto *random = QRandomGenerator::global();
    // generateDouble() gives 0 up to but not including 1, which maps to -0.9 up to 0.9: 0 gives
    // -0.9, 0.5 gives 0 and 0.75 gives 0.45.
    m_watermarkX = 1.8 * random->generateDouble() - 0.9;
    m_watermarkY = 1.8 * random->generateDouble() - 0.9;
    emit watermarkMoved();
}

void PlayerChromeController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_wakeLock)
        m_wakeLock->setHeld(false);
    m_watermarkTimer.stop();
    m_hideTimer.stop();
    // Only the connections go; m_controller keeps pointing to the controller, which this object
    // does not own or stop.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
}
