/*
 * Blocks until the app's services are configured, registers its QML modules, then loads the
 * dashboard page into the caller's view, showing it only if it loaded.
 */
#include "dashboard_view.h"

#include "app/app_modules.h"
#include "app/configure_services.h"
#include "core/module_page.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQuickView>

#include <cstdio>

bool showDashboard(QQuickView &view)
{
    try {
        QCoro::waitFor(configureServices());
    } catch (const std::exception &error) {
        // Only printed: the page is still tried without complete services.
        std::fprintf(stderr, "configureServices failed: %s\n", error.what());
    }
    registerAppModules();
    // Must precede setSource, which resolves the page's imports.
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.setSource(ModulePage{QStringLiteral("ZxrStudy.Courses"), QStringLiteral("DashboardScreen")}.url());
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        for (const QQmlError &error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return false;
    }
    view.show();
    return true;
}
