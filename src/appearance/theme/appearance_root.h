#pragma once

class AppPalette;
class SystemColorScheme;
class ThemeController;

// The appearance root state: one ThemeController for the run (made from the registry's
// ThemePreferenceStore on first use, before AppShell) and the AppPalette that follows the
// brightness it puts in force.
ThemeController &rootThemeController();
AppPalette &rootAppPalette();
SystemColorScheme &rootSystemColorScheme();
