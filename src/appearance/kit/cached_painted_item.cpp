#include "cached_painted_item.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNode>

namespace {

// Remembers which look its image shows, so an unchanged item keeps its texture.
class CachedPictureNode : public QSGNode
{
public:
    QString key;
};

} // namespace

CachedPaintedItem::CachedPaintedItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void CachedPaintedItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *CachedPaintedItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QQuickWindow *window = this->window();
    const qreal ratio = window ? window->effectiveDevicePixelRatio() : 1.0;
    const QMarginsF margins = outset();
    const QSizeF area(width() + margins.left() + margins.right(), height() + margins.top() + margins.bottom());
    const QSize pixels = (area * ratio).toSize();
    const QString look = this->look();
    if (!window || pixels.isEmpty() || look.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    // One cache for every kind of item: the class keeps two kinds' looks apart.
    const QString key = QLatin1String(metaObject()->className()) + QLatin1Char('|') + look + QLatin1Char('|')
        + QString::number(pixels.width()) + QLatin1Char('x') + QString::number(pixels.height());
    auto *node = static_cast<CachedPictureNode *>(oldNode);
    if (node && node->key != key) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = new CachedPictureNode;
        node->key = key;
        QImage picture;
        {
            // Windows may render on threads of their own.
            static QMutex mutex;
            static QCache<QString, QImage> cache(8 * 1024 * 1024); // bytes: a few card surfaces and many symbols
            QMutexLocker lock(&mutex);
            if (const QImage *hit = cache.object(key)) {
                picture = *hit;
            } else {
                picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
                picture.fill(Qt::transparent);
                {
                    QPainter painter(&picture);
                    painter.setRenderHint(QPainter::Antialiasing);
                    paint(painter, pixels, ratio);
                }
                cache.insert(key, new QImage(picture), qMax<qsizetype>(1, picture.sizeInBytes()));
            }
        }
        QSGImageNode *image = window->createImageNode();
        image->setOwnsTexture(true);
        // Shown at its own pixel size: no filtering, which keeps the raster engine on its plain
        // copy instead of its (slower, threaded) transforming fill.
        image->setFiltering(QSGTexture::Nearest);
        image->setTexture(window->createTextureFromImage(picture));
        image->setFlag(QSGNode::OwnedByParent);
        node->appendChildNode(image);
    }
    // The picture's own size rather than the item's: a fractional width would stretch it.
    static_cast<QSGImageNode *>(node->firstChild())
        ->setRect(QRectF(QPointF(-margins.left(), -margins.top()), QSizeF(pixels) / ratio));
    return node;
}
