#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "playback/video/adaptive_video_controller.h"
#include "playback/video/video_frame_feed.h"

class MpvGlView;
class MpvSoftwareRenderer;

// Shows a controller's picture letterboxed in the largest 16:9 box that fits the item, on the
// backdrop colour. With libmpv it draws through libmpv's software renderer on the software scene
// graph and through its OpenGL renderer on the OpenGL one; a backend that hands over finished
// frames (the platform player) is drawn by the same software node, or as a texture on OpenGL.
class VideoItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AdaptiveVideoController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QColor backdropColor READ backdropColor WRITE setBackdropColor NOTIFY backdropColorChanged)
    Q_PROPERTY(QRectF videoRect READ videoRect NOTIFY videoRectChanged)
    Q_PROPERTY(int framesShown READ framesShown NOTIFY framesShownChanged)

public:
    explicit VideoItem(QQuickItem *parent = nullptr);
    ~VideoItem() override;

    AdaptiveVideoController *controller() const { return m_controller; }
    void setController(AdaptiveVideoController *controller);
    QColor backdropColor() const { return m_backdrop; }
    void setBackdropColor(const QColor &color);
    // The 16:9 box the picture is drawn in, in item coordinates.
    QRectF videoRect() const { return m_box; }
    // Frames handed to the scene graph so far (not counted on libmpv's OpenGL path); for tests and benchmarks.
    int framesShown() const { return m_framesShown; }

    // Largest 16:9 rectangle centred in bounds.
    static QRectF letterboxBox(const QRectF &bounds);

signals:
    void controllerChanged();
    void backdropColorChanged();
    void videoRectChanged();
    void framesShownChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void attach();
    void detach();
    void useFeed(VideoFrameFeed *feed);
    void updateBox();

    QPointer<AdaptiveVideoController> m_controller;
    QMetaObject::Connection m_disposedConnection;
    QMetaObject::Connection m_feedConnection;
    QPointer<VideoFrameFeed> m_feed;
    QColor m_backdrop = Qt::black;
    QRectF m_box;
    std::unique_ptr<MpvSoftwareRenderer> m_software;
    MpvGlView *m_glView = nullptr;
    int m_framesShown = 0;
    bool m_newFrame = false;
};
