/*
 * Registers the device identity store and the reset chain built on it: the service takes a
 * repository, which takes an API object and the store. The store is a lazy singleton, while the
 * other three are factories.
 */
#include "password_services.h"

#include "password/reset/device_identity_store.h"
#include "password/reset/password_reset_api.h"
#include "password/reset/password_reset_repository.h"
#include "password/reset/password_reset_service.h"

#include "backend/api_client.h"
#include "core/service_registry.h"
#include "platform/preference_store.h"
#include "platform/secure_store.h"

void registerPasswordServices(ServiceRegistry &registry)
{
    // 15 DeviceIdentityStore: the same secure-store options as the remembered credentials
    registry.registerLazySingleton<DeviceIdentityStore>([] {
        // Dependencies come from the global registry, not from the parameter, so the two must be
        // the same registry for these lookups to find the rows added here.
        auto &services = ServiceRegistry::instance();
        return std::make_shared<DeviceIdentityStore>(services.get<PreferenceStore>(), services.get<SecureStore>());
    });
    // 18 PasswordResetApi: a new instance per request
    registry.registerFactory<PasswordResetApi>(
        [] { return std::make_shared<PasswordResetApi>(ServiceRegistry::instance().get<ApiClient>()); });
    // 24 PasswordResetRepository
    registry.registerFactory<PasswordResetRepository>([] {
        // Each new repository gets its own API object but shares the single identity store.
        auto &services = ServiceRegistry::instance();
        return std::make_shared<PasswordResetRepository>(services.get<PasswordResetApi>(),
                                                         services.get<DeviceIdentityStore>());
    });
    // 29 PasswordResetService
    registry.registerFactory<PasswordResetService>([] {
        return std::make_shared<PasswordResetService>(ServiceRegistry::instance().get<PasswordResetRepository>());
    });
}
