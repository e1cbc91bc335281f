/*
 * Registers how the update services are built and wired together. Each row hands the registry a
 * factory, and the factories fetch their own dependencies from the registry: the desktop service
 * takes its bridge, the mobile service its API object. The API client, launcher, process control
 * and auto-update plug-in are not registered here, so other code must register them before a
 * service needing them is built.
 */
#include "update_services.h"

#include "app_version_service.h"
#include "desktop_updater_bridge.h"
#include "desktop_update_settings.h"
#include "desktop_updater_service.h"
#include "mobile_update_api.h"
#include "mobile_update_settings.h"
#include "mobile_updater_service.h"

#include "backend/api_client.h"
#include "core/service_registry.h"
#include "platform/auto_update_plugin.h"
#include "platform/process_control.h"
#include "platform/url_launcher.h"

void registerUpdateServices(ServiceRegistry &registry)
{
    // 3: the installed version for the footers
    registry.registerLazySingleton<AppVersionService>([] { return std::make_shared<AppVersionService>(buildPackageInfo); });
    // 9: the adapter to the platform's auto-update plug-in
    registry.registerLazySingleton<DesktopUpdaterBridge>(
        [] { return std::make_shared<DesktopUpdaterBridge>(ServiceRegistry::instance().get<AutoUpdatePlugin>()); });
    // 11
    registry.registerLazySingleton<DesktopUpdaterService>([] {
        // Looked up inside the factory, so the dependencies are resolved when it runs and not
        // while the rows are being registered.
        auto &services = ServiceRegistry::instance();
        return std::make_shared<DesktopUpdaterService>(services.get<DesktopUpdaterBridge>(),
                                                       DesktopUpdateSettings::configured(), currentHostPlatform(),
                                                       services.get<ProcessControl>());
    });
    // 20
    registry.registerLazySingleton<MobileUpdateApi>(
        [] { return std::make_shared<MobileUpdateApi>(ServiceRegistry::instance().get<ApiClient>()); });
    // 23
    registry.registerLazySingleton<MobileUpdaterService>([] {
        auto &services = ServiceRegistry::instance();
        // The platform and package reader are left at the defaults of the struct: the current host
        // platform and the build's own package information.
        MobileUpdaterService::Dependencies dependencies;
        dependencies.api = services.get<MobileUpdateApi>();
        dependencies.settings = MobileUpdateSettings::configured();
        dependencies.launcher = services.get<UrlLauncher>();
        dependencies.process = services.get<ProcessControl>();
        return std::make_shared<MobileUpdaterService>(std::move(dependencies));
    });
}
