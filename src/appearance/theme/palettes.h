#pragma once

#include <QColor>
#include <QString>

#include <array>

// Every colour role of the two palettes: the colour scheme (seed #E01E24 with the roles the
// design fixes), the page background and dividers, and the extra AppPalette colours.
// X(role, light, dark); colours with transparency as #AARRGGBB.
#define ZXR_PALETTE_ROLES(X) \
    X(primary, "#E01E24", "#FF6B70") \
    X(onPrimary, "#FFFFFF", "#5D0008") \
    X(primaryContainer, "#FDECEA", "#711018") \
    X(onPrimaryContainer, "#8F1115", "#FFDAD9") \
    X(secondary, "#337AB7", "#8EC7FF") \
    X(onSecondary, "#FFFFFF", "#5D0008") \
    X(secondaryContainer, "#D3E4FF", "#004A7F") \
    X(onSecondaryContainer, "#001C38", "#D3E4FF") \
    X(tertiary, "#755A2F", "#E5C18D") \
    X(onTertiary, "#FFFFFF", "#422C05") \
    X(surface, "#FFFFFF", "#211D1D") \
    X(onSurface, "#212121", "#F2EDED") \
    X(surfaceVariant, "#F5DDDB", "#534341") \
    X(onSurfaceVariant, "#757575", "#CFC5C4") \
    X(outline, "#CCCCCC", "#514747") \
    X(outlineVariant, "#D8C2BF", "#3E3434") \
    X(error, "#B71C1C", "#FFB4AB") \
    X(onError, "#FFFFFF", "#690005") \
    X(errorContainer, "#FDECEA", "#93000A") \
    X(onErrorContainer, "#8F1115", "#FFDAD6") \
    X(inverseSurface, "#362F2E", "#EDE0DE") \
    X(onInverseSurface, "#FBEEEC", "#362F2E") \
    X(inversePrimary, "#FFB3AE", "#C0000D") \
    X(shadow, "#000000", "#000000") \
    X(background, "#F1EDEC", "#171313") \
    X(divider, "#CCCCCC", "#514747") \
    X(accent, "#337AB7", "#8EC7FF") \
    X(highlight, "#2196F3", "#64B5F6") \
    X(warning, "#B56A00", "#FFB74D") \
    X(contactButton, "#2196F3", "#64B5F6") \
    X(onContactButton, "#FFFFFF", "#082F49") \
    X(videoBackground, "#000000", "#000000") \
    X(videoSurface, "#4A4A4A", "#4A4A4A") \
    X(onVideo, "#FFFFFF", "#FFFFFF") \
    X(onVideoMuted, "#B3FFFFFF", "#B3FFFFFF") \
    X(videoControlFill, "#3DFFFFFF", "#3DFFFFFF") \
    X(videoControlDisabled, "#62FFFFFF", "#62FFFFFF") \
    X(scrim, "#99000000", "#99000000") \

enum class PaletteRole {
#define ZXR_ROLE_ENUM(name, light, dark) name,
    ZXR_PALETTE_ROLES(ZXR_ROLE_ENUM)
#undef ZXR_ROLE_ENUM
};

inline constexpr int kPaletteRoleCount = 0
#define ZXR_ROLE_COUNT(name, light, dark) +1
    ZXR_PALETTE_ROLES(ZXR_ROLE_COUNT)
#undef ZXR_ROLE_COUNT
    ;

QString paletteRoleName(PaletteRole role);

struct ThemePalette {
    std::array<QColor, kPaletteRoleCount> colors;

    QColor color(PaletteRole role) const { return colors[std::size_t(role)]; }
    void set(PaletteRole role, const QColor &value) { colors[std::size_t(role)] = value; }
    bool operator==(const ThemePalette &) const = default;
};

ThemePalette lightPalette();
ThemePalette darkPalette();
ThemePalette paletteFor(bool dark);

// For a theme whose colour scheme comes without the extra colours: accent and contact button
// from secondary, highlight from primary, warning from tertiary (secondary when the scheme has
// none), the contact button's text from onSecondary, the scrim from the scheme's scrim (black
// when it has none) at 60 % opacity, and the fixed video colours.
ThemePalette withDerivedExtras(ThemePalette scheme, const QColor &schemeScrim = {});

// Linear interpolation of every role, as theme animations draw it (t from 0 to 1).
ThemePalette lerpPalette(const ThemePalette &from, const ThemePalette &to, double t);
