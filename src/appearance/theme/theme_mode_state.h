#pragma once

#include "theme_preference.h"

// What ThemeController holds: the mode in force and whether a save is running.
struct ThemeModeState {
    ThemePreference mode = ThemePreference::system;
    bool saving = false;

    bool operator==(const ThemeModeState &) const = default;
};
