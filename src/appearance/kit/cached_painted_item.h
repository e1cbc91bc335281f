#pragma once

#include <QMarginsF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

// An item whose picture is painted once per look and shared by every item that shows the same
// look. Cards and rows are created while a list scrolls; painting their symbols anew for each one
// (as a Canvas does) costs whole frames on the software scene graph. Drawing a shared picture is
// also the cheap way to show rounded or translucent shapes there: the raster engine copies an
// unscaled picture row by row on the UI thread, while a tall rounded or translucent Rectangle is
// filled span by span and, from about a hundred spans, handed to Qt's thread pool and waited for
// on every frame. The picture is an image texture, so it looks the same on the software and the
// OpenGL scene graphs.
class CachedPaintedItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit CachedPaintedItem(QQuickItem *parent = nullptr);

protected:
    // Everything the picture depends on except its pixel size, which is added here; an empty look
    // draws nothing.
    virtual QString look() const = 0;
    // Paints in pixels on a transparent picture of `pixels`: the item's top-left corner is at
    // (outset.left, outset.top) times `ratio`, the window's device pixel ratio. Called on the
    // render thread while the item's thread waits, so it may read the item's members.
    virtual void paint(QPainter &painter, const QSize &pixels, qreal ratio) const = 0;
    // How far the picture reaches beyond the item's edges (a shadow).
    virtual QMarginsF outset() const { return {}; }

    // Stores a value the picture depends on; true when it changed, so the caller notifies.
    template <typename T>
    bool changeLook(T &member, const T &value)
    {
        if (member == value)
            return false;
        member = value;
        update();
        return true;
    }

    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) final;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
};
