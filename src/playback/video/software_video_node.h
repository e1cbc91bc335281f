#pragma once

#include <QImage>
#include <QSGRenderNode>

class QQuickWindow;

// Paints the newest video frame into its box on the software scene graph. Bounded and opaque,
// so the scene graph repaints only the video rectangle when a new frame arrives.
class SoftwareVideoNode : public QSGRenderNode
{
public:
    explicit SoftwareVideoNode(QQuickWindow *window) : m_window(window) {}

    void setFrame(const QImage &frame, const QRectF &box);

    void render(const RenderState *state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override { return m_box; }

private:
    QQuickWindow *m_window;
    QImage m_frame;
    QRectF m_box;
};
