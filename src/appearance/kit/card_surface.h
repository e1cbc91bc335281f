#pragma once

#include "cached_painted_item.h"

#include <QColor>

// A card's face and its low shadow, painted once per look and size and shared by every card that
// looks the same (cached_painted_item.h). A grid of cards then draws one picture per card instead
// of three rounded, partly translucent rectangles, which on the software scene graph cost most of
// a scrolling frame. The shadow reaches 1 px beyond the sides and up to 3 px below.
class CardSurface : public CachedPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal elevation READ elevation WRITE setElevation NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY lookChanged)
    Q_PROPERTY(QColor penumbraColor READ penumbraColor WRITE setPenumbraColor NOTIFY lookChanged)
    Q_PROPERTY(QColor bandColor READ bandColor WRITE setBandColor NOTIFY lookChanged)
    Q_PROPERTY(qreal bandHeight READ bandHeight WRITE setBandHeight NOTIFY lookChanged)

public:
    explicit CardSurface(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    // 1 rests on the page; above 1 the penumbra drops a pixel further (a hovered card).
    qreal elevation() const { return m_elevation; }
    void setElevation(qreal elevation);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color);
    QColor penumbraColor() const { return m_penumbraColor; }
    void setPenumbraColor(const QColor &color);
    // The top `bandHeight` px of the face in `bandColor`, inside its rounded corners: a picture
    // area with nothing in it yet. Part of the picture, so no opaque item lies over the face
    // (the software scene graph clips whatever such an item half covers to a many-part region,
    // and draws pictures clipped that way slowly).
    QColor bandColor() const { return m_bandColor; }
    void setBandColor(const QColor &color);
    qreal bandHeight() const { return m_bandHeight; }
    void setBandHeight(qreal height);

signals:
    void lookChanged();

protected:
    QString look() const override;
    void paint(QPainter &painter, const QSize &pixels, qreal ratio) const override;
    QMarginsF outset() const override { return {1, 0, 1, 3}; }

private:
    qreal m_radius = 2;
    qreal m_elevation = 1;
    QColor m_color = Qt::white;
    QColor m_shadowColor = Qt::transparent;
    QColor m_penumbraColor = Qt::transparent;
    QColor m_bandColor = Qt::transparent;
    qreal m_bandHeight = 0;
};
