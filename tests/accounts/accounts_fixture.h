#pragma once

#include "accounts/account_services.h"
#include "accounts/auth_repository.h"
#include "accounts/auth_service.h"
#include "accounts/credentials_store.h"
#include "accounts/session_guard.h"
#include "accounts/session_key_holder.h"
#include "accounts/session_store.h"
#include "backend/api_client.h"
#include "accounts/auth_api.h"
#include "backend/backend_services.h"
#include "backend/web_client.h"
#include "backend/web_cookie_jar.h"
#include "backend/web_session_client.h"
#include "backend/api_settings.h"
#include "core/service_registry.h"
#include "platform/preference_store.h"
#include "platform/secure_store.h"
#include "support/fake_service.h"
#include "support/test_env.h"

#include "support/run_task.h"

#include <chrono>
#include <memory>

// The keyring entries of each test program, apart from the app's own and from each other's
// (the suite runs programs side by side against one keyring).
inline QString testKeychainService()
{
    return QStringLiteral("ZXR Study tests ") + QCoreApplication::applicationName();
}

// A fresh registry with the accounts services wired as the app wires them, against the fake
// service, in a throwaway home.
class AccountsFixture
{
public:
    AccountsFixture(const FakeService &service, std::shared_ptr<SecureStore> secure,
                    std::chrono::milliseconds guardInterval = SessionGuard::kDefaultInterval)
    {
        auto &registry = ServiceRegistry::instance();
        registry.reset();
        preferences = runTask(PreferenceStore::load(home.path() + QStringLiteral("/prefs.json")));
        jar = WebCookieJar::createIn(home.path() + QStringLiteral("/.cookies/"));
        registry.registerAwaitedSingleton<PreferenceStore>(preferences);
        registry.registerAwaitedSingleton<WebCookieJar>(jar);
        ApiSettings settings;
        settings.apiBaseUrl = service.apiBase();
        settings.webBaseUrl = service.webBase();
        settings.timeout = 5;
        registry.registerLazySingleton<ApiSettings>([settings] { return std::make_shared<ApiSettings>(settings); });
        registry.registerLazySingleton<SecureStore>([secure] { return secure; });
        // The backend and account rows, as in the app.
        registerBackendServices(registry);
        registerAccountServices(registry, guardInterval);
    }

    ~AccountsFixture() { ServiceRegistry::instance().reset(); }

    template<class T>
    std::shared_ptr<T> get()
    {
        return ServiceRegistry::instance().get<T>();
    }

    TestHome home;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<WebCookieJar> jar;
};
