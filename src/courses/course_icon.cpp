/*
 * Draws a named symbol by wrapping its path data in a small SVG document and rendering that
 * through a helper that caches the picture. The setters store a value, request a repaint where one
 * is needed and signal the change; the drawing itself happens later, when the scene graph calls
 * updatePaintNode. The cache is keyed by a look string made of name and colour, so anything else
 * that comes to affect the drawing must join that string.
 */
#include "course_icon.h"

#include "appearance/kit/cached_picture_node.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

CourseIcon::CourseIcon(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode and the item shows nothing.
    setFlag(ItemHasContents);
    setImplicitSize(m_size, m_size);
}

void CourseIcon::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    update();
    emit nameChanged();
}

void CourseIcon::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void CourseIcon::setSize(qreal size)
{
    // The comparison is relative, so 24 and 24.0000000000001 count as the same size and a rounding
    // error does not set off another layout.
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    // No update() is needed here: where the item takes its implicit size, the new size reaches
    // geometryChange, which repaints. Where an explicit width and height are set, the drawn size
    // does not change.
    setImplicitSize(size, size);
    emit sizeChanged();
}

void CourseIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // The base class must run first: it keeps anchors and the width and height signals working.
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A plain move needs no new picture, since the scene graph just shifts the existing node.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QString CourseIcon::shape(const QString &name)
{
    // Built on the first call and kept. C++ makes this initialisation thread-safe, which matters
    // as updatePaintNode may run on the render thread.
    static const QHash<QString, QString> shapes{
        {QStringLiteral("search"),
         QStringLiteral("M15.5 14h-.79l-.28-.27A6.47 6.47 0 0 0 16 9.5 6.5 6.5 0 1 0 9.5 16c1.61 0 3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 9.5S7.01 5 9.5 5 14 7.01 14 9.5 11.99 14 9.5 14z")},
        {QStringLiteral("play"),
         QStringLiteral("M8 5v14l11-7z")},
        {QStringLiteral("play-circle"),
         QStringLiteral("M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-2 14.5v-9l6 4.5z")},
        {QStringLiteral("play-circle-outline"),
         QStringLiteral("M10 16.5l6-4.5-6-4.5zM12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm0 18a8 8 0 1 1 0-16 8 8 0 0 1 0 16z")},
        {QStringLiteral("pause-circle"),
         QStringLiteral("M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-1 14H9V8h2zm4 0h-2V8h2z")},
        {QStringLiteral("check-circle"),
         QStringLiteral("M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-2 15l-5-5 1.4-1.4 3.6 3.6 7.6-7.6L19 8z")},
        {QStringLiteral("document"),
         QStringLiteral("M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8zm2 16H8v-2h8zm0-4H8v-2h8zm-3-5V3.5L18.5 9z")},
        {QStringLiteral("chevron-right"),
         QStringLiteral("M10 6L8.6 7.4 13.2 12l-4.6 4.6L10 18l6-6z")},
        {QStringLiteral("expand-more"),
         QStringLiteral("M16.6 8.6L12 13.2 7.4 8.6 6 10l6 6 6-6z")},
        {QStringLiteral("expand-less"),
         QStringLiteral("M12 8l-6 6 1.4 1.4 4.6-4.6 4.6 4.6L18 14z")},
        {QStringLiteral("clock"),
         QStringLiteral("M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm0 18a8 8 0 1 1 0-16 8 8 0 0 1 0 16zm.5-13H11v6l5.2 3.2.8-1.3-4.5-2.7z")},
        {QStringLiteral("lesson"),
         QStringLiteral("M4 6H2v14a2 2 0 0 0 2 2h14v-2H4zm16-4H8a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V4a2 2 0 0 0-2-2zm-8 12.5v-9l6 4.5z")},
        {QStringLiteral("person"),
         QStringLiteral("M12 12a4.5 4.5 0 1 0 0-9 4.5 4.5 0 0 0 0 9zm0 2c-3.8 0-8.5 1.9-8.5 5.2V21h17v-1.8c0-3.3-4.7-5.2-8.5-5.2z")},
        {QStringLiteral("logout"),
         QStringLiteral("M5 3h8v2H5v14h8v2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2zm11.2 4.6L21 12l-4.8 4.4-1.4-1.4 2.4-2H9v-2h8.2l-2.4-2z")},
        {QStringLiteral("back"),
         QStringLiteral("M20 11H7.8l5.6-5.6L12 4l-8 8 8 8 1.4-1.4L7.8 13H20z")},
        {QStringLiteral("arrow-down"),
         QStringLiteral("M11 4h2v12l5.5-5.5 1.4 1.4L12 19.8l-7.9-7.9 1.4-1.4L11 16z")},
        {QStringLiteral("close"),
         QStringLiteral("M19 6.4L17.6 5 12 10.6 6.4 5 5 6.4 10.6 12 5 17.6 6.4 19 12 13.4 17.6 19 19 17.6 13.4 12z")},
        {QStringLiteral("course"),
         QStringLiteral("M5 13.2v4L12 21l7-3.8v-4L12 17zM12 3L1 9l11 6 9-4.9V17h2V9z")},
        {QStringLiteral("chapter"),
         QStringLiteral("M10 4H4a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h16a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2h-8z")},
        {QStringLiteral("arrow-forward"),
         QStringLiteral("M12 4l-1.4 1.4 5.6 5.6H4v2h12.2l-5.6 5.6L12 20l8-8z")},
        {QStringLiteral("hourglass"),
         QStringLiteral("M6 2v6l4 4-4 4v6h12v-6l-4-4 4-4V2zm10 14.5V20H8v-3.5l4-4zm-4-5l-4-4V4h8v3.5z")},
        {QStringLiteral("search-off"),
         QStringLiteral("M15.5 14h-.8l-.3-.3A6.5 6.5 0 0 0 3 9h2a4.5 4.5 0 1 1 4 5v2a6.5 6.5 0 0 0 4.7-1.6l.3.3v.8l5 5 1.5-1.5zM7.1 12.9L4.9 10.7 3.5 12.1l2.2 2.2-2.2 2.2 1.4 1.4 2.2-2.2 2.2 2.2 1.4-1.4-2.2-2.2 2.2-2.2-1.4-1.4z")},
    };
    // An unknown name gives an empty string, which updatePaintNode turns into an empty look.
    return shapes.value(name);
}

QSGNode *CourseIcon::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QString path = shape(m_name);
    // For "play" in opaque black the look is "play|#ff000000". The alpha is part of it, so two
    // opacities of one colour do not share a picture.
    const QString look = path.isEmpty() ? QString() : m_name + QLatin1Char('|') + m_color.name(QColor::HexArgb);
    // The callback captures the local path by reference, so it may only run before this function
    // returns.
    return updateCachedPictureNode(this, oldNode, look, [&](QPainter &painter, const QSize &pixels) {
        // Colour and alpha are passed apart, as fill and fill-opacity: half-transparent red
        // becomes "#ff0000" with about 0.5. The even-odd rule leaves an inner outline as a hole,
        // like the triangle in "play-circle".
        const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                                           "<path fill=\"%1\" fill-opacity=\"%2\" fill-rule=\"evenodd\" d=\"%3\"/></svg>")
                                .arg(m_color.name(QColor::HexRgb), QString::number(m_color.alphaF()), path);
        // The 24x24 view box is mapped onto the whole target, so at 48 pixels one grid unit covers
        // two.
        QSvgRenderer(svg.toUtf8()).render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    });
}
