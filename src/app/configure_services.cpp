#include "configure_services.h"

#include "accounts/account_services.h"
#include "accounts/auth_flow.h"
#include "accounts/auth_service.h"
#include "password/password_services.h"
#include "accounts/session_guard.h"
#include "appearance/support_contact/open_chat_settings.h"
#include "appearance/support_contact/support_contact_controller.h"
#include "appearance/theme/theme_preference_store.h"
#include "backend/backend_services.h"
#include "backend/web_cookie_jar.h"
#include "backend/api_settings.h"
#include "core/service_registry.h"
#include "courses/course_services.h"
#include "platform/auto_update_plugin.h"
#include "platform/preference_store.h"
#include "platform/process_control.h"
#include "platform/secure_store.h"
#include "platform/url_launcher.h"
#include "playback/player/playback_policy.h"
#include "playback/player/seek_policy_settings.h"
#include "playback/playback_services.h"
#include "updates/update_services.h"

QCoro::Task<> configureServices()
{
    auto &registry = ServiceRegistry::instance();
    // Each row carries its number and name in the service table. The two awaited singletons come
    // first: nothing can ask for them before they exist. Then the rows taken from the configuration and
    // the platform, then the subsystems' rows, then the eager authentication state that needs them.
    // 1 preference store: loaded once (a failed load is retried by the next request)
    registry.registerAwaitedSingleton<PreferenceStore>(co_await PreferenceStore::loadDefault());
    // 2 cookie jar of the web site channel: in memory when the app data folder cannot be used
    registry.registerAwaitedSingleton<WebCookieJar>(WebCookieJar::create());
    // 4 ApiSettings: the `zxr` section of the loaded configuration
    registry.registerLazySingleton<ApiSettings>([] { return std::make_shared<ApiSettings>(ApiSettings::configured()); });
    // 5 PlaybackPolicy: the seek policy of the loaded configuration
    registry.registerLazySingleton<PlaybackPolicy>(
        [] { return std::make_shared<PlaybackPolicy>(PlaybackPolicy::fromSettings(SeekPolicySettings::configured())); });
    // The secure-store options: one keychain service shared by every secure-store access.
    registry.registerLazySingleton<SecureStore>([] { return std::make_shared<KeychainSecureStore>(); });
    // 16 ThemePreferenceStore
    registry.registerLazySingleton<ThemePreferenceStore>(
        [] { return std::make_shared<ThemePreferenceStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
    // The system's URL launcher (documents, banners, support channels).
    registry.registerLazySingleton<UrlLauncher>([] { return std::make_shared<DesktopUrlLauncher>(); });
    // Ending the app (a declined required update) and the platform's auto-update plug-in.
    registry.registerLazySingleton<ProcessControl>([] { return std::make_shared<QtProcessControl>(); });
    registry.registerLazySingleton<AutoUpdatePlugin>([] { return createPlatformAutoUpdatePlugin(); });
    // The support channels behind the floating "Liên hệ" button, from the `openChat` section.
    registry.registerLazySingleton<SupportContactController>([] {
        return std::make_shared<SupportContactController>(OpenChatSettings::configured(),
                                                          ServiceRegistry::instance().get<UrlLauncher>());
    });
    // The remaining rows stand next to their subsystems (tests wire the same rows); each function
    // keeps its rows in the order of their numbers.
    registerBackendServices(registry);  // 10 ApiClient, 14 WebClient, 22 WebSessionClient
    registerAccountServices(registry);  // 6 SessionKeyHolder, 7 CredentialsStore, 8 SessionStore,
                                        // 19 AuthApi, 25 AuthRepository, 26 SessionGuard, 28 AuthService
    registerPasswordServices(registry); // 15 DeviceIdentityStore, 18 PasswordResetApi,
                                        // 24 PasswordResetRepository, 29 PasswordResetService
    registerCourseServices(registry);   // 17 CourseApi, 21 CourseRepository, 27 CourseService
    registerPlaybackServices(registry); // 12 ExtraVolumeWarningStore, 13 ProgressStore,
                                        // 30 StreamResolver, 31 PlayerRepository
    registerUpdateServices(registry);   // 3 AppVersionService, 9 DesktopUpdaterBridge, 11 DesktopUpdaterService,
                                        // 20 MobileUpdateApi, 23 MobileUpdaterService
    // 32 AuthFlow: the authentication state, created now; the restore starts right after its creation
    registry.registerEagerSingleton<AuthFlow>([] {
        auto &services = ServiceRegistry::instance();
        auto flow = std::make_shared<AuthFlow>(services.get<AuthService>(), services.get<SessionGuard>());
        flow->add(AppStarted{});
        return flow;
    });
    co_return;
}
