/*
 * Turns a card's colours and measures into one shared picture. The setters go through changeLook,
 * which schedules an update, look() condenses the values into the text the base class caches by,
 * and paint() runs when the cache has no picture for it. Whatever paint() reads besides the size
 * must therefore show in look(), or two different cards would share a picture.
 */
#include "card_surface.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

CardSurface::CardSurface(QQuickItem *parent) : CachedPaintedItem(parent) {}

void CardSurface::setRadius(qreal radius) { if (changeLook(m_radius, radius)) emit lookChanged(); }
void CardSurface::setElevation(qreal elevation) { if (changeLook(m_elevation, elevation)) emit lookChanged(); }
void CardSurface::setColor(const QColor &color) { if (changeLook(m_color, color)) emit lookChanged(); }
void CardSurface::setShadowColor(const QColor &color) { if (changeLook(m_shadowColor, color)) emit lookChanged(); }
void CardSurface::setPenumbraColor(const QColor &color) { if (changeLook(m_penumbraColor, color)) emit lookChanged(); }
void CardSurface::setBandColor(const QColor &color) { if (changeLook(m_bandColor, color)) emit lookChanged(); }
void CardSurface::setBandHeight(qreal height) { if (changeLook(m_bandHeight, height)) emit lookChanged(); }

QString CardSurface::look() const
{
    // A band that is not drawn is written as no colour and height 0, so its leftover values do not
    // split the cache. Elevation folds the same way: 1.5 and 4 both become 2. paint() must keep
    // the same two tests.
    const bool band = m_bandColor.alpha() && m_bandHeight > 0;
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(m_radius)
        .arg(m_elevation > 1 ? 2 : 1)
        .arg(m_color.name(QColor::HexArgb), m_shadowColor.name(QColor::HexArgb), m_penumbraColor.name(QColor::HexArgb),
             band ? m_bandColor.name(QColor::HexArgb) : QString())
        .arg(band ? m_bandHeight : 0);
}

void CardSurface::paint(QPainter &painter, const QSize &, qreal ratio) const
{
    const bool raised = m_elevation > 1;
    const bool band = m_bandColor.alpha() && m_bandHeight > 0;
    const QSizeF card = size();
    // Scaling first keeps everything below in item units: at ratio 2 the left outset of 1 moves
    // the origin by 2 picture pixels.
    painter.scale(ratio, ratio);
    painter.translate(outset().left(), outset().top());
    painter.setPen(Qt::NoPen);
    // Penumbra, then the shadow right under the card, then the face.
    painter.setBrush(m_penumbraColor);
    painter.drawRoundedRect(QRectF(-1, raised ? 2 : 1, card.width() + 2, card.height() + (raised ? 3 : 1)),
                            m_radius + 1, m_radius + 1);
    painter.setBrush(m_shadowColor);
    painter.drawRoundedRect(QRectF(0, 1, card.width(), card.height()), m_radius, m_radius);
    painter.setBrush(m_color);
    QPainterPath face;
    face.addRoundedRect(QRectF(QPointF(0, 0), card), m_radius, m_radius);
    painter.drawPath(face);
    if (band) {
        // The clip rounds the band's corners and is not lifted again, so the band has to be drawn
        // last.
        painter.setClipPath(face);
        painter.fillRect(QRectF(0, 0, card.width(), std::min(m_bandHeight, card.height())), m_bandColor);
    }
}
