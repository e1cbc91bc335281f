#pragma once

// QML types of the shell and appearance: Router, CurrentRouteTracker, RouteScope, Notice,
// ThemeController, AppPalette.
void registerShellQmlTypes();
// The named routes of every subsystem (one line each).
void registerAppRoutes();
