/*
 * Shows a controller's video in a centred 16:9 box over a backdrop. attach() picks the source: the
 * controller's own frame feed, a software renderer used as a feed, or a child OpenGL view that
 * this item only places. A feed's signal marks a new frame and asks for a repaint, and
 * updatePaintNode() then fetches the newest image. detach() undoes what attach() set up, and runs
 * before a new controller is taken, on disposal and on destruction.
 */
#include "playback/video/video_item.h"

#include "playback/video/libmpv_video_controller.h"
#include "playback/video/mpv_core.h"
#include "playback/video/mpv_gl_view.h"
#include "playback/video/mpv_software_renderer.h"
#include "playback/video/software_video_node.h"
#include "playback/video/video_frame_feed.h"

#include <QQuickWindow>
#include <QSGImageNode>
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
    // Without this flag the scene graph would not call updatePaintNode().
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
    // Full width is tried first. Bounds of 1600 x 1200 give 1600 x 900, 150 down; 1600 x 720 would
    // need 900 of height, so the box becomes 1280 x 720, 160 in from the left.
    if (height > bounds.height()) {
        height = bounds.height();
        width = height * 16.0 / 9.0;
    }
    return QRectF(bounds.x() + (bounds.width() - width) / 2, bounds.y() + (bounds.height() - height) / 2, width, height);
}

void VideoItem::attach()
{
    if (!m_controller || m_controller->isDisposed())
        return;
    if (VideoFrameFeed *feed = m_controller->videoFrames()) {
        // The backend hands over finished frames: drawn as they are on either scene graph.
        m_disposedConnection = connect(m_controller, &AdaptiveVideoController::disposedChanged, this, [this] { detach(); update(); });
        useFeed(feed);
        updateBox();
        return;
    }
    auto *libmpv = qobject_cast<LibmpvVideoController *>(m_controller.data());
    // With no source attached, only the backdrop is painted.
    if (!libmpv || !libmpv->core())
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
        useFeed(m_software.get());
    } else {
        // Paired with the false in detach().
        libmpv->core()->expectRenderContext(true);
        m_glView = new MpvGlView(this);
        m_glView->setCore(libmpv->core());
    }
    updateBox();
}

void VideoItem::useFeed(VideoFrameFeed *feed)
{
    m_feed = feed;
    // Queued, so flag and update() are handled on the item's thread. Several signals before one
    // paint lead to a single repaint with the newest frame.
    m_feedConnection = connect(feed, &VideoFrameFeed::frameReady, this, [this] {
        m_newFrame = true;
        update();
    }, Qt::QueuedConnection);
}

void VideoItem::detach()
{
    disconnect(m_disposedConnection);
    disconnect(m_feedConnection);
    // Cleared before m_software goes, since it may point to that renderer.
    m_feed = nullptr;
    m_software.reset();
    if (m_glView) {
        if (m_glView->core())
            m_glView->core()->expectRenderContext(false);
        // The view is deleted only later, so it lets go of the core now.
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
    // Passed on even when the box is unchanged: the view or renderer may be new, or the pixel
    // ratio may have changed.
    if (m_glView) {
        m_glView->setPosition(m_box.topLeft());
        m_glView->setSize(m_box.size());
    }
    if (m_software) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        // The renderer works in device pixels: a 1280 x 720 box at ratio 1.5 is rendered at 1920 x
        // 1080.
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
    // Either change can bring another pixel ratio without any change of geometry.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        updateBox();
}

// Runs on the scene graph's render thread, if there is one, while the UI thread is blocked, which
// is why the item's members can be used here without a lock.
QSGNode *VideoItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Node tree: the backdrop rectangle, with the frame node (software node or texture) as its child.
    auto *backdrop = static_cast<QSGRectangleNode *>(old);
    if (!backdrop)
        backdrop = window()->createRectangleNode();
    backdrop->setRect(boundingRect());
    backdrop->setColor(m_backdrop);

    QSGNode *frameNode = backdrop->firstChild();
    // Removes the last picture once its feed is gone. The OpenGL view is an item of its own and
    // draws itself.
    if (!m_feed) {
        if (frameNode) {
            backdrop->removeChildNode(frameNode);
            delete frameNode;
        }
        return backdrop;
    }
    const QImage frame = m_feed->latestFrame();
    if (softwareSceneGraph()) {
        // The cast relies on the scene graph backend staying the same for the life of the process;
        // the other branch makes a different node type.
        auto *video = static_cast<SoftwareVideoNode *>(frameNode);
        if (!video) {
            video = new SoftwareVideoNode(window());
            backdrop->appendChildNode(video);
        }
        // Set on each paint, as the box can change without a new frame.
        video->setFrame(frame, m_box);
    } else {
        // OpenGL: the frame becomes a texture, uploaded once per new frame.
        auto *image = static_cast<QSGImageNode *>(frameNode);
        if (!image && !frame.isNull()) {
            image = window()->createImageNode();
            // The node then deletes the old texture whenever a new one is set.
            image->setOwnsTexture(true);
            image->setFiltering(QSGTexture::Linear);
            backdrop->appendChildNode(image);
        }
        // The missing-texture case covers a feed that already had a frame before its first signal
        // arrived here.
        if (image && !frame.isNull() && (m_newFrame || !image->texture()))
            image->setTexture(window()->createTextureFromImage(frame));
        if (image)
            image->setRect(m_box);
    }
    // Repaints for a resize or a new colour do not count as frames shown.
    if (m_newFrame) {
        m_newFrame = false;
        ++m_framesShown;
        // Queued, so the signal is emitted on the item's own thread after this paint step.
        QMetaObject::invokeMethod(this, &VideoItem::framesShownChanged, Qt::QueuedConnection);
    }
    return backdrop;
}
