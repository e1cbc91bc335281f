/*
 * Renders libmpv's picture into memory images on a dedicated thread. libmpv's update callback and
 * setTargetSize() only set flags under the mutex and wake run(), which takes a pool buffer,
 * renders into it, publishes it as the latest frame and emits frameReady(). The mutex guards the
 * flags, the size and the latest image, and is not held while rendering. Without a render context
 * no thread is started and the object stays idle.
 */
#include "playback/video/mpv_software_renderer.h"

#include "playback/video/mpv_core.h"

#include "playback/video/libmpv_api.h"

#include <cstdlib>

namespace {

constexpr std::size_t kAlignment = 64;
// Buffers of the current size that may exist at once, counting the published one and those still
// being drawn.
constexpr std::size_t kPoolLimit = 4;

} // namespace

MpvSoftwareRenderer::MpvSoftwareRenderer(std::shared_ptr<MpvCore> core) : m_core(std::move(core))
{
    if (!m_core)
        return;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_context = m_core->createRenderContext(params);
    if (!m_context)
        return;
    // An update arriving before the thread runs is not lost: it sets m_pending, which run() tests
    // before it sleeps.
    libmpv().render_context_set_update_callback(m_context, &MpvSoftwareRenderer::onUpdate, this);
    m_thread = std::thread([this] { run(); });
}

MpvSoftwareRenderer::~MpvSoftwareRenderer()
{
    // The order matters: unhook the callback so that nothing new arrives, stop and join the thread
    // that uses the context, and only then free the context.
    if (m_context)
        libmpv().render_context_set_update_callback(m_context, nullptr, nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_context)
        m_core->freeRenderContext(m_context);
}

void MpvSoftwareRenderer::onUpdate(void *self)
{
    // Does no more than set a flag, because libmpv does not allow its API to be called from inside
    // this callback.
    auto *renderer = static_cast<MpvSoftwareRenderer *>(self);
    {
        std::lock_guard lock(renderer->m_mutex);
        renderer->m_pending = true;
    }
    renderer->m_wake.notify_one();
}

void MpvSoftwareRenderer::setTargetSize(QSize size)
{
    {
        std::lock_guard lock(m_mutex);
        if (size == m_size)
            return;
        m_size = size;
        m_redraw = true;
    }
    m_wake.notify_one();
}

QImage MpvSoftwareRenderer::latestFrame() const
{
    std::lock_guard lock(m_mutex);
    return m_latest;
}

QImage MpvSoftwareRenderer::acquireBuffer(QSize size)
{
    // Buffers of another size are dropped from the pool; whoever still draws one keeps it alive.
    std::erase_if(m_pool, [size](const QImage &image) { return image.size() != size; });
    // A detached image has a single reference, the pool's own. The published frame is also held by
    // m_latest and is therefore skipped.
    for (QImage &image : m_pool) {
        if (image.isDetached())
            return image;
    }
    if (m_pool.size() >= kPoolLimit)
        return {};
    // Rounds the row length up to a multiple of 64: a width of 1366 needs 5464 bytes and gets
    // 5504. The total size is then a multiple of the alignment too, as std::aligned_alloc expects.
    const std::size_t stride = (std::size_t(size.width()) * 4 + kAlignment - 1) / kAlignment * kAlignment;
    void *memory = std::aligned_alloc(kAlignment, stride * std::size_t(size.height()));
    if (!memory)
        return {};
    // The cleanup function frees the memory when the last image sharing it goes, so a buffer
    // dropped from the pool survives while someone still draws it.
    QImage image(static_cast<uchar *>(memory), size.width(), size.height(), qsizetype(stride), QImage::Format_RGB32,
                 [](void *data) { std::free(data); }, memory);
    m_pool.push_back(image);
    return image;
}

void MpvSoftwareRenderer::run()
{
    for (;;) {
        QSize size;
        bool redraw = false;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_pending || m_redraw; });
            if (m_quit)
                return;
            // The flags are taken and cleared under the lock, so several wake-ups merge into one
            // pass and one arriving during rendering triggers another.
            m_pending = false;
            redraw = m_redraw;
            m_redraw = false;
            size = m_size;
        }
        const bool newFrame = libmpv().render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME;
        // Stays true once set, which lets a later resize redraw the current picture without a new
        // frame.
        m_hasPicture = m_hasPicture || newFrame;
        // A resize before the first decoded picture would only paint black.
        if ((!newFrame && !redraw) || !m_hasPicture || size.isEmpty())
            continue;
        QImage buffer = acquireBuffer(size);
        if (buffer.isNull())
            continue; // every buffer is still on screen: drop this frame
        int pixelSize[2] = {size.width(), size.height()};
        std::size_t stride = std::size_t(buffer.bytesPerLine());
        // constBits: writing through bits() would detach the shared image instead of filling it.
        void *pixels = const_cast<uchar *>(std::as_const(buffer).constBits());
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, pixelSize},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("bgr0")},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, pixels},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        // A failed render publishes nothing, so the previous frame stays the latest.
        if (libmpv().render_context_render(m_context, params) < 0)
            continue;
        {
            // The lock covers just the swap, so latestFrame() and setTargetSize() need not wait
            // for a render.
            std::lock_guard lock(m_mutex);
            m_latest = buffer;
        }
        emit frameReady();
    }
}
