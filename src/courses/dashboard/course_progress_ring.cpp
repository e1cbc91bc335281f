#include "course_progress_ring.h"

#include "appearance/kit/cached_picture_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

CourseProgressRing::CourseProgressRing(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setImplicitSize(m_size, m_size);
}

void CourseProgressRing::setValue(qreal value)
{
    if (qFuzzyCompare(m_value, value))
        return;
    m_value = value;
    update();
    emit valueChanged();
}

void CourseProgressRing::setSize(qreal size)
{
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    emit sizeChanged();
}

void CourseProgressRing::setStrokeWidth(qreal width)
{
    if (qFuzzyCompare(m_strokeWidth, width))
        return;
    m_strokeWidth = width;
    update();
    emit strokeWidthChanged();
}

void CourseProgressRing::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void CourseProgressRing::setTrackColor(const QColor &color)
{
    if (m_trackColor == color)
        return;
    m_trackColor = color;
    update();
    emit trackColorChanged();
}

void CourseProgressRing::setDiscColor(const QColor &color)
{
    if (m_discColor == color)
        return;
    m_discColor = color;
    update();
    emit discChanged();
}

void CourseProgressRing::setDiscMargin(qreal margin)
{
    if (qFuzzyCompare(m_discMargin, margin))
        return;
    m_discMargin = margin;
    update();
    emit discChanged();
}

void CourseProgressRing::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *CourseProgressRing::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // Whole percent: what the badge's text shows, and at most 101 looks per colour pair.
    const int percent = int(std::lround(std::clamp(m_value, 0.0, 1.0) * 100));
    const QString look = QStringLiteral("ring|%1|%2|%3|%4|%5|%6")
                             .arg(percent)
                             .arg(m_strokeWidth)
                             .arg(m_color.name(QColor::HexArgb), m_trackColor.name(QColor::HexArgb),
                                  m_discColor.name(QColor::HexArgb))
                             .arg(m_discMargin);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qreal margin = m_discColor.alpha() ? m_discMargin : 0;
    return updateCachedPictureNode(this, oldNode, look, [&](QPainter &painter, const QSize &picture) {
        if (m_discColor.alpha()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_discColor);
            painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(picture)));
        }
        // The ring's own square, inside the disc's margin.
        painter.translate(margin * ratio, margin * ratio);
        const QSize pixels = picture - QSize(1, 1) * int(std::lround(2 * margin * ratio));
        const qreal stroke = m_strokeWidth * ratio;
        const qreal edge = std::min(pixels.width(), pixels.height());
        const QRectF circle((pixels.width() - edge + stroke) / 2, (pixels.height() - edge + stroke) / 2,
                            edge - stroke, edge - stroke);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_trackColor, stroke));
        painter.drawEllipse(circle);
        if (percent <= 0)
            return;
        QPen arc(m_color, stroke);
        arc.setCapStyle(Qt::FlatCap);
        painter.setPen(arc);
        // From twelve o'clock, clockwise; Qt counts sixteenths of a degree anticlockwise.
        painter.drawArc(circle, 90 * 16, -int(std::lround(percent * 3.6 * 16)));
    }, QMarginsF(margin, margin, margin, margin));
}
