#include "gst_frame_feed.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

namespace {

// Keeps a mapped frame (and so its buffer) alive while an image shows it.
struct MappedFrame
{
    GstVideoFrame frame;
};

void releaseFrame(void *data)
{
    auto *mapped = static_cast<MappedFrame *>(data);
    gst_video_frame_unmap(&mapped->frame);
    delete mapped;
}

} // namespace

GstElement *GstFrameFeed::createSink()
{
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    if (!sink)
        return nullptr;
    GstCaps *caps = gst_caps_from_string("video/x-raw,format=BGRx,pixel-aspect-ratio=1/1");
    // Only the newest frame matters: a late one is dropped, never queued.
    g_object_set(sink, "caps", caps, "max-buffers", 1, "drop", TRUE, "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink *appsink, gpointer self) {
        return GstFlowReturn(show(gst_app_sink_pull_sample(appsink), self));
    };
    // The prerolled frame is shown at once: it is the first picture of an open (the stream's
    // clock may start later than its first frame) and the new picture of a seek while paused.
    callbacks.new_preroll = [](GstAppSink *appsink, gpointer self) {
        return GstFlowReturn(show(gst_app_sink_pull_preroll(appsink), self));
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    return sink;
}

// On a streaming thread; takes the sample.
int GstFrameFeed::show(GstSample *sample, void *self)
{
    auto *feed = static_cast<GstFrameFeed *>(self);
    if (!sample)
        return GST_FLOW_EOS;
    GstVideoInfo info;
    auto *mapped = new MappedFrame;
    const bool ok = gst_video_info_from_caps(&info, gst_sample_get_caps(sample))
        && gst_video_frame_map(&mapped->frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ);
    gst_sample_unref(sample); // the mapped frame holds its own reference to the buffer
    if (!ok) {
        delete mapped;
        return GST_FLOW_OK;
    }
    const QImage image(static_cast<const uchar *>(GST_VIDEO_FRAME_PLANE_DATA(&mapped->frame, 0)),
                       GST_VIDEO_FRAME_WIDTH(&mapped->frame), GST_VIDEO_FRAME_HEIGHT(&mapped->frame),
                       GST_VIDEO_FRAME_PLANE_STRIDE(&mapped->frame, 0), QImage::Format_RGB32, releaseFrame, mapped);
    {
        std::lock_guard lock(feed->m_mutex);
        feed->m_latest = image;
    }
    emit feed->frameReady();
    return GST_FLOW_OK;
}

void GstFrameFeed::clear()
{
    QImage old;
    {
        std::lock_guard lock(m_mutex);
        old.swap(m_latest);
    }
}

QImage GstFrameFeed::latestFrame() const
{
    std::lock_guard lock(m_mutex);
    return m_latest;
}
