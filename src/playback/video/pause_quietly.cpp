/*
 * Starts the pause as a coroutine nobody awaits; its catch-all keeps failures inside, whatever
 * type is thrown.
 */
#include "playback/video/pause_quietly.h"

#include "playback/video/adaptive_video_controller.h"

#include <QCoroTask>

void pauseQuietly(QPointer<AdaptiveVideoController> controller)
{
    [](QPointer<AdaptiveVideoController> c) -> QCoro::Task<> {
        try {
            if (c)
                co_await c->pause();
        } catch (...) {
        }
    }(controller);
}
