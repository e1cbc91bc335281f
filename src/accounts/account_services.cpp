/*
 * Tells the service registry how to build the account objects, from the session key holder up to
 * the authentication service. Each recipe is a lambda that fetches what it needs from the registry
 * when it runs, so the objects are not built here. The preference store, secure store, API client
 * and web session client are not registered here and must be available before a recipe asks for
 * them.
 */
#include "account_services.h"

#include "auth_api.h"
#include "auth_repository.h"
#include "auth_service.h"
#include "backend/api_client.h"
#include "backend/web_session_client.h"
#include "core/service_registry.h"
#include "credentials_store.h"
#include "platform/preference_store.h"
#include "platform/secure_store.h"
#include "session_key_holder.h"
#include "session_store.h"

void registerAccountServices(ServiceRegistry &registry, std::chrono::milliseconds guardInterval)
{
    // 6
    registry.registerLazySingleton<SessionKeyHolder>([] { return std::make_shared<SessionKeyHolder>(); });
    // 7
    registry.registerLazySingleton<CredentialsStore>([] {
        // Resolved through the global instance, not the registry parameter, so the dependencies
        // must be registered there.
        auto &services = ServiceRegistry::instance();
        return std::make_shared<CredentialsStore>(services.get<PreferenceStore>(), services.get<SecureStore>());
    });
    // 8
    registry.registerLazySingleton<SessionStore>(
        [] { return std::make_shared<SessionStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
    // 19: a new instance per request
    registry.registerFactory<AuthApi>([] { return std::make_shared<AuthApi>(ServiceRegistry::instance().get<ApiClient>()); });
    // 25
    registry.registerFactory<AuthRepository>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<AuthRepository>(services.get<AuthApi>(), services.get<WebSessionClient>(),
                                                services.get<SessionStore>(), services.get<CredentialsStore>(),
                                                services.get<SessionKeyHolder>());
    });
    // 26
    registry.registerLazySingleton<SessionGuard>([guardInterval] {
        return std::make_shared<SessionGuard>(ServiceRegistry::instance().get<AuthRepository>(), guardInterval);
    });
    // 28
    registry.registerFactory<AuthService>(
        [] { return std::make_shared<AuthService>(ServiceRegistry::instance().get<AuthRepository>()); });
}
