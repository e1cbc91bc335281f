/*
 * Registers how the API client, the web client and the web session client are built. Nothing is
 * constructed here: each factory fetches its dependencies when it runs.
 */
#include "backend_services.h"

#include "api_client.h"
#include "backend/api_settings.h"
#include "core/service_registry.h"
#include "web_client.h"
#include "web_cookie_jar.h"
#include "web_session_client.h"

// The factories capture nothing and look up their dependencies in ServiceRegistry::instance(), not
// in the parameter, so settings and cookie jar must be registered there before a client is first
// requested.
void registerBackendServices(ServiceRegistry &registry)
{
    // 10
    registry.registerLazySingleton<ApiClient>(
        [] { return std::make_shared<ApiClient>(*ServiceRegistry::instance().get<ApiSettings>()); });
    // 14
    registry.registerLazySingleton<WebClient>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<WebClient>(*services.get<ApiSettings>(), services.get<WebCookieJar>());
    });
    // 22
    registry.registerLazySingleton<WebSessionClient>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<WebSessionClient>(*services.get<ApiSettings>(), services.get<WebClient>(),
                                                  services.get<WebCookieJar>());
    });
}
