#pragma once

#include <QMarginsF>
#include <QString>
#include <functional>

class QPainter;
class QQuickItem;
class QSGNode;
class QSize;

// Pictures painted once per look and shared by every item that shows the same look.
// Cards and rows are created while a list scrolls; painting their symbols anew for each one
// (as a Canvas does) costs whole frames on the software scene graph. Drawing a shared picture is
// also the cheap way to show rounded or translucent shapes there: the raster engine copies an
// unscaled picture row by row on the UI thread, while a tall rounded or translucent Rectangle is
// filled span by span and, from about a hundred spans, handed to Qt's thread pool and waited for
// on every frame.
//
// `look` names everything the picture depends on except its pixel size, which is added here.
// Call from QQuickItem::updatePaintNode; returns the node to hand back to the scene graph.
// The picture covers the item grown by `outset` (a shadow drawn beyond the item's edges); `paint`
// gets the picture's pixel size and paints in pixels, the item's top-left corner at
// (outset.left, outset.top) times the device pixel ratio.
QSGNode *updateCachedPictureNode(QQuickItem *item, QSGNode *oldNode, const QString &look,
                                 const std::function<void(QPainter &, const QSize &)> &paint,
                                 const QMarginsF &outset = {});
