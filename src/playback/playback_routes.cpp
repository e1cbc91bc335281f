#include "playback_routes.h"

#include "playback/player/player_logic.h"
#include "playback/player/player_repository.h"

#include "core/route_table.h"
#include "core/service_registry.h"
#include "courses/course_pages/course_content_controller.h"
#include "courses/course_pages/player_args.h"
#include "courses/catalogue/course_service.h"

void registerPlaybackRoutes()
{
    // The player's state holder is told to load the video at once; the table of contents gets
    // the course's contents, from the course page below when it has them.
    RouteTable::add<PlayerArgs>(QStringLiteral("/player"), {QStringLiteral("ZxrStudy.Playback"), QStringLiteral("PlayerScreen")},
                                [](const PlayerArgs &args, QObject *scope) {
                                    auto &services = ServiceRegistry::instance();
                                    auto *logic = new PlayerLogic(services.get<PlayerRepository>(), scope);
                                    logic->loadVideo(args.userId, args.courseId, args.videoId, args.title);
                                    auto *content = new CourseContentController(services.get<CourseService>(), scope);
                                    content->reuseOrLoad(args.content, args.courseId, args.userId);
                                    return RouteHolders{{QStringLiteral("logic"), QVariant::fromValue<QObject *>(logic)},
                                                        {QStringLiteral("content"), QVariant::fromValue<QObject *>(content)}};
                                });
}
