/*
 * Exposes one palette object whose colours QML can bind to while they fade. The colour getters
 * read m_current, which step() recomputes between m_from and m_to, and the colour properties share
 * the signal changed(), so one emission refreshes them together. Brightness has its own signal
 * because it flips at once while the colours follow. The gadget at the end registers the type with
 * QML and hands out the root instance through its create().
 */
#pragma once

#include "palettes.h"

#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqml.h>

// Forward declarations are enough, as create() takes these two only as pointers and ignores them.
class QJSEngine;
class QQmlEngine;

// The colours pages draw with (`AppPalette.<role>` in QML, never literal colours). Follows the
// brightness in effect; a change animates every role linearly over the theme animation
// (200 ms). Only a change of brightness touches it, so nothing else re-themes the pages.
class AppPalette : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(int animationMs READ animationMs WRITE setAnimationMs NOTIFY animationMsChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY changed)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor onInverseSurface READ onInverseSurface NOTIFY changed)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor divider READ divider NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor highlight READ highlight NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor contactButton READ contactButton NOTIFY changed)
    Q_PROPERTY(QColor onContactButton READ onContactButton NOTIFY changed)
    Q_PROPERTY(QColor videoBackground READ videoBackground NOTIFY changed)
    Q_PROPERTY(QColor videoSurface READ videoSurface NOTIFY changed)
    Q_PROPERTY(QColor onVideo READ onVideo NOTIFY changed)
    Q_PROPERTY(QColor onVideoMuted READ onVideoMuted NOTIFY changed)
    Q_PROPERTY(QColor videoControlFill READ videoControlFill NOTIFY changed)
    Q_PROPERTY(QColor videoControlDisabled READ videoControlDisabled NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)

public:
    // The starting value of animationMs; setAnimationMs() changes it for one palette object.
    static constexpr int kThemeAnimationMs = 200;

    // The palette starts at rest: from, to and current are the same colours, so nothing fades at
    // startup.
    explicit AppPalette(bool dark = false, QObject *parent = nullptr);

    // The brightness being moved to. During a fade it already has the new value while the colours
    // are still between the two sets.
    bool dark() const { return m_dark; }
    // Does nothing if the value is unchanged, so a repeated call does not restart a running fade.
    // It has no WRITE entry in the property, so QML can read `dark` but not assign it.
    void setDark(bool dark);
    int animationMs() const { return m_animationMs; }
    // Takes effect at the next change of brightness; a fade already running keeps its duration.
    // Zero or less makes the change immediate, with a single changed().
    void setAnimationMs(int ms);

    // Gives the colour as it is now, so a value taken during a fade is an in-between one and goes
    // stale at the next step.
    QColor color(PaletteRole role) const { return m_current.color(role); }
    // Reaches a colour when its name is known only at run time. A plain call like this is not tied
    // to changed(), so a binding that uses it needs another dependency, such as a colour property,
    // to be evaluated again.
    Q_INVOKABLE QColor role(const QString &name) const;
    // `color` with its alpha multiplied by `opacity` (overlays, disabled borders).
    Q_INVOKABLE QColor alpha(const QColor &color, double opacity) const;

    // A new role needs a getter here and a Q_PROPERTY with NOTIFY changed above. Without the
    // property neither QML bindings nor role() can find it, and without the NOTIFY bindings would
    // keep the old colour.
    QColor primary() const { return color(PaletteRole::primary); }
    QColor onPrimary() const { return color(PaletteRole::onPrimary); }
    QColor primaryContainer() const { return color(PaletteRole::primaryContainer); }
    QColor onPrimaryContainer() const { return color(PaletteRole::onPrimaryContainer); }
    QColor secondary() const { return color(PaletteRole::secondary); }
    QColor onSecondary() const { return color(PaletteRole::onSecondary); }
    QColor secondaryContainer() const { return color(PaletteRole::secondaryContainer); }
    QColor onSecondaryContainer() const { return color(PaletteRole::onSecondaryContainer); }
    QColor tertiary() const { return color(PaletteRole::tertiary); }
    QColor onTertiary() const { return color(PaletteRole::onTertiary); }
    QColor surface() const { return color(PaletteRole::surface); }
    QColor onSurface() const { return color(PaletteRole::onSurface); }
    QColor surfaceVariant() const { return color(PaletteRole::surfaceVariant); }
    QColor onSurfaceVariant() const { return color(PaletteRole::onSurfaceVariant); }
    QColor outline() const { return color(PaletteRole::outline); }
    QColor outlineVariant() const { return color(PaletteRole::outlineVariant); }
    QColor error() const { return color(PaletteRole::error); }
    QColor onError() const { return color(PaletteRole::onError); }
    QColor errorContainer() const { return color(PaletteRole::errorContainer); }
    QColor onErrorContainer() const { return color(PaletteRole::onErrorContainer); }
    QColor inverseSurface() const { return color(PaletteRole::inverseSurface); }
    QColor onInverseSurface() const { return color(PaletteRole::onInverseSurface); }
    QColor inversePrimary() const { return color(PaletteRole::inversePrimary); }
    QColor shadow() const { return color(PaletteRole::shadow); }
    QColor background() const { return color(PaletteRole::background); }
    QColor divider() const { return color(PaletteRole::divider); }
    // withDerivedExtras() fills accent and contactButton from secondary, highlight from primary,
    // and warning from tertiary or else secondary.
    QColor accent() const { return color(PaletteRole::accent); }
    QColor highlight() const { return color(PaletteRole::highlight); }
    QColor warning() const { return color(PaletteRole::warning); }
    QColor contactButton() const { return color(PaletteRole::contactButton); }
    QColor onContactButton() const { return color(PaletteRole::onContactButton); }
    // In a palette completed by withDerivedExtras() the six video roles are copied from the light
    // palette, whatever the scheme.
    QColor videoBackground() const { return color(PaletteRole::videoBackground); }
    QColor videoSurface() const { return color(PaletteRole::videoSurface); }
    QColor onVideo() const { return color(PaletteRole::onVideo); }
    QColor onVideoMuted() const { return color(PaletteRole::onVideoMuted); }
    QColor videoControlFill() const { return color(PaletteRole::videoControlFill); }
    QColor videoControlDisabled() const { return color(PaletteRole::videoControlDisabled); }
    QColor scrim() const { return color(PaletteRole::scrim); }

signals:
    // Emitted for every animation step, so handlers should be cheap.
    void changed();
    // Emitted once per change of brightness, before the first new colour.
    void darkChanged();
    void animationMsChanged();

private:
    // Sets m_current for progress `t` and emits changed(). From 1 upwards the result is exactly
    // m_to.
    void step(double t);

    bool m_dark;
    int m_animationMs = kThemeAnimationMs;
    // Must stay declared before m_to and m_current, since the constructor initialises both of
    // those from it. When brightness changes in mid-fade it takes over the colours then on screen.
    ThemePalette m_from;
    ThemePalette m_to;
    // Written after construction only by step(), so each new set of colours is followed by
    // changed().
    ThemePalette m_current;
    // Supplies only the progress from 0 to 1; the colours themselves are mixed in step().
    QVariantAnimation m_animation;
};

// QML's singleton "AppPalette" is the run's root palette (rootAppPalette()). Declared through this
// wrapper because Qt 6.4 would construct a fresh AppPalette for QML, the class being
// default-constructible.
struct AppPaletteForeign {
    Q_GADGET
    QML_FOREIGN(AppPalette)
    QML_NAMED_ELEMENT(AppPalette)
    QML_SINGLETON

public:
    // The QML engine looks for this signature and calls it instead of constructing a palette.
    static AppPalette *create(QQmlEngine *, QJSEngine *);
};
