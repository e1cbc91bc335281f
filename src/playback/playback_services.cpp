/*
 * Hands the registry a builder for each playback service: the stores over the preferences, the API
 * endpoints, the stream resolver and the player repository. The builders look their dependencies
 * up in ServiceRegistry::instance() when they run, not in the registry passed in, so the rows they
 * need have to be in that global instance by then.
 */
#include "playback_services.h"

#include "accounts/auth_repository.h"
#include "accounts/session_key_holder.h"
#include "accounts/auth_api.h"
#include "backend/web_session_client.h"
#include "backend/api_settings.h"
#include "core/service_registry.h"
#include "playback/continue_watching/watch_history_store.h"
#include "playback/player/extra_volume_warning_store.h"
#include "platform/preference_store.h"
#include "playback/stream/play_access_checker.h"
#include "playback/player/playback_policy.h"
#include "playback/player/player_repository.h"
#include "playback/stream/playback_api.h"
#include "playback/stream/player_web_api.h"
#include "playback/player/progress_store.h"
#include "playback/stream/stream_resolver.h"
#include "backend/api_client.h"

// The body resolves nothing itself; every lookup sits inside a lambda and happens when that lambda
// runs.
void registerPlaybackServices(ServiceRegistry &registry)
{
    // 12
    registry.registerLazySingleton<ExtraVolumeWarningStore>(
        [] { return std::make_shared<ExtraVolumeWarningStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
    // 13
    registry.registerLazySingleton<ProgressStore>(
        [] { return std::make_shared<ProgressStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
    // which videos each account opened last, for the dashboard's continue-watching row
    registry.registerLazySingleton<WatchHistoryStore>([] {
        auto &services = ServiceRegistry::instance();
        // The progress store comes through its own row above instead of being built here.
        return std::make_shared<WatchHistoryStore>(services.get<PreferenceStore>(), services.get<ProgressStore>());
    });
    // the player's API endpoints
    registry.registerFactory<PlaybackApi>([] { return std::make_shared<PlaybackApi>(ServiceRegistry::instance().get<ApiClient>()); });
    // 30
    registry.registerFactory<StreamResolver>([] {
        auto &services = ServiceRegistry::instance();
        // ApiSettings is dereferenced on the spot, so its row must yield an object; the other
        // dependencies are passed on as pointers.
        return std::make_shared<StreamResolver>(services.get<WebSessionClient>(), services.get<PlaybackApi>(),
                                                *services.get<ApiSettings>(), services.get<AuthRepository>(),
                                                services.get<SessionKeyHolder>());
    });
    // 31: the pre-play checks ride on the player and account endpoints
    registry.registerFactory<PlayerRepository>([] {
        auto &services = ServiceRegistry::instance();
        // The access checker and the web API are built here for each repository instead of being
        // looked up. The policy is dereferenced, so its row must yield an object too.
        return std::make_shared<PlayerRepository>(
            std::make_shared<PlayAccessChecker>(services.get<AuthApi>(), services.get<PlaybackApi>()),
            services.get<StreamResolver>(), *services.get<PlaybackPolicy>(),
            std::make_shared<PlayerWebApi>(services.get<WebSessionClient>()));
    });
}
