/*
 * Converts the appearance choice to and from its stored name, and to the Vietnamese label shown to
 * the user. The system case leaves each switch and shares the final return, so a value outside the
 * enum also reads as automatic.
 */
#include "theme_preference.h"

// These words are what gets stored. They must match those in themePreferenceFromName(), or a saved
// choice can't be read back.
QString themePreferenceName(ThemePreference preference)
{
    switch (preference) {
    case ThemePreference::light:
        return QStringLiteral("light");
    case ThemePreference::dark:
        return QStringLiteral("dark");
    case ThemePreference::system:
        break;
    }
    return QStringLiteral("system");
}

std::optional<ThemePreference> themePreferenceFromName(const QString &name)
{
    if (name == QLatin1String("light"))
        return ThemePreference::light;
    if (name == QLatin1String("dark"))
        return ThemePreference::dark;
    if (name == QLatin1String("system"))
        return ThemePreference::system;
    return std::nullopt;
}

QString themePreferenceLabel(ThemePreference preference)
{
    switch (preference) {
    case ThemePreference::light:
        return QStringLiteral("Sáng");
    case ThemePreference::dark:
        return QStringLiteral("Tối");
    case ThemePreference::system:
        break;
    }
    return QStringLiteral("Tự động");
}
