/*
 * Runs one play, pause or stop call as a detached coroutine and logs a standard exception instead
 * of passing it on. The request names exist only for that log line.
 */
#include "playback/video/playback_request.h"

#include "playback/video/adaptive_video_controller.h"

#include "core/app_error.h"

#include <QCoroTask>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlaybackRequest, "zxr.playback.request")

namespace {

const char *requestName(PlaybackRequest request)
{
    switch (request) {
    case PlaybackRequest::play:
        return "play";
    case PlaybackRequest::pause:
        return "pause";
    // Leaves the switch for the shared return below, which gives the function a value on every
    // path.
    case PlaybackRequest::stop:
        break;
    }
    return "stop";
}

} // namespace

void sendPlaybackRequest(QPointer<AdaptiveVideoController> controller, PlaybackRequest request)
{
    // Pointer and request are parameters, not captures: parameters are copied into the coroutine
    // frame and outlast the temporary lambda, which is gone after the first suspension.
    [](QPointer<AdaptiveVideoController> c, PlaybackRequest request) -> QCoro::Task<> {
        if (!c)
            co_return;
        try {
            switch (request) {
            case PlaybackRequest::play:
                co_await c->play();
                break;
            case PlaybackRequest::pause:
                co_await c->pause();
                break;
            case PlaybackRequest::stop:
                co_await c->stop();
                break;
            }
        } catch (const std::exception &e) {
            qCWarning(lcPlaybackRequest).noquote()
                << "AdaptiveVideoController:" << requestName(request) << "failed:" << errorText(e);
        }
    }(controller, request);
}
