/*
 * Shows libmpv's picture in a Qt Quick item through libmpv's OpenGL renderer. The item only stores
 * the core; the renderer picks it up in synchronize(), builds a render context for it and draws
 * into the item's framebuffer in render(). When libmpv has something new it calls onUpdate, which
 * passes the news to the relay that item and renderer share. A context is released before its core
 * is let go.
 */
#include "playback/video/mpv_gl_view.h"

#include "playback/video/frame_update_relay.h"
#include "playback/video/libmpv_api.h"
#include "playback/video/mpv_core.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <mpv/render_gl.h>

namespace {

// libmpv resolves its OpenGL functions through this, so a context must be current on the calling
// thread; without one each lookup yields null.
void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

class MpvGlRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit MpvGlRenderer(std::shared_ptr<FrameUpdateRelay> relay) : m_relay(std::move(relay)) {}

    ~MpvGlRenderer() override { release(); }

    // Qt Quick blocks the UI thread during this call, so the item's core can be read without a
    // lock. An unchanged core keeps its context.
    void synchronize(QQuickFramebufferObject *item) override
    {
        auto *view = static_cast<MpvGlView *>(item);
        if (view->core() != m_core) {
            // Has to come before m_core is replaced, since the old context is freed through the
            // old core.
            release();
            m_core = view->core();
            if (m_core)
                createContext();
        }
    }

    void render() override
    {
        QOpenGLFramebufferObject *target = framebufferObject();
        if (!m_context) {
            return;
        }
        libmpv().render_context_update(m_context);
        // The final 0 leaves the framebuffer's internal format unspecified.
        mpv_opengl_fbo fbo{int(target->handle()), target->width(), target->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        libmpv().render_context_render(m_context, params);
    }

private:
    static void onUpdate(void *self)
    {
        // Only the relay is used here, as the item itself may be gone by the time libmpv calls.
        static_cast<MpvGlRenderer *>(self)->m_relay->notify();
    }

    void createContext()
    {
        mpv_opengl_init_params init{&procAddress, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        m_context = m_core->createRenderContext(params);
        if (m_context)
            libmpv().render_context_set_update_callback(m_context, &MpvGlRenderer::onUpdate, this);
    }

    void release()
    {
        if (m_context) {
            // The callback holds a raw pointer to this renderer, so it is unhooked before anything
            // is torn down.
            libmpv().render_context_set_update_callback(m_context, nullptr, nullptr);
            m_core->freeRenderContext(m_context);
        }
        m_context = nullptr;
        // This may be the last reference and destroy the core, so it comes after the context is
        // freed.
        m_core.reset();
    }

    std::shared_ptr<FrameUpdateRelay> m_relay;
    std::shared_ptr<MpvCore> m_core;
    mpv_render_context *m_context = nullptr;
};

} // namespace

MpvGlView::MpvGlView(QQuickItem *parent)
    : QQuickFramebufferObject(parent), m_relay(std::make_shared<FrameUpdateRelay>(this))
{
}

MpvGlView::~MpvGlView()
{
    // The renderer holds the relay too and can outlive the item, so the relay must be cut off from
    // the item here.
    m_relay->detach();
}

void MpvGlView::setCore(std::shared_ptr<MpvCore> core)
{
    m_core = std::move(core);
    // Schedules the synchronize() in which the renderer notices the new core.
    update();
}

QQuickFramebufferObject::Renderer *MpvGlView::createRenderer() const
{
    return new MpvGlRenderer(m_relay);
}
