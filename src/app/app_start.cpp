#include "app_start.h"

#include "app_modules.h"
#include "scene_graph_choice.h"

#include "build_config.h"
#include "accounts/auth_flow.h"
#include "app/builtin_config.h"
#include "app/configure_services.h"
#include "core/app_config.h"
#include "core/app_error.h"
#include "core/developer_log.h"
#include "core/module_page.h"
#include "core/service_registry.h"
#include "playback/video/adaptive_video_backend_kind.h"
#include "playback/video/libmpv_backend.h"
#include "platform/memory_release.h"
#include "updates/desktop_updater_service.h"
#include "updates/mobile_updater_service.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <clocale>

Q_LOGGING_CATEGORY(lcStartup, "zxr.core.startup")

namespace {

// Start-up figures for bench/startup: the shell's first frame, and the first frame drawn while
// signed in (a start with remembered credentials reaches it without any input).
void logStartupFrames(QQuickWindow *window, QElapsedTimer clock)
{
    auto shellLogged = std::make_shared<bool>(false);
    auto signedInLogged = std::make_shared<bool>(false);
    std::weak_ptr<AuthFlow> flow = ServiceRegistry::instance().get<AuthFlow>();
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [clock, shellLogged, signedInLogged, flow] {
        if (!*shellLogged) {
            *shellLogged = true;
            qCInfo(lcStartup).noquote() << "AppShell: first frame after" << clock.elapsed() << "ms";
        }
        auto authFlow = flow.lock();
        if (!*signedInLogged && authFlow && authFlow->kind() == AuthFlow::Authenticated) {
            *signedInLogged = true;
            qCInfo(lcStartup).noquote() << "AppShell: signed-in first frame after" << clock.elapsed() << "ms";
        }
    }, Qt::QueuedConnection);
}

// After the shell's first frame: the desktop updater's initialisation, then the mobile check.
// Neither waits for the other; their failures stay inside them.
void startUpdateChecksAfterFirstFrame(QQuickWindow *window)
{
    auto started = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [started] {
        if (std::exchange(*started, true))
            return;
        try {
            auto &services = ServiceRegistry::instance();
            services.get<DesktopUpdaterService>()->startInitialize();
            services.get<MobileUpdaterService>()->startCheck(QStringLiteral("app_start"));
        } catch (...) {
        }
    }, Qt::QueuedConnection);
}

} // namespace

void prepareApplicationProcess()
{
    keepLargeBlocksOutOfTheHeap(); // before any thread starts
    installDeveloperLog();
    chooseSceneGraph();
}

void configureApplication()
{
    // libmpv refuses to start under a locale whose decimal separator is not a point.
    std::setlocale(LC_NUMERIC, "C");
    QGuiApplication::setApplicationName(QStringLiteral("ZXR Study"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ZXR_APP_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZXR_APP_ID));
    confirmSceneGraphChoice();
    // Our controls draw with AppPalette on the Basic style, the one style that allows it fully.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

QCoro::Task<QQuickWindow *> startApplication(QQmlApplicationEngine *engine, QElapsedTimer clock)
{
    // Start-up sequence; each step completes before the next. Step 1 (the toolkit's binding to
    // the host) is the QGuiApplication that the caller creates before starting this.
    try {
        // step 2: video backend
        if constexpr (kAdaptiveVideoBackendKind == AdaptiveVideoBackendKind::libmpv)
            initializeLibmpvBackend();

        // step 3: the built-in configuration
        loadConfig(builtinConfigMap());
        // step 4: the service registry, waiting for the preference store and the cookie jar
        co_await configureServices();
        // step 5: the application
        registerAppModules();
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->load(ModulePage{QStringLiteral("ZxrStudy"), QStringLiteral("AppShell")}.url());
        auto window = engine->rootObjects().isEmpty() ? nullptr
                                                      : qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
        if (!window)
            throw AppError(QStringLiteral("AppShell could not be loaded"));
        logStartupFrames(window, clock);
        startUpdateChecksAfterFirstFrame(window);
        co_return window;
    } catch (const std::exception &e) {
        qCCritical(lcStartup).noquote() << "Startup:" << errorText(e);
    } catch (...) {
        qCCritical(lcStartup).noquote() << "Startup:" << currentExceptionText(std::current_exception());
    }
    co_return nullptr;
}
