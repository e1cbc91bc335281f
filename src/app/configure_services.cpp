#include "configure_services.h"

#include "accounts/auth_flow.h"
#include "accounts/auth_repository.h"
#include "accounts/auth_service.h"
#include "accounts/credentials_store.h"
#include "accounts/session_guard.h"
#include "accounts/session_key_holder.h"
#include "accounts/session_store.h"
#include "appearance/theme_preference_store.h"
#include "backend/api_client.h"
#include "backend/auth_api.h"
#include "backend/web_client.h"
#include "backend/web_cookie_jar.h"
#include "backend/web_session_client.h"
#include "core/api_settings.h"
#include "core/app_config.h"
#include "core/service_registry.h"
#include "courses/course_api.h"
#include "courses/course_repository.h"
#include "courses/course_service.h"
#include "platform/preference_store.h"
#include "platform/secure_store.h"
#include "platform/url_launcher.h"
#include "playback/extra_volume_warning_store.h"
#include "playback/play_access_checker.h"
#include "playback/playback_policy.h"
#include "playback/player_repository.h"
#include "playback/player_web_api.h"
#include "playback/progress_store.h"
#include "playback/stream_resolver.h"

QCoro::Task<> configureServices()
{
    auto &registry = ServiceRegistry::instance();
    // Each row carries its number in the service table. The two awaited singletons come first:
    // nothing can ask for them before they exist. Rows stand in the order of their numbers.
    // 1: the preference store, loaded once (a failed load is retried by the next request)
    registry.registerAwaitedSingleton<PreferenceStore>(co_await PreferenceStore::loadDefault());
    // 2: the web site's cookie jar; in memory when the app data folder cannot be used
    registry.registerAwaitedSingleton<WebCookieJar>(WebCookieJar::create());
    // 4: the `zxr` section of the loaded configuration
    registry.registerLazySingleton<ApiSettings>([] { return std::make_shared<ApiSettings>(AppConfig::current().api); });
    // 5: the seek policy of the loaded configuration
    registry.registerLazySingleton<PlaybackPolicy>(
        [] { return std::make_shared<PlaybackPolicy>(PlaybackPolicy::fromSettings(AppConfig::current().seekPolicy)); });
    // 6
    registry.registerLazySingleton<SessionKeyHolder>([] { return std::make_shared<SessionKeyHolder>(); });
    // The secure-store options: one keychain service shared by every secure-store access.
    registry.registerLazySingleton<SecureStore>([] { return std::make_shared<KeychainSecureStore>(); });
    // 7
    registry.registerLazySingleton<CredentialsStore>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<CredentialsStore>(services.get<PreferenceStore>(), services.get<SecureStore>());
    });
    // 8
    registry.registerLazySingleton<SessionStore>(
        [] { return std::make_shared<SessionStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
    // 10
    registry.registerLazySingleton<ApiClient>(
        [] { return std::make_shared<ApiClient>(*ServiceRegistry::instance().get<ApiSettings>()); });
    // 12
    registry.registerLazySingleton<ExtraVolumeWarningStore>(
        [] { return std::make_shared<ExtraVolumeWarningStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
    // 13
    registry.registerLazySingleton<ProgressStore>(
        [] { return std::make_shared<ProgressStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
    // 14
    registry.registerLazySingleton<WebClient>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<WebClient>(*services.get<ApiSettings>(), services.get<WebCookieJar>());
    });
    // 16
    registry.registerLazySingleton<ThemePreferenceStore>(
        [] { return std::make_shared<ThemePreferenceStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
    // The system's URL launcher (documents, banners, support channels).
    registry.registerLazySingleton<UrlLauncher>([] { return std::make_shared<DesktopUrlLauncher>(); });
    // 17
    registry.registerFactory<CourseApi>([] { return std::make_shared<CourseApi>(ServiceRegistry::instance().get<ApiClient>()); });
    // 19: a new instance per request
    registry.registerFactory<AuthApi>([] { return std::make_shared<AuthApi>(ServiceRegistry::instance().get<ApiClient>()); });
    // 21
    registry.registerFactory<CourseRepository>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<CourseRepository>(services.get<CourseApi>(), services.get<ApiSettings>()->webBaseUrl);
    });
    // 22
    registry.registerLazySingleton<WebSessionClient>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<WebSessionClient>(*services.get<ApiSettings>(), services.get<WebClient>(),
                                                  services.get<WebCookieJar>());
    });
    // 25
    registry.registerFactory<AuthRepository>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<AuthRepository>(services.get<AuthApi>(), services.get<WebSessionClient>(),
                                                services.get<SessionStore>(), services.get<CredentialsStore>(),
                                                services.get<SessionKeyHolder>());
    });
    // 26
    registry.registerLazySingleton<SessionGuard>(
        [] { return std::make_shared<SessionGuard>(ServiceRegistry::instance().get<AuthRepository>()); });
    // 27: course loads are preceded by the session check
    registry.registerFactory<CourseService>([] {
        auto &services = ServiceRegistry::instance();
        auto auth = services.get<AuthRepository>();
        return std::make_shared<CourseService>(
            services.get<CourseRepository>(), [auth]() -> QCoro::Task<> { co_await auth->checkSession(); },
            services.get<UrlLauncher>());
    });
    // 28
    registry.registerFactory<AuthService>(
        [] { return std::make_shared<AuthService>(ServiceRegistry::instance().get<AuthRepository>()); });
    // 30
    registry.registerFactory<StreamResolver>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<StreamResolver>(services.get<WebSessionClient>(), services.get<CourseApi>(),
                                                *services.get<ApiSettings>(), services.get<AuthRepository>(),
                                                services.get<SessionKeyHolder>());
    });
    // 31: the pre-play checks ride on the course and account endpoints
    registry.registerFactory<PlayerRepository>([] {
        auto &services = ServiceRegistry::instance();
        return std::make_shared<PlayerRepository>(
            std::make_shared<PlayAccessChecker>(services.get<AuthApi>(), services.get<CourseApi>()),
            services.get<StreamResolver>(), *services.get<PlaybackPolicy>(),
            std::make_shared<PlayerWebApi>(services.get<WebSessionClient>()));
    });
    // 32: the authentication state, created now; the restore starts right after its creation
    registry.registerEagerSingleton<AuthFlow>([] {
        auto &services = ServiceRegistry::instance();
        auto flow = std::make_shared<AuthFlow>(services.get<AuthService>(), services.get<SessionGuard>());
        flow->add(AppStarted{});
        return flow;
    });
    co_return;
}
