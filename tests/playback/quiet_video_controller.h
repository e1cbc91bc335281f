#pragma once

#include "playback/video/adaptive_video_backend_kind.h"
#include "playback/video/gstreamer/platform_video_controller.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"

#include <QByteArray>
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

// The backend this build's player creates, so the player tests run on it. ZXR_TEST_VIDEO_BACKEND
// (libmpv or platform) names the other one, so one build runs the player tests on both.
inline TestBackend playerTestBackend()
{
    const QByteArray chosen = qgetenv("ZXR_TEST_VIDEO_BACKEND");
    if (chosen == "platform")
        return TestBackend::platform;
    if (chosen == "libmpv")
        return TestBackend::libmpv;
    if (!chosen.isEmpty())
        qFatal("ZXR_TEST_VIDEO_BACKEND is %s: libmpv or platform", chosen.constData());
    return ZXR_VIDEO_BACKEND_PLATFORM ? TestBackend::platform : TestBackend::libmpv;
}

inline AdaptiveVideoController *quietBuildController(std::chrono::milliseconds readyLimit = std::chrono::seconds(20))
{
    return quietVideoController(playerTestBackend(), readyLimit);
}
