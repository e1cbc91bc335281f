#pragma once

#include "playback/video/video_frame_feed.h"

#include <mutex>

typedef struct _GstElement GstElement;
typedef struct _GstSample GstSample;

// The platform player's pictures: an appsink that asks for frames the item can draw as they are
// (32-bit BGRx, i.e. QImage::Format_RGB32) and wraps each one without copying. A frame's buffer
// goes back to GStreamer once the last image that shows it is gone.
class GstFrameFeed : public VideoFrameFeed
{
    Q_OBJECT

public:
    using VideoFrameFeed::VideoFrameFeed;

    // A new appsink that delivers into this feed; the caller's pipeline owns it.
    GstElement *createSink();
    // Forgets the shown frame (the media it came from was closed).
    void clear();

    QImage latestFrame() const override;

private:
    static int show(GstSample *sample, void *self);

    mutable std::mutex m_mutex;
    QImage m_latest;
};
