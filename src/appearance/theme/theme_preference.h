#pragma once

#include <QString>

#include <optional>

// The student's appearance choice, stored under its name.
enum class ThemePreference { system, light, dark };

QString themePreferenceName(ThemePreference preference);
// Exactly "light", "dark" or "system" (case-sensitive); anything else has no preference.
std::optional<ThemePreference> themePreferenceFromName(const QString &name);
// "Tự động", "Sáng", "Tối".
QString themePreferenceLabel(ThemePreference preference);
