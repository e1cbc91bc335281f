#include "playback/video/software_video_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

void SoftwareVideoNode::setFrame(const QImage &frame, const QRectF &box)
{
    m_frame = frame;
    m_box = box;
    markDirty(QSGNode::DirtyMaterial);
}

void SoftwareVideoNode::render(const RenderState *state)
{
    QSGRendererInterface *renderer = m_window->rendererInterface();
    auto *painter = static_cast<QPainter *>(renderer->getResource(m_window, QSGRendererInterface::PainterResource));
    if (!painter)
        return;
    painter->save();
    // The clip region is in window coordinates: set it before the item's transform, or it moves
    // with the item and cuts the picture wherever the item is not at the window's origin.
    if (const QRegion *clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    if (m_frame.isNull())
        painter->fillRect(m_box, Qt::black);
    else
        painter->drawImage(m_box, m_frame);
    painter->restore();
}
