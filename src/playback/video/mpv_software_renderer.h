#pragma once

#include "playback/video/video_frame_feed.h"

#include <QImage>
#include <QSize>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MpvCore;
struct mpv_render_context;

// Draws libmpv's picture with its software renderer on a thread of its own:
// mpv_render_context_render blocks until a frame's display time, which must never stall the
// UI thread (where the software scene graph renders). Finished frames are handed over through a
// small pool of 64-byte aligned buffers; a buffer is reused only once nobody else holds it,
// since the software scene graph draws from the image without copying it.
class MpvSoftwareRenderer : public VideoFrameFeed
{
    Q_OBJECT

public:
    explicit MpvSoftwareRenderer(std::shared_ptr<MpvCore> core);
    ~MpvSoftwareRenderer() override;

    bool isValid() const { return m_context != nullptr; }
    // Pixel size of the picture wanted; any change redraws the current frame.
    void setTargetSize(QSize size);
    // The newest finished frame (a shared, read-only image).
    QImage latestFrame() const override;

private:
    static void onUpdate(void *self);
    void run();
    QImage acquireBuffer(QSize size);

    std::shared_ptr<MpvCore> m_core;
    mpv_render_context *m_context = nullptr;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_redraw = false;
    bool m_quit = false;
    QSize m_size;
    QImage m_latest;

    std::vector<QImage> m_pool; // render thread only
    bool m_hasPicture = false;  // render thread only
};
