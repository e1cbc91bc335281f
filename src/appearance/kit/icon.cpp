/*
 * Draws a named symbol in one colour by wrapping its path data in small SVG documents and
 * rendering them into the picture the base class caches. Name and colour make up the look; the
 * size acts only through the item's geometry. paintSymbol() is static and needs no item, so it can
 * draw the same symbol on another painter.
 */
#include "icon.h"

#include "icon_shapes.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// One path of a symbol as an SVG document on the symbols' 24x24 grid.
QByteArray svgPath(const char *data, const QString &paint)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path %1 d=\"%2\"/></svg>")
        .arg(paint, QLatin1String(data))
        .toUtf8();
}

// The 24x24 grid is stretched over the whole picture: at 48x48 pixels one grid unit covers 2
// pixels.
void render(QPainter &painter, const QByteArray &svg, const QSize &pixels)
{
    QSvgRenderer(svg).render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
}

} // namespace

Icon::Icon(QQuickItem *parent) : CachedPaintedItem(parent)
{
    // No Accessible attached property, so no accessibility node: the holding control speaks.
    setImplicitSize(m_size, m_size);
}

void Icon::setName(const QString &name)
{
    if (changeLook(m_name, name))
        emit nameChanged();
}

void Icon::setColor(const QColor &color)
{
    if (changeLook(m_color, color))
        emit colorChanged();
}

void Icon::setSize(qreal size)
{
    if (m_size == size)
        return;
    // The size is not part of the look, so changeLook is not used: the new implicit size resizes
    // the item unless the layout fixes it, and geometryChange then asks for the repaint.
    m_size = size;
    setImplicitSize(size, size);
    emit sizeChanged();
}

QString Icon::look() const
{
    // An unknown name gives an empty look, for which the base class draws nothing. The colour is
    // written with its alpha, so a faded symbol gets a picture of its own.
    return iconShape(m_name) ? m_name + QLatin1Char('|') + m_color.name(QColor::HexArgb) : QString();
}

void Icon::paint(QPainter &painter, const QSize &pixels, qreal) const
{
    paintSymbol(painter, m_name, m_color, pixels);
}

void Icon::paintSymbol(QPainter &painter, const QString &name, const QColor &color, const QSize &pixels)
{
    const IconShape *shape = iconShape(name);
    if (!shape)
        return;
    // Colour and opacity travel as separate SVG attributes: alpha 128 of 255 becomes an opacity of
    // 0.501961 beside a plain #rrggbb.
    const QString rgb = color.name(QColor::HexRgb);
    const QString alpha = QString::number(color.alphaF());
    if (shape->fill)
        render(painter, svgPath(shape->fill, QStringLiteral("fill=\"%1\" fill-opacity=\"%2\" fill-rule=\"evenodd\"").arg(rgb, alpha)),
               pixels);
    if (shape->cut) {
        // Cleared through whatever lies under it, which an SVG path cannot say: drawn alone, then
        // taken out of the picture.
        QImage cut(pixels, QImage::Format_ARGB32_Premultiplied);
        cut.fill(Qt::transparent);
        {
            QPainter cutter(&cut);
            cutter.setRenderHint(QPainter::Antialiasing);
            render(cutter, svgPath(shape->cut, QStringLiteral("fill=\"none\" stroke=\"#000\" stroke-width=\"2.2\"")), pixels);
        }
        painter.save();
        // DestinationOut lowers what is already painted by the alpha of the drawn image, so the
        // black of the cut never shows. The stroke must come after this step, or the cut would eat
        // into it as well.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(0, 0, cut);
        painter.restore();
    }
    if (shape->stroke)
        render(painter,
               svgPath(shape->stroke, QStringLiteral("fill=\"none\" stroke=\"%1\" stroke-opacity=\"%2\" stroke-width=\"2\" "
                                                     "stroke-linecap=\"round\" stroke-linejoin=\"round\"")
                                          .arg(rgb, alpha)),
               pixels);
}
