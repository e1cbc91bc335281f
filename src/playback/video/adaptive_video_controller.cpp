#include "playback/video/adaptive_video_controller.h"

#include "playback/video/video_controller_error.h"

void AdaptiveVideoController::throwDisposed()
{
    throw VideoStateError(QStringLiteral("Video controller is already disposed."));
}
