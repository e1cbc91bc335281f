/*
 * Throws the VideoStateError that reports an already disposed video controller.
 */
#include "adaptive_video_controller.h"

#include "video_controller_error.h"

void AdaptiveVideoController::throwDisposed()
{
    throw VideoStateError(QStringLiteral("Video controller is already disposed."));
}
