#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The course pages' symbols, vector shapes on a 24x24 grid filled in one colour. Each look is
// painted once and shared (appearance/kit/cached_picture_node.h), and looks the same on the software and the
// OpenGL scene graphs. Decorative: the control that holds it carries the accessible name.
class CourseIcon : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit CourseIcon(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal size() const { return m_size; }
    void setSize(qreal size);

    // The symbol's path data (SVG syntax, even-odd fill), empty for an unknown name.
    static QString shape(const QString &name);

signals:
    void nameChanged();
    void colorChanged();
    void sizeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QString m_name;
    QColor m_color = Qt::black;
    qreal m_size = 24;
};
