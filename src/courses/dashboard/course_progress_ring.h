#pragma once

#include "appearance/kit/cached_painted_item.h"

#include <QColor>

// A determinate progress ring: `value` 0..1 of the circle in `color` over a `trackColor` track.
// Each look (value in whole percent, colours, size) is painted once and shared by every card.
// A badge puts it on a disc of `discColor` reaching `discMargin` beyond the ring, painted with it.
class CourseProgressRing : public CachedPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY trackColorChanged)
    Q_PROPERTY(QColor discColor READ discColor WRITE setDiscColor NOTIFY discChanged)
    Q_PROPERTY(qreal discMargin READ discMargin WRITE setDiscMargin NOTIFY discChanged)

public:
    explicit CourseProgressRing(QQuickItem *parent = nullptr);

    qreal value() const { return m_value; }
    void setValue(qreal value);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color);
    QColor discColor() const { return m_discColor; }
    void setDiscColor(const QColor &color);
    qreal discMargin() const { return m_discMargin; }
    void setDiscMargin(qreal margin);

signals:
    void valueChanged();
    void sizeChanged();
    void strokeWidthChanged();
    void colorChanged();
    void trackColorChanged();
    void discChanged();

protected:
    QString look() const override;
    void paint(QPainter &painter, const QSize &pixels, qreal ratio) const override;
    QMarginsF outset() const override;

private:
    qreal m_value = 0;
    qreal m_size = 40;
    qreal m_strokeWidth = 3;
    QColor m_color = Qt::black;
    QColor m_trackColor = Qt::gray;
    QColor m_discColor = Qt::transparent;
    qreal m_discMargin = 0;
};
