#pragma once

class QQuickView;

// Sets up the services as the app does (the bench runner gives a throwaway home) and shows the
// real DashboardScreen in `view` at 1280x800. False, with the QML errors printed, when the page
// cannot load.
bool showDashboard(QQuickView &view);
