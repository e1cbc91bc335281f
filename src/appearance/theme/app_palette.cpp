/*
 * Fades a full set of colours from one brightness to the other. setDark() fixes the two end
 * points, the animation runs from 0 to 1, and each value goes to step(), which mixes m_current and
 * emits changed() so that QML reads the colours again.
 */
#include "app_palette.h"

#include "appearance_root.h"
#include "appearance/kit/password_field_accessible.h"

#include "core/qml_instance.h"

#include <QMetaProperty>

AppPalette::AppPalette(bool dark, QObject *parent)
    : QObject(parent), m_dark(dark), m_from(paletteFor(dark)), m_to(m_from), m_current(m_from)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { step(value.toDouble()); });
}

void AppPalette::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    // Stopped before the end points change, so the old run cannot go on mixing between the new
    // ones.
    m_animation.stop();
    // Start from what is on screen, so a change in mid-animation does not jump.
    m_from = m_current;
    m_to = paletteFor(dark);
    // Listeners see the new dark() here while the colours are still the old ones.
    emit darkChanged();
    if (m_animationMs <= 0) {
        step(1.0);
        return;
    }
    m_animation.setDuration(m_animationMs);
    m_animation.start();
}

void AppPalette::setAnimationMs(int ms)
{
    if (m_animationMs == ms)
        return;
    m_animationMs = ms;
    emit animationMsChanged();
}

QColor AppPalette::role(const QString &name) const
{
    // Looks the colour up by its Q_PROPERTY name; an unknown name gives an invalid colour.
    const int index = metaObject()->indexOfProperty(name.toLatin1().constData());
    if (index < 0)
        return {};
    return metaObject()->property(index).read(this).value<QColor>();
}

QColor AppPalette::alpha(const QColor &color, double opacity) const
{
    QColor result = color;
    // An alpha of 0.6 with an opacity of 0.5 gives 0.3.
    result.setAlphaF(float(color.alphaF() * opacity));
    return result;
}

void AppPalette::step(double t)
{
    // The end takes m_to itself, so no rounding from the mixing remains.
    m_current = t >= 1.0 ? m_to : lerpPalette(m_from, m_to, t);
    emit changed();
}

AppPalette *AppPaletteForeign::create(QQmlEngine *, QJSEngine *)
{
    // Every page asks for AppPalette first thing, so Qt Quick is loaded by then.
    installPasswordFieldAccessibility();
    return qmlInstance(rootAppPalette());
}
