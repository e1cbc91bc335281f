/*
 * Builds the light and dark colour sets, mixes two sets and completes a scheme with derived
 * colours. One macro list, ZXR_PALETTE_ROLES, is expanded twice here, into the set() calls of
 * build() and the table of paletteRoleName(), so colours and names cover the same roles.
 */
#include "palettes.h"

namespace {
ThemePalette build(bool dark)
{
    ThemePalette palette;
// Each role in the list becomes one set() call, with `dark` choosing between its two colour
// strings.
#define ZXR_ROLE_SET(name, light, darkValue) \
    palette.set(PaletteRole::name, QColor(QString::fromLatin1(dark ? darkValue : light)));
    ZXR_PALETTE_ROLES(ZXR_ROLE_SET)
#undef ZXR_ROLE_SET
    return palette;
}

QColor lerp(const QColor &a, const QColor &b, double t)
{
    // A straight line per channel, alpha included: from 0.2 to 0.8 at t = 0.25 gives 0.35.
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                            float(mix(a.blueF(), b.blueF())), float(mix(a.alphaF(), b.alphaF())));
}
} // namespace

QString paletteRoleName(PaletteRole role)
{
    static const char *const names[] = {
#define ZXR_ROLE_NAME(name, light, dark) #name,
        ZXR_PALETTE_ROLES(ZXR_ROLE_NAME)
#undef ZXR_ROLE_NAME
    };
    // The enum value is the index, so enumerators and list entries must be in the same order.
    return QString::fromLatin1(names[std::size_t(role)]);
}

ThemePalette lightPalette()
{
    // Built on the first call and kept; callers get a copy they may change.
    static const ThemePalette palette = build(false);
    return palette;
}

ThemePalette darkPalette()
{
    static const ThemePalette palette = build(true);
    return palette;
}

ThemePalette paletteFor(bool dark)
{
    return dark ? darkPalette() : lightPalette();
}

ThemePalette withDerivedExtras(ThemePalette scheme, const QColor &schemeScrim)
{
    const QColor secondary = scheme.color(PaletteRole::secondary);
    const QColor tertiary = scheme.color(PaletteRole::tertiary);
    scheme.set(PaletteRole::accent, secondary);
    scheme.set(PaletteRole::contactButton, secondary);
    scheme.set(PaletteRole::highlight, scheme.color(PaletteRole::primary));
    // Without a valid tertiary colour the warning falls back to secondary, the same as accent.
    scheme.set(PaletteRole::warning, tertiary.isValid() ? tertiary : secondary);
    scheme.set(PaletteRole::onContactButton, scheme.color(PaletteRole::onSecondary));
    QColor scrim = schemeScrim.isValid() ? schemeScrim : QColor(Qt::black);
    // Replaces whatever alpha the given scrim had.
    scrim.setAlphaF(0.6f);
    scheme.set(PaletteRole::scrim, scrim);
    // The video colours do not depend on the scheme.
    const ThemePalette fixed = lightPalette();
    for (PaletteRole role : {PaletteRole::videoBackground, PaletteRole::videoSurface, PaletteRole::onVideo,
                             PaletteRole::onVideoMuted, PaletteRole::videoControlFill,
                             PaletteRole::videoControlDisabled})
        scheme.set(role, fixed.color(role));
    return scheme;
}

ThemePalette lerpPalette(const ThemePalette &from, const ThemePalette &to, double t)
{
    // `t` is not limited here; AppPalette::step() deals with values of 1 and above before calling.
    ThemePalette result;
    for (std::size_t i = 0; i < result.colors.size(); ++i)
        result.colors[i] = lerp(from.colors[i], to.colors[i], t);
    return result;
}
