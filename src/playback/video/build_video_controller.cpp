/*
 * Creates the controller for the backend chosen at build time.
 */
#include "playback/video/build_video_controller.h"

#include "playback/video/adaptive_video_backend_kind.h"
#include "playback/video/libmpv_video_controller.h"
#include "playback/video/platform_video_backend.h"

AdaptiveVideoController *createBuildVideoController()
{
#if ZXR_VIDEO_BACKEND_PLATFORM
    // Stops the build if the backend constant and this preprocessor branch disagree: index 0 here,
    // above 0 for libmpv.
    static_assert(static_cast<int>(kAdaptiveVideoBackendKind) == 0);
    return createPlatformVideoController();
#else
    static_assert(static_cast<int>(kAdaptiveVideoBackendKind) > 0);
    return new LibmpvVideoController(LibmpvVideoController::configuredOptions());
#endif
}
