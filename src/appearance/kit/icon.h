#pragma once

#include "cached_painted_item.h"

#include <QColor>

// A symbol of the app's set (icon_shapes.cpp) in one colour, `size` px square unless laid out
// otherwise; each look is painted once and shared. Decorative: the control that holds it carries
// the accessible name.
class Icon : public CachedPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit Icon(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal size() const { return m_size; }
    void setSize(qreal size);

    // The symbol `name` in `color` on a transparent picture of `pixels`.
    static void paintSymbol(QPainter &painter, const QString &name, const QColor &color, const QSize &pixels);

signals:
    void nameChanged();
    void colorChanged();
    void sizeChanged();

protected:
    QString look() const override;
    void paint(QPainter &painter, const QSize &pixels, qreal ratio) const override;

private:
    QString m_name;
    QColor m_color = Qt::black;
    qreal m_size = 24;
};
