#pragma once

#include "playback/video/adaptive_video_backend_kind.h"
#include "playback/video/gstreamer/platform_video_controller.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"

#include <QMetaType>
#include <chrono>

// Controllers without display or sound, for tests that play real streams.
enum class TestBackend { libmpv, platform };
Q_DECLARE_METATYPE(TestBackend)

inline AdaptiveVideoController *quietVideoController(TestBackend backend,
                                                     std::chrono::milliseconds readyLimit = std::chrono::seconds(20))
{
    if (backend == TestBackend::platform) {
        PlatformVideoController::Options options;
        options.audioSink = "fakesink";
        options.readyLimit = readyLimit;
        return new PlatformVideoController(options);
    }
    initializeLibmpvBackend();
    LibmpvVideoController::Options options;
    options.videoOutput = "null";
    options.audioOutput = "null";
    options.readyLimit = readyLimit;
    return new LibmpvVideoController(options);
}

// The backend this build's player creates, so the player tests run on it.
inline AdaptiveVideoController *quietBuildController(std::chrono::milliseconds readyLimit = std::chrono::seconds(20))
{
#if ZXR_VIDEO_BACKEND_PLATFORM
    return quietVideoController(TestBackend::platform, readyLimit);
#else
    return quietVideoController(TestBackend::libmpv, readyLimit);
#endif
}
