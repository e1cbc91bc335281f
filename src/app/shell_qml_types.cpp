/*
 * Exposes the shell's process-wide objects as QML singletons, and RouteScope as a type QML can
 * name but not create. The singletons share one template whose getter runs only when an engine
 * first asks for that name, so registration itself touches none of the objects.
 */
#include "shell_qml_types.h"

#include "appearance_root.h"
#include "password_field_accessible.h"

#include "appearance/app_palette.h"
#include "appearance/theme_controller.h"
#include "core/current_route_tracker.h"
#include "core/notice_center.h"
#include "core/route_scope.h"
#include "core/router.h"

#include <QQmlEngine>
#include <QtQml/qqml.h>

namespace {
constexpr const char *kUri = "ZxrStudy";

// Process-wide objects handed to each engine without giving it ownership.
template<class T>
void registerInstance(const char *name, T *(*get)())
{
    // The getter is captured by value because the callback runs after this function has returned.
    // Callers must spell out T: a lambda converts to the function pointer only once T is known.
    qmlRegisterSingletonType<T>(kUri, 1, 0, name, [get](QQmlEngine *, QJSEngine *) -> QObject * {
        T *object = get();
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        return object;
    });
}
} // namespace

void registerShellQmlTypes()
{
    qmlRegisterUncreatableType<RouteScope>(kUri, 1, 0, "RouteScope", QStringLiteral("Made by Router.push"));
    registerInstance<Router>("Router", [] { return &Router::instance(); });
    registerInstance<CurrentRouteTracker>("CurrentRouteTracker", [] { return &CurrentRouteTracker::instance(); });
    registerInstance<NoticeCenter>("Notice", [] { return &NoticeCenter::instance(); });
    registerInstance<ThemeController>("ThemeController", [] { return &rootThemeController(); });
    // Every page asks for AppPalette first thing, so Qt Quick is loaded by then.
    registerInstance<AppPalette>("AppPalette", [] {
        // Done before the palette is handed over, so it is in place when the page's first palette
        // lookup returns.
        installPasswordFieldAccessibility();
        return &rootAppPalette();
    });
}
