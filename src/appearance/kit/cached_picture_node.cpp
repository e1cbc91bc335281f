#include "cached_picture_node.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQuickItem>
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

QImage cachedPicture(const QString &key, const QSize &pixels,
                     const std::function<void(QPainter &, const QSize &)> &paint)
{
    // Windows may render on threads of their own.
    static QMutex mutex;
    static QCache<QString, QImage> cache(8 * 1024 * 1024); // bytes: a few card surfaces and many symbols
    QMutexLocker lock(&mutex);
    if (const QImage *hit = cache.object(key))
        return *hit;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, pixels);
    }
    cache.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

} // namespace

QSGNode *updateCachedPictureNode(QQuickItem *item, QSGNode *oldNode, const QString &look,
                                 const std::function<void(QPainter &, const QSize &)> &paint,
                                 const QMarginsF &outset)
{
    QQuickWindow *window = item->window();
    const qreal ratio = window ? window->effectiveDevicePixelRatio() : 1.0;
    const QSizeF area(item->width() + outset.left() + outset.right(), item->height() + outset.top() + outset.bottom());
    const QSize pixels = (area * ratio).toSize();
    if (!window || pixels.isEmpty() || look.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    const QString key = look + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x')
        + QString::number(pixels.height());
    auto *node = static_cast<CachedPictureNode *>(oldNode);
    if (node && node->key != key) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = new CachedPictureNode;
        node->key = key;
        QSGImageNode *image = window->createImageNode();
        image->setOwnsTexture(true);
        // Shown at its own pixel size: no filtering, which keeps the raster engine on its plain
        // copy instead of its (slower, threaded) transforming fill.
        image->setFiltering(QSGTexture::Nearest);
        image->setTexture(window->createTextureFromImage(cachedPicture(key, pixels, paint)));
        image->setFlag(QSGNode::OwnedByParent);
        node->appendChildNode(image);
    }
    // The picture's own size rather than the item's: a fractional width would stretch it.
    static_cast<QSGImageNode *>(node->firstChild())->setRect(QRectF(QPointF(-outset.left(), -outset.top()), QSizeF(pixels) / ratio));
    return node;
}
