#include "card_surface.h"

#include "cached_picture_node.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>

CardSurface::CardSurface(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

template <typename T>
void CardSurface::changeLook(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    update();
    emit lookChanged();
}

void CardSurface::setRadius(qreal radius) { changeLook(m_radius, radius); }
void CardSurface::setElevation(qreal elevation) { changeLook(m_elevation, elevation); }
void CardSurface::setColor(const QColor &color) { changeLook(m_color, color); }
void CardSurface::setShadowColor(const QColor &color) { changeLook(m_shadowColor, color); }
void CardSurface::setPenumbraColor(const QColor &color) { changeLook(m_penumbraColor, color); }
void CardSurface::setBandColor(const QColor &color) { changeLook(m_bandColor, color); }
void CardSurface::setBandHeight(qreal height) { changeLook(m_bandHeight, height); }

void CardSurface::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *CardSurface::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const bool raised = m_elevation > 1;
    const bool band = m_bandColor.alpha() && m_bandHeight > 0;
    const QString look = QStringLiteral("card|%1|%2|%3|%4|%5|%6|%7")
                             .arg(m_radius)
                             .arg(raised ? 2 : 1)
                             .arg(m_color.name(QColor::HexArgb), m_shadowColor.name(QColor::HexArgb),
                                  m_penumbraColor.name(QColor::HexArgb),
                                  band ? m_bandColor.name(QColor::HexArgb) : QString())
                             .arg(band ? m_bandHeight : 0);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QMarginsF outset(1, 0, 1, 3);
    const QSizeF card = size();
    return updateCachedPictureNode(this, oldNode, look, [&](QPainter &painter, const QSize &) {
        painter.scale(ratio, ratio);
        painter.translate(outset.left(), outset.top());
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
            painter.setClipPath(face);
            painter.fillRect(QRectF(0, 0, card.width(), std::min(m_bandHeight, card.height())), m_bandColor);
        }
    }, outset);
}
