/*
 * Paints a progress ring, optionally on a disc, as a picture identified by a text key. look()
 * builds that key from the values paint() reads, so a property that alters the drawing has to
 * appear in both. Setters for those values go through changeLook and signal only when it reports a
 * change, while the size acts through the item's implicit size.
 */
#include "course_progress_ring.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Whole percent: what the badge's text shows, and at most 101 looks per colour pair.
int wholePercent(qreal value)
{
    // Values outside 0 to 1 are pinned, so 1.4 gives 100; 0.004 rounds to 0 and 0.996 to 100.
    return int(std::lround(std::clamp(value, 0.0, 1.0) * 100));
}

} // namespace

CourseProgressRing::CourseProgressRing(QQuickItem *parent) : CachedPaintedItem(parent)
{
    setImplicitSize(m_size, m_size);
}

void CourseProgressRing::setValue(qreal value)
{
    if (changeLook(m_value, value))
        emit valueChanged();
}

void CourseProgressRing::setSize(qreal size)
{
    if (m_size == size)
        return;
    m_size = size;
    // Only the implicit size follows, so an explicit width or height on the item still wins.
    setImplicitSize(size, size);
    emit sizeChanged();
}

void CourseProgressRing::setStrokeWidth(qreal width)
{
    if (changeLook(m_strokeWidth, width))
        emit strokeWidthChanged();
}

void CourseProgressRing::setColor(const QColor &color)
{
    if (changeLook(m_color, color))
        emit colorChanged();
}

void CourseProgressRing::setTrackColor(const QColor &color)
{
    if (changeLook(m_trackColor, color))
        emit trackColorChanged();
}

void CourseProgressRing::setDiscColor(const QColor &color)
{
    if (changeLook(m_discColor, color))
        emit discChanged();
}

void CourseProgressRing::setDiscMargin(qreal margin)
{
    if (changeLook(m_discMargin, margin))
        emit discChanged();
}

QMarginsF CourseProgressRing::outset() const
{
    // A fully transparent disc takes no room, whatever margin is set.
    const qreal margin = m_discColor.alpha() ? m_discMargin : 0;
    return {margin, margin, margin, margin};
}

QString CourseProgressRing::look() const
{
    // HexArgb keeps the alpha, so colours differing only in opacity get different keys.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(wholePercent(m_value))
        .arg(m_strokeWidth)
        .arg(m_color.name(QColor::HexArgb), m_trackColor.name(QColor::HexArgb), m_discColor.name(QColor::HexArgb))
        .arg(m_discMargin);
}

void CourseProgressRing::paint(QPainter &painter, const QSize &picture, qreal ratio) const
{
    // Rounded exactly as in look(), so items with the same key expect the same arc.
    const int percent = wholePercent(m_value);
    const qreal margin = outset().left();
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
    // A pen straddles its path, so the circle is inset by half the stroke. With 60 pixels and a
    // stroke of 4.5 it starts at 2.25 and is 55.5 wide, and the painted ring spans 0 to 60. In a
    // picture that is not square the ring is centred.
    const QRectF circle((pixels.width() - edge + stroke) / 2, (pixels.height() - edge + stroke) / 2,
                        edge - stroke, edge - stroke);
    // The disc's brush may still be set and would fill the circle a second time, which shows with
    // a translucent colour.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_trackColor, stroke));
    painter.drawEllipse(circle);
    if (percent <= 0)
        return;
    QPen arc(m_color, stroke);
    // The default square cap would lengthen the arc by half a stroke at both ends.
    arc.setCapStyle(Qt::FlatCap);
    painter.setPen(arc);
    // From twelve o'clock, clockwise; Qt counts sixteenths of a degree anticlockwise.
    painter.drawArc(circle, 90 * 16, -int(std::lround(percent * 3.6 * 16)));
}
