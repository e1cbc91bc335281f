#include "playback_services.h"

#include "accounts/auth_repository.h"
#include "accounts/session_key_holder.h"
#include "accounts/auth_api.h"
#include "backend/web_session_client.h"
#include "core/api_settings.h"
#include "core/service_registry.h"
#include "courses/course_api.h"
#include "extra_volume_warning_store.h"
#include "platform/preference_store.h"
#include "play_access_checker.h"
#include "playback_policy.h"
#include "player_repository.h"
#include "player_web_api.h"
#include "progress_store.h"
#include "stream_resolver.h"

void registerPlaybackServices(ServiceRegistry &registry)
{
    // 12
    registry.registerLazySingleton<ExtraVolumeWarningStore>(
        [] { return std::make_shared<ExtraVolumeWarningStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
    // 13
    registry.registerLazySingleton<ProgressStore>(
        [] { return std::make_shared<ProgressStore>(ServiceRegistry::instance().get<PreferenceStore>()); });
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
}
