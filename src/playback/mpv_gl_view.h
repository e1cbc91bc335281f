#pragma once

#include <QQuickFramebufferObject>
#include <memory>

class MpvCore;

// The video picture on the OpenGL scene graph: libmpv's OpenGL renderer draws into this item's
// framebuffer on the scene-graph thread, where its render context lives.
class MpvGlView : public QQuickFramebufferObject
{
    Q_OBJECT

public:
    explicit MpvGlView(QQuickItem *parent = nullptr);

    void setCore(std::shared_ptr<MpvCore> core);
    std::shared_ptr<MpvCore> core() const { return m_core; }
    Renderer *createRenderer() const override;

private:
    std::shared_ptr<MpvCore> m_core;
};
