#pragma once

#include <QQuickFramebufferObject>
#include <memory>

class FrameUpdateRelay;
class MpvCore;

// The video picture on the OpenGL scene graph: libmpv's OpenGL renderer draws into this item's
// framebuffer on the scene-graph thread, where its render context lives.
class MpvGlView : public QQuickFramebufferObject
{
    Q_OBJECT

public:
    explicit MpvGlView(QQuickItem *parent = nullptr);
    ~MpvGlView() override;

    void setCore(std::shared_ptr<MpvCore> core);
    std::shared_ptr<MpvCore> core() const { return m_core; }
    Renderer *createRenderer() const override;
    // Shared with the renderer, whose update callback runs on a libmpv thread.
    std::shared_ptr<FrameUpdateRelay> relay() const { return m_relay; }

private:
    std::shared_ptr<MpvCore> m_core;
    std::shared_ptr<FrameUpdateRelay> m_relay;
};
