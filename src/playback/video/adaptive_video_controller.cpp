/*
 * Shared state handling for the video backends: the ready flag with its change signal, and the
 * disposed flag that silences errors.
 */
#include "playback/video/adaptive_video_controller.h"

#include "playback/video/video_controller_error.h"

void AdaptiveVideoController::throwDisposed()
{
    throw VideoStateError(QStringLiteral("Video controller is already disposed."));
}

void AdaptiveVideoController::setReady(bool ready)
{
    if (ready != m_ready) {
        m_ready = ready;
        emit readyChanged(ready);
    }
}

void AdaptiveVideoController::publishError(const QString &text)
{
    if (!m_disposed)
        emit errorOccurred(text);
}

// Returns true only on the first call, letting a caller run its teardown once. It emits no signal
// itself.
bool AdaptiveVideoController::markDisposed()
{
    if (m_disposed)
        return false;
    m_disposed = true;
    m_ready = false;
    return true;
}
