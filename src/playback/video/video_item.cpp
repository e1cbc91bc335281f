#include "playback/video/video_item.h"

#include "playback/video/libmpv_video_controller.h"
#include "playback/video/mpv_core.h"
#include "playback/video/mpv_gl_view.h"
#include "playback/video/mpv_software_renderer.h"
#include "playback/video/software_video_node.h"

#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <cmath>

namespace {

bool softwareSceneGraph()
{
    // graphicsApi() reports the RHI's choice even when the software adaptation is set.
    return QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

} // namespace

VideoItem::VideoItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

VideoItem::~VideoItem()
{
    detach();
}

void VideoItem::setController(AdaptiveVideoController *controller)
{
    if (controller == m_controller)
        return;
    detach();
    m_controller = controller;
    attach();
    emit controllerChanged();
}

void VideoItem::setBackdropColor(const QColor &color)
{
    if (color == m_backdrop)
        return;
    m_backdrop = color;
    update();
    emit backdropColorChanged();
}

QRectF VideoItem::letterboxBox(const QRectF &bounds)
{
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return {};
    qreal width = bounds.width();
    qreal height = width * 9.0 / 16.0;
    if (height > bounds.height()) {
        height = bounds.height();
        width = height * 16.0 / 9.0;
    }
    return QRectF(bounds.x() + (bounds.width() - width) / 2, bounds.y() + (bounds.height() - height) / 2, width, height);
}

void VideoItem::attach()
{
    auto *libmpv = qobject_cast<LibmpvVideoController *>(m_controller.data());
    if (!libmpv || libmpv->isDisposed() || !libmpv->core())
        return;
    // A disposed controller lets go of libmpv; so must we, or the core would live on.
    m_disposedConnection = connect(libmpv, &AdaptiveVideoController::disposedChanged, this, [this] { detach(); update(); });
    if (softwareSceneGraph()) {
        // Created here, on the UI thread, so the render context exists before the first open.
        m_software = std::make_unique<MpvSoftwareRenderer>(libmpv->core());
        if (!m_software->isValid()) {
            m_software.reset();
            return;
        }
        connect(m_software.get(), &MpvSoftwareRenderer::frameReady, this, [this] {
            m_newFrame = true;
            update();
        }, Qt::QueuedConnection);
    } else {
        libmpv->core()->expectRenderContext(true);
        m_glView = new MpvGlView(this);
        m_glView->setCore(libmpv->core());
    }
    updateBox();
}

void VideoItem::detach()
{
    disconnect(m_disposedConnection);
    m_software.reset();
    if (m_glView) {
        if (m_glView->core())
            m_glView->core()->expectRenderContext(false);
        m_glView->setCore(nullptr);
        m_glView->deleteLater();
        m_glView = nullptr;
    }
}

void VideoItem::updateBox()
{
    const QRectF box = letterboxBox(boundingRect());
    if (box != m_box) {
        m_box = box;
        emit videoRectChanged();
    }
    if (m_glView) {
        m_glView->setPosition(m_box.topLeft());
        m_glView->setSize(m_box.size());
    }
    if (m_software) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        m_software->setTargetSize(QSize(int(std::lround(m_box.width() * ratio)), int(std::lround(m_box.height() * ratio))));
    }
    update();
}

void VideoItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    updateBox();
}

void VideoItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        updateBox();
}

QSGNode *VideoItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Node tree: the backdrop rectangle, with the software video node as its child.
    auto *backdrop = static_cast<QSGRectangleNode *>(old);
    if (!backdrop)
        backdrop = window()->createRectangleNode();
    backdrop->setRect(boundingRect());
    backdrop->setColor(m_backdrop);

    auto *video = static_cast<SoftwareVideoNode *>(backdrop->firstChild());
    if (m_software) {
        if (!video) {
            video = new SoftwareVideoNode(window());
            backdrop->appendChildNode(video);
        }
        video->setFrame(m_software->latestFrame(), m_box);
        if (m_newFrame) {
            m_newFrame = false;
            ++m_framesShown;
            QMetaObject::invokeMethod(this, &VideoItem::framesShownChanged, Qt::QueuedConnection);
        }
    } else if (video) {
        backdrop->removeChildNode(video);
        delete video;
    }
    return backdrop;
}
