#pragma once

#include <QString>
#include <functional>

class QPainter;
class QQuickItem;
class QSGNode;
class QSize;

// Small pictures painted once per look and shared by every item that shows the same look.
// Cards and rows are created while a list scrolls; painting their symbols anew for each one
// (as a Canvas does) costs whole frames on the software scene graph.
//
// `look` names everything the picture depends on except its pixel size, which is added here.
// Call from QQuickItem::updatePaintNode; returns the node to hand back to the scene graph.
QSGNode *updateCachedPictureNode(QQuickItem *item, QSGNode *oldNode, const QString &look,
                                 const std::function<void(QPainter &, const QSize &)> &paint);
